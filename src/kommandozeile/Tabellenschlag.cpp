#include "Tabellenschlag.h"

#include "Buch.h"
#include "Buchtabellen.h"
#include "Tabellenlauf.h"
#include "Schlagauftrag.h"
#include "Schlagoptionen.h"
#include "Serveradresse.h"
#include "duengung/Duengepruefung.h"
#include "isoxml/Aufgabendatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

enum { ok = 0, dateifehler = 1, eingabefehler = 2 };

int ausgang(const Buchfehler &f, QTextStream &fehler)
{
    fehler << f.text << '\n';
    return f.art == Buchfehler::Eingabe ? eingabefehler : dateifehler;
}

} // namespace

int tabellenschlagprogramm(const QStringList &argumente)
{
    // The record lives in the window's data folder, which Qt names after
    // the program.
    QCoreApplication::setApplicationName(QStringLiteral("Varno"));
    QTextStream fehler(stderr);
    fehler.setEncoding(QStringConverter::Utf8);
    const auto ende = [&](int rc) {
        fehler.flush();
        return rc;
    };

    Schlagaufruf aufruf;
    QString meldung;
    if (!schlagoptionenTrennen(argumente, aufruf, meldung)) {
        fehler << meldung << '\n';
        return ende(eingabefehler);
    }
    Tabellenaufruf gegeben;
    if (!tabellenaufrufLesen(aufruf.rest, gegeben, meldung)) {
        fehler << meldung << '\n';
        return ende(eingabefehler);
    }
    if (gegeben.hilfe)
        return tabelleAusgeben(aufruf.rest);
    if (aufruf.schlag.isEmpty()) {
        fehler << QStringLiteral("Welcher Schlag? --schlag NAME fehlt.") << '\n';
        return ende(eingabefehler);
    }
    // The season is the check's day's; an invalid day is refused by the
    // table's own run below.
    QDate tag = QDate::currentDate();
    if (gegeben.datum)
        if (const QDate d = QDate::fromString(*gegeben.datum, QStringLiteral("dd.MM.yyyy")); d.isValid())
            tag = d;

    // Reading a field makes no record: a file that is not there is named.
    const QString pfad = aufruf.datenbank.isEmpty() ? Buch::standardpfad() : aufruf.datenbank;
    if (!pfad.isEmpty() && !istServeradresse(pfad) && !QFileInfo::exists(pfad)) {
        fehler << QStringLiteral("Die Aufzeichnung %1 gibt es nicht; Schläge legt varno-buch an.").arg(QDir::toNativeSeparators(pfad))
               << '\n';
        return ende(dateifehler);
    }
    const Ergebnis<std::shared_ptr<Buch>> offen = Buch::oeffnen(pfad);
    if (!offen)
        return ende(ausgang(offen.fehler, fehler));
    const Buch &buch = **offen;
    if (!buch.hinweis().isEmpty())
        fehler << buch.hinweis() << '\n';
    const Ergebnis<Schlag> schlag = buch.schlag(aufruf.schlag);
    if (!schlag)
        return ende(ausgang(schlag.fehler, fehler));
    const Ergebnis<std::optional<Schlagjahr>> jahr = buch.schlagjahr(schlag->id, tag.year());
    if (!jahr)
        return ende(ausgang(jahr.fehler, fehler));
    QDate ernte;
    if (*jahr && (*jahr)->ernte.isValid() && (*jahr)->ernte <= tag)
        ernte = (*jahr)->ernte;

    // The field's values go in front: where the same option is given, the
    // one given comes later and counts, as with every option of the table.
    const QString programm = aufruf.rest.value(0);
    const QStringList eigene = aufruf.rest.mid(1);
    QStringList vomSchlag{QStringLiteral("--feld-ha"), buchZahl(schlag->flaeche, 4), QStringLiteral("--pruefen"),
                          schlag->nutzung == Nutzung::Gruenland ? QStringLiteral("gruenland") : QStringLiteral("acker")};
    if (schlag->rotesGebiet)
        vomSchlag << QStringLiteral("--rotes-gebiet");
    if (ernte.isValid())
        vomSchlag << QStringLiteral("--geerntet");

    // The period the check sums over depends on all its settings, those
    // given included, so a first run tells them; then the bookings in it.
    int rc = ok;
    const std::optional<Tabellenstand> stand = tabelleProbieren(QStringList{programm} + vomSchlag + eigene, fehler, rc);
    if (!stand)
        return ende(rc);
    const Duengeregeldatei::Geladen regeln = Duengeregeldatei::laden(QCoreApplication::applicationDirPath());
    if (const std::optional<Summenzeitraum> z = summenzeitraum(regeln.regeln, stand->pruefung)) {
        const QDate von = z->abErnte ? ernte : z->von;
        if (von.isValid()) {
            const Ergebnis<Zeitraumsumme> vorher = buch.bereitsAusgebracht(schlag->id, von, z->bis);
            if (!vorher)
                return ende(ausgang(vorher.fehler, fehler));
            vomSchlag << QStringLiteral("--bereits-n") << buchZahl(vorher->nJeHa, 4) << QStringLiteral("--bereits-nh4")
                      << buchZahl(vorher->nh4JeHa, 4);
        }
    }
    const QStringList aufgeloest = QStringList{programm} + vomSchlag + eigene;

    // The task before the table: a task that cannot be written leaves no
    // output that looks like success. The earlier bookings change the
    // check's lines, never the plan's rate.
    if (!aufruf.isoxml.isEmpty()) {
        if (!stand->menge) {
            fehler << QStringLiteral("Für den Auftrag fehlt die Menge des Feldplans (--ziel).") << '\n';
            return ende(eingabefehler);
        }
        const Ergebnis<Auftrag> auftrag = auftragFuerSchlag(buch, schlag->id, stand->produkt, *stand->menge);
        if (!auftrag)
            return ende(ausgang(auftrag.fehler, fehler));
        const Aufgabenergebnis e = aufgabeSchreiben(aufruf.isoxml, *auftrag, aufruf.ueberschreiben,
                                                    aufruf.isoxmlVersion == QStringLiteral("3") ? Aufgabenversion::V3_3
                                                                                                : Aufgabenversion::V4_3);
        if (e.fehler != Aufgabenfehler::keiner) {
            fehler << e.meldung << '\n';
            if (e.fehler == Aufgabenfehler::vorhanden)
                fehler << QStringLiteral("Mit --ueberschreiben wird sie ersetzt.") << '\n';
            return ende(e.fehler == Aufgabenfehler::ungueltig ? eingabefehler : dateifehler);
        }
    }

    fehler.flush();
    return tabelleAusgeben(aufgeloest);
}
