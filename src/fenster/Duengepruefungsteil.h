#pragma once
// The fertiliser check's settings as the farmer sets them: the switch
// "Düngeverordnung prüfen" and under it the region, land use, harvest,
// red area, day of spreading, crop, Nmin, slurry kind, the soil, water
// and slope, the technique, and what the period already got. The soil and
// "Bereits in diesem Zeitraum ausgebracht" are facts of the day, like the
// date: setting the saved settings leaves them as they are. Only
// what matters for the chosen land use can be set; while the check is off
// only its switch shows. The part only holds the settings; the window
// decides what follows from a change (geaendert). The switch is not in
// the part's own layout: the page puts it where it has room.

#include "berechnung/Berechnung.h"
#include "duengung/Duengepruefung.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QSpinBox;

class Duengepruefungsteil : public QWidget
{
    Q_OBJECT
public:
    explicit Duengepruefungsteil(QWidget *parent = nullptr);

    // The regions to choose from, the default first.
    void setRegeln(const Duengeregeln &regeln);

    // The calculation the settings are for: told of every change, by the
    // farmer or put in, so its results are checked again at once.
    void setBerechnung(Berechnung *berechnung);

    // The settings on screen. Setting them leaves the date as it is: the
    // date is never saved, and the window sets it to today on opening.
    Duengeeinstellungen einstellungen() const;
    void setEinstellungen(const Duengeeinstellungen &e);
    void setDatum(QDate datum);

    QCheckBox *pruefenFeld() const { return m_pruefen; }
    QComboBox *regionWahl() const { return m_region; }
    QComboBox *nutzungWahl() const { return m_nutzung; }
    QCheckBox *geerntetFeld() const { return m_geerntet; }
    QCheckBox *rotesGebietFeld() const { return m_rot; }
    QDateEdit *datumFeld() const { return m_datum; }
    QComboBox *kulturWahl() const { return m_kultur; }
    QCheckBox *nminFeld() const { return m_nmin; }
    QComboBox *guelleartWahl() const { return m_guelleart; }
    QComboBox *bodenWahl() const { return m_boden; }
    QComboBox *technikWahl() const { return m_technik; }
    QCheckBox *bestelltFeld() const { return m_bestellt; }
    QSpinBox *abstandFeld() const { return m_abstand; }
    QComboBox *hangneigungWahl() const { return m_hangneigung; }
    QDoubleSpinBox *bereitsNFeld() const { return m_bereitsN; }
    QDoubleSpinBox *bereitsNH4Feld() const { return m_bereitsNH4; }
    QCheckBox *sommerkulturFeld() const { return m_sommerkultur; }
    QCheckBox *zwischenfruchtFeld() const { return m_zwischenfrucht; }
    QCheckBox *ausnahmeFeld() const { return m_ausnahme; }

signals:
    // Any setting changed by the farmer.
    void geaendert();

private:
    void freigeben();

    QCheckBox *m_pruefen;
    QComboBox *m_region;
    QComboBox *m_nutzung;
    QCheckBox *m_geerntet;
    QCheckBox *m_rot;
    QDateEdit *m_datum;
    QComboBox *m_kultur;
    QCheckBox *m_nmin;
    QComboBox *m_guelleart;
    QComboBox *m_boden;
    QComboBox *m_technik;
    QCheckBox *m_bestellt;
    QSpinBox *m_abstand;
    QComboBox *m_hangneigung;
    QDoubleSpinBox *m_bereitsN;
    QDoubleSpinBox *m_bereitsNH4;
    QCheckBox *m_sommerkultur;
    QCheckBox *m_zwischenfrucht;
    QCheckBox *m_ausnahme;
    QWidget *m_einstellungen;
    Berechnung *m_berechnung = nullptr;
};
