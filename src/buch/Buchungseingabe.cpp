#include "Buchungseingabe.h"

#include "duengung/Duengeoptionen.h"

#include <QRegularExpression>

bool optionenLesen(const QStringList &argumente, const QStringList &mitWert, const QStringList &schalter, Optionen &o,
                   QString &fehler)
{
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        const QString &a = argumente[i];
        if (!a.startsWith(QStringLiteral("--")) || a.size() == 2) {
            o.woerter << a;
            continue;
        }
        QString name = a.mid(2);
        std::optional<QString> wert;
        if (const qsizetype gleich = name.indexOf(u'='); gleich > 0) {
            wert = name.mid(gleich + 1);
            name.truncate(gleich);
        }
        if (schalter.contains(name) && !wert) {
            o.schalter.insert(name);
        } else if (mitWert.contains(name)) {
            if (!wert) {
                if (i + 1 >= argumente.size()) {
                    fehler = QStringLiteral("Der Option --%1 fehlt ihr Wert.").arg(name);
                    return false;
                }
                wert = argumente[++i];
            }
            o.werte.insert(name, *wert);
        } else {
            fehler = QStringLiteral("Unbekannte Option: --%1 (siehe --hilfe)").arg(name);
            return false;
        }
    }
    return true;
}

std::optional<Betrag> zahlLesen(const QString &text)
{
    // German as the fields show numbers: a comma before the decimals, points
    // only between groups of three digits. "12.5" could mean 12,5 or 125
    // and is refused rather than guessed.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3}(\\.[0-9]{3})+|[0-9]{1,12})(,[0-9]{1,4})?$"));
    QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    t.remove(u'.');
    const qsizetype komma = t.indexOf(u',');
    const QString ganz = komma < 0 ? t : t.left(komma);
    const QString bruch = komma < 0 ? QString() : t.mid(komma + 1);
    if (ganz.size() > 12)
        return std::nullopt;
    return ganz.toLongLong() * 10000 + (bruch + QStringLiteral("0000")).left(4).toLongLong();
}

namespace {

const QStringList herkunftWerte{QStringLiteral("richtwert"), QStringLiteral("analyse"), QStringLiteral("nirs")};

} // namespace

bool buchungseingabeLesen(const QStringList &argumente, Buchungseingabe &e, QString &fehler)
{
    Optionen o;
    QStringList mitWert{QStringLiteral("schlag"), QStringLiteral("datum"), QStringLiteral("m3"),
                              QStringLiteral("faesser"), QStringLiteral("datei"), QStringLiteral("n"),
                              QStringLiteral("nh4"), QStringLiteral("p2o5"), QStringLiteral("k2o"),
                              QStringLiteral("herkunft"), QStringLiteral("notiz"), QStringLiteral("technik"),
                              QStringLiteral("region"), QStringLiteral("kultur"), QStringLiteral("guelleart")};
    QStringList schalter{QStringLiteral("mineralisch"), QStringLiteral("trotzdem"), QStringLiteral("geerntet"),
                         QStringLiteral("nmin-bis-45")};
    for (const Duengeoption::Option &d : Duengeoption::optionen())
        if (!mitWert.contains(d.name))
            (d.wert.isEmpty() ? schalter : mitWert) << d.name;
    if (!optionenLesen(argumente, mitWert, schalter, o, fehler))
        return false;
    if (!o.woerter.isEmpty()) {
        fehler = QStringLiteral("Unbekanntes Argument: %1 (siehe --hilfe)").arg(o.woerter.first());
        return false;
    }
    const auto nein = [&](const QString &text) {
        fehler = text;
        return false;
    };
    e.schlag = o.wert(QStringLiteral("schlag")).value_or(QString());
    if (e.schlag.isEmpty())
        return nein(QStringLiteral("Welcher Schlag? --schlag NAME fehlt."));
    const QString datum = o.wert(QStringLiteral("datum")).value_or(QString());
    e.datum = QDate::fromString(datum, QStringLiteral("dd.MM.yyyy"));
    if (!e.datum.isValid())
        return nein(QStringLiteral("Ungültiges Datum für --datum: %1 (TT.MM.JJJJ)").arg(datum));
    for (const auto &[name, ziel] : {std::pair{QStringLiteral("m3"), &e.kubikmeter}, std::pair{QStringLiteral("faesser"), &e.faesser},
                                     std::pair{QStringLiteral("n"), &e.n}, std::pair{QStringLiteral("nh4"), &e.nh4},
                                     std::pair{QStringLiteral("p2o5"), &e.p2o5}, std::pair{QStringLiteral("k2o"), &e.k2o}}) {
        if (const std::optional<QString> w = o.wert(name)) {
            *ziel = zahlLesen(*w);
            if (!*ziel)
                return nein(QStringLiteral("Ungültige Zahl für --%1: %2").arg(name, *w));
        }
    }
    if (!e.kubikmeter && !e.faesser)
        return nein(QStringLiteral("Wie viel wurde ausgebracht? --m3 oder --faesser fehlt."));
    if ((e.kubikmeter && *e.kubikmeter <= 0) || (e.faesser && *e.faesser <= 0))
        return nein(QStringLiteral("Die ausgebrachte Menge muss größer als 0 sein."));
    e.datei = o.wert(QStringLiteral("datei")).value_or(QString());
    const bool gehalte = e.n || e.nh4 || e.p2o5 || e.k2o;
    if (o.werte.contains(QStringLiteral("datei")) && e.datei.isEmpty())
        return nein(QStringLiteral("Die Option --datei braucht einen Dateinamen."));
    if (!e.datei.isEmpty() && gehalte)
        return nein(QStringLiteral("Die Gehalte kommen entweder aus --datei oder aus --n, --nh4, --p2o5, --k2o."));
    if (e.datei.isEmpty() && !(e.n && e.nh4 && e.p2o5))
        return nein(QStringLiteral("Die Gehalte fehlen: --datei BERECHNUNG.varno oder --n, --nh4 und --p2o5."));
    if (e.faesser && !e.kubikmeter && e.datei.isEmpty())
        return nein(QStringLiteral("Fässer allein brauchen --datei, deren Fassinhalt die Menge ergibt."));
    if (const std::optional<QString> h = o.wert(QStringLiteral("herkunft"))) {
        const qsizetype i = herkunftWerte.indexOf(*h);
        if (i < 0)
            return nein(QStringLiteral("Unbekannter Wert für --herkunft: %1 (%2)").arg(*h, herkunftWerte.join(QStringLiteral(", "))));
        e.herkunft = Herkunft(i);
    }
    if (const std::optional<QString> k = o.wert(QStringLiteral("kultur"))) {
        const QStringList &kulturen = Duengeoption::kulturWoerter();
        const qsizetype i = kulturen.indexOf(*k);
        if (i < 0)
            return nein(QStringLiteral("Unbekannter Wert für --kultur: %1 (%2)").arg(*k, kulturen.join(QStringLiteral(", "))));
        e.kultur = Kultur(i + 1);
    }
    if (const std::optional<QString> g = o.wert(QStringLiteral("guelleart"))) {
        const QStringList &arten = Duengeoption::guelleartWoerter();
        const qsizetype i = arten.indexOf(*g);
        if (i < 0)
            return nein(QStringLiteral("Unbekannter Wert für --guelleart: %1 (%2)").arg(*g, arten.join(QStringLiteral(", "))));
        e.guelleart = Guelleart(i + 1);
    }
    e.region = o.wert(QStringLiteral("region")).value_or(QString());
    e.notiz = o.wert(QStringLiteral("notiz")).value_or(QString());
    e.technik = o.wert(QStringLiteral("technik")).value_or(QString());
    for (const auto &[was, text] : {std::pair{QStringLiteral("Der Name des Schlags"), e.schlag},
                                    std::pair{QStringLiteral("Die Notiz"), e.notiz},
                                    std::pair{QStringLiteral("Die Technik"), e.technik},
                                    std::pair{QStringLiteral("Die Region"), e.region}})
        if (const std::optional<QString> f = textFehler(was, text))
            return nein(*f);
    e.mineralisch = o.schalter.contains(QStringLiteral("mineralisch"));
    e.trotzdem = o.schalter.contains(QStringLiteral("trotzdem"));
    e.geerntet = o.schalter.contains(QStringLiteral("geerntet"));
    e.nminBis45 = o.schalter.contains(QStringLiteral("nmin-bis-45"));
    Duengeeinstellungen probe;
    for (const Duengeoption::Option &d : Duengeoption::optionen()) {
        std::optional<QString> wert;
        if (d.wert.isEmpty() && o.schalter.contains(d.name))
            wert = QString();
        else if (!d.wert.isEmpty())
            wert = o.wert(d.name);
        if (!wert)
            continue;
        // The record keeps the technique as typed; the check knows the
        // kinds the law tells apart.
        QString grund;
        if (!Duengeoption::setzen(probe, d.name, *wert, grund)) {
            if (d.name == QStringLiteral("technik"))
                continue;
            return nein(grund);
        }
        e.pruefoptionen.append({d.name, *wert});
    }
    return true;
}
