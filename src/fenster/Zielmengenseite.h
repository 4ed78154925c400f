#pragma once
// The table window's third page, "Zielmenge": the wanted rate with its unit
// above, the answer below, one row per working width (the speed it needs,
// the row of the table nearest to it). The page draws what its calculation
// holds, redrawn on its signals; when to compute is the input steering's
// to decide (Eingabesteuerung.h listens to the field and the unit).

#include "Seitenzeilen.h"
#include "inputCur.h"
#include "tabelle/Tabellenrechnung.h"

#include <QWidget>
#include <optional>

class Berechnung;
class QComboBox;
class QLabel;
class Tabellengitter;

class Zielmengenseite : public QWidget
{
    Q_OBJECT
public:
    explicit Zielmengenseite(QWidget *parent = nullptr);

    // The calculation shown from now on: its wanted rate's rows, the
    // check's lines for it and its staleness.
    void setBerechnung(Berechnung *berechnung);
    // The check's lines as its results give them or, before the first
    // computation, its settings alone.
    void pruefungZeigen();

    tinputCur *zielmengenFeld() const { return m_feld; }
    QComboBox *zieleinheitWahl() const { return m_einheitWahl; }
    Tabellengitter *zielmengenGitter() const { return m_gitter; }
    // The wanted rate the page answers, above the grid.
    QLabel *ueberschrift() const { return m_ueberschrift; }
    QLabel *veraltetHinweis() const { return m_veraltet; }
    // The fertiliser check's result for the wanted rate with the note that
    // it is no legal advice; hidden while the check is off.
    QLabel *duengeErgebnis() const { return m_duengeErgebnis; }
    QLabel *ohneGewaehr() const { return m_ohneGewaehr; }
    void duengeErgebnisZeigen(const QStringList &zeilen);

    Zieleinheit zieleinheit() const;
    void setZieleinheit(Zieleinheit einheit);
    // A unit chosen anew: the wanted rate keeps its meaning, 20 m³/ha
    // become the kg N/ha they hold at `nGehalt`, shown as the field shows
    // them. Without an N content there is nothing to convert with; the unit
    // goes back to the one before. True where the rate was converted.
    bool einheitUmstellen(Betrag nGehalt);
    // The wanted rate, read with `lesen`, and its unit into `e`; and shown.
    void eingabenLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const;
    void eingabenZeigen(const Eingabesatz &e);

    // Shows the answer, or, while no wanted rate is set, the empty grid
    // under the heading for the chosen unit.
    void zeigen(const std::optional<Zieltabelle> &ziel);

private:
    void veraltetZeigen(bool veraltet);

    Berechnung *m_berechnung = nullptr;
    tinputCur *m_feld;
    QComboBox *m_einheitWahl;
    QLabel *m_veraltet;
    QLabel *m_ueberschrift;
    QLabel *m_duengeErgebnis;
    QLabel *m_ohneGewaehr;
    Tabellengitter *m_gitter;
    // The unit the field's value is in: the one chosen before a new choice.
    Zieleinheit m_einheit = Zieleinheit::KubikmeterJeHektar;
};
