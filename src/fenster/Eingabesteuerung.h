#pragma once
// What the table window's fields set going. The six leading amounts and
// the widths only grey the pages once they differ from what was computed
// (the calculation compares); the wanted rate's two fields (on
// "Zielmenge" and "Feldplan", one value), the plan's fields, its width,
// its check box, a preset and a change of unit compute when left or on
// Enter. A click on a control that computes by itself leaves the
// computing to it, and another window taking the focus is no finished
// entry, so one entry computes once and a refusal is said once. An N
// content typed beyond what any slurry holds is asked about once. A value
// the "Kalibrieren" page measured goes into its field as if typed.
//
// The fields are read here as well: into a record for saving or for the
// calculation, which compares them with what it computed from.

#include "eingaben/Eingabesatz.h"

#include <QList>
#include <QObject>
#include <QScopedValueRollback>
#include <functional>

class Berechnung;
class Eingabeteil;
class Feldplanseite;
class Kalibrierseite;
class QWidget;
class Zielmengenseite;
class tinputCur;
struct Richtwert;

class Eingabesteuerung : public QObject
{
    Q_OBJECT
public:
    // The controls steered.
    struct Teile {
        Eingabeteil *eingabeteil = nullptr;
        Zielmengenseite *zielmengenSeite = nullptr;
        Feldplanseite *feldplanSeite = nullptr;
        Kalibrierseite *kalibrierSeite = nullptr;
        // The window's buttons, each of which computes when clicked.
        QList<QWidget *> rechnendeKnoepfe;
    };

    // `rechnen` is the window's "Tabelle neu berechnen"; `fenster` asks
    // the questions.
    Eingabesteuerung(Berechnung &berechnung, const Teile &teile, std::function<void()> rechnen, QWidget *fenster);

    // A computation runs while the returned guard lives, and the window
    // closes while the flag is set: a field left meanwhile (a message box
    // takes the focus) computes nothing more.
    [[nodiscard]] QScopedValueRollback<bool> rechnet() { return QScopedValueRollback<bool>(m_rechnet, true); }
    void setSchliesst(bool schliesst) { m_schliesst = schliesst; }

    // A field of either page with the wanted rate, or of the plan, left,
    // or Enter pressed in it.
    void eingabeVerlassen(tinputCur *feld, Qt::FocusReason grund);
    void eingabeEnter(tinputCur *feld);
    // The wanted rate's unit chosen: the value converted, then computed.
    void zieleinheitGewechselt();
    // An N content typed beyond what any slurry holds is asked about once;
    // false, with the focus back in the field, unless the farmer confirms.
    bool nGehaltBestaetigt(Betrag n);
    // The wanted rate's other field takes the value of the one left.
    void zielfelderAngleichen(tinputCur *von);

    // Every page's fields into `e`, read with `lesen`, in the order the
    // fields have always been read.
    void felderLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const;
    // The values the fields stand for now, read without GetWert's sounds.
    Eingabesatz eingabenAufSchirm() const;
    // `e` handed to the calculation, with the name and the check's
    // settings on screen beside it.
    void eingabenUebergeben(Eingabesatz e);
    // The inputs on screen handed over, also while a computation runs, so
    // the calculation says whether its results are still theirs.
    void veraltetFeststellen();

private:
    void zielBerechnen();
    // A click on a control that computes by itself took the focus.
    bool klickRechnetSelbst(Qt::FocusReason grund) const;
    void nGehaltVerlassen(Qt::FocusReason grund);
    // A preset chosen: its contents into the N content and nutrient
    // fields, then computed like any entry.
    void richtwertUebernehmen(const Richtwert &richtwert);
    void veraltetPruefen();
    // A value the "Kalibrieren" page measured, put into its field as if
    // typed, and the table computed with it.
    void kalibrierwertUebernehmen(tinputCur *feld, Betrag wert);

    Berechnung &m_berechnung;
    Teile m_teile;
    std::function<void()> m_rechnen;
    QWidget *m_fenster;
    // The N content was typed since it was last asked about or computed.
    bool m_nEingetippt = false;
    bool m_rechnet = false;
    bool m_schliesst = false;
};
