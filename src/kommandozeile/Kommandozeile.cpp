#include "Kommandozeile.h"

#include "DU_basis.h"
#include "Hinweisbox.h"
#include "VA_Eingabedatei.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <cstdio>

namespace {

const QStringList zahlenOptionen = {QStringLiteral("fassinhalt"), QStringLiteral("entleerungsdauer"),
                                    QStringLiteral("n-gehalt"),   QStringLiteral("von"),
                                    QStringLiteral("bis"),        QStringLiteral("stufe")};

// Reads a number as the table window's fields do (German separators, the
// display form included) and clamps it to the field bounds. A text that is
// no number is refused here rather than silently taken as 0.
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

} // namespace

QString hilfetext()
{
    return QStringLiteral(
        "Aufruf: varno-tabelle [Optionen]\n"
        "\n"
        "Berechnet die Güllefasseinstellungstabelle ohne Fenster, mit denselben Prüfungen\n"
        "und Zahlen wie das Tabellenfenster von Varno.\n"
        "\n"
        "Eingaben (ohne Angabe gelten die Vorgaben des Tabellenfensters):\n"
        "  --datei PFAD              Eingaben aus einer gespeicherten Datei (VArno.DAT)\n"
        "  --name TEXT               Name der Berechnung\n"
        "  --fassinhalt ZAHL         Fassinhalt in Liter\n"
        "  --entleerungsdauer ZAHL   Entleerungsdauer in Sekunden\n"
        "  --n-gehalt ZAHL           N-Gehalt der Gülle in kg/m³\n"
        "  --von ZAHL                geringste Ausbringgeschwindigkeit in km/h\n"
        "  --bis ZAHL                höchste Ausbringgeschwindigkeit in km/h\n"
        "  --stufe ZAHL              Zwischenstufen in km/h\n"
        "  --breiten \"Z Z …\"         neun Arbeitsbreiten in Metern, durch Leerzeichen oder ; getrennt\n"
        "  --ziel ZAHL               gewünschte Ausbringmenge: die Geschwindigkeit je Arbeitsbreite\n"
        "                            als dritter Block (Seite \"Zielmenge\" des Tabellenfensters)\n"
        "  --ziel-einheit m3|n       ihre Einheit: m³/ha (Vorgabe) oder kg N/ha\n"
        "                            Ohne --ziel gilt eine in --datei gespeicherte Zielmenge\n"
        "                            mit ihrer gespeicherten Einheit.\n"
        "Zahlen wie im Eingabefeld: 3,5 oder 6.000,00.\n"
        "\n"
        "Ausgabe:\n"
        "  --format text|csv         beide Tabellen als Text (Vorgabe) oder als CSV mit ;\n"
        "  --pdf DATEI               die Liste wie \"Liste drucken\" als PDF-Datei schreiben\n"
        "  --hilfe, --help           diesen Text zeigen\n"
        "\n"
        "Rückgabewert: 0 gerechnet, 1 Dateifehler, 2 ungültige Eingabe oder Option.\n");
}

bool kommandoLesen(const QStringList &argumente, Kommando &k, QString &fehler)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption hilfe(QStringList{QStringLiteral("hilfe"), QStringLiteral("help"), QStringLiteral("h")});
    parser.addOption(hilfe);
    const QStringList mitWert = QStringList{QStringLiteral("datei"), QStringLiteral("name")} + zahlenOptionen
        + QStringList{QStringLiteral("breiten"), QStringLiteral("ziel"), QStringLiteral("ziel-einheit"),
                      QStringLiteral("format"), QStringLiteral("pdf")};
    for (const QString &name : mitWert)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("wert")));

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
    for (const QString &name : mitWert) {
        if (!parser.isSet(name))
            continue;
        const QString wert = parser.values(name).constLast();
        if (name == QStringLiteral("datei") || name == QStringLiteral("pdf")) {
            // An empty name would quietly mean "no file" and compute from
            // something the caller did not ask for.
            if (wert.isEmpty()) {
                fehler = QStringLiteral("Die Option --%1 braucht einen Dateinamen.").arg(name);
                return false;
            }
            (name == QStringLiteral("datei") ? k.datei : k.pdf) = wert;
        } else if (name == QStringLiteral("format")) {
            if (wert != QStringLiteral("text") && wert != QStringLiteral("csv")) {
                fehler = QStringLiteral("Unbekanntes Format: %1 (text oder csv)").arg(wert);
                return false;
            }
            k.format = wert;
            k.formatGewaehlt = true;
        } else if (name == QStringLiteral("ziel-einheit")) {
            if (wert != QStringLiteral("m3") && wert != QStringLiteral("n")) {
                fehler = QStringLiteral("Unbekannte Einheit für --ziel-einheit: %1 (m3 oder n)").arg(wert);
                return false;
            }
            k.zielEinheit = wert;
        } else {
            k.ueberschreiben << name + u'=' + wert;
        }
    }
    return true;
}

namespace {

bool eingabenAnwenden(const QStringList &ueberschreiben, Eingabesatz &e, QString &fehler)
{
    const std::array<Betrag *, 15> zahlen = e.betraege();
    for (const QString &paar : ueberschreiben) {
        const qsizetype gleich = paar.indexOf(u'=');
        const QString name = paar.left(gleich);
        const QString wert = paar.mid(gleich + 1);
        if (name == QStringLiteral("name")) {
            e.Name = wert;
            continue;
        }
        if (name == QStringLiteral("ziel")) {
            if (!zahlLesen(wert, e.Zielmenge)) {
                fehler = QStringLiteral("Ungültige Eingabe für --ziel: %1").arg(wert);
                return false;
            }
            continue;
        }
        if (name == QStringLiteral("breiten")) {
            const QStringList teile = wert.split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
            if (teile.size() != 9) {
                fehler = QStringLiteral("--breiten braucht neun Arbeitsbreiten, nicht %1.").arg(teile.size());
                return false;
            }
            for (size_t k = 0; k < 9; ++k) {
                if (!zahlLesen(teile[qsizetype(k)], e.Arbeitsbreite[k])) {
                    fehler = QStringLiteral("Ungültige Eingabe für --breiten: %1").arg(teile[qsizetype(k)]);
                    return false;
                }
            }
            continue;
        }
        const qsizetype n = zahlenOptionen.indexOf(name);
        if (!zahlLesen(wert, *zahlen[size_t(n)])) {
            fehler = QStringLiteral("Ungültige Eingabe für --%1: %2").arg(name, wert);
            return false;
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

int kommandoAusfuehren(const Kommando &k, QTextStream &aus, QTextStream &fehler, const PdfAusgabe &pdfAusgabe)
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
        if (!eingabenLadenAus(k.datei, e))
            return ausgangDateifehler;
    }
    // A file's unit belongs to the file's rate: a rate given here is in
    // m³/ha unless --ziel-einheit says otherwise, whatever the file holds.
    const bool zielGegeben = std::any_of(k.ueberschreiben.begin(), k.ueberschreiben.end(),
                                         [](const QString &paar) { return paar.startsWith(QStringLiteral("ziel=")); });
    if (!k.zielEinheit.isEmpty())
        e.ZielEinheit = k.zielEinheit == QStringLiteral("n") ? Zieleinheit::KgNJeHektar : Zieleinheit::KubikmeterJeHektar;
    else if (zielGegeben)
        e.ZielEinheit = Zieleinheit::KubikmeterJeHektar;
    QString meldung;
    if (!eingabenAnwenden(k.ueberschreiben, e, meldung)) {
        fehler << meldung << '\n';
        return ausgangEingabefehler;
    }
    // Every amount, from the file or an option, reaches the calculation as
    // it would through its field in the window: shown in the field's
    // display form and read back, so both compute the same table.
    const std::array<Betrag *, 15> zahlen = e.betraege();
    for (size_t i = 0; i < zahlen.size(); ++i)
        *zahlen[i] = ueberEingabefeld(int(i), *zahlen[i]);
    e.Zielmenge = ueberZielfeld(e.Zielmenge);
    if (const std::optional<Eingabepruefung> p = ersteVerletztePruefung(e)) {
        Hinweis(QString::fromUtf16(p->meldung));
        return ausgangEingabefehler;
    }
    const std::optional<Tabelle> tabelle = TabelleBerechnen(e);
    if (!tabelle) {
        Hinweis(QString::fromUtf16(ausserhalbRechenbereich));
        return ausgangEingabefehler;
    }

    if (!k.pdf.isEmpty()) {
        if (!pdfAusgabe || !pdfAusgabe(k.pdf, e, *tabelle) || gemeldet)
            return pdfFehler(k, fehler);
        if (!k.formatGewaehlt)
            return ausgangOk;
    }
    const std::optional<Zieltabelle> ziel = zielmengeBerechnen(e, *tabelle);
    aus << (k.format == QStringLiteral("csv") ? tabelleAlsCsv(*tabelle, ziel) : tabelleAlsText(*tabelle, ziel));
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
