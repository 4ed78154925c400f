#pragma once
// What the table window asks of the season's record. The record and its
// windows live in a module (varno_buchmodul) that is loaded only when the
// farmer first reaches for them, so Varno starts without the database
// driver; Buchanbindung.h finds and loads it. Only the computing layer's
// types and Qt's cross this line.

#include "basis/Naht.h"
#include "berechnung/Buchungsvorlage.h"
#include "betrag/Formate.h"
#include "duengung/Duengepruefung.h"
#include "isoxml/Aufgabendatei.h"
#include "QtDruckziel.h"
#include "Rueckfrage.h"
#include "basis/Toene.h"

#include <QStringList>
#include <QtPlugin>

#include <functional>
#include <optional>

class QWidget;

// The module holds copies of the program's seams; they are pointed at the
// program's own on loading, so its messages, questions and dialogs go
// where the program's go (and a test catches them as it catches the
// window's).
struct Wirtsnaehte {
    std::function<void(const QString &)> hinweis;
    std::function<Rueckfrage::Antwort(QWidget *, const QString &, Rueckfrage::Knoepfe)> frage;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> speichernUnter;
    std::function<QString(QWidget *, const QString &, const QString &, const QString &)> oeffnen;
    std::function<void(Ton)> ton;
    std::function<bool(QtDruckziel &)> druckdialog;
    Formateinstellungen formate;
    QString programmordner; // Progpath: where the installed rules are found
};

// A field chosen on the Feldplan page, as the check and the plan take it.
struct Schlagvorgabe {
    Betrag flaeche = 0; // ha
    // The check's settings with the field's land use, red area, harvest
    // and the period's earlier applications.
    Duengeeinstellungen einstellungen;
    std::optional<Summenzeitraum> zeitraum;
    int ausbringungen = 0;
};

class Buchzugang
{
public:
    virtual ~Buchzugang() = default;

    virtual void anbinden(const Wirtsnaehte &naehte) = 0;

    // The record's default place (varno.sqlite in the user's data folder).
    virtual QString standardort() const = 0;
    // Why a place (a file or a postgresql:// address) cannot be the
    // record's, or empty.
    virtual QString ortPruefen(const QString &ort) const = 0;

    // The names of the record's active fields; none, and no record made,
    // where the file does not exist. A record that cannot be read: empty
    // with `meldung` set.
    virtual QStringList schlaege(const QString &ort, QString &meldung) = 0;
    virtual std::optional<Schlagvorgabe> schlagvorgabe(const QString &ort, const QString &schlag, const Duengeeinstellungen &e,
                                                       const Duengeregeln &regeln, QString &meldung) = 0;
    // The task for the terminal for the field, or empty with `meldung`.
    virtual std::optional<Auftrag> auftrag(const QString &ort, const QString &schlag, const QString &produkt, Betrag menge,
                                           QString &meldung) = 0;

    // The window "Schläge und Ausbringungen", modal; the record is made
    // where there is none.
    virtual void schlaegeZeigen(QWidget *eltern, const QString &ort) = 0;
    // "Als ausgebracht buchen …" for the field with what the calculation
    // plans; true when something was booked.
    virtual bool buchungsdialogOeffnen(QWidget *eltern, const QString &ort, const QString &schlag,
                                       const Buchungsvorlage &vorlage) = 0;
};

#define Buchzugang_iid "de.varno.Buchzugang/1"
Q_DECLARE_INTERFACE(Buchzugang, Buchzugang_iid)
