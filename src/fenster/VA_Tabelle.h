#pragma once
// The table window, where Varno does its job.
//
// How inputs become grids and the listing: the fifteen numeric fields
// (inputCur.h) and the name field hold one Eingabesatz
// (Eingabesatz.h). "Tabelle neu berechnen" (BitBtn4Click) reads the
// fields with GetWert through eingabenPruefen (Tabellenrechnung.h), up to
// the first of the six leading ones that fails its check, and hands them
// to the window's Berechnung (Berechnung.h), which computes or says what
// it refuses; a refusal becomes a message and the focus in its field.
// The grids, pages and marks show the Berechnung's results; "Als CSV
// speichern …" and "Liste drucken" (BitBtn2Click) take theirs from the
// outputs (Ausgaben.h), as varno-tabelle does, and the listing prints
// through the list printer (DU_druck.h) on the printer of the
// print-settings window (TF_einstDruck.h). Opening the window (FormActivate) loads the
// saved inputs (VA_Eingabedatei.h, the file VArno.DAT) into the
// fields and recomputes; every way of closing it (FormClose) saves them.
//
// The third page, "Zielmenge" (Zielmengenseite.h), answers the other way
// round: for the wanted rate in its field (unit beside it)
// zielmengeBerechnen gives each width's speed into the page's grid and,
// where that speed lies in the table, the nearest row of the width's
// column, which both grids mark. Leaving the field, Enter in it and a
// change of unit run the whole recomputation, so the page and the marks
// always belong to the grids and the grids to the inputs. The listing gets
// the page's answer as the window holds it and prints it after the table.
//
// The fourth page, "Feldplan" (Feldplanseite.h), takes a field's area,
// one of the nine widths, the Nebenzeit per load and the nutrients, and
// feldplanBerechnen answers with the loads, the time and the nutrients
// for the wanted rate, which the page shows and edits as the "Zielmenge"
// page does (one value, two fields). Its fields, the width, the check box
// and a preset computed like the wanted rate: the whole recomputation.
//
// The last page, "Diagramm" (Diagrammseite.h), draws the table as curves,
// one per width, with the wanted rate across; it gets every computed
// table with the page's answer, and "Liste drucken" adds it as a page of
// its own when its "Diagramm mitdrucken" is ticked.
// The fertiliser check (Duengepruefungsteil.h, on the "Feldplan" page)
// holds the farmer's settings; the rules come from their data file
// (Duengeregeln.h), read when the window is built. With the check on, the
// "Zielmenge" page says what the rules make of the wanted rate and the
// "Feldplan" page of the plan's rate, and both grids mark every rate over
// the cap (every rate during a closed period). A changed setting only
// re-checks: the grids do not depend on it.
//
// Once a field is left with a value that differs from those the grids
// were computed from, every page says so above its grid and draws its
// texts greyed, until the next computation.
//
// The page "Kalibrieren" (Kalibrierseite.h) turns stopwatch
// times, the weighbridge and a finished field into the emptying time or the
// tank content; "Übernehmen" puts the value into its field and computes.
//
// "Öffnen …" and "Speichern unter …" beside the name keep calculations in
// files of their own (Berechnungsdatei.h), whatever VArno.DAT holds; the
// title names the file open, and before its changes would be lost the
// window asks (Rueckfrage.h).
//
// The controls are made once, on the first showing or use (aufbauen), and
// kept in the Ui struct; the window keeps the names its design gave them.
// Each page binds its fields to the inputs they show (Feldbindung in
// inputCur.h): the window reads and shows a record, and puts the focus
// into the field of a refused input, through the pages' bindings.

#include "Diagrammseite.h"
#include "berechnung/Berechnung.h"
#include "dateien/Eingabestand.h"
#include "duengung/Duengepruefung.h"
#include "eingaben/Eingabesatz.h"
#include "Tabellengitter.h"
#include "tabelle/Tabellenrechnung.h"
#include "Zielmengenseite.h"
#include "Feldplanseite.h"
#include "Berechnungsanzeige.h"
#include "ausgaben/Ausgaben.h"

#include <QDialog>
#include <QSet>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Eingabeteil;
class Kalibrierseite;
class Duengepruefungsteil;
class QPushButton;
class QTabWidget;
class QTableWidget;
class tinputCur;

class TF_Tabelle : public QDialog
{
    Q_OBJECT
public:
    // Created bare at start-up; the inside is built the first time the
    // window is shown or used.
    explicit TF_Tabelle(QWidget *parent = nullptr);
    ~TF_Tabelle() override;

    // Builds the inside once; every handler and accessor below calls it.
    void aufbauen();
    void setVisible(bool visible) override;

    void BitBtn4Click();
    void BitBtn2Click();
    void FormActivate();
    void FormClose();
    // The wanted rate's field was left, Enter pressed in it, or its unit
    // chosen: the value is taken (a new unit converts it) and the table
    // computed.
    void zielmengenFeldVerlassen(Qt::FocusReason grund = Qt::OtherFocusReason);
    void zieleinheitGewechselt();
    // "Als CSV speichern …" of any grid: the three tables as varno-tabelle
    // writes them with --format csv, into a file the user names.
    void csvSpeichern();
    QString csvText() { return berechnungAlsCsv(m_berechnung); }
    // "Öffnen …" and "Speichern unter …": a calculation of its own file.
    void berechnungOeffnen();
    void berechnungSpeichernUnter();
    // The calculation file open now, empty while there is none.
    const QString &berechnungsdatei() const { return m_datei; }

private:
    // The window's controls, made the first time the window is shown or
    // used (ui() makes them when they are not there yet). The names the
    // window's design gave stay; the wanted rate's page is built by
    // Zielmengenseite, and its controls are listed here as well.
    struct Ui {
        Eingabeteil *eingabeteil;
        QPushButton *BitBtn4, *BitBtn1, *BitBtn2;
        QTabWidget *PageControl1;
        Tabellengitter *StringGrid1, *StringGrid2;
        Zielmengenseite *zielmengenSeite;
        Kalibrierseite *kalibrierSeite;
        Feldplanseite *feldplanSeite;
        Diagrammseite *diagrammSeite;
        Duengepruefungsteil *duengepruefung;
    };
    const Ui &ui();

public:
    // The fields' current values read with GetWert (clamping as it does)
    // and the name, as saving stores them.
    Eingabesatz eingabenLesen();
    // Puts a record into the fields with SetWert and into Edit1.
    void eingabenZeigen(const Eingabesatz &e);
    Zieleinheit zieleinheit();
    // The calculation the window shows: its inputs as last handed over
    // and its results.
    Berechnung &berechnung() { return m_berechnung; }
    // A field of a page given a value from outside (the field choice's
    // area): taken as if the farmer had typed it and pressed Enter.
    void feldUebernehmen(tinputCur *feld) { eingabeEnter(feld); }
    // What the "Zielmenge" page and the marks in the grids show; empty
    // while no wanted rate is set.
    std::optional<Zieltabelle> zielmenge() const
    {
        return m_berechnung.ergebnis() ? m_berechnung.ergebnis()->ziel : std::nullopt;
    }
    // What the "Feldplan" page shows; empty before the first computation.
    std::optional<Feldplan> feldplan() const
    {
        return m_berechnung.ergebnis() ? std::optional<Feldplan>(m_berechnung.ergebnis()->feldplan) : std::nullopt;
    }
    // The same once an area is entered: what the listing and the CSV add.
    std::optional<Feldplan> gesetzterFeldplan() const
    {
        return m_berechnung.ergebnis() ? m_berechnung.ergebnis()->gesetzterFeldplan() : std::nullopt;
    }

    // A cell's text by column and row, empty where the cell has none.
    static QString zellentext(const QTableWidget *gitter, int spalte, int zeile);
    bool istVeraltet() const { return m_anzeige && m_anzeige->veraltet(); }
    // The cells over the cap, (column, row) in both grids.
    QSet<QPoint> ueberGrenze() const { return m_anzeige ? m_anzeige->ueberGrenze() : QSet<QPoint>(); }

    // The modal result of "Ende": abort, as the window has always closed.
    static constexpr int mrAbort = 3;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Checks the inputs and fills both grids and the wanted rate's page;
    // false, after saying why, when there is nothing to show.
    bool rechnenUndZeigen();
    // The Berechnung's new results onto every page.
    void ergebnisZeigen();
    // The inputs on screen handed to the Berechnung, with the name and the
    // check's settings beside them.
    void eingabenUebergeben(Eingabesatz e);
    // Every page's fields into `e`, read with `lesen`, in the order the
    // fields have always been read.
    void felderLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen);
    // The check's settings were changed, or its results re-checked: the
    // result lines and the marks follow at once.
    void duengungAnwenden();
    void duengungGeaendert();
    void zielBerechnen();
    // A field of either page with the wanted rate, or of the plan, left,
    // or Enter pressed in it.
    void eingabeVerlassen(tinputCur *feld, Qt::FocusReason grund);
    void eingabeEnter(tinputCur *feld);
    // A preset chosen: its contents into the N content and nutrient
    // fields, then computed like any entry.
    void richtwertUebernehmen(const Richtwert &richtwert);
    // A click on a control that computes by itself took the focus.
    bool klickRechnetSelbst(Qt::FocusReason grund) const;
    // An N content typed beyond what any slurry holds is asked about once;
    // false, with the focus back in the field, unless the farmer confirms.
    void nGehaltVerlassen(Qt::FocusReason grund);
    bool nGehaltBestaetigt(Betrag n);
    // The wanted rate's other field takes the value of the one left.
    void zielfelderAngleichen(tinputCur *von);
    // The values the fields stand for now, read without GetWert's sounds.
    Eingabesatz eingabenAufSchirm();
    void veraltetPruefen();
    // The same, also while a computation runs.
    void veraltetFeststellen();
    // A value the "Kalibrieren" page measured, put into its field as if
    // typed, and the table computed with it.
    void kalibrierwertUebernehmen(tinputCur *feld, Betrag wert);
    // Before the open file's inputs go: asks whether to save changes;
    // false when the farmer cancels or the save failed. "Nein" on closing
    // puts the file's record back on screen, so the changes are gone.
    bool aenderungenKlaeren(bool beimSchliessen = false);
    // The inputs saved as the calculation `pfad`, which is then the one
    // open; false, after saying why, when they could not be.
    bool dateiSpeichern(const QString &pfad);
    void titelSetzen();
    // The inputs on screen as saving would store them, read without
    // GetWert's sounds and without counting as entered; what the open
    // calculation file is compared with.
    Eingabesatz eingabenGezeigt();

    std::unique_ptr<Ui> m_ui;
    Berechnung m_berechnung;
    // Draws the calculation's results onto the pages.
    Berechnungsanzeige *m_anzeige = nullptr;
    // Which of the record's blocks the inputs keep, and what was read.
    Eingabestand m_stand;
    // A user's rules file that could not be used, said once on opening.
    QString m_regelMeldung;
    // The N content was typed since it was last asked about or computed.
    bool m_nEingetippt = false;
    // A computation is running, or the window closing: a field left
    // meanwhile (a message box takes the focus) computes nothing more.
    bool m_rechnet = false;
    bool m_schliesst = false;
    bool m_gezeigt = false;
    // The calculation file open, and its inputs as the fields showed them
    // right after opening or saving it.
    QString m_datei;
    Eingabesatz m_dateiStand;
    // The record of that file as it was opened or last saved: what "Nein"
    // to saving its changes brings back.
    Eingabesatz m_dateiSatz;
};

extern TF_Tabelle *F_Tabelle;
