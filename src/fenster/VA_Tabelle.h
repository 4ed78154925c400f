#pragma once
// The table window, where Varno does its job.
//
// How inputs become grids and the listing: the fifteen numeric fields
// (inputCur.h) and the name field hold one Eingabesatz
// (Eingabesatz.h). "Tabelle neu berechnen" (BitBtn4Click) reads the
// fields with GetWert through eingabenPruefen (Tabellenrechnung.h), up to
// the first of the six leading ones that fails its check, and hands them
// to the window's Berechnung (Berechnung.h), which computes or says what
// it refuses; a refusal becomes a message and the focus in its field, on
// its page. Every page is given the Berechnung and redraws itself on its
// signals (berechnet, geprueft, veraltetGeaendert): the two table pages
// (Tabellenseite.h) with their marks, "Zielmenge" (Zielmengenseite.h),
// "Feldplan" (Feldplanseite.h) with the fertiliser check's settings
// (Duengepruefungsteil.h), "Kalibrieren" (Kalibrierseite.h) and
// "Diagramm" (Diagrammseite.h). What the fields set going, when leaving
// one computes or only greys the pages, and how the fields are read, is
// the input steering's (Eingabesteuerung.h).
//
// "Als CSV speichern …" and "Liste drucken" (BitBtn2Click) take their
// content from the outputs (Ausgaben.h), as varno-tabelle does; the
// listing prints through the list printer (DU_druck.h) on the printer of
// the print-settings window (TF_einstDruck.h), with the chart as its page
// drew it when "Diagramm mitdrucken" is ticked. The check's rules come
// from their data file (Duengeregeln.h), read when the window is built.
// Opening the window (FormActivate) loads the saved inputs
// (VA_Eingabedatei.h, the file VArno.DAT) into the fields and recomputes;
// every way of closing it (FormClose) saves them, as far as the record
// keeps them (Eingabestand.h).
//
// "Öffnen …" and "Speichern unter …" beside the name keep calculations in
// files of their own (Berechnungsdatei.h, Berechnungen.cpp), whatever
// VArno.DAT holds; the title names the file open, and before its changes
// would be lost the window asks (Rueckfrage.h).
//
// The controls are made once, on the first showing or use (aufbauen), and
// kept in the Ui struct. Each page binds its fields to the inputs they
// show (Feldbindung in inputCur.h): the window shows a record and puts the
// focus into the field of a refused input through the pages' bindings.

#include "Diagrammseite.h"
#include "Eingabesteuerung.h"
#include "berechnung/Berechnung.h"
#include "dateien/Eingabestand.h"
#include "duengung/Duengepruefung.h"
#include "eingaben/Eingabesatz.h"
#include "Tabellengitter.h"
#include "Tabellenseite.h"
#include "tabelle/Tabellenrechnung.h"
#include "Zielmengenseite.h"
#include "Feldplanseite.h"
#include "ausgaben/Ausgaben.h"

#include <QDialog>
#include <QSet>
#include <array>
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
    // used (ui() makes them when they are not there yet). The buttons and
    // the page control keep the names the window's design gave them.
    struct Ui {
        Eingabeteil *eingabeteil;
        QPushButton *BitBtn4, *BitBtn1, *BitBtn2;
        QTabWidget *PageControl1;
        std::array<Tabellenseite *, 2> tabellenseiten;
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
    void feldUebernehmen(tinputCur *feld)
    {
        aufbauen();
        m_steuerung->eingabeEnter(feld);
    }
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
    bool istVeraltet() const { return m_berechnung.veraltet(); }
    // The cells over the cap, (column, row) in both grids.
    QSet<QPoint> ueberGrenze() const { return m_ui ? m_ui->tabellenseiten[0]->ueberGrenze() : QSet<QPoint>(); }

    // The modal result of "Ende": abort, as the window has always closed.
    static constexpr int mrAbort = 3;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Checks the inputs and has them computed; false, after saying why,
    // when there is nothing to show.
    bool rechnenUndZeigen();
    // What the saved record keeps follows what was computed, and the
    // wanted rate's fields say the same; the pages draw for themselves.
    void ergebnisVermerken();
    // The check's settings as the record keeps them.
    void duengungVermerken();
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
    Eingabesteuerung *m_steuerung = nullptr;
    // Which of the record's blocks the inputs keep, and what was read.
    Eingabestand m_stand;
    // A user's rules file that could not be used, said once on opening.
    QString m_regelMeldung;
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
