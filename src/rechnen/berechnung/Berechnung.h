#pragma once
// One calculation: its inputs, the rules it is checked against, and what
// they give.
//
// From input to outputs: the inputs are set one by one by their id
// (setzen) or as a whole record (setEingaben); the fertiliser settings and
// the day of the check apart (setDuengung, setPruefTag), since a change
// there re-checks at once and changes no table. rechnen() checks the six
// leading amounts (Tabellenrechnung.h) and the field plan's inputs
// (Feldplan.h), computes both tables, the wanted rate's rows, the plan and
// the check's results (Duengepruefung.h), and keeps them as one Ergebnis
// (Ergebnis.h); an input it refuses comes back as an Ablehnung, saying
// which input, why, and so where the focus belongs. The outputs
// (ausgaben/Ausgaben.h) make the text, the CSV, the listing's content and
// the chart's SVG from a Berechnung; the table window and varno-tabelle
// only put inputs in and show what comes out.
//
// Once an input the results depend on differs from the one they were
// computed with, they are stale (veraltet) until the next computation.
// The check's rules are read the first time a check needs them.

#include "berechnung/Ergebnis.h"
#include "diagramm/Diagramm.h"
#include "duengung/Duengeregeln.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <optional>

// A refused computation: the input at fault (none where the inputs only
// together leave the range) and the message the farmer is given.
struct Ablehnung {
    std::optional<Eingabe> eingabe;
    QString meldung;

    friend bool operator==(const Ablehnung &, const Ablehnung &) = default;
};

class Berechnung : public QObject
{
    Q_OBJECT
public:
    explicit Berechnung(QObject *parent = nullptr);

    void setzen(Eingabe eingabe, Betrag wert);
    Betrag wert(Eingabe eingabe) const;
    // A whole record, its check settings included; a record without a day
    // keeps the day set before.
    void setEingaben(const Eingabesatz &e);
    const Eingabesatz &eingaben() const { return m_eingaben; }
    // Where the plan's contents come from (a preset's source), empty for the
    // farmer's own; takes effect on the plan at once.
    void setGehaltQuelle(const QString &quelle);
    // The check's settings and its day: the results are checked again at
    // once; nothing becomes stale, as no table depends on them.
    void setDuengung(const Duengeeinstellungen &d);
    void setPruefTag(const QDate &tag);

    // The rules: given by whoever has read them, or read from `ordner` (the
    // program's folder, see Duengeregeldatei) the first time a check needs
    // them. regelMeldung says what of a user's rules file was passed over.
    void setRegeln(const Duengeregeln &regeln);
    void setRegelordner(const QString &ordner);
    const Duengeregeln &regeln();
    const QString &regelMeldung() const { return m_regelMeldung; }

    // Checks and computes; the refusal, or nothing once the results are new.
    std::optional<Ablehnung> rechnen();
    // The checks rechnen() makes first, for a caller that must say what is
    // wrong in its own order: the six leading amounts, the plan's inputs.
    std::optional<Ablehnung> betraegePruefen() const;
    std::optional<Ablehnung> feldplanPruefen() const;
    // Whether a plan is asked for (by default it is, as the window always
    // has its page): without, its inputs go unchecked and no output
    // carries a plan.
    void setMitFeldplan(bool mit) { m_mitFeldplan = mit; }
    const std::optional<Ergebnis> &ergebnis() const { return m_ergebnis; }
    bool veraltet() const { return m_veraltet; }

    // The chart of the results in the unit shown, made when asked for; its
    // cap lines those of the check's settings.
    Diagramm diagramm(Zieleinheit gezeigt, bool ganzerBereich = false);
    Diagrammgrenzen diagrammgrenzen(const Eingabesatz &e, Zieleinheit gezeigt);
    // The check's results as the pages show them: the last computation's,
    // or before the first one what the settings alone give (the period, its
    // caps, no rate checked yet); none while the check is off.
    std::optional<Duengeergebnis> duengeergebnis();

signals:
    // New results after rechnen(), and the check's results after a changed
    // setting (the tables stay as they were), before the first computation
    // too (duengeergebnis()).
    void berechnet();
    void geprueft();
    void veraltetGeaendert(bool veraltet);

private:
    void duengungPruefen(Ergebnis &ergebnis);
    Feldplaneingaben feldplaneingaben() const;
    void veraltetFeststellen();

    Eingabesatz m_eingaben;
    std::optional<Betrag> m_feldArbeitsbreite;
    QString m_gehaltQuelle;
    bool m_mitFeldplan = true;
    std::optional<Duengeregeln> m_regeln;
    QString m_regelordner;
    QString m_regelMeldung;
    std::optional<Ergebnis> m_ergebnis;
    // What the results were computed with besides their record: the plan
    // width, and the plan before the check added to it.
    std::optional<Betrag> m_gerechneteBreite;
    Feldplan m_plan;
    bool m_veraltet = false;
};
