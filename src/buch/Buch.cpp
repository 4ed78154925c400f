#include "Buch.h"

#include "Buchkopie.h"
#include "Dialekt.h"
#include "Serveradresse.h"
#include "dateien/Ablageorte.h"
#include "duengung/Duengepruefung.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>

namespace {

const QString formatKennung = QStringLiteral("varno-buch");

// The columns a booking's version holds, in the order of the history table,
// so a version moves to the history with one statement.
const QString buchungsspalten = QStringLiteral(
    "schlag_id, datum, berechnung, guelleart, mineralisch, m3, faesser, n_gehalt, nh4_gehalt, p2o5_gehalt, "
    "k2o_gehalt, herkunft, technik, notiz, pruefung, trotzdem, flaeche, n_kg, verfuegbar_kg, anrechenbar_kg, "
    "p2o5_kg, k2o_kg, aufgezeichnet, geaendert, storniert");

QString spaltenVon(const QString &tabelle)
{
    QStringList s = buchungsspalten.split(QStringLiteral(", "));
    for (QString &spalte : s)
        spalte.prepend(tabelle + u'.');
    return s.join(QStringLiteral(", "));
}

QString buchungsspaltenDefinition()
{
    return QStringLiteral(
        "datum TEXT NOT NULL, berechnung TEXT NOT NULL, guelleart INTEGER NOT NULL, mineralisch INTEGER NOT NULL, "
        "m3 BIGINT NOT NULL, faesser BIGINT, n_gehalt BIGINT NOT NULL, nh4_gehalt BIGINT NOT NULL, "
        "p2o5_gehalt BIGINT NOT NULL, k2o_gehalt BIGINT NOT NULL, herkunft INTEGER NOT NULL, technik TEXT NOT NULL, "
        "notiz TEXT NOT NULL, pruefung TEXT NOT NULL, trotzdem INTEGER NOT NULL, flaeche BIGINT NOT NULL, "
        "n_kg BIGINT NOT NULL, verfuegbar_kg BIGINT NOT NULL, anrechenbar_kg BIGINT, p2o5_kg BIGINT NOT NULL, "
        "k2o_kg BIGINT NOT NULL, aufgezeichnet TEXT NOT NULL, geaendert TEXT, storniert INTEGER NOT NULL DEFAULT 0");
}

// The numbered migrations; the record's version is how many have run.
// A field's boundary (WGS 84 rings as GeoJSON) has its table from the
// start, so field imports add no migration of their own.
QStringList migration(int nummer, Dialekt::Art art)
{
    const QString id = Dialekt::idSpalte(art);
    switch (nummer) {
    case 1:
        return {
            QStringLiteral("CREATE TABLE varno_buch (schluessel TEXT PRIMARY KEY, wert TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE schlag (id %1, name TEXT NOT NULL UNIQUE, flaeche BIGINT NOT NULL, "
                           "nutzung INTEGER NOT NULL, rotes_gebiet INTEGER NOT NULL DEFAULT 0, flik TEXT NOT NULL DEFAULT '', "
                           "stillgelegt INTEGER NOT NULL DEFAULT 0, angelegt TEXT NOT NULL)").arg(id),
            QStringLiteral("CREATE TABLE schlag_umriss (schlag_id BIGINT PRIMARY KEY REFERENCES schlag(id), "
                           "ringe_geojson TEXT NOT NULL, quelle TEXT NOT NULL DEFAULT '', eingelesen TEXT)"),
            QStringLiteral("CREATE TABLE schlag_jahr (schlag_id BIGINT NOT NULL REFERENCES schlag(id), "
                           "jahr INTEGER NOT NULL, kultur TEXT NOT NULL DEFAULT '', ernte TEXT, PRIMARY KEY (schlag_id, jahr))"),
            QStringLiteral("CREATE TABLE ausbringung (id %1, schlag_id BIGINT NOT NULL REFERENCES schlag(id), %2)")
                .arg(id, buchungsspaltenDefinition()),
            QStringLiteral("CREATE INDEX ausbringung_schlag_datum ON ausbringung (schlag_id, datum)"),
            QStringLiteral("CREATE INDEX ausbringung_datum ON ausbringung (datum)"),
            QStringLiteral("CREATE TABLE ausbringung_verlauf (nr %1, ausbringung_id BIGINT NOT NULL REFERENCES ausbringung(id), "
                           "ersetzt TEXT NOT NULL, schlag_id BIGINT NOT NULL, %2)").arg(id, buchungsspaltenDefinition()),
            QStringLiteral("CREATE INDEX ausbringung_verlauf_id ON ausbringung_verlauf (ausbringung_id)"),
            QStringLiteral("INSERT INTO varno_buch (schluessel, wert) VALUES ('format', '%1')").arg(formatKennung),
        };
    default:
        return {};
    }
}

QString zeitText(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime zeitAusText(const QString &s)
{
    QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
    t.setTimeSpec(Qt::UTC);
    return t;
}

QString datumText(QDate d)
{
    return d.toString(Qt::ISODate);
}

Betrag mal(Betrag a, Betrag b)
{
    return nint(static_cast<long double>(a) * static_cast<long double>(b) / 10000.0L).value_or(0);
}

Betrag durchFlaeche(Betrag kg, Betrag flaeche)
{
    if (flaeche <= 0)
        return 0;
    return nint(static_cast<long double>(kg) * 10000.0L / static_cast<long double>(flaeche)).value_or(0);
}

QVariant optionalWert(const std::optional<Betrag> &b)
{
    return b ? QVariant::fromValue<qlonglong>(*b) : QVariant();
}

} // namespace

QString herkunftText(Herkunft h)
{
    switch (h) {
    case Herkunft::Analyse:
        return QStringLiteral("Analyse");
    case Herkunft::Nirs:
        return QStringLiteral("NIRS-Messung");
    case Herkunft::Richtwert:
        break;
    }
    return QStringLiteral("Richtwert");
}

std::optional<QString> textFehler(const QString &was, const QString &text, bool zeilen)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (zeilen && (u == u'\n' || u == u'\t'))
            continue;
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return QStringLiteral("%1 enthält ein Steuerzeichen (Zeichen %2); bitte ohne Steuerzeichen eingeben.")
                .arg(was)
                .arg(int(u));
    }
    return std::nullopt;
}

Betrag Ausbringung::jeHa(Betrag kg) const
{
    return durchFlaeche(kg, flaeche);
}

struct Buch::Daten {
    QString pfad;
    QString verbindung;
    Dialekt::Art dialekt = Dialekt::Art::Sqlite;
    bool nurLesen = false;
    QString hinweis;
    Buchregeln buchregeln = Buchregeldatei::eingebaut();
    Duengeregeln duengeregeln = Duengeregeldatei::eingebaut();
    std::function<QDateTime()> uhr = [] { return QDateTime::currentDateTimeUtc(); };

    QSqlDatabase db() const { return QSqlDatabase::database(verbindung, false); }

    Buchfehler fehler(const QSqlError &e) const
    {
        const QString code = e.nativeErrorCode();
        if (Dialekt::platteVoll(code, dialekt))
            return {Buchfehler::Datenbank, QStringLiteral("Die Diskette ist voll!")};
        if (Dialekt::gesperrt(code, dialekt))
            return {Buchfehler::Datenbank,
                    QStringLiteral("Die Datenbank %1 ist von einem anderen Programm gesperrt; bitte später noch einmal versuchen.")
                        .arg(QDir::toNativeSeparators(pfad))};
        return {Buchfehler::Datenbank, QStringLiteral("Datenbankfehler in %1: %2")
                                           .arg(QDir::toNativeSeparators(pfad), e.databaseText().isEmpty() ? e.text() : e.databaseText())};
    }

    // A prepared statement with every value bound in order.
    std::optional<Buchfehler> ausfuehren(QSqlQuery &q, const QString &sql, const QVariantList &werte = {}) const
    {
        if (!q.prepare(sql))
            return fehler(q.lastError());
        // An empty text is stored as one, never as NULL.
        for (const QVariant &w : werte)
            q.addBindValue(w.typeId() == QMetaType::QString && w.toString().isNull() ? QVariant(QStringLiteral("")) : w);
        if (!q.exec())
            return fehler(q.lastError());
        return std::nullopt;
    }

    // Runs `schritte` in one writing transaction: all of it, or on any
    // failure nothing.
    template<typename T, typename F>
    Ergebnis<T> schreiben(F schritte)
    {
        if (nurLesen)
            return Buchfehler{Buchfehler::Datenbank,
                              QStringLiteral("Die Datenbank %1 ist nur zum Lesen geöffnet; es wird nichts gespeichert.")
                                  .arg(QDir::toNativeSeparators(pfad))};
        QSqlDatabase d = db();
        QSqlQuery q(d);
        if (!q.exec(Dialekt::schreibenBeginnen(dialekt)))
            return fehler(q.lastError());
        Ergebnis<T> e = schritte(d);
        if (!e) {
            QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
            return e;
        }
        QSqlQuery c(d);
        if (!c.exec(QStringLiteral("COMMIT"))) {
            const Buchfehler f = fehler(c.lastError());
            QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
            return f;
        }
        return e;
    }

    std::optional<Buchfehler> migrieren(int von)
    {
        const QString sperre = Dialekt::migrationSperren(dialekt);
        if (sperre.isEmpty())
            return migrierenGesperrt(von);
        QSqlDatabase d = db();
        QSqlQuery q(d);
        if (!q.exec(sperre))
            return fehler(q.lastError());
        const std::optional<Buchfehler> f = migrierenGesperrt(von);
        QSqlQuery(d).exec(Dialekt::migrationFreigeben(dialekt));
        return f;
    }

    std::optional<Buchfehler> migrierenGesperrt(int von)
    {
        for (int n = von + 1; n <= Buch::schemaversion; ++n) {
            const Ergebnis<Erledigt> e = schreiben<Erledigt>([&](QSqlDatabase &d) -> Ergebnis<Erledigt> {
                // Another process may have made the record meanwhile.
                if (Dialekt::versionLesen(d, dialekt) >= n)
                    return Erledigt{};
                for (const QString &sql : migration(n, dialekt)) {
                    QSqlQuery q(d);
                    if (!q.exec(sql))
                        return fehler(q.lastError());
                }
                QSqlQuery q(d);
                if (!q.exec(Dialekt::versionSetzen(n, dialekt)))
                    return fehler(q.lastError());
                return Erledigt{};
            });
            if (!e)
                return e.fehler;
        }
        return std::nullopt;
    }

    // Inside a transaction: the new field's id.
    Ergebnis<qint64> schlagEinfuegen(QSqlQuery &q, const Schlag &s) const
    {
        if (auto f = ausfuehren(q, QStringLiteral("INSERT INTO schlag (name, flaeche, nutzung, rotes_gebiet, flik, stillgelegt, angelegt) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id"),
                                {s.name, qlonglong(s.flaeche), int(s.nutzung), int(s.rotesGebiet), s.flik, int(s.stillgelegt),
                                 zeitText(uhr())}))
            return *f;
        if (!q.next())
            return fehler(q.lastError());
        return q.value(0).toLongLong();
    }

    Ausbringung ausZeile(const QSqlQuery &q, int erste) const;
    Ergebnis<Erledigt> buchungPruefen(const Buchung &b, Schlag &schlag) const;
    QVariantList buchungswerte(const Buchung &b, const Schlag &schlag, const QString &aufgezeichnet,
                               const QVariant &geaendert, bool storniert) const;
    Ergebnis<Schlag> schlagNachId(qint64 id) const;
    std::optional<Buchfehler> serverOeffnen();
};

Buch::Buch() : d(std::make_unique<Daten>()) {}

Buch::~Buch()
{
    const QString name = d->verbindung;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString Buch::standardpfad()
{
    const QString ordner = Ablageorte::benutzerdatenordner();
    return ordner.isEmpty() ? QString() : ordner + QStringLiteral("/varno.sqlite");
}

Ergebnis<std::shared_ptr<Buch>> Buch::oeffnen(const QString &pfad)
{
    static QAtomicInt zaehler;
    std::shared_ptr<Buch> buch(new Buch);
    Daten &d = *buch->d;
    d.pfad = pfad;
    // Qt's connections are named process-wide, and the window's module
    // holds a copy of this library of its own: the counter's address tells
    // the copies apart.
    d.verbindung = QStringLiteral("varno-buch-%1-%2")
                       .arg(quintptr(&zaehler), 0, 16)
                       .arg(zaehler.fetchAndAddRelaxed(1));
    if (istServeradresse(pfad)) {
        d.dialekt = Dialekt::Art::Postgres;
        if (const std::optional<Buchfehler> f = d.serverOeffnen())
            return *f;
        return buch;
    }
    const QString gezeigt = QDir::toNativeSeparators(pfad);
    const auto keinBuch = [&](const QString &grund) {
        return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Die Datei %1 ist keine Varno-Datenbank (%2); sie wird nicht verändert.")
                                                     .arg(gezeigt, grund)};
    };

    if (pfad.isEmpty())
        return Buchfehler{Buchfehler::Datenbank,
                          QStringLiteral("Der Datenordner des Benutzers ist nicht bekannt; bitte die Datenbank mit --datenbank PFAD angeben.")};
    const QFileInfo info(pfad);
    if (info.exists() && !info.isFile())
        return keinBuch(QStringLiteral("keine gewöhnliche Datei"));
    const bool neu = !info.exists() || info.size() == 0;
    const Dialekt::Kopf kopf = neu ? Dialekt::Kopf{} : Dialekt::kopfLesen(pfad);
    if (!kopf.datenbank)
        return keinBuch(QStringLiteral("kein Datenbankformat"));
    if (neu) {
        // Only the user's data folder is made; any other folder must be there.
        if (Ablageorte::eingabeordnerAnlegen(pfad) != 0)
            return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Der Ordner für %1 kann nicht angelegt werden.").arg(gezeigt)};
        if (!QFileInfo(info.absolutePath()).isDir())
            return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Den Ordner für %1 gibt es nicht.").arg(gezeigt)};
    }
    d.nurLesen = kopf.version > schemaversion;

    QSqlDatabase db = QSqlDatabase::addDatabase(Dialekt::treiber(), d.verbindung);
    db.setDatabaseName(pfad);
    db.setConnectOptions(Dialekt::verbindungsoptionen(d.nurLesen));
    if (!db.open())
        return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Die Datenbank %1 lässt sich nicht öffnen: %2")
                                                     .arg(gezeigt, db.lastError().databaseText())};
    if (!neu) {
        // Checked before anything may write to it: a damaged file or one of
        // another program stays as it was. A check that cannot run (a full
        // disk, a lock) is no verdict on the file and is reported as what
        // it is.
        QSqlQuery pruefung(db);
        if (!pruefung.exec(Dialekt::pruefung()))
            return Dialekt::beschaedigt(pruefung.lastError().nativeErrorCode()) ? keinBuch(QStringLiteral("beschädigt"))
                                                                                 : d.fehler(pruefung.lastError());
        if (!pruefung.next() || pruefung.value(0).toString() != QStringLiteral("ok"))
            return keinBuch(QStringLiteral("beschädigt"));
        QSqlQuery q(db);
        QString format;
        if (q.exec(QStringLiteral("SELECT wert FROM varno_buch WHERE schluessel = 'format'")) && q.next())
            format = q.value(0).toString();
        QSqlQuery tabellen(db);
        const bool leer = tabellen.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && tabellen.next()
            && tabellen.value(0).toInt() == 0;
        if (format != formatKennung && !(leer && kopf.version == 0))
            return keinBuch(QStringLiteral("andere Tabellen"));
    }
    for (const QString &sql : Dialekt::einrichtung(d.nurLesen)) {
        QSqlQuery q(db);
        if (!q.exec(sql))
            return d.fehler(q.lastError());
    }
    // The file's header may lag behind a newer Varno's commit that still
    // sits in the log; the database's own answer counts.
    const int version = Dialekt::versionLesen(db);
    if (version < 0)
        return d.fehler(db.lastError());
    d.nurLesen = d.nurLesen || version > schemaversion;
    if (d.nurLesen) {
        d.hinweis = QStringLiteral("Die Datenbank %1 stammt von einer neueren Varno-Version; sie wird nur gelesen.").arg(gezeigt);
        return buch;
    }
    if (const std::optional<Buchfehler> f = d.migrieren(version))
        return *f;
    return buch;
}

QString Buch::pfad() const
{
    return d->pfad;
}

bool Buch::nurLesen() const
{
    return d->nurLesen;
}

QString Buch::hinweis() const
{
    return d->hinweis;
}

QSqlDatabase Buch::verbindung() const
{
    return d->db();
}

Dialekt::Art Buch::art() const
{
    return d->dialekt;
}

std::optional<Buchfehler> Buch::Daten::serverOeffnen()
{
    QString meldung;
    const std::optional<Serveradresse> adresse = serveradresseLesen(pfad, meldung);
    if (!adresse)
        return Buchfehler{Buchfehler::Eingabe, meldung};
    const QString gezeigt = adresse->anzeige();
    if (!QSqlDatabase::isDriverAvailable(Dialekt::treiber(dialekt)))
        return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Für %1 fehlt der PostgreSQL-Treiber von Qt (Paket libqt6sql6-psql).").arg(gezeigt)};
    QSqlDatabase verbunden = QSqlDatabase::addDatabase(Dialekt::treiber(dialekt), verbindung);
    verbunden.setHostName(adresse->host);
    if (adresse->port > 0)
        verbunden.setPort(adresse->port);
    verbunden.setDatabaseName(adresse->datenbank);
    verbunden.setUserName(adresse->benutzer);
    QString optionen = Dialekt::verbindungsoptionen(false, dialekt);
    if (!adresse->optionen.isEmpty())
        optionen += u';' + adresse->optionen;
    verbunden.setConnectOptions(optionen);
    if (!verbunden.open())
        return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Keine Verbindung zum Datenbankserver %1: %2")
                                                     .arg(gezeigt, verbunden.lastError().databaseText().trimmed())};
    QSqlDatabase db = this->db();
    // Whether the database is new, a record or something else is decided
    // by one client at a time: another may be making the record just now.
    QSqlQuery sperre(db);
    if (!sperre.exec(Dialekt::migrationSperren(dialekt)))
        return fehler(sperre.lastError());
    const auto freigeben = qScopeGuard([&] { QSqlQuery(db).exec(Dialekt::migrationFreigeben(dialekt)); });
    const int version = Dialekt::versionLesen(db, dialekt);
    if (version < 0)
        return fehler(db.lastError());
    QSqlQuery q(db);
    if (version == 0) {
        // Only an empty database becomes a record.
        if (!q.exec(Dialekt::tabellenZaehlen(dialekt)) || !q.next())
            return fehler(q.lastError());
        if (q.value(0).toInt() > 0)
            return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Die Datenbank %1 ist keine Varno-Datenbank (andere Tabellen); sie wird nicht verändert.").arg(gezeigt)};
    } else {
        if (!q.exec(QStringLiteral("SELECT wert FROM varno_buch WHERE schluessel = 'format'")) || !q.next()
            || q.value(0).toString() != formatKennung)
            return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Die Datenbank %1 ist keine Varno-Datenbank (andere Tabellen); sie wird nicht verändert.").arg(gezeigt)};
    }
    nurLesen = version > Buch::schemaversion;
    for (const QString &sql : Dialekt::einrichtung(nurLesen, dialekt)) {
        QSqlQuery e(db);
        if (!e.exec(sql))
            return fehler(e.lastError());
    }
    if (nurLesen) {
        hinweis = QStringLiteral("Die Datenbank %1 stammt von einer neueren Varno-Version; sie wird nur gelesen.").arg(gezeigt);
        return std::nullopt;
    }
    return migrieren(version);
}

void Buch::setRegeln(const Buchregeln &buchregeln, const Duengeregeln &duengeregeln)
{
    d->buchregeln = buchregeln;
    d->duengeregeln = duengeregeln;
}

void Buch::setUhr(std::function<QDateTime()> uhr)
{
    d->uhr = std::move(uhr);
}

Ergebnis<Betrieb> Buch::betrieb() const
{
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT schluessel, wert FROM varno_buch WHERE schluessel IN ('betrieb_name', 'betrieb_flaeche')")))
        return *f;
    Betrieb b;
    while (q.next()) {
        if (q.value(0).toString() == QStringLiteral("betrieb_name"))
            b.name = q.value(1).toString();
        else if (!q.value(1).toString().isEmpty())
            b.flaeche = q.value(1).toLongLong();
    }
    return b;
}

Ergebnis<Erledigt> Buch::betriebSetzen(const Betrieb &b)
{
    if (const auto f = textFehler(QStringLiteral("Der Name des Betriebs"), b.name))
        return Buchfehler{Buchfehler::Eingabe, *f};
    if (b.flaeche && *b.flaeche <= 0)
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Fläche des Betriebs muss größer als 0 sein.")};
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        const std::pair<QString, QString> werte[] = {
            {QStringLiteral("betrieb_name"), b.name},
            {QStringLiteral("betrieb_flaeche"), b.flaeche ? QString::number(*b.flaeche) : QString()}};
        for (const auto &[schluessel, wert] : werte) {
            QSqlQuery q(db);
            if (auto f = d->ausfuehren(q, QStringLiteral("DELETE FROM varno_buch WHERE schluessel = ?"), {schluessel}))
                return *f;
            if (auto f = d->ausfuehren(q, QStringLiteral("INSERT INTO varno_buch (schluessel, wert) VALUES (?, ?)"), {schluessel, wert}))
                return *f;
        }
        return Erledigt{};
    });
}

namespace {

std::optional<Buchfehler> schlagPruefen(const Schlag &s)
{
    if (s.name.trimmed().isEmpty())
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Der Schlag braucht einen Namen.")};
    if (const auto f = textFehler(QStringLiteral("Der Name des Schlags"), s.name))
        return Buchfehler{Buchfehler::Eingabe, *f};
    if (const auto f = textFehler(QStringLiteral("Die FLIK des Schlags"), s.flik))
        return Buchfehler{Buchfehler::Eingabe, *f};
    if (s.flaeche <= 0 || s.flaeche > 100'000 * 10'000LL)
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Fläche des Schlags muss zwischen 0 und 100.000 ha liegen.")};
    return std::nullopt;
}

Schlag schlagAusZeile(const QSqlQuery &q, int i)
{
    Schlag s;
    s.id = q.value(i).toLongLong();
    s.name = q.value(i + 1).toString();
    s.flaeche = q.value(i + 2).toLongLong();
    s.nutzung = q.value(i + 3).toInt() == int(Nutzung::Gruenland) ? Nutzung::Gruenland : Nutzung::Ackerland;
    s.rotesGebiet = q.value(i + 4).toInt() != 0;
    s.flik = q.value(i + 5).toString();
    s.stillgelegt = q.value(i + 6).toInt() != 0;
    return s;
}

const QString schlagspalten = QStringLiteral("s.id, s.name, s.flaeche, s.nutzung, s.rotes_gebiet, s.flik, s.stillgelegt");

} // namespace

Ergebnis<qint64> Buch::schlagAnlegen(const Schlag &s)
{
    if (auto f = schlagPruefen(s))
        return *f;
    return d->schreiben<qint64>([&](QSqlDatabase &db) -> Ergebnis<qint64> {
        QSqlQuery q(db);
        if (auto f = d->ausfuehren(q, QStringLiteral("SELECT count(*) FROM schlag WHERE name = ?"), {s.name}))
            return *f;
        if (q.next() && q.value(0).toInt() > 0)
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Einen Schlag „%1“ gibt es schon.").arg(s.name)};
        return d->schlagEinfuegen(q, s);
    });
}

Ergebnis<Erledigt> Buch::schlagAendern(const Schlag &s)
{
    if (auto f = schlagPruefen(s))
        return *f;
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        QSqlQuery q(db);
        if (auto f = d->ausfuehren(q, QStringLiteral("SELECT count(*) FROM schlag WHERE name = ? AND id <> ?"), {s.name, s.id}))
            return *f;
        if (q.next() && q.value(0).toInt() > 0)
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Einen Schlag „%1“ gibt es schon.").arg(s.name)};
        if (auto f = d->ausfuehren(q, QStringLiteral("UPDATE schlag SET name = ?, flaeche = ?, nutzung = ?, rotes_gebiet = ?, flik = ?, "
                                                     "stillgelegt = ? WHERE id = ?"),
                                   {s.name, qlonglong(s.flaeche), int(s.nutzung), int(s.rotesGebiet), s.flik, int(s.stillgelegt), s.id}))
            return *f;
        if (q.numRowsAffected() != 1)
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Den Schlag gibt es nicht mehr.")};
        return Erledigt{};
    });
}

Ergebnis<Erledigt> Buch::schlagLoeschen(qint64 id)
{
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        QSqlQuery q(db);
        if (auto f = d->ausfuehren(q, QStringLiteral("SELECT count(*) FROM ausbringung WHERE schlag_id = ?"), {id}))
            return *f;
        if (q.next() && q.value(0).toLongLong() > 0)
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Der Schlag hat Ausbringungen; er kann nur stillgelegt werden")};
        for (const QString &sql : {QStringLiteral("DELETE FROM schlag_jahr WHERE schlag_id = ?"),
                                   QStringLiteral("DELETE FROM schlag_umriss WHERE schlag_id = ?"),
                                   QStringLiteral("DELETE FROM schlag WHERE id = ?")})
            if (auto f = d->ausfuehren(q, sql, {id}))
                return *f;
        return Erledigt{};
    });
}

Ergebnis<Erledigt> Buch::schlagStilllegen(qint64 id, bool stillgelegt)
{
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        QSqlQuery q(db);
        if (auto f = d->ausfuehren(q, QStringLiteral("UPDATE schlag SET stillgelegt = ? WHERE id = ?"), {int(stillgelegt), id}))
            return *f;
        return Erledigt{};
    });
}

Ergebnis<QList<Schlag>> Buch::schlaege(bool mitStillgelegten) const
{
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT %1 FROM schlag s WHERE s.stillgelegt = 0 OR ? = 1 ORDER BY s.name, s.id")
                                      .arg(schlagspalten),
                               {int(mitStillgelegten)}))
        return *f;
    QList<Schlag> liste;
    while (q.next())
        liste << schlagAusZeile(q, 0);
    return liste;
}

Ergebnis<Schlag> Buch::schlag(const QString &name) const
{
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT %1 FROM schlag s WHERE s.name = ?").arg(schlagspalten), {name}))
        return *f;
    if (!q.next())
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Einen Schlag „%1“ gibt es nicht.").arg(name)};
    return schlagAusZeile(q, 0);
}

Ergebnis<Schlag> Buch::Daten::schlagNachId(qint64 id) const
{
    QSqlQuery q(db());
    if (auto f = ausfuehren(q, QStringLiteral("SELECT %1 FROM schlag s WHERE s.id = ?").arg(schlagspalten), {id}))
        return *f;
    if (!q.next())
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Den Schlag gibt es nicht.")};
    return schlagAusZeile(q, 0);
}

Ergebnis<Erledigt> Buch::schlagjahrSetzen(qint64 schlag, const Schlagjahr &j)
{
    if (const auto f = textFehler(QStringLiteral("Die Kultur"), j.kultur))
        return Buchfehler{Buchfehler::Eingabe, *f};
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        QSqlQuery q(db);
        if (auto f = d->ausfuehren(q, QStringLiteral("DELETE FROM schlag_jahr WHERE schlag_id = ? AND jahr = ?"), {schlag, j.jahr}))
            return *f;
        if (auto f = d->ausfuehren(q, QStringLiteral("INSERT INTO schlag_jahr (schlag_id, jahr, kultur, ernte) VALUES (?, ?, ?, ?)"),
                                   {schlag, j.jahr, j.kultur, j.ernte.isValid() ? QVariant(datumText(j.ernte)) : QVariant()}))
            return *f;
        return Erledigt{};
    });
}

Ergebnis<std::optional<Schlagjahr>> Buch::schlagjahr(qint64 schlag, int jahr) const
{
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT kultur, ernte FROM schlag_jahr WHERE schlag_id = ? AND jahr = ?"), {schlag, jahr}))
        return *f;
    if (!q.next())
        return std::optional<Schlagjahr>();
    return std::optional<Schlagjahr>(Schlagjahr{jahr, q.value(0).toString(), QDate::fromString(q.value(1).toString(), Qt::ISODate)});
}

Ergebnis<Erledigt> Buch::Daten::buchungPruefen(const Buchung &b, Schlag &s) const
{
    const auto eingabe = [](const QString &t) { return Buchfehler{Buchfehler::Eingabe, t}; };
    if (!b.datum.isValid() || b.datum.year() < 1900 || b.datum.year() > 9999)
        return eingabe(QStringLiteral("Die Ausbringung braucht ein gültiges Datum."));
    if (b.kubikmeter <= 0 || b.kubikmeter > 1'000'000 * 10'000LL)
        return eingabe(QStringLiteral("Die ausgebrachte Menge muss zwischen 0 und 1.000.000 m³ liegen."));
    if (b.faesser && (*b.faesser <= 0 || *b.faesser > 100'000 * 10'000LL))
        return eingabe(QStringLiteral("Die Zahl der Fässer muss zwischen 0 und 100.000 liegen."));
    for (const Betrag g : {b.nGehalt, b.nh4Gehalt, b.p2o5Gehalt, b.k2oGehalt})
        if (g < 0 || g > 1000 * 10'000LL)
            return eingabe(QStringLiteral("Die Gehalte müssen zwischen 0 und 1.000 kg je m³ liegen."));
    if (b.nh4Gehalt > b.nGehalt)
        return eingabe(QStringLiteral("Der NH4-N-Gehalt kann nicht größer sein als der N-Gehalt."));
    for (const auto &[was, text, zeilen] : {std::tuple{QStringLiteral("Der Name der Berechnung"), b.berechnung, false},
                                           std::tuple{QStringLiteral("Die Technik"), b.technik, false},
                                           std::tuple{QStringLiteral("Die Notiz"), b.notiz, true},
                                           std::tuple{QStringLiteral("Das Prüfergebnis"), b.pruefung, true}})
        if (const auto f = textFehler(was, text, zeilen))
            return eingabe(*f);
    const Ergebnis<Schlag> schlag = schlagNachId(b.schlag);
    if (!schlag)
        return schlag.fehler;
    s = *schlag;
    return Erledigt{};
}

QVariantList Buch::Daten::buchungswerte(const Buchung &b, const Schlag &s, const QString &aufgezeichnet,
                                        const QVariant &geaendert, bool storniert) const
{
    const Betrag n = mal(b.kubikmeter, b.nGehalt);
    const Betrag nh4 = mal(b.kubikmeter, b.nh4Gehalt);
    // Slurry's available N is its NH4-N; a mineral fertiliser's N is all
    // available and all credited.
    const Betrag verfuegbar = b.mineralisch ? n : nh4;
    // The minimum effectiveness depends on the land use and, since
    // 1.2.2025, on the day.
    Duengeeinstellungen einstellungen;
    einstellungen.guelleart = b.art;
    einstellungen.nutzung = s.nutzung;
    einstellungen.datum = b.datum;
    const std::optional<Betrag> anrechenbar = b.mineralisch ? std::optional<Betrag>(n)
                                                            : anrechenbarerN(duengeregeln, einstellungen, n, nh4);
    return {b.schlag, datumText(b.datum), b.berechnung, int(b.art), int(b.mineralisch), qlonglong(b.kubikmeter),
            optionalWert(b.faesser), qlonglong(b.nGehalt), qlonglong(b.nh4Gehalt), qlonglong(b.p2o5Gehalt),
            qlonglong(b.k2oGehalt), int(b.herkunft), b.technik, b.notiz, b.pruefung, int(b.trotzdem),
            qlonglong(s.flaeche), qlonglong(n), qlonglong(verfuegbar), optionalWert(anrechenbar),
            qlonglong(mal(b.kubikmeter, b.p2o5Gehalt)), qlonglong(mal(b.kubikmeter, b.k2oGehalt)), aufgezeichnet,
            geaendert, int(storniert)};
}

Ergebnis<qint64> Buch::buchen(const Buchung &b)
{
    return buchen(b, {});
}

Ergebnis<qint64> Buch::buchen(const Buchung &eingabe, const Buchungspruefung &pruefung)
{
    Schlag s;
    if (const Ergebnis<Erledigt> p = d->buchungPruefen(eingabe, s); !p)
        return p.fehler;
    Buchung b = eingabe;
    return d->schreiben<qint64>([&](QSqlDatabase &db) -> Ergebnis<qint64> {
        QSqlQuery q(db);
        // Whoever books into this field now waits here until the other's
        // booking is committed, and then its check sees it.
        if (auto f = d->ausfuehren(q, QStringLiteral("SELECT id FROM schlag WHERE id = ?") + Dialekt::zeileSperren(d->dialekt), {b.schlag}))
            return *f;
        if (pruefung)
            if (const std::optional<Buchfehler> f = pruefung(b))
                return *f;
        const QString platz = QStringLiteral("?, ").repeated(24) + u'?';
        if (auto f = d->ausfuehren(q, QStringLiteral("INSERT INTO ausbringung (%1) VALUES (%2) RETURNING id").arg(buchungsspalten, platz),
                                   d->buchungswerte(b, s, zeitText(d->uhr()), QVariant(), false)))
            return *f;
        if (!q.next())
            return d->fehler(q.lastError());
        return q.value(0).toLongLong();
    });
}

namespace {

// Moves the current version of a booking to the history; the caller then
// writes the new one.
std::optional<Buchfehler> inVerlauf(const std::function<std::optional<Buchfehler>(QSqlQuery &, const QString &, const QVariantList &)> &ausfuehren,
                                    QSqlQuery &q, qint64 id, const QString &jetzt)
{
    return ausfuehren(q, QStringLiteral("INSERT INTO ausbringung_verlauf (ausbringung_id, ersetzt, %1) SELECT id, ?, %1 FROM ausbringung WHERE id = ?")
                             .arg(buchungsspalten),
                      {jetzt, id});
}

} // namespace

Ergebnis<Erledigt> Buch::aendern(qint64 id, const Buchung &b)
{
    Schlag s;
    if (const Ergebnis<Erledigt> p = d->buchungPruefen(b, s); !p)
        return p.fehler;
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        const auto ausfuehren = [&](QSqlQuery &q, const QString &sql, const QVariantList &w) { return d->ausfuehren(q, sql, w); };
        QSqlQuery q(db);
        if (auto f = ausfuehren(q, QStringLiteral("SELECT aufgezeichnet, storniert FROM ausbringung WHERE id = ?"), {id}))
            return *f;
        if (!q.next())
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Ausbringung %1 gibt es nicht.").arg(id)};
        if (q.value(1).toInt() != 0)
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Ausbringung %1 ist storniert.").arg(id)};
        // The first recording time stays: it is what the late mark is about.
        const QString aufgezeichnet = q.value(0).toString();
        const QString jetzt = zeitText(d->uhr());
        if (auto f = inVerlauf(ausfuehren, q, id, jetzt))
            return *f;
        QStringList zuweisungen;
        for (const QString &spalte : buchungsspalten.split(QStringLiteral(", ")))
            zuweisungen << spalte + QStringLiteral(" = ?");
        QVariantList werte = d->buchungswerte(b, s, aufgezeichnet, jetzt, false);
        werte << id;
        if (auto f = ausfuehren(q, QStringLiteral("UPDATE ausbringung SET %1 WHERE id = ?").arg(zuweisungen.join(QStringLiteral(", "))), werte))
            return *f;
        return Erledigt{};
    });
}

Ergebnis<Erledigt> Buch::stornieren(qint64 id)
{
    return d->schreiben<Erledigt>([&](QSqlDatabase &db) -> Ergebnis<Erledigt> {
        const auto ausfuehren = [&](QSqlQuery &q, const QString &sql, const QVariantList &w) { return d->ausfuehren(q, sql, w); };
        QSqlQuery q(db);
        if (auto f = ausfuehren(q, QStringLiteral("SELECT storniert FROM ausbringung WHERE id = ?"), {id}))
            return *f;
        if (!q.next())
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Ausbringung %1 gibt es nicht.").arg(id)};
        if (q.value(0).toInt() != 0)
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Ausbringung %1 ist schon storniert.").arg(id)};
        const QString jetzt = zeitText(d->uhr());
        if (auto f = inVerlauf(ausfuehren, q, id, jetzt))
            return *f;
        if (auto f = ausfuehren(q, QStringLiteral("UPDATE ausbringung SET storniert = 1, geaendert = ? WHERE id = ?"), {jetzt, id}))
            return *f;
        return Erledigt{};
    });
}

Ausbringung Buch::Daten::ausZeile(const QSqlQuery &q, int i) const
{
    Ausbringung a;
    a.id = q.value(i).toLongLong();
    a.schlagName = q.value(i + 1).toString();
    const auto betrag = [&](int k) { return Betrag(q.value(i + 2 + k).toLongLong()); };
    const auto optional = [&](int k) { return q.value(i + 2 + k).isNull() ? std::nullopt : std::optional<Betrag>(betrag(k)); };
    Buchung &b = a.buchung;
    b.schlag = betrag(0);
    b.datum = QDate::fromString(q.value(i + 3).toString(), Qt::ISODate);
    b.berechnung = q.value(i + 4).toString();
    const int art = q.value(i + 5).toInt();
    b.art = art >= 1 && art <= anzahlGuellearten ? Guelleart(art) : Guelleart::Unbekannt;
    b.mineralisch = betrag(4) != 0;
    b.kubikmeter = betrag(5);
    b.faesser = optional(6);
    b.nGehalt = betrag(7);
    b.nh4Gehalt = betrag(8);
    b.p2o5Gehalt = betrag(9);
    b.k2oGehalt = betrag(10);
    const int herkunft = q.value(i + 13).toInt();
    b.herkunft = herkunft == 1 ? Herkunft::Analyse : herkunft == 2 ? Herkunft::Nirs : Herkunft::Richtwert;
    b.technik = q.value(i + 14).toString();
    b.notiz = q.value(i + 15).toString();
    b.pruefung = q.value(i + 16).toString();
    b.trotzdem = betrag(15) != 0;
    a.flaeche = betrag(16);
    a.nKg = betrag(17);
    a.verfuegbarKg = betrag(18);
    a.anrechenbarKg = optional(19);
    a.p2o5Kg = betrag(20);
    a.k2oKg = betrag(21);
    a.aufgezeichnet = zeitAusText(q.value(i + 24).toString());
    if (!q.value(i + 25).isNull())
        a.geaendert = zeitAusText(q.value(i + 25).toString());
    a.storniert = betrag(24) != 0;
    a.verspaetet = buchregeln.verspaetet(b.datum, a.aufgezeichnet.toLocalTime().date());
    return a;
}

Ergebnis<QList<Ausbringung>> Buch::ausbringungen(int jahr, qint64 schlag) const
{
    QSqlQuery q(d->db());
    const QString von = jahr ? datumText(QDate(jahr, 1, 1)) : QStringLiteral("0000");
    const QString bis = jahr ? datumText(QDate(jahr, 12, 31)) : QStringLiteral("9999-99");
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT a.id, s.name, %1 FROM ausbringung a JOIN schlag s ON s.id = a.schlag_id "
                                                 "WHERE a.datum >= ? AND a.datum <= ? AND (a.schlag_id = ? OR ? = 0) "
                                                 "ORDER BY a.datum, a.id")
                                      .arg(spaltenVon(QStringLiteral("a"))),
                               {von, bis, schlag, schlag}))
        return *f;
    QList<Ausbringung> liste;
    while (q.next())
        liste << d->ausZeile(q, 0);
    return liste;
}

Ergebnis<QList<Ausbringung>> Buch::verlauf(qint64 id) const
{
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT v.ausbringung_id, s.name, %1, v.ersetzt FROM ausbringung_verlauf v "
                                                 "JOIN schlag s ON s.id = v.schlag_id WHERE v.ausbringung_id = ? ORDER BY v.nr")
                                      .arg(spaltenVon(QStringLiteral("v"))),
                               {id}))
        return *f;
    QList<Ausbringung> liste;
    while (q.next()) {
        Ausbringung a = d->ausZeile(q, 0);
        a.geaendert = zeitAusText(q.value(27).toString());
        liste << a;
    }
    return liste;
}

Ergebnis<Jahressumme> Buch::jahr(int jahr) const
{
    QSqlQuery q(d->db());
    // Every field in use, and any archived one with bookings in the year.
    if (auto f = d->ausfuehren(q, QStringLiteral(
                 "SELECT %1, count(a.id), "
                 "coalesce(sum(CASE WHEN a.mineralisch = 0 THEN a.n_kg ELSE 0 END), 0), coalesce(sum(a.verfuegbar_kg), 0), "
                 "coalesce(sum(a.p2o5_kg), 0), coalesce(sum(a.k2o_kg), 0) "
                 "FROM schlag s LEFT JOIN ausbringung a ON a.schlag_id = s.id AND a.storniert = 0 AND a.datum >= ? AND a.datum <= ? "
                 "GROUP BY s.id, s.name, s.flaeche, s.nutzung, s.rotes_gebiet, s.flik, s.stillgelegt "
                 "HAVING s.stillgelegt = 0 OR count(a.id) > 0 ORDER BY s.name, s.id").arg(schlagspalten),
                               {datumText(QDate(jahr, 1, 1)), datumText(QDate(jahr, 12, 31))}))
        return *f;
    const Ergebnis<Betrieb> betrieb = this->betrieb();
    if (!betrieb)
        return betrieb.fehler;
    Jahressumme j;
    j.jahr = jahr;
    j.obergrenze = d->buchregeln.obergrenzeOrganischN;
    Betrag flaechen = 0;
    while (q.next()) {
        Schlagsumme s;
        s.schlag = schlagAusZeile(q, 0);
        s.ausbringungen = q.value(7).toInt();
        s.nOrganischKg = q.value(8).toLongLong();
        s.verfuegbarKg = q.value(9).toLongLong();
        s.p2o5Kg = q.value(10).toLongLong();
        s.k2oKg = q.value(11).toLongLong();
        s.nOrganischJeHa = durchFlaeche(s.nOrganischKg, s.schlag.flaeche);
        s.verfuegbarJeHa = durchFlaeche(s.verfuegbarKg, s.schlag.flaeche);
        s.p2o5JeHa = durchFlaeche(s.p2o5Kg, s.schlag.flaeche);
        s.k2oJeHa = durchFlaeche(s.k2oKg, s.schlag.flaeche);
        s.ueberObergrenze = s.schlag.rotesGebiet && s.nOrganischJeHa > j.obergrenze;
        if (!s.schlag.stillgelegt)
            flaechen += s.schlag.flaeche;
        j.nOrganischKg += s.nOrganischKg;
        j.verfuegbarKg += s.verfuegbarKg;
        j.p2o5Kg += s.p2o5Kg;
        j.k2oKg += s.k2oKg;
        j.schlaege << s;
    }
    j.flaeche = betrieb->flaeche.value_or(flaechen);
    j.nOrganischJeHa = durchFlaeche(j.nOrganischKg, j.flaeche);
    j.ueberObergrenze = j.nOrganischJeHa > j.obergrenze;
    return j;
}

Ergebnis<Zeitraumsumme> Buch::bereitsAusgebracht(qint64 schlag, QDate von, QDate bis) const
{
    const Ergebnis<Schlag> s = d->schlagNachId(schlag);
    if (!s)
        return s.fehler;
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT count(*), coalesce(sum(n_kg), 0), coalesce(sum(verfuegbar_kg), 0) "
                                                 "FROM ausbringung WHERE schlag_id = ? AND storniert = 0 AND datum >= ? AND datum <= ?"),
                               {schlag, datumText(von), datumText(bis)}))
        return *f;
    Zeitraumsumme z;
    if (q.next()) {
        z.ausbringungen = q.value(0).toInt();
        z.nJeHa = durchFlaeche(q.value(1).toLongLong(), s->flaeche);
        z.nh4JeHa = durchFlaeche(q.value(2).toLongLong(), s->flaeche);
    }
    return z;
}

Ergebnis<Erledigt> Buch::sichern(const QString &ziel) const
{
    const QString gezeigt = QDir::toNativeSeparators(ziel);
    if (QFileInfo::exists(ziel) || QFileInfo(ziel).isSymLink())
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Datei %1 gibt es schon; sie wird nicht überschrieben.").arg(gezeigt)};
    if (istServeradresse(ziel) && ziel == d->pfad)
        return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Die Datenbank %1 gibt es schon; sie wird nicht überschrieben.").arg(gezeigt)};
    // A server has no file to copy: its rows go into a new one.
    if (d->dialekt != Dialekt::Art::Sqlite || istServeradresse(ziel))
        return buchKopieren(*this, ziel);
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, Dialekt::sichern(), {ziel})) {
        QFile::remove(ziel);
        return *f;
    }
    return Erledigt{};
}

Ergebnis<Feldgrenze> Buch::schlaggrenze(qint64 schlag) const
{
    QSqlQuery q(d->db());
    if (auto f = d->ausfuehren(q, QStringLiteral("SELECT ringe_geojson FROM schlag_umriss WHERE schlag_id = ?"), {schlag}))
        return *f;
    if (!q.next())
        return Feldgrenze{};
    const std::optional<Feldgrenze> grenze = grenzeAusText(q.value(0).toString().toUtf8());
    if (!grenze)
        return Buchfehler{Buchfehler::Datenbank, QStringLiteral("Die gespeicherte Grenze des Schlags ist beschädigt.")};
    return *grenze;
}

Ergebnis<Importbericht> Buch::schlaegeImportieren(const QList<Schlagimport> &felder, Vorhandene vorhandene,
                                                  const QString &quelle)
{
    QStringList namen;
    for (const Schlagimport &feld : felder) {
        Schlag s;
        s.name = feld.name;
        s.flik = feld.flik;
        s.flaeche = feld.flaeche;
        if (auto f = schlagPruefen(s))
            return Buchfehler{f->art, QStringLiteral("„%1“: %2").arg(feld.name, f->text)};
        // Two fields of one name would end as one.
        if (namen.contains(feld.name))
            return Buchfehler{Buchfehler::Eingabe, QStringLiteral("Der Name „%1“ kommt mehrmals vor.").arg(feld.name)};
        namen << feld.name;
    }
    return d->schreiben<Importbericht>([&](QSqlDatabase &db) -> Ergebnis<Importbericht> {
        QList<std::optional<Schlag>> bisher;
        QStringList vorhanden;
        for (const Schlagimport &feld : felder) {
            QSqlQuery q(db);
            if (auto f = d->ausfuehren(q, QStringLiteral("SELECT %1 FROM schlag s WHERE s.name = ?").arg(schlagspalten), {feld.name}))
                return *f;
            bisher << (q.next() ? std::optional<Schlag>(schlagAusZeile(q, 0)) : std::nullopt);
            if (bisher.last())
                vorhanden << QStringLiteral("„%1“").arg(feld.name);
        }
        if (vorhanden.size() > 0 && vorhandene == Vorhandene::ablehnen)
            return Buchfehler{Buchfehler::Eingabe,
                              QStringLiteral("Diese Schläge gibt es schon: %1. Es wurde nichts gespeichert.").arg(vorhanden.join(QStringLiteral(", ")))};
        Importbericht bericht;
        const QString jetzt = zeitText(d->uhr());
        for (qsizetype i = 0; i < felder.size(); ++i) {
            const Schlagimport &feld = felder[i];
            QSqlQuery q(db);
            qint64 id = 0;
            if (bisher[i]) {
                if (vorhandene == Vorhandene::ueberspringen) {
                    bericht.uebersprungen << feld.name;
                    continue;
                }
                Schlag s = *bisher[i];
                s.flik = feld.flik;
                s.flaeche = feld.flaeche;
                s.nutzung = feld.nutzung.value_or(s.nutzung);
                s.rotesGebiet = feld.rotesGebiet.value_or(s.rotesGebiet);
                if (auto f = d->ausfuehren(q, QStringLiteral("UPDATE schlag SET flaeche = ?, nutzung = ?, rotes_gebiet = ?, flik = ? WHERE id = ?"),
                                           {qlonglong(s.flaeche), int(s.nutzung), int(s.rotesGebiet), s.flik, s.id}))
                    return *f;
                id = s.id;
                bericht.aktualisiert << feld.name;
            } else {
                Schlag s;
                s.name = feld.name;
                s.flik = feld.flik;
                s.flaeche = feld.flaeche;
                s.nutzung = feld.nutzung.value_or(Nutzung::Ackerland);
                s.rotesGebiet = feld.rotesGebiet.value_or(false);
                const Ergebnis<qint64> neu = d->schlagEinfuegen(q, s);
                if (!neu)
                    return neu.fehler;
                id = *neu;
                bericht.neu << feld.name;
            }
            if (auto f = d->ausfuehren(q, QStringLiteral("DELETE FROM schlag_umriss WHERE schlag_id = ?"), {id}))
                return *f;
            if (feld.grenze.isEmpty())
                continue;
            if (auto f = d->ausfuehren(q, QStringLiteral("INSERT INTO schlag_umriss (schlag_id, ringe_geojson, quelle, eingelesen) VALUES (?, ?, ?, ?)"),
                                       {id, QString::fromUtf8(grenzeAlsText(feld.grenze)), quelle, jetzt}))
                return *f;
        }
        return bericht;
    });
}
