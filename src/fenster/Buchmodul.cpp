/*
 * Serves the table window's requests to the record: field names, presets for the check, orders,
 * and the two dialogs. Each request names the record's place, and buch() turns it into one open
 * record that is reused until another place is asked for. schlagLesen() builds on that and finds a
 * field by name; once it succeeds, m_buch is set, which is why its callers dereference it without
 * a test. anbinden() has to run first, since the dialogs and messages go through the handlers it
 * installs.
 */
#include "Buchmodul.h"

#include "Buchpruefung.h"
#include "Buchungsdialog.h"
#include "Dateiwahl.h"
#include "Schlagauftrag.h"
#include "Schlagfenster.h"
#include "Serveradresse.h"
#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// qAddPostRoutine takes a plain function without captures, so the routine reaches the module
// through this pointer. The destructor clears it, which keeps the routine off a destroyed object.
Buchmodul *instanz = nullptr;

} // namespace

// Qt keeps the module's instance until the process's very end, after its
// database connections are gone: the record is closed with the
// application, while they are still there.
Buchmodul::Buchmodul()
{
    instanz = this;
    qAddPostRoutine([] {
        if (instanz)
            instanz->m_buch.reset();
    });
}

Buchmodul::~Buchmodul()
{
    instanz = nullptr;
}

void Buchmodul::anbinden(const Wirtsnaehte &n)
{
    Hinweisbox::anzeige().installieren(n.hinweis);
    Rueckfrage::dialog().installieren(n.frage);
    Dateiwahl::dialog().installieren(n.speichernUnter);
    Dateiwahl::oeffnenDialog().installieren(n.oeffnen);
    Toene::wiedergabe().installieren(n.ton);
    QtDruckziel::dialogAntwort().installieren(n.druckdialog);
    formate() = n.formate;
    Progpath = n.programmordner;
}

QString Buchmodul::standardort() const
{
    return Buch::standardpfad();
}

// Only a server address is parsed; a file path passes unexamined. Nothing is opened, and an empty
// result means no objection.
QString Buchmodul::ortPruefen(const QString &ort) const
{
    QString meldung;
    if (istServeradresse(ort))
        serveradresseLesen(ort, meldung);
    return meldung;
}

std::shared_ptr<Buch> Buchmodul::buch(const QString &ort, bool anlegen, QString &meldung)
{
    const QString wo = ort.isEmpty() ? Buch::standardpfad() : ort;
    if (m_buch && m_ort == wo)
        return m_buch;
    // This return comes before the reset, so asking for a missing file leaves the record that is
    // open now untouched. A server address cannot be tested this way and goes on to the opening.
    if (!anlegen && !istServeradresse(wo) && !QFileInfo::exists(wo))
        return nullptr;
    // If the opening fails, m_ort keeps the old place but m_buch is null, so the next call for
    // either place opens afresh instead of taking the shortcut above.
    m_buch.reset();
    const Ergebnis<std::shared_ptr<Buch>> offen = Buch::oeffnen(wo);
    if (!offen) {
        meldung = offen.fehler.text;
        return nullptr;
    }
    m_ort = wo;
    m_buch = *offen;
    return m_buch;
}

// An empty list with an untouched message means that the record has no fields or that its file
// does not exist yet; a failure sets the message.
QStringList Buchmodul::schlaege(const QString &ort, QString &meldung)
{
    const std::shared_ptr<Buch> b = buch(ort, false, meldung);
    if (!b)
        return {};
    const Ergebnis<QList<Schlag>> liste = b->schlaege();
    if (!liste) {
        meldung = liste.fehler.text;
        return {};
    }
    QStringList namen;
    for (const Schlag &s : *liste)
        namen << s.name;
    return namen;
}

std::optional<Schlag> Buchmodul::schlagLesen(const QString &ort, const QString &name, QString &meldung)
{
    const std::shared_ptr<Buch> b = buch(ort, false, meldung);
    if (!b) {
        // buch() says nothing about a missing file, so the sentence is supplied here. This relies
        // on the caller passing an empty message: older text would be kept and shown instead.
        if (meldung.isEmpty())
            meldung = QStringLiteral("Die Datenbank %1 gibt es nicht.")
                          .arg(QDir::toNativeSeparators(ort.isEmpty() ? Buch::standardpfad() : ort));
        return std::nullopt;
    }
    const Ergebnis<Schlag> s = b->schlag(name);
    if (!s) {
        meldung = s.fehler.text;
        return std::nullopt;
    }
    return *s;
}

std::optional<Schlagvorgabe> Buchmodul::schlagvorgabe(const QString &ort, const QString &name, const Duengeeinstellungen &e,
                                                      const Duengeregeln &regeln, QString &meldung)
{
    const std::optional<Schlag> s = schlagLesen(ort, name, meldung);
    if (!s)
        return std::nullopt;
    // The situation is worked out for the date in the settings, not for today.
    const Ergebnis<Zeitraumlage> tag = zeitraumlage(*m_buch, regeln, buchungslage(*m_buch, *s, e, e.datum), *s);
    if (!tag) {
        meldung = tag.fehler.text;
        return std::nullopt;
    }
    return Schlagvorgabe{s->flaeche, tag->einstellungen, tag->zeitraum, tag->ausbringungen};
}

std::optional<Auftrag> Buchmodul::auftrag(const QString &ort, const QString &name, const QString &produkt, Betrag menge,
                                          QString &meldung)
{
    const std::optional<Schlag> s = schlagLesen(ort, name, meldung);
    if (!s)
        return std::nullopt;
    const Ergebnis<Auftrag> a = auftragFuerSchlag(*m_buch, s->id, produkt, menge);
    if (!a) {
        meldung = a.fehler.text;
        return std::nullopt;
    }
    return *a;
}

void Buchmodul::schlaegeZeigen(QWidget *eltern, const QString &ort)
{
    QString meldung;
    // Here a missing file is no obstacle, unlike in the requests that only read, so a first record
    // can be started from this window.
    const std::shared_ptr<Buch> b = buch(ort, true, meldung);
    if (!b) {
        Hinweis(meldung);
        return;
    }
    Schlagfenster fenster(b, eltern);
    fenster.exec();
}

// False covers a cancelled dialog as well as a field that could not be read; true means that a
// booking was stored.
bool Buchmodul::buchungsdialogOeffnen(QWidget *eltern, const QString &ort, const QString &name, const Buchungsvorlage &vorlage)
{
    QString meldung;
    const std::optional<Schlag> s = schlagLesen(ort, name, meldung);
    if (!s) {
        Hinweis(meldung);
        return false;
    }
    Buchungsdialog dialog(m_buch, s->id, vorlage, eltern);
    dialog.exec();
    return dialog.buchung().has_value();
}
