#include "duengung/Duengeoptionen.h"

#include "betrag/Betrag.h"

#include <QStringList>

namespace {

const QStringList boeden{QStringLiteral("aufnahmefaehig"), QStringLiteral("ueberschwemmt"),
                         QStringLiteral("wassergesaettigt"), QStringLiteral("gefroren"), QStringLiteral("schneebedeckt")};
const QStringList neigungen{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15")};
const QStringList techniken{QStringLiteral("breitverteiler"), QStringLiteral("schleppschlauch"),
                            QStringLiteral("schleppschuh"), QStringLiteral("schlitz"), QStringLiteral("injektor")};

bool auswahl(const QString &name, const QString &wert, const QStringList &werte, int &index, QString &fehler)
{
    index = int(werte.indexOf(wert));
    if (index < 0)
        fehler = QStringLiteral("Unbekannter Wert für --%1: %2 (%3)").arg(name, wert, werte.join(QStringLiteral(", ")));
    return index >= 0;
}

// kg/ha as the input fields take them, not below 0.
bool menge(const QString &name, const QString &wert, Betrag &ziel, QString &fehler)
{
    const std::optional<Betrag> b = betragLesen(wert);
    if (!b || *b < 0 || *b > 10'000 * 10'000) {
        fehler = QStringLiteral("Ungültige Eingabe für --%1: %2 (kg/ha, 0 bis 10000)").arg(name, wert);
        return false;
    }
    ziel = *b;
    return true;
}

} // namespace

namespace Duengeoption {

const QList<Option> &optionen()
{
    static const QList<Option> liste{
        {QStringLiteral("bereits-n"), QStringLiteral("KG"),
         QStringLiteral("Bereits in diesem Zeitraum ausgebracht, kg N/ha (Vorgabe 0)")},
        {QStringLiteral("bereits-nh4"), QStringLiteral("KG"),
         QStringLiteral("Bereits in diesem Zeitraum ausgebracht, kg NH4-N/ha (Vorgabe 0)")},
        {QStringLiteral("boden"), QStringLiteral("ZUSTAND"),
         QStringLiteral("aufnahmefaehig, ueberschwemmt, wassergesaettigt, gefroren oder\nschneebedeckt "
                        "(ohne Angabe: nicht prüfbar)")},
        {QStringLiteral("abstand-gewaesser"), QStringLiteral("M"),
         QStringLiteral("Abstand zum Gewässer in ganzen Metern (ohne Angabe: kein\nGewässer in der Nähe)")},
        {QStringLiteral("hangneigung"), QStringLiteral("0|5|10|15"),
         QStringLiteral("Hangneigung zum Gewässer: unter 5 %, ab 5 %, ab 10 %, ab 15 %")},
        {QStringLiteral("hang-am-gewaesser"), QString(), QStringLiteral("wie --hangneigung 10")},
        {QStringLiteral("technik"), QStringLiteral("ART"),
         QStringLiteral("Ausbringtechnik: breitverteiler, schleppschlauch, schleppschuh,\nschlitz oder injektor")},
        {QStringLiteral("bestellt"), QString(), QStringLiteral("Ackerland ist bestellt")},
        {QStringLiteral("sommerkultur"), QString(),
         QStringLiteral("Kultur wird nach dem 1.2. gesät oder gepflanzt (rotes Gebiet)")},
        {QStringLiteral("zwischenfrucht-ueber-winter"), QString(),
         QStringLiteral("Zwischenfrucht im Herbst, nicht vor 15.1. umgebrochen")},
        {QStringLiteral("ausnahme-nr7"), QString(),
         QStringLiteral("Ausnahme: Vorfrucht nach dem 1.10. geerntet oder unter 550 mm\nNiederschlag")},
    };
    return liste;
}

const QStringList &kulturWoerter()
{
    static const QStringList woerter{QStringLiteral("zwischenfrucht"), QStringLiteral("zwischenfrucht-futter"),
                                     QStringLiteral("winterraps"),     QStringLiteral("feldfutter"),
                                     QStringLiteral("wintergerste"),   QStringLiteral("gemuese")};
    return woerter;
}

const QStringList &guelleartWoerter()
{
    static const QStringList woerter{QStringLiteral("rind"), QStringLiteral("schwein"), QStringLiteral("gaerrest"),
                                     QStringLiteral("jauche")};
    return woerter;
}

bool setzen(Duengeeinstellungen &d, const QString &name, const QString &wert, QString &fehler)
{
    int i = 0;
    if (name == QStringLiteral("bereits-n"))
        return menge(name, wert, d.bereitsN, fehler);
    if (name == QStringLiteral("bereits-nh4"))
        return menge(name, wert, d.bereitsNH4, fehler);
    if (name == QStringLiteral("boden")) {
        if (!auswahl(name, wert, boeden, i, fehler))
            return false;
        d.boden = Boden(i + 1);
    } else if (name == QStringLiteral("abstand-gewaesser")) {
        bool ok = false;
        const int m = wert.toInt(&ok);
        if (!ok || m < 0 || m > 254) {
            fehler = QStringLiteral("Ungültige Eingabe für --%1: %2 (ganze Meter, 0 bis 254)").arg(name, wert);
            return false;
        }
        d.abstandGewaesser = m;
    } else if (name == QStringLiteral("hangneigung")) {
        if (!auswahl(name, wert, neigungen, i, fehler))
            return false;
        d.hangneigung = Hangneigung(i);
    } else if (name == QStringLiteral("hang-am-gewaesser")) {
        d.hangneigung = std::max(d.hangneigung, Hangneigung::Ab10);
    } else if (name == QStringLiteral("technik")) {
        if (!auswahl(name, wert, techniken, i, fehler))
            return false;
        d.technik = Ausbringtechnik(i + 1);
    } else if (name == QStringLiteral("bestellt")) {
        d.bestellt = true;
    } else if (name == QStringLiteral("sommerkultur")) {
        d.sommerkultur = true;
    } else if (name == QStringLiteral("zwischenfrucht-ueber-winter")) {
        d.zwischenfruchtUeberWinter = true;
    } else if (name == QStringLiteral("ausnahme-nr7")) {
        d.ausnahmeNr7 = true;
    } else {
        fehler = QStringLiteral("Unbekannte Option: --%1").arg(name);
        return false;
    }
    return true;
}

} // namespace Duengeoption
