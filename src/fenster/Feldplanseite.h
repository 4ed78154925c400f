#pragma once
// The table window's fourth page, "Feldplan": a field's area, one of the
// nine widths, the Nebenzeit per load and the slurry's nutrients above,
// the loads, the time and the nutrients for the wanted rate below. The
// wanted rate is the "Zielmenge" page's, shown and editable here too. The
// page draws what its calculation holds, redrawn on its signals; when to
// compute is the input steering's to decide (Eingabesteuerung.h listens
// to its fields, the width, the check box and the presets).

#include "feldplan/Feldplan.h"
#include "feldplan/Richtwerte.h"
#include "inputCur.h"

#include <QWidget>
#include <array>
#include <optional>

class Berechnung;
class Duengepruefungsteil;
class QCheckBox;
class QComboBox;
class QLabel;
class Schlagwahl;
class Tabellengitter;

class Feldplanseite : public QWidget
{
    Q_OBJECT
public:
    // Reads the presets (Richtwerte.h); a user's copy that cannot be used
    // is reported once the event loop runs, over the window.
    explicit Feldplanseite(QWidget *parent = nullptr);

    // The calculation shown from now on, and the one the check's settings
    // are for: its plan, the widths and unit it was computed with, the
    // check's lines for the plan's rate and its staleness. A computation
    // is told the source of the contents it used.
    void setBerechnung(Berechnung *berechnung);
    // The plan and the check's lines as the results give them or, before
    // the first computation, the check's settings alone.
    void pruefungZeigen();

    tinputCur *flaecheFeld() const { return m_flaeche; }
    tinputCur *nebenzeitFeld() const { return m_nebenzeit; }
    // The wanted rate, the same value as the "Zielmenge" page's field.
    tinputCur *zielFeld() const { return m_ziel; }
    tinputCur *nh4nFeld() const { return m_nh4n; }
    tinputCur *p2o5Feld() const { return m_p2o5; }
    tinputCur *k2oFeld() const { return m_k2o; }
    // The amount fields in the order they are read and checked.
    std::array<tinputCur *, 6> zahlenfelder() const { return {m_flaeche, m_nebenzeit, m_ziel, m_nh4n, m_p2o5, m_k2o}; }
    QComboBox *breitenWahl() const { return m_breite; }
    QCheckBox *volleFaesserBox() const { return m_volle; }
    QComboBox *richtwertWahl() const { return m_richtwertWahl; }
    QLabel *quellenzeile() const { return m_quelle; }
    QLabel *zieleinheitZeile() const { return m_einheit; }
    QLabel *meldungszeile() const { return m_meldung; }
    // Says when whole tanks moved the rate, in red where they moved it far.
    QLabel *anpassungszeile() const { return m_anpassung; }
    // The chosen preset's source while its contents stand in the fields,
    // else empty.
    QString gehaltQuelle() const;
    QLabel *veraltetHinweis() const { return m_veraltet; }
    Tabellengitter *feldplanGitter() const { return m_gitter; }
    const QList<Richtwert> &richtwerte() const { return m_richtwerte; }
    // The fertiliser check's settings, and its result for the plan's rate
    // with the note that it is no legal advice (hidden while it is off).
    Duengepruefungsteil *duengepruefung() const { return m_duengung; }
    QLabel *duengeErgebnis() const { return m_duengeErgebnis; }
    QLabel *ohneGewaehr() const { return m_ohneGewaehr; }
    void duengeErgebnisZeigen(const QStringList &zeilen);
    // The season's record: the field choice and its buttons.
    Schlagwahl *schlagwahl() const { return m_schlagwahl; }

    // The nine widths as the choice offers them, in field order.
    void breitenSetzen(const std::array<Betrag, anzahlBreiten> &breiten);
    int breitenIndex() const;
    void setBreitenIndex(int index);
    // The unit of the wanted rate beside its field.
    void setZieleinheit(Zieleinheit einheit);
    // The plan's and the nutrients' fields, each bound to its input (the
    // wanted rate's field is the "Zielmenge" page's input).
    const Feldbindungen &bindungen() const { return m_bindungen; }
    tinputCur *feld(Eingabe eingabe) const { return gebundenesFeld(m_bindungen, eingabe); }
    // The plan's inputs into `e`, the bound fields read with `lesen`.
    void eingabenLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const;
    // The plan's inputs of `e`, with its wanted rate and unit.
    void eingabenZeigen(const Eingabesatz &e);
    // A preset's nutrients into their fields; a source without K2O leaves
    // its field empty, so no old value stands under its name.
    void richtwertZeigen(const Richtwert &richtwert);

    // A preset whose contents no longer stand in the record's fields is
    // no longer the slurry's: the choice goes back to none and its
    // source is no longer shown.
    void richtwertAbgleichen(const Eingabesatz &e);
    // The plan's lines, or the line saying why there are none; with no
    // plan at all (nothing computed yet) an empty grid.
    void zeigen(const std::optional<Feldplan> &plan);

signals:
    // A preset was chosen: its values are to go into the fields.
    void richtwertGewaehlt(const Richtwert &richtwert);

protected:
    void showEvent(QShowEvent *ereignis) override;

private:
    void berechnetZeigen();
    void veraltetZeigen(bool veraltet);

    Berechnung *m_berechnung = nullptr;
    tinputCur *m_flaeche, *m_nebenzeit, *m_ziel, *m_nh4n, *m_p2o5, *m_k2o;
    QComboBox *m_breite;
    QCheckBox *m_volle;
    QComboBox *m_richtwertWahl;
    QLabel *m_einheit, *m_quelle, *m_veraltet, *m_meldung, *m_anpassung;
    Tabellengitter *m_gitter;
    QList<Richtwert> m_richtwerte;
    Duengepruefungsteil *m_duengung;
    QLabel *m_duengeErgebnis, *m_ohneGewaehr;
    Schlagwahl *m_schlagwahl;
    Feldbindungen m_bindungen;
};
