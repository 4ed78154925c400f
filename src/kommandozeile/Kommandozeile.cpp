#include "Kommandozeile.h"
#include "Schlagoptionen.h"

#include "basis/DU_basis.h"
#include "ausgaben/Ausgaben.h"
#include "ausgaben/Kalibriertext.h"
#include "basis/Hinweisbox.h"
#include "dateien/Berechnungsdatei.h"
#include "dateien/IOFehler.h"
#include "dateien/Satzdatei.h"
#include "dateien/VA_Eingabedatei.h"
#include "duengung/Duengeoptionen.h"

#include <QCoreApplication>
#include <QDate>

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdio>

namespace {

// The inputs' options of one part of the help text, in the order it lists
// them: each option once (the widths share one).
QList<const Eingabezeile *> eingabeOptionen(Hilfeteil teil)
{
    QList<const Eingabezeile *> zeilen;
    for (std::span<const Eingabezeile> tabelle : eingabetabellen)
        for (const Eingabezeile &z : tabelle)
            if (z.hilfeteil == teil
                && std::none_of(zeilen.begin(), zeilen.end(), [&](const Eingabezeile *v) { return v->option == z.option; }))
                zeilen << &z;
    return zeilen;
}

// An option's lines in the help text: the option and its value in a
// column of 28, the text behind it, continued lines in the same column.
QString hilfezeile(const QString &option, const QString &hilfe)
{
    constexpr int spalte = 28;
    QString zeile = (QStringLiteral("  --") + option).leftJustified(spalte - 1) + u' ';
    const QStringList teile = hilfe.split(u'\n');
    zeile += teile.first() + u'\n';
    for (qsizetype i = 1; i < teile.size(); ++i)
        zeile += QString(spalte, u' ') + teile[i] + u'\n';
    return zeile;
}

QString eingabehilfe(Hilfeteil teil)
{
    QString text;
    for (const Eingabezeile *z : eingabeOptionen(teil))
        text += hilfezeile(z->optionWert.empty() ? eingabeText(z->option)
                                                 : eingabeText(z->option) + u' ' + eingabeText(z->optionWert),
                           eingabeText(z->hilfe));
    return text;
}

QString kalibrierhilfe()
{
    const QString text = QStringLiteral("\nKalibrieren (nach den übrigen Eingaben; --nachrechnen mit dem\n"
                                        "Fassinhalt und der Entleerungsdauer, die dann gelten):\n");
    return text + eingabehilfe(Hilfeteil::Kalibrierung);
}

} // namespace

bool zahlLesen(const QString &text, Betrag &wert)
{
    // The field drops letters as they are typed, so "abc" would be 0 there;
    // a script that passes no digit at all has made a mistake. Only 0 to 9
    // are digits to the field; another script's digits read as nothing.
    const std::optional<Betrag> b = betragLesen(text);
    if (!b || !std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    wert = eingabeGeklemmt(*b);
    return true;
}

namespace {

// Where an input's option puts its text; null for the unit, which is
// read on its own.
std::optional<QString> *optionsziel(Kommando &k, Eingabe id)
{
    switch (id) {
    case Eingabe::Name:
        return &k.eingaben.name;
    case Eingabe::Zielmenge:
        return &k.eingaben.ziel;
    case Eingabe::FeldFlaeche:
        return &k.feldplan.flaeche;
    case Eingabe::FeldArbeitsbreite:
        return &k.feldplan.breite;
    case Eingabe::Nebenzeit:
        return &k.feldplan.nebenzeit;
    case Eingabe::NH4N:
        return &k.feldplan.nh4n;
    case Eingabe::P2O5:
        return &k.feldplan.p2o5;
    case Eingabe::K2O:
        return &k.feldplan.k2o;
    default:
        break;
    }
    if (int(id) >= ersteBreite && int(id) < anzahlBetraege)
        return &k.eingaben.breiten;
    if (int(id) < ersteBreite)
        return &k.eingaben.einzeln[size_t(id)];
    return nullptr;
}

// The options that take a value, by their rows.
const Eingabezeile *optionszeile(const QString &name)
{
    for (const Eingabezeile &z : eingabeZeilen)
        if (!z.option.empty() && name == eingabeText(z.option))
            return &z;
    return nullptr;
}

// The options of the check and the calibration, whose values are kept as
// given until they are applied.
QList<const Eingabezeile *> optionszeilen()
{
    QList<const Eingabezeile *> zeilen;
    for (std::span<const Eingabezeile> tabelle : {std::span<const Eingabezeile>(pruefZeilen),
                                                  std::span<const Eingabezeile>(kalibrierZeilen)})
        for (const Eingabezeile &z : tabelle)
            zeilen << &z;
    return zeilen;
}

} // namespace

QString hilfetext()
{
    return QStringLiteral("Aufruf: varno-tabelle [Optionen]\n"
                          "\n"
                          "Berechnet die Güllefasseinstellungstabelle ohne Fenster, mit denselben Prüfungen\n"
                          "und Zahlen wie das Tabellenfenster von Varno.\n"
                          "\n"
                          "Eingaben (ohne Angabe gelten die Vorgaben des Tabellenfensters):\n")
        + hilfezeile(QStringLiteral("datei PFAD"), QStringLiteral("Eingaben aus einer gespeicherten Datei\n(VArno.DAT oder eine Berechnung *.varno)"))
        + eingabehilfe(Hilfeteil::Eingaben)
        + QStringLiteral("\nFeldplan (braucht eine gewünschte Ausbringmenge, --ziel oder aus --datei):\n")
        + eingabehilfe(Hilfeteil::Feldplan)
        + QStringLiteral("Zahlen wie im Eingabefeld: 3,5 oder 6.000,00.\n")
        + kalibrierhilfe()
        + QStringLiteral("\n"
                         "Düngeverordnung (Angaben ohne Gewähr):\n")
        + eingabehilfe(Hilfeteil::Duengung)
        + eingabehilfe(Hilfeteil::Duengeangaben)
        + schlagoptionenHilfe()
        + QStringLiteral("\n"
                         "Ausgabe:\n")
        + hilfezeile(QStringLiteral("format text|csv"), QStringLiteral("beide Tabellen als Text (Vorgabe) oder als CSV mit ;"))
        + hilfezeile(QStringLiteral("pdf DATEI"), QStringLiteral("die Liste wie \"Liste drucken\" als PDF-Datei schreiben"))
        + hilfezeile(QStringLiteral("diagramm"), QStringLiteral("mit --pdf: die Liste mit der Seite \"Diagramm\""))
        + hilfezeile(QStringLiteral("diagramm-svg DATEI"),
                     QStringLiteral("das Diagramm (m³/ha über km/h je Arbeitsbreite) als SVG-Datei"))
        + hilfezeile(QStringLiteral("diagramm-ganz"),
                     QStringLiteral("das Diagramm über den ganzen Bereich der Tabelle statt bis zur\n"
                                    "doppelten gewünschten Menge (im PDF und im SVG)"))
        + hilfezeile(QStringLiteral("hilfe, --help"), QStringLiteral("diesen Text zeigen"))
        + QStringLiteral("\n"
                         "Rückgabewert: 0 gerechnet, 1 Dateifehler, 2 ungültige Eingabe oder Option.\n");
}

bool kommandoLesen(const QStringList &argumente, Kommando &k, QString &fehler)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption hilfe(QStringList{QStringLiteral("hilfe"), QStringLiteral("help"), QStringLiteral("h")});
    parser.addOption(hilfe);
    const QCommandLineOption diagramm(QStringLiteral("diagramm"));
    parser.addOption(diagramm);
    const QCommandLineOption diagrammGanz(QStringLiteral("diagramm-ganz"));
    parser.addOption(diagrammGanz);
    // Read in this order, so of several wrong values the first is named.
    const Eingabezeile &einheitZeile = eingabeZeile(Eingabe::ZielEinheit);
    const auto optionen = [](Hilfeteil teil, bool mitWert) {
        QStringList namen;
        for (const Eingabezeile *z : eingabeOptionen(teil))
            if (z->optionWert.empty() != mitWert && z->id != Eingabe::ZielEinheit)
                namen << eingabeText(z->option);
        return namen;
    };
    QStringList mitWert{QStringLiteral("datei")};
    mitWert << optionen(Hilfeteil::Eingaben, true);
    mitWert << eingabeText(einheitZeile.option) << QStringLiteral("format") << QStringLiteral("pdf")
            << QStringLiteral("diagramm-svg");
    mitWert << optionen(Hilfeteil::Feldplan, true);
    const QStringList eingabeSchalter = optionen(Hilfeteil::Feldplan, false);
    for (const QString &name : eingabeSchalter)
        parser.addOption(QCommandLineOption(name));
    for (const QString &name : mitWert)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("wert")));
    for (const Eingabezeile *z : optionszeilen())
        parser.addOption(z->optionWert.empty()
                             ? QCommandLineOption(eingabeText(z->option))
                             : QCommandLineOption(eingabeText(z->option), QString(), QStringLiteral("wert")));

    if (!parser.parse(argumente)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            fehler = QStringLiteral("Unbekannte Option: --%1 (siehe --hilfe)").arg(parser.unknownOptionNames().first());
        } else {
            // The parser takes whatever follows an option as its value, so
            // a value can only be missing after the last argument.
            QString name = argumente.last();
            while (name.startsWith(u'-'))
                name.remove(0, 1);
            fehler = QStringLiteral("Der Option --%1 fehlt ihr Wert.").arg(name);
        }
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        fehler = QStringLiteral("Unbekanntes Argument: %1 (siehe --hilfe)").arg(parser.positionalArguments().first());
        return false;
    }
    k.hilfe = parser.isSet(hilfe);
    k.feldplan.volleFaesser = parser.isSet(eingabeText(eingabeZeile(Eingabe::VolleFaesser).option));
    k.diagramm = parser.isSet(diagramm);
    k.diagrammGanz = parser.isSet(diagrammGanz);
    for (const QString &name : mitWert) {
        if (!parser.isSet(name))
            continue;
        const QString wert = parser.values(name).constLast();
        if (name == QStringLiteral("datei") || name == QStringLiteral("pdf") || name == QStringLiteral("diagramm-svg")) {
            // An empty name would quietly mean "no file" and compute from
            // something the caller did not ask for.
            if (wert.isEmpty()) {
                fehler = QStringLiteral("Die Option --%1 braucht einen Dateinamen.").arg(name);
                return false;
            }
            (name == QStringLiteral("datei") ? k.datei : name == QStringLiteral("pdf") ? k.pdf : k.diagrammSvg) = wert;
        } else if (name == QStringLiteral("format")) {
            if (wert != QStringLiteral("text") && wert != QStringLiteral("csv")) {
                fehler = QStringLiteral("Unbekanntes Format: %1 (text oder csv)").arg(wert);
                return false;
            }
            k.format = wert;
            k.formatGewaehlt = true;
        } else if (name == eingabeText(einheitZeile.option)) {
            if (wert != QStringLiteral("m3") && wert != QStringLiteral("n")) {
                fehler = QStringLiteral("Unbekannte Einheit für --ziel-einheit: %1 (m3 oder n)").arg(wert);
                return false;
            }
            k.zielEinheit = wert;
        } else if (const Eingabezeile *z = optionszeile(name)) {
            *optionsziel(k, z->id) = wert;
        }
    }
    // The check's own choices are checked here, after every other option,
    // so of several wrong values the one named is the one it always was;
    // the others when they are applied.
    for (const Eingabezeile *z : optionszeilen()) {
        const QString name = eingabeText(z->option);
        if (!parser.isSet(name))
            continue;
        const QString wert = z->optionWert.empty() ? QString() : parser.values(name).constLast();
        if (z->hilfeteil == Hilfeteil::Duengung && !z->woerter.empty()) {
            Eingabesatz probe;
            if (!Duengeoption::setzen(*z, probe, wert, fehler))
                return false;
        }
        (z->hilfeteil == Hilfeteil::Kalibrierung ? k.kalibrierung : k.duengung).werte.insert(z->id, wert);
    }
    // A chart page asked for without a listing to carry it would be
    // dropped without a word.
    if (k.diagramm && k.pdf.isEmpty() && !k.hilfe) {
        fehler = QStringLiteral("Die Option --diagramm gilt nur zusammen mit --pdf.");
        return false;
    }
    if (k.diagrammGanz && !k.diagramm && k.diagrammSvg.isEmpty() && !k.hilfe) {
        fehler = QStringLiteral("Die Option --diagramm-ganz gilt nur zusammen mit --diagramm oder --diagramm-svg.");
        return false;
    }
    return true;
}

namespace {

bool eingabenAnwenden(const Eingabeoptionen &o, Eingabesatz &e, QString &fehler)
{
    if (o.name)
        e.Name = *o.name;
    const std::array<Betrag *, anzahlBetraege> zahlen = e.betraege();
    for (size_t i = 0; i < o.einzeln.size(); ++i) {
        if (o.einzeln[i] && !zahlLesen(*o.einzeln[i], *zahlen[i])) {
            fehler = QStringLiteral("Ungültige Eingabe für --%1: %2").arg(eingabeText(eingabeTabelle[i].option), *o.einzeln[i]);
            return false;
        }
    }
    if (o.breiten) {
        const QStringList teile = o.breiten->split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
        if (teile.size() != anzahlBreiten) {
            fehler = QStringLiteral("--breiten braucht neun Arbeitsbreiten, nicht %1.").arg(teile.size());
            return false;
        }
        for (size_t k = 0; k < size_t(anzahlBreiten); ++k) {
            if (!zahlLesen(teile[qsizetype(k)], e.Arbeitsbreite[k])) {
                fehler = QStringLiteral("Ungültige Eingabe für --breiten: %1").arg(teile[qsizetype(k)]);
                return false;
            }
        }
    }
    if (o.ziel && !zahlLesen(*o.ziel, e.Zielmenge)) {
        fehler = QStringLiteral("Ungültige Eingabe für --ziel: %1").arg(*o.ziel);
        return false;
    }
    return true;
}

// The plan from the record's blocks, the options over it, every amount as
// its field would leave it (the width as a width field's), put into the
// record; a width given by option is one of its own.
bool feldplanAnwenden(const Feldplanoptionen &o, Eingabesatz &e, Berechnung &b, QString &fehler)
{
    if (!e.mitFeld) {
        e.FeldFlaeche = e.Nebenzeit = 0;
        e.VolleFaesser = false;
    }
    if (o.volleFaesser)
        e.VolleFaesser = true;
    const std::pair<const std::optional<QString> *, Eingabe> zahlen[] = {
        {&o.flaeche, Eingabe::FeldFlaeche}, {&o.nebenzeit, Eingabe::Nebenzeit}, {&o.nh4n, Eingabe::NH4N},
        {&o.p2o5, Eingabe::P2O5},           {&o.k2o, Eingabe::K2O},             {&o.breite, Eingabe::FeldArbeitsbreite}};
    for (const auto &[text, id] : zahlen) {
        const Eingabezeile &z = eingabeZeile(id);
        Betrag wert = eingabeWert(e, id);
        if (*text && !zahlLesen(**text, wert)) {
            fehler = QStringLiteral("Ungültige Eingabe für --%1: %2").arg(eingabeText(z.option), **text);
            return false;
        }
        // Every amount as its field would leave it; a width given by
        // option is one of its own.
        if (id == Eingabe::FeldArbeitsbreite) {
            if (*text)
                b.setzen(id, ueberFeldVon(z, wert));
        } else {
            eingabeSetzen(e, id, ueberFeldVon(z, wert));
        }
    }
    return true;
}

} // namespace

namespace {
int pdfFehler(const Kommando &k, QTextStream &fehler)
{
    fehler << QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(k.pdf) << '\n';
    return ausgangDateifehler;
}
} // namespace

namespace {

// The check's settings from the record and the options; false, with the
// reason, for options that make no sense.
bool duengungAnwenden(const Optionswerte &o, const Duengeregeln &regeln, Eingabesatz &e, QString &fehler)
{
    Duengeeinstellungen &d = e.Duengung;
    if (!e.mitDuengung)
        d = {};
    // The check's own settings, --pruefen among them, cannot fail here:
    // their words were checked when read. The facts of the day and the
    // field are checked as they are set, then the region against the
    // rules, then the day.
    const auto setzen = [&](Hilfeteil teil) {
        for (const Eingabezeile &z : pruefZeilen)
            if (const std::optional<QString> wert = o.wert(z.id); wert && z.hilfeteil == teil && z.schreiben)
                if (!Duengeoption::setzen(z, e, *wert, fehler))
                    return false;
        return true;
    };
    setzen(Hilfeteil::Duengung);
    if (o.gegeben() && !d.pruefen) {
        fehler = QStringLiteral("Die Optionen zur Düngeverordnung brauchen --pruefen acker|gruenland.");
        return false;
    }
    if (!setzen(Hilfeteil::Duengeangaben))
        return false;
    if (const std::optional<QString> region = o.wert(Eingabe::Region)) {
        const bool bekannt = std::any_of(regeln.regionen.begin(), regeln.regionen.end(),
                                         [&](const Regelregion &r) { return r.name == *region; });
        if (!bekannt) {
            QStringList namen;
            for (const Regelregion &r : regeln.regionen)
                namen << r.name;
            fehler = QStringLiteral("Unbekannte Region: %1 (%2)").arg(*region, namen.join(QStringLiteral(", ")));
            return false;
        }
        d.region = *region;
    }
    d.datum = QDate::currentDate();
    if (const std::optional<QString> datum = o.wert(Eingabe::Datum)) {
        d.datum = QDate::fromString(*datum, QStringLiteral("dd.MM.yyyy"));
        if (!d.datum.isValid()) {
            fehler = QStringLiteral("Ungültiges Datum für --%1: %2 (TT.MM.JJJJ)")
                         .arg(eingabeText(eingabeZeile(Eingabe::Datum).option), *datum);
            return false;
        }
    }
    return true;
}

} // namespace

int kommandoAusfuehren(const Kommando &k, QTextStream &aus, QTextStream &fehler, const PdfAusgabe &pdfAusgabe,
                       const Rechenabschluss &abschluss)
{
    if (k.hilfe) {
        aus << hilfetext();
        return ausgangOk;
    }
    // Whatever the window would show in a box is said on standard error.
    bool gemeldet = false;
    const auto aufFehlerkanal = Hinweisbox::anzeige().ersetzen([&](const QString &text) {
        fehler << text << '\n';
        gemeldet = true;
    });

    Eingabesatz e = standardEingaben();
    if (!k.datei.isEmpty()) {
        // A calculation is checked as the window's "Öffnen …" checks it; a
        // "VArno.DAT" loads as it always has.
        if (!eingabenLadenAus(k.datei, e, istBerechnungsdatei(k.datei)))
            return ausgangDateifehler;
    }
    // A file's unit belongs to the file's rate: a rate given here is in
    // m³/ha unless --ziel-einheit says otherwise, whatever the file holds.
    // A unit alone converts the file's rate, as the window's unit switch
    // does, once the N content it takes is known.
    const Zieleinheit einheit
        = k.zielEinheit == QStringLiteral("n") ? Zieleinheit::KgNJeHektar : Zieleinheit::KubikmeterJeHektar;
    if (k.eingaben.ziel.has_value())
        e.ZielEinheit = einheit;
    const bool umrechnen = !k.eingaben.ziel.has_value() && !k.zielEinheit.isEmpty() && einheit != e.ZielEinheit;
    QString meldung;
    QString warnung;
    if (!eingabenAnwenden(k.eingaben, e, meldung) || !kalibrierungAnwenden(k.kalibrierung, e, meldung, warnung)) {
        fehler << meldung << '\n';
        return ausgangEingabefehler;
    }
    if (!warnung.isEmpty())
        fehler << warnung << '\n';
    // The rules only when the check is asked for: a user's broken rules
    // file is no concern of a plain table.
    Berechnung b;
    b.setRegelordner(QCoreApplication::applicationDirPath());
    if (k.duengung.gegeben() || (e.mitDuengung && e.Duengung.pruefen)) {
        const Duengeregeln &regeln = b.regeln();
        if (!b.regelMeldung().isEmpty())
            fehler << b.regelMeldung() << '\n';
        if (!duengungAnwenden(k.duengung, regeln, e, meldung)) {
            fehler << meldung << '\n';
            return ausgangEingabefehler;
        }
    }
    // Every amount, from the file or an option, reaches the calculation as
    // it would through its field in the window: shown in the field's
    // display form and read back, so both compute the same table.
    const std::array<Betrag *, anzahlBetraege> zahlen = e.betraege();
    for (size_t i = 0; i < zahlen.size(); ++i)
        *zahlen[i] = ueberEingabefeld(int(i), *zahlen[i]);
    e.Zielmenge = ueberZielfeld(e.Zielmenge);
    b.setEingaben(e);
    if (const std::optional<Ablehnung> a = b.betraegePruefen()) {
        Hinweis(a->meldung);
        return ausgangEingabefehler;
    }
    if (umrechnen) {
        if (e.Zielmenge > 0) {
            const std::optional<Betrag> umgerechnet = zielmengeUmrechnen(e.Zielmenge, e.ZielEinheit, e.NGehalt);
            if (!umgerechnet) {
                Hinweis(QString::fromUtf16(ausserhalbRechenbereich));
                return ausgangEingabefehler;
            }
            e.Zielmenge = ueberZielfeld(*umgerechnet);
        }
        e.ZielEinheit = einheit;
    }
    // What the window asks about a typed N content, a script is told; the
    // table is computed all the same. A file's content was checked when typed.
    constexpr size_t nGehaltOption = 2;
    static_assert(eingabeTabelle[nGehaltOption].option == std::u16string_view(u"n-gehalt"));
    if (k.eingaben.einzeln[nGehaltOption] && nGehaltFraglich(e.NGehalt))
        fehler << nGehaltFrage(e.NGehalt) << '\n';
    // The field plan: asked for by an option, or kept in the record with an
    // area. Its nutrients from the record count only with a plan.
    if (!feldplanAnwenden(k.feldplan, e, b, meldung)) {
        fehler << meldung << '\n';
        return ausgangEingabefehler;
    }
    b.setEingaben(e);
    const bool mitFeldplan = k.feldplan.gegeben() || (e.mitFeld && e.FeldFlaeche > 0);
    b.setMitFeldplan(mitFeldplan);
    if (const std::optional<Ablehnung> a = b.feldplanPruefen()) {
        Hinweis(a->meldung);
        return ausgangEingabefehler;
    }
    if (mitFeldplan && k.feldplan.gegeben() && e.Zielmenge <= 0) {
        fehler << QStringLiteral("Für den Feldplan fehlt die gewünschte Ausbringmenge (--ziel).") << '\n';
        return ausgangEingabefehler;
    }
    if (const std::optional<Ablehnung> a = b.rechnen()) {
        Hinweis(a->meldung);
        return ausgangEingabefehler;
    }
    const Ergebnis &ergebnis = *b.ergebnis();
    // A plan asked for that cannot be made is a refused input, as one
    // without a wanted rate is.
    if (mitFeldplan && k.feldplan.gegeben() && ergebnis.feldplan.zeilen.isEmpty()) {
        fehler << ergebnis.feldplan.meldung << '\n';
        return ausgangEingabefehler;
    }

    std::optional<Nachrechnung> nachrechnung;
    if (!nachrechnenAnwenden(k.kalibrierung, e, nachrechnung, meldung)) {
        fehler << meldung << '\n';
        return ausgangEingabefehler;
    }
    if (abschluss)
        if (const int rc = abschluss(b); rc != ausgangOk)
            return rc;

    // Every file asked for is made first and written only when all can
    // be: a run that fails leaves none of them half done.
    QList<std::pair<QString, QByteArray>> ausgaben;
    if (!k.pdf.isEmpty()) {
        const std::optional<QByteArray> pdf = pdfAusgabe ? pdfAusgabe(b, k.diagramm, k.diagrammGanz) : std::nullopt;
        if (!pdf || gemeldet)
            return pdfFehler(k, fehler);
        ausgaben.append({k.pdf, *pdf});
    }
    if (!k.diagrammSvg.isEmpty())
        ausgaben.append({k.diagrammSvg, diagrammSvgFuer(b, k.diagrammGanz)});
    if (const qsizetype fehlgeschlagen = Satzdatei::alleErsetzen(ausgaben); fehlgeschlagen >= 0) {
        // Why first, in the words the record's file errors use.
        const QString &datei = ausgaben[fehlgeschlagen].first;
        fehler << ioFehlerMeldung(Satzdatei::ergebnisNehmen(), datei) << '\n';
        if (fehlgeschlagen == 0 && !k.pdf.isEmpty())
            return pdfFehler(k, fehler);
        fehler << QStringLiteral("Die SVG-Datei %1 konnte nicht geschrieben werden.").arg(datei) << '\n';
        return ausgangDateifehler;
    }
    if ((!k.pdf.isEmpty() || !k.diagrammSvg.isEmpty()) && !k.formatGewaehlt)
        return ausgangOk;
    const bool csv = k.format == QStringLiteral("csv");
    aus << (csv ? berechnungAlsCsv(b) : berechnungAlsText(b));
    if (nachrechnung)
        aus << u'\n' << (csv ? nachrechnungAlsCsv(*nachrechnung) : nachrechnungAlsText(*nachrechnung));
    return ausgangOk;
}

void toolkitMeldungenFiltern()
{
    // The toolkit's own chatter (a missing runtime directory and the like)
    // has no place in a script's error output; only real faults get through.
    qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext &, const QString &text) {
        if (typ == QtCriticalMsg || typ == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

int tabellenprogramm(const QStringList &argumente, const PdfAusgabe &pdf, const std::function<void()> &pdfAbgeben)
{
    // The user's copies of the data files live in the window's data folder,
    // which Qt names after the program: both must say the same name.
    QCoreApplication::setApplicationName(QStringLiteral("Varno"));
    QTextStream aus(stdout);
    QTextStream fehler(stderr);
    aus.setEncoding(QStringConverter::Utf8);
    fehler.setEncoding(QStringConverter::Utf8);

    DU_basisInitialisieren();
    setzeDeutscheFormate();
    Kommando kommando;
    QString meldung;
    if (!kommandoLesen(argumente, kommando, meldung)) {
        fehler << meldung << '\n';
        return ausgangEingabefehler;
    }
    if (pdfAbgeben && !kommando.hilfe && !kommando.pdf.isEmpty()) {
        aus.flush();
        fehler.flush();
        pdfAbgeben();
        const int rc = pdfFehler(kommando, fehler);
        fehler.flush();
        return rc;
    }
    const int rc = kommandoAusfuehren(kommando, aus, fehler, pdf);
    aus.flush();
    fehler.flush();
    return rc;
}
