#pragma once
// The table window's page "Kalibrieren": three small parts that turn what
// the farmer measured into an input of the table. "Stoppuhr" averages up
// to five emptying times, "Wiegen" finds the tank content from the
// weighbridge, "Nach dem Fahren" compares a finished field with the table
// and corrects the emptying time. Each part shows its result as its inputs
// change and hands it over with "Übernehmen"; the input steering puts it
// into the input field and computes (Eingabesteuerung.h listens to the
// signals). The finished field is compared with the table its calculation
// last computed, followed through the calculation's signals.

#include "betrag/Betrag.h"
#include "eingaben/Eingabesatz.h"
#include "kalibrierung/Kalibrierung.h"

#include <QWidget>
#include <array>
#include <optional>

class Berechnung;
class QComboBox;
class QLabel;
class QPushButton;
class tinputCur;

class Kalibrierseite : public QWidget
{
    Q_OBJECT
public:
    explicit Kalibrierseite(QWidget *parent = nullptr);

    // The calculation whose table the finished field is compared with.
    void setBerechnung(Berechnung *berechnung);

    // Stoppuhr
    const std::array<tinputCur *, 5> &zeitFelder() const { return m_zeiten; }
    QLabel *stoppuhrErgebnis() const { return m_stoppuhrErgebnis; }
    QLabel *stoppuhrMeldung() const { return m_stoppuhrMeldung; }
    QPushButton *stoppuhrUebernehmen() const { return m_stoppuhrKnopf; }
    // Wiegen
    tinputCur *gewichtVollFeld() const { return m_voll; }
    tinputCur *gewichtLeerFeld() const { return m_leer; }
    tinputCur *dichteFeld() const { return m_dichte; }
    QLabel *wiegeErgebnis() const { return m_wiegeErgebnis; }
    QLabel *wiegeMeldung() const { return m_wiegeMeldung; }
    QPushButton *wiegenUebernehmen() const { return m_wiegeKnopf; }
    // Nach dem Fahren
    tinputCur *faesserFeld() const { return m_faesser; }
    tinputCur *flaecheFeld() const { return m_flaeche; }
    tinputCur *geschwindigkeitFeld() const { return m_geschwindigkeit; }
    QComboBox *breiteWahl() const { return m_breite; }
    QLabel *nachrechnenErgebnis() const { return m_nachErgebnis; }
    QLabel *nachrechnenMeldung() const { return m_nachMeldung; }
    QPushButton *nachrechnenUebernehmen() const { return m_nachKnopf; }
    QLabel *veraltetHinweis() const { return m_veraltet; }

    // The inputs the table now shows was computed from: the widths to
    // choose from, and the tank content and emptying time the finished
    // field is compared with. Empty while no table is shown.
    void tabelleGerechnet(const std::optional<Eingabesatz> &e);
    // The table no longer belongs to the inputs on screen.
    void setVeraltet(bool veraltet);

    Stoppuhrmessung stoppuhr() const;
    Wiegung wiegung() const;
    Nachrechnung nachrechnung() const;

signals:
    void entleerungsdauerGewaehlt(Betrag sekunden);
    void fassinhaltGewaehlt(Betrag liter);

private:
    void stoppuhrZeigen();
    void wiegungZeigen();
    void nachrechnungZeigen();

    std::array<tinputCur *, 5> m_zeiten{};
    QLabel *m_stoppuhrErgebnis, *m_stoppuhrMeldung;
    QPushButton *m_stoppuhrKnopf;
    tinputCur *m_voll, *m_leer, *m_dichte;
    QLabel *m_wiegeErgebnis, *m_wiegeMeldung;
    QPushButton *m_wiegeKnopf;
    tinputCur *m_faesser, *m_flaeche, *m_geschwindigkeit;
    QComboBox *m_breite;
    QLabel *m_nachErgebnis, *m_nachMeldung, *m_veraltet;
    QPushButton *m_nachKnopf;
    std::optional<Eingabesatz> m_gerechnet;
};
