#include "Buchprogramm.h"

#include "Buch.h"
#include "Aufzeichnungsliste.h"
#include "Buchkopie.h"
#include "Buchpruefung.h"
#include "Farmos.h"
#include "Buchungseingabe.h"
#include "Buchtabellen.h"
#include "Schlagauftrag.h"
#include "Schlaguebernahme.h"
#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"
#include "berechnung/Buchungsvorlage.h"
#include "dateien/Berechnungsdatei.h"
#include "dateien/VA_Eingabedatei.h"
#include "duengung/Duengeoptionen.h"
#include "duengung/Duengepruefung.h"
#include "ausgaben/Tabellentext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

enum { ok = 0, dateifehler = 1, eingabefehler = 2 };

int ausgang(const Buchfehler &f, QTextStream &fehler)
{
    fehler << f.text << '\n';
    return f.art == Buchfehler::Eingabe ? eingabefehler : dateifehler;
}

// Rows as text: each column as wide as its widest cell, numbers to the
// right.
QString alsText(const QList<QStringList> &zeilen)
{
    QList<qsizetype> breiten;
    for (const QStringList &z : zeilen)
        for (qsizetype i = 0; i < z.size(); ++i) {
            if (breiten.size() <= i)
                breiten << 0;
            breiten[i] = std::max(breiten[i], z[i].size());
        }
    static const QRegularExpression zahlform(QStringLiteral("^-?[0-9][0-9,]*$"));
    QString text;
    for (const QStringList &z : zeilen) {
        QStringList zellen;
        for (qsizetype i = 0; i < z.size(); ++i)
            zellen << (zahlform.match(z[i]).hasMatch() ? z[i].rightJustified(breiten[i]) : z[i].leftJustified(breiten[i]));
        text += zellen.join(QStringLiteral("  ")).trimmed() + u'\n';
    }
    return text;
}

QString alsCsv(const QList<QStringList> &zeilen)
{
    QString text;
    for (const QStringList &z : zeilen)
        text += csvZeile(z);
    return text;
}

// Options alone, no further words; a mistake is said on `fehler`.
bool nurOptionen(const QStringList &argumente, const QStringList &mitWert, const QStringList &schalter, Optionen &o,
                 QTextStream &fehler)
{
    QString meldung;
    if (!optionenLesen(argumente, mitWert, schalter, o, meldung)) {
        fehler << meldung << '\n';
        return false;
    }
    if (!o.woerter.isEmpty()) {
        fehler << QStringLiteral("Unbekanntes Argument: %1 (siehe --hilfe)").arg(o.woerter.first()) << '\n';
        return false;
    }
    return true;
}

bool formatLesen(const Optionen &o, bool &csv, QTextStream &fehler)
{
    const QString f = o.wert(QStringLiteral("format")).value_or(QStringLiteral("text"));
    if (f != QStringLiteral("text") && f != QStringLiteral("csv")) {
        fehler << QStringLiteral("Unbekanntes Format: %1 (text oder csv)").arg(f) << '\n';
        return false;
    }
    csv = f == QStringLiteral("csv");
    return true;
}

// The field named by --schlag; 0 without one.
Ergebnis<qint64> schlagAusOption(const Buch &buch, const Optionen &o)
{
    const std::optional<QString> name = o.wert(QStringLiteral("schlag"));
    if (!name)
        return qint64(0);
    const Ergebnis<Schlag> s = buch.schlag(*name);
    if (!s)
        return s.fehler;
    return s->id;
}

// schlag importieren DATEI: every field of a portal's file, or none.
int schlagImportBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    Optionen o;
    QString meldung;
    if (!optionenLesen(argumente, {QStringLiteral("name-feld"), QStringLiteral("flik-feld"), QStringLiteral("flaeche-feld"),
                                   QStringLiteral("vorhandene")}, {}, o, meldung)) {
        fehler << meldung << '\n';
        return eingabefehler;
    }
    if (o.woerter.size() != 1) {
        fehler << QStringLiteral("schlag importieren braucht genau eine Datei (.shp, .geojson oder .kml).") << '\n';
        return eingabefehler;
    }
    Vorhandene vorhandene = Vorhandene::ablehnen;
    if (const std::optional<QString> v = o.wert(QStringLiteral("vorhandene"))) {
        if (*v == QStringLiteral("ueberspringen"))
            vorhandene = Vorhandene::ueberspringen;
        else if (*v == QStringLiteral("aktualisieren"))
            vorhandene = Vorhandene::aktualisieren;
        else {
            fehler << QStringLiteral("Unbekannter Wert für --vorhandene: %1 (ueberspringen oder aktualisieren)").arg(*v) << '\n';
            return eingabefehler;
        }
    }
    Spaltenwahl spalten;
    spalten.name = o.wert(QStringLiteral("name-feld")).value_or(QString());
    spalten.flik = o.wert(QStringLiteral("flik-feld")).value_or(QString());
    spalten.flaeche = o.wert(QStringLiteral("flaeche-feld")).value_or(QString());
    const Ergebnis<Importbericht> e = schlaegeAusDatei(buch, o.woerter.first(), spalten, vorhandene);
    if (!e)
        return ausgang(e.fehler, fehler);
    const auto zeile = [&](const QString &was, const QStringList &namen) {
        if (!namen.isEmpty())
            aus << QStringLiteral("%1 (%2): %3").arg(was).arg(namen.size()).arg(namen.join(QStringLiteral(", "))) << '\n';
    };
    zeile(QStringLiteral("Angelegt"), e->neu);
    zeile(QStringLiteral("Aktualisiert"), e->aktualisiert);
    zeile(QStringLiteral("Übersprungen"), e->uebersprungen);
    return ok;
}

int schlagBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    if (argumente.value(0) == QStringLiteral("importieren"))
        return schlagImportBefehl(buch, argumente.mid(1), aus, fehler);
    Optionen o;
    QString meldung;
    if (!optionenLesen(argumente, {QStringLiteral("name"), QStringLiteral("ha"), QStringLiteral("nutzung"), QStringLiteral("flik"), QStringLiteral("format"),
                                   QStringLiteral("jahr"), QStringLiteral("kultur"), QStringLiteral("ernte")},
                       {QStringLiteral("rotes-gebiet"), QStringLiteral("alle")}, o, meldung)) {
        fehler << meldung << '\n';
        return eingabefehler;
    }
    const QString was = o.woerter.value(0);
    if (o.woerter.size() != 1) {
        fehler << QStringLiteral("Bitte „schlag anlegen“, „schlag liste“, „schlag jahr“, „schlag loeschen“ oder „schlag stilllegen“ oder „schlag importieren“ angeben.") << '\n';
        return eingabefehler;
    }
    if (was == QStringLiteral("anlegen")) {
        Schlag s;
        s.name = o.wert(QStringLiteral("name")).value_or(QString());
        const std::optional<Betrag> ha = zahlLesen(o.wert(QStringLiteral("ha")).value_or(QString()));
        const QString nutzung = o.wert(QStringLiteral("nutzung")).value_or(QString());
        if (!ha) {
            fehler << QStringLiteral("Die Fläche fehlt oder ist keine Zahl: --ha ZAHL") << '\n';
            return eingabefehler;
        }
        if (nutzung != QStringLiteral("acker") && nutzung != QStringLiteral("gruenland")) {
            fehler << QStringLiteral("Die Nutzung fehlt: --nutzung acker|gruenland") << '\n';
            return eingabefehler;
        }
        s.flaeche = *ha;
        s.nutzung = nutzung == QStringLiteral("gruenland") ? Nutzung::Gruenland : Nutzung::Ackerland;
        s.rotesGebiet = o.schalter.contains(QStringLiteral("rotes-gebiet"));
        s.flik = o.wert(QStringLiteral("flik")).value_or(QString());
        const Ergebnis<qint64> e = buch.schlagAnlegen(s);
        if (!e)
            return ausgang(e.fehler, fehler);
        aus << QStringLiteral("Schlag „%1“ angelegt (%2 ha).").arg(s.name, buchZahl(s.flaeche, 4)) << '\n';
        return ok;
    }
    if (was == QStringLiteral("jahr")) {
        // The season's crop and harvest; the harvest tells the check that
        // the field is harvested from that day on.
        const Ergebnis<Schlag> s = buch.schlag(o.wert(QStringLiteral("name")).value_or(QString()));
        if (!s)
            return ausgang(s.fehler, fehler);
        Schlagjahr j;
        j.jahr = o.wert(QStringLiteral("jahr")).value_or(QString()).toInt();
        j.kultur = o.wert(QStringLiteral("kultur")).value_or(QString());
        if (j.jahr < 1900 || j.jahr > 9999) {
            fehler << QStringLiteral("Welches Jahr? --jahr JJJJ fehlt oder ist ungültig.") << '\n';
            return eingabefehler;
        }
        if (const std::optional<QString> ernte = o.wert(QStringLiteral("ernte"))) {
            j.ernte = QDate::fromString(*ernte, QStringLiteral("dd.MM.yyyy"));
            if (!j.ernte.isValid() || j.ernte.year() != j.jahr) {
                fehler << QStringLiteral("Ungültiges Datum für --ernte: %1 (TT.MM.JJJJ im Jahr %2)").arg(*ernte).arg(j.jahr) << '\n';
                return eingabefehler;
            }
        }
        const Ergebnis<Erledigt> e = buch.schlagjahrSetzen(s->id, j);
        return e ? ok : ausgang(e.fehler, fehler);
    }
    if (was == QStringLiteral("loeschen") || was == QStringLiteral("stilllegen")) {
        const Ergebnis<Schlag> s = buch.schlag(o.wert(QStringLiteral("name")).value_or(QString()));
        if (!s)
            return ausgang(s.fehler, fehler);
        const Ergebnis<Erledigt> e = was == QStringLiteral("loeschen") ? buch.schlagLoeschen(s->id) : buch.schlagStilllegen(s->id);
        if (!e)
            return ausgang(e.fehler, fehler);
        return ok;
    }
    if (was != QStringLiteral("liste")) {
        fehler << QStringLiteral("Unbekannter Befehl: schlag %1 (siehe --hilfe)").arg(was) << '\n';
        return eingabefehler;
    }
    bool csv = false;
    if (!formatLesen(o, csv, fehler))
        return eingabefehler;
    const Ergebnis<QList<Schlag>> liste = buch.schlaege(o.schalter.contains(QStringLiteral("alle")));
    if (!liste)
        return ausgang(liste.fehler, fehler);
    const QList<QStringList> zeilen = schlagzeilen(*liste);
    aus << (csv ? alsCsv(zeilen) : alsText(zeilen));
    return ok;
}

int buchenBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    Buchungseingabe e;
    QString meldung;
    if (!buchungseingabeLesen(argumente, e, meldung)) {
        fehler << meldung << '\n';
        return eingabefehler;
    }
    const Ergebnis<Schlag> schlag = buch.schlag(e.schlag);
    if (!schlag)
        return ausgang(schlag.fehler, fehler);
    Buchung b;
    b.schlag = schlag->id;
    b.datum = e.datum;
    b.mineralisch = e.mineralisch;
    b.herkunft = e.herkunft;
    b.technik = e.technik;
    b.notiz = e.notiz;
    b.faesser = e.faesser;
    Duengeeinstellungen d;
    if (!e.datei.isEmpty()) {
        bool gemeldet = false;
        const auto aufFehlerkanal = Hinweisbox::anzeige().ersetzen([&](const QString &text) {
            fehler << text << '\n';
            gemeldet = true;
        });
        Eingabesatz satz = standardEingaben();
        if (!eingabenLadenAus(e.datei, satz, istBerechnungsdatei(e.datei)))
            return dateifehler;
        // What the window's booking dialog starts from, without a plan: the
        // amount is what was spread, given here as m³ or loads.
        const Buchungsvorlage vorlage = buchungsvorlage(satz, std::nullopt);
        // A calculation saved without a name is known by its file's.
        b.berechnung = vorlage.berechnung.isEmpty() ? berechnungsname(e.datei) : vorlage.berechnung;
        b.nGehalt = vorlage.nGehalt;
        // Only the contents the record holds are booked.
        if (satz.mitNaehr) {
            b.nh4Gehalt = vorlage.nh4Gehalt;
            b.p2o5Gehalt = vorlage.p2o5Gehalt;
            b.k2oGehalt = vorlage.k2oGehalt;
        }
        // The check's settings only where the record keeps them.
        if (satz.mitDuengung)
            d = vorlage.duengung;
        d.guelleart = vorlage.art;
        // Loads alone are as many tank contents; given both, the m³ count.
        b.kubikmeter = e.kubikmeter ? *e.kubikmeter : kubikmeterAusFaessern(*e.faesser, vorlage.fassinhalt).value_or(0);
    } else {
        b.nGehalt = *e.n;
        b.nh4Gehalt = *e.nh4;
        b.p2o5Gehalt = *e.p2o5;
        b.k2oGehalt = e.k2o.value_or(0);
        b.kubikmeter = *e.kubikmeter;
    }
    if (e.guelleart)
        d.guelleart = *e.guelleart;
    b.art = b.mineralisch ? Guelleart::Unbekannt : d.guelleart;

    // The check for the day of spreading, with the field's land use and
    // red area.
    const Duengeregeldatei::Geladen regeln = Duengeregeldatei::laden(QCoreApplication::applicationDirPath());
    if (!regeln.meldung.isEmpty())
        fehler << regeln.meldung << '\n';
    buch.setRegeln(Buchregeldatei::laden(QCoreApplication::applicationDirPath()), regeln.regeln);
    d.pruefen = true;
    d.datum = e.datum;
    d.nutzung = schlag->nutzung;
    d.rotesGebiet = schlag->rotesGebiet;
    if (!e.region.isEmpty()) {
        const bool bekannt = std::any_of(regeln.regeln.regionen.begin(), regeln.regeln.regionen.end(),
                                         [&](const Regelregion &r) { return r.name == e.region; });
        if (!bekannt) {
            fehler << QStringLiteral("Unbekannte Region: %1").arg(e.region) << '\n';
            return eingabefehler;
        }
        d.region = e.region;
    }
    if (e.kultur)
        d.kultur = *e.kultur;
    d.nminBis45 = d.nminBis45 || e.nminBis45;
    d.geerntet = d.geerntet || e.geerntet;
    for (const auto &[name, wert] : e.pruefoptionen) {
        QString grund;
        Duengeoption::setzen(d, name, wert, grund); // checked when read
    }
    const Buchungslage lage = buchungslage(buch, *schlag, d, e.datum);
    // The check runs inside the booking's transaction, with the field's row
    // locked: what others booked into the period before is counted, and
    // nothing slips in between the check and the booking.
    std::optional<Gabepruefung> antwort;
    const Ergebnis<qint64> id = buch.buchen(b, buchungspruefung(buch, regeln.regeln, lage, *schlag, e.trotzdem, &antwort));
    if (!id) {
        const bool abgelehnt = !e.trotzdem && antwort && antwort->antwort != Antwort::Erlaubt;
        return ausgang(abgelehnt ? Buchfehler{id.fehler.art, id.fehler.text + QStringLiteral("\nMit --trotzdem wird dennoch gebucht.")}
                                 : id.fehler,
                       fehler);
    }
    b.trotzdem = antwort && antwort->antwort != Antwort::Erlaubt;
    aus << QStringLiteral("Ausbringung %1 gebucht: %2, %3, %4 m³.")
               .arg(*id)
               .arg(schlag->name, b.datum.toString(QStringLiteral("dd.MM.yyyy")), buchZahl(b.kubikmeter, 2))
        << '\n';
    if (b.trotzdem)
        aus << QStringLiteral("Trotz der Prüfung gebucht.") << '\n';
    if (const Ergebnis<QList<Ausbringung>> neu = buch.ausbringungen(b.datum.year(), schlag->id); neu) {
        for (const Ausbringung &a : *neu)
            if (a.id == *id && a.verspaetet)
                aus << QStringLiteral("verspätet aufgezeichnet") << '\n';
    }
    return ok;
}

int ausbringungenBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    Optionen o;
    if (!nurOptionen(argumente, {QStringLiteral("jahr"), QStringLiteral("schlag"), QStringLiteral("format")}, {}, o, fehler))
        return eingabefehler;
    bool csv = false;
    const bool farmos = o.wert(QStringLiteral("format")) == QStringLiteral("farmos");
    if (!farmos && !formatLesen(o, csv, fehler))
        return eingabefehler;
    int jahr = 0;
    if (const std::optional<QString> j = o.wert(QStringLiteral("jahr"))) {
        jahr = j->toInt();
        if (jahr < 1900 || jahr > 9999) {
            fehler << QStringLiteral("Ungültiges Jahr: %1").arg(*j) << '\n';
            return eingabefehler;
        }
    }
    const Ergebnis<qint64> schlagId = schlagAusOption(buch, o);
    if (!schlagId)
        return ausgang(schlagId.fehler, fehler);
    const Ergebnis<QList<Ausbringung>> liste = buch.ausbringungen(jahr, *schlagId);
    if (!liste)
        return ausgang(liste.fehler, fehler);
    if (farmos) {
        aus << QString::fromUtf8(farmosCsv(*liste));
        return ok;
    }
    const QList<QStringList> zeilen = ausbringungszeilen(*liste, !csv);
    aus << (csv ? alsCsv(zeilen) : alsText(zeilen));
    return ok;
}

int jahrBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler, const JahrPdf &pdf)
{
    Optionen o;
    if (!nurOptionen(argumente, {QStringLiteral("jahr"), QStringLiteral("format"), QStringLiteral("pdf")}, {}, o, fehler))
        return eingabefehler;
    bool csv = false;
    if (!formatLesen(o, csv, fehler))
        return eingabefehler;
    const int jahr = o.wert(QStringLiteral("jahr")).value_or(QString()).toInt();
    if (jahr < 1900 || jahr > 9999) {
        fehler << QStringLiteral("Welches Jahr? --jahr JJJJ fehlt oder ist ungültig.") << '\n';
        return eingabefehler;
    }
    buch.setRegeln(Buchregeldatei::laden(QCoreApplication::applicationDirPath()), Duengeregeldatei::eingebaut());
    const Ergebnis<Jahressumme> j = buch.jahr(jahr);
    if (!j)
        return ausgang(j.fehler, fehler);
    const QList<QStringList> zeilen = jahreszeilen(*j);
    if (const std::optional<QString> datei = o.wert(QStringLiteral("pdf"))) {
        if (datei->isEmpty()) {
            fehler << QStringLiteral("Die Option --pdf braucht einen Dateinamen.") << '\n';
            return eingabefehler;
        }
        if (!pdf) {
            fehler << QStringLiteral("Die PDF-Ausgabe braucht das Programm varno-buch-pdf neben varno-buch.") << '\n';
            return dateifehler;
        }
        const Ergebnis<Betrieb> betrieb = buch.betrieb();
        QString grund;
        if (!pdf(*datei, jahresblatt(*j, betrieb ? betrieb->name : QString()), grund)) {
            fehler << grund << '\n';
            return dateifehler;
        }
        return ok;
    }
    aus << (csv ? alsCsv(zeilen) : alsText(zeilen));
    return ok;
}

// Without options it says the farm's setting; with them it sets it.
int betriebBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    Optionen o;
    if (!nurOptionen(argumente, {QStringLiteral("name"), QStringLiteral("ha")}, {QStringLiteral("ha-aus-schlaegen")}, o, fehler))
        return eingabefehler;
    const Ergebnis<Betrieb> jetzt = buch.betrieb();
    if (!jetzt)
        return ausgang(jetzt.fehler, fehler);
    Betrieb b = *jetzt;
    if (o.werte.isEmpty() && o.schalter.isEmpty()) {
        aus << QStringLiteral("Betrieb: %1").arg(b.name) << '\n'
            << QStringLiteral("Fläche (ha): %1").arg(b.flaeche ? buchZahl(*b.flaeche, 4) : QStringLiteral("Summe der Schläge")) << '\n';
        return ok;
    }
    if (const std::optional<QString> name = o.wert(QStringLiteral("name")))
        b.name = *name;
    if (const std::optional<QString> ha = o.wert(QStringLiteral("ha"))) {
        b.flaeche = zahlLesen(*ha);
        if (!b.flaeche) {
            fehler << QStringLiteral("Ungültige Zahl für --ha: %1").arg(*ha) << '\n';
            return eingabefehler;
        }
    }
    if (o.schalter.contains(QStringLiteral("ha-aus-schlaegen")))
        b.flaeche.reset();
    const Ergebnis<Erledigt> e = buch.betriebSetzen(b);
    return e ? ok : ausgang(e.fehler, fehler);
}

int stornierenBefehl(Buch &buch, const QStringList &argumente, QTextStream &fehler)
{
    Optionen o;
    bool zahlOk = false;
    if (!nurOptionen(argumente, {QStringLiteral("nr")}, {}, o, fehler))
        return eingabefehler;
    const qint64 nr = o.wert(QStringLiteral("nr")).value_or(QString()).toLongLong(&zahlOk);
    if (!zahlOk) {
        fehler << QStringLiteral("Welche Ausbringung? --nr NUMMER fehlt.") << '\n';
        return eingabefehler;
    }
    const Ergebnis<Erledigt> e = buch.stornieren(nr);
    return e ? ok : ausgang(e.fehler, fehler);
}

int kopierenBefehl(const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    Optionen o;
    QString meldung;
    if (!optionenLesen(argumente, {QStringLiteral("von"), QStringLiteral("nach")}, {}, o, meldung) || !o.woerter.isEmpty()) {
        fehler << (meldung.isEmpty() ? QStringLiteral("Unbekanntes Argument: %1 (siehe --hilfe)").arg(o.woerter.value(0)) : meldung) << '\n';
        return eingabefehler;
    }
    const QString von = o.wert(QStringLiteral("von")).value_or(QString());
    const QString nach = o.wert(QStringLiteral("nach")).value_or(QString());
    if (von.isEmpty() || nach.isEmpty()) {
        fehler << QStringLiteral("kopieren braucht --von DATENBANK und --nach DATENBANK.") << '\n';
        return eingabefehler;
    }
    const Ergebnis<Erledigt> e = buchKopieren(von, nach);
    if (!e)
        return ausgang(e.fehler, fehler);
    aus << QStringLiteral("Kopiert.") << '\n';
    return ok;
}

int aufzeichnungBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler, const Aufzeichnungsausgabe &ausgabe)
{
    Optionen o;
    QString meldung;
    if (!optionenLesen(argumente, {QStringLiteral("jahr"), QStringLiteral("schlag"), QStringLiteral("pdf")}, {}, o, meldung) || !o.woerter.isEmpty()) {
        fehler << (meldung.isEmpty() ? QStringLiteral("Unbekanntes Argument: %1 (siehe --hilfe)").arg(o.woerter.value(0)) : meldung) << '\n';
        return eingabefehler;
    }
    const int jahr = o.wert(QStringLiteral("jahr")).value_or(QString()).toInt();
    if (jahr < 1900 || jahr > 9999) {
        fehler << QStringLiteral("Welches Jahr? --jahr JJJJ fehlt oder ist ungültig.") << '\n';
        return eingabefehler;
    }
    const QString pdfDatei = o.wert(QStringLiteral("pdf")).value_or(QString());
    if (pdfDatei.isEmpty()) {
        fehler << QStringLiteral("Wohin? --pdf DATEI fehlt.") << '\n';
        return eingabefehler;
    }
    const Ergebnis<qint64> schlagId = schlagAusOption(buch, o);
    if (!schlagId)
        return ausgang(schlagId.fehler, fehler);
    buch.setRegeln(Buchregeldatei::laden(QCoreApplication::applicationDirPath()), Duengeregeldatei::eingebaut());
    const Ergebnis<Aufzeichnungsinhalt> inhalt = aufzeichnungLesen(buch, jahr, *schlagId, QDateTime::currentDateTime());
    if (!inhalt)
        return ausgang(inhalt.fehler, fehler);
    const std::optional<QByteArray> pdf = ausgabe.pdf(*inhalt);
    QSaveFile datei(pdfDatei);
    if (!pdf || !datei.open(QIODevice::WriteOnly) || datei.write(*pdf) != pdf->size() || !datei.commit()) {
        fehler << QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(pdfDatei)) << '\n';
        return dateifehler;
    }
    aus << QStringLiteral("Aufzeichnung nach § 10 DüV für %1 in %2.").arg(jahr).arg(QDir::toNativeSeparators(pdfDatei)) << '\n';
    return ok;
}

// The task file for the tractor's terminal, from the field as the record
// holds it and the rate given.
int auftragBefehl(Buch &buch, const QStringList &argumente, QTextStream &aus, QTextStream &fehler)
{
    Optionen o;
    if (!nurOptionen(argumente, {QStringLiteral("schlag"), QStringLiteral("m3-ha"), QStringLiteral("produkt"), QStringLiteral("ordner"),
                                 QStringLiteral("isoxml-version")},
                     {QStringLiteral("ueberschreiben")}, o, fehler))
        return eingabefehler;
    const std::optional<Betrag> menge = zahlLesen(o.wert(QStringLiteral("m3-ha")).value_or(QString()));
    const QString ordner = o.wert(QStringLiteral("ordner")).value_or(QString());
    const QString version = o.wert(QStringLiteral("isoxml-version")).value_or(QStringLiteral("4"));
    if (!menge || *menge <= 0) {
        fehler << QStringLiteral("Die Menge fehlt oder ist keine Zahl: --m3-ha ZAHL") << '\n';
        return eingabefehler;
    }
    if (ordner.isEmpty()) {
        fehler << QStringLiteral("Wohin? --ordner ORDNER fehlt.") << '\n';
        return eingabefehler;
    }
    if (version != QStringLiteral("4") && version != QStringLiteral("3")) {
        fehler << QStringLiteral("Unbekannte Version für --isoxml-version: %1 (4 oder 3)").arg(version) << '\n';
        return eingabefehler;
    }
    const Ergebnis<Schlag> s = buch.schlag(o.wert(QStringLiteral("schlag")).value_or(QString()));
    if (!s)
        return ausgang(s.fehler, fehler);
    const Ergebnis<Auftrag> a = auftragFuerSchlag(buch, s->id, o.wert(QStringLiteral("produkt")).value_or(QStringLiteral("Gülle")), *menge);
    if (!a)
        return ausgang(a.fehler, fehler);
    const Aufgabenergebnis e = aufgabeSchreiben(ordner, *a, o.schalter.contains(QStringLiteral("ueberschreiben")),
                                                version == QStringLiteral("3") ? Aufgabenversion::V3_3 : Aufgabenversion::V4_3);
    if (e.fehler != Aufgabenfehler::keiner) {
        fehler << e.meldung << '\n';
        return e.fehler == Aufgabenfehler::ungueltig ? eingabefehler : dateifehler;
    }
    aus << QStringLiteral("Auftrag für „%1“ geschrieben: %2").arg(s->name, QDir::toNativeSeparators(e.datei)) << '\n';
    return ok;
}

} // namespace

QString buchHilfetext()
{
    return QStringLiteral(
        "Aufruf: varno-buch [--datenbank PFAD] BEFEHL [Optionen]\n"
        "\n"
        "Führt die Aufzeichnung der Ausbringungen (Schläge und Ausbringungen).\n"
        "Ohne --datenbank: varno.sqlite im Datenordner des Benutzers. Eine gemeinsame Datenbank auf einem\n"
        "PostgreSQL-Server: --datenbank postgresql://server[:port]/datenbank?user=NAME oder\n"
        "postgresql:///datenbank?host=/pfad/zum/socket&user=NAME (das Passwort aus ~/.pgpass oder PGPASSWORD).\n"
        "\n"
        "  schlag anlegen --name NAME --ha ZAHL --nutzung acker|gruenland [--rotes-gebiet] [--flik ID]\n"
        "  schlag importieren DATEI [--name-feld SPALTE] [--flik-feld SPALTE] [--flaeche-feld SPALTE]\n"
        "         [--vorhandene ueberspringen|aktualisieren]\n"
        "                                   (Shapefile, GeoJSON oder KML; alle Schläge der Datei oder keiner)\n"
        "  schlag liste [--format text|csv] [--alle]\n"
        "  schlag jahr --name NAME --jahr JJJJ [--kultur TEXT] [--ernte TT.MM.JJJJ]\n"
        "  schlag loeschen --name NAME      (ein Schlag mit Ausbringungen wird nur stillgelegt)\n"
        "  schlag stilllegen --name NAME\n"
        "  buchen --schlag NAME --datum TT.MM.JJJJ (--m3 ZAHL | --faesser ZAHL)\n"
        "         (--datei BERECHNUNG.varno | --n ZAHL --nh4 ZAHL --p2o5 ZAHL [--k2o ZAHL])\n"
        "         [--herkunft richtwert|analyse|nirs] [--mineralisch] [--notiz TEXT] [--technik TEXT]\n"
        "         [--guelleart rind|schwein|gaerrest|jauche] [--kultur ART] [--region NAME]\n"
        "         [--geerntet] [--nmin-bis-45] [--hang-am-gewaesser] [--trotzdem]\n"
        "  ausbringungen [--jahr JJJJ] [--schlag NAME] [--format text|csv|farmos]\n"
        "  stornieren --nr NUMMER\n"
        "  jahr --jahr JJJJ [--format text|csv | --pdf DATEI]\n"
        "  betrieb [--name NAME] [--ha ZAHL | --ha-aus-schlaegen]\n"
        "                                   (die Fläche des Betriebs für den Durchschnitt; ohne Angabe die Summe der Schläge)\n"
        "  sichern DATEI                    (eine vollständige Kopie, auch während andere schreiben)\n"
        "  aufzeichnung --jahr JJJJ [--schlag NAME] --pdf DATEI   (Aufzeichnung nach § 10 DüV)\n"
        "  kopieren --von DATENBANK --nach DATENBANK   (die ganze Aufzeichnung in eine leere Datenbank)\n"
        "  auftrag --schlag NAME --m3-ha ZAHL --ordner ORDNER [--produkt NAME] [--isoxml-version 4|3] [--ueberschreiben]\n"
        "                                   (ORDNER/TASKDATA/TASKDATA.XML für das Terminal)\n"
        "\n"
        "Rückgabewert: 0 erledigt, 1 Datei- oder Datenbankfehler, 2 Eingabe abgelehnt.\n"
        "Angaben ohne Gewähr; maßgeblich sind die Düngeverordnung und die Regeln Ihres Bundeslandes.\n");
}

int buchprogramm(const QStringList &argumente, QTextStream &aus, QTextStream &fehler, const Aufzeichnungsausgabe &ausgabe)
{
    // The check's lines write their amounts as the window and varno-tabelle do.
    setzeDeutscheFormate();
    // The record's default place is Varno's data folder, the one the
    // window uses too, not one named after this program.
    QCoreApplication::setApplicationName(QStringLiteral("Varno"));
    QStringList rest = argumente.mid(1);
    QString pfad;
    while (!rest.isEmpty() && rest.first().startsWith(QStringLiteral("--"))) {
        const QString option = rest.takeFirst();
        if (option == QStringLiteral("--hilfe") || option == QStringLiteral("--help")) {
            aus << buchHilfetext();
            return ok;
        }
        if (option != QStringLiteral("--datenbank")) {
            fehler << QStringLiteral("Unbekannte Option: %1 (siehe --hilfe)").arg(option) << '\n';
            return eingabefehler;
        }
        if (rest.isEmpty() || rest.first().isEmpty()) {
            fehler << QStringLiteral("Die Option --datenbank braucht einen Dateinamen.") << '\n';
            return eingabefehler;
        }
        pfad = rest.takeFirst();
    }
    if (rest.isEmpty()) {
        fehler << QStringLiteral("Welcher Befehl? (siehe --hilfe)") << '\n';
        return eingabefehler;
    }
    const QString befehl = rest.takeFirst();
    // Two databases, neither of them the default one.
    if (befehl == QStringLiteral("aufzeichnung") && !ausgabe.pdf) {
        if (ausgabe.uebergeben) {
            aus.flush();
            fehler.flush();
            ausgabe.uebergeben();
        }
        fehler << QStringLiteral("Die Aufzeichnung als PDF braucht das Programm varno-buch-pdf neben varno-buch.") << '\n';
        return dateifehler;
    }
    if (befehl == QStringLiteral("kopieren"))
        return pfad.isEmpty() ? kopierenBefehl(rest, aus, fehler)
                              : kopierenBefehl(rest + QStringList{QStringLiteral("--von"), pfad}, aus, fehler);
    const QStringList befehle{QStringLiteral("schlag"), QStringLiteral("buchen"), QStringLiteral("ausbringungen"),
                              QStringLiteral("jahr"), QStringLiteral("sichern"), QStringLiteral("stornieren"),
                              QStringLiteral("betrieb"),
                              QStringLiteral("aufzeichnung"), QStringLiteral("auftrag")};
    if (!befehle.contains(befehl)) {
        fehler << QStringLiteral("Unbekannter Befehl: %1 (siehe --hilfe)").arg(befehl) << '\n';
        return eingabefehler;
    }
    if (befehl == QStringLiteral("sichern") && (rest.size() != 1 || rest.first().isEmpty())) {
        fehler << QStringLiteral("sichern braucht genau einen Dateinamen.") << '\n';
        return eingabefehler;
    }
    const Ergebnis<std::shared_ptr<Buch>> offen = Buch::oeffnen(pfad.isEmpty() ? Buch::standardpfad() : pfad);
    if (!offen)
        return ausgang(offen.fehler, fehler);
    Buch &buch = **offen;
    if (!buch.hinweis().isEmpty())
        fehler << buch.hinweis() << '\n';
    if (befehl == QStringLiteral("schlag"))
        return schlagBefehl(buch, rest, aus, fehler);
    if (befehl == QStringLiteral("buchen"))
        return buchenBefehl(buch, rest, aus, fehler);
    if (befehl == QStringLiteral("ausbringungen"))
        return ausbringungenBefehl(buch, rest, aus, fehler);
    if (befehl == QStringLiteral("jahr"))
        return jahrBefehl(buch, rest, aus, fehler, ausgabe.jahrPdf);
    if (befehl == QStringLiteral("betrieb"))
        return betriebBefehl(buch, rest, aus, fehler);
    if (befehl == QStringLiteral("stornieren"))
        return stornierenBefehl(buch, rest, fehler);
    if (befehl == QStringLiteral("aufzeichnung"))
        return aufzeichnungBefehl(buch, rest, aus, fehler, ausgabe);
    if (befehl == QStringLiteral("auftrag"))
        return auftragBefehl(buch, rest, aus, fehler);
    const Ergebnis<Erledigt> e = buch.sichern(rest.first());
    if (!e)
        return ausgang(e.fehler, fehler);
    aus << QStringLiteral("Gesichert in %1.").arg(QDir::toNativeSeparators(rest.first())) << '\n';
    return ok;
}
