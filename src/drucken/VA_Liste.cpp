#include "VA_Liste.h"

#include "basis/DU_basis.h"
#include "DU_druck.h"
#include "Diagrammzeichnung.h"

#include <QLocale>
#include <QSet>

namespace {

// A page is 750 line units high, whatever its size.
constexpr int Seitenende = 750;

// Texts read from the window are short texts.
QString kurz(const QString &text)
{
    return text.left(255);
}

QString spaltentext(const QStringList &zeile, int spalte)
{
    return kurz(zeile.value(spalte));
}

void kopfzellenFuellen(const Listeninhalt &inhalt)
{
    for (auto &zeile : Seitenkopfzellen)
        for (auto &z : zeile)
            z.clear();

    const QLocale c = QLocale::c();
    Seitenkopfzellen[0][0] = QStringLiteral("Programm Varno");
    Seitenkopfzellen[1][0] = QStringLiteral("Güllefasseinstellungstabelle");
    Seitenkopfzellen[2][0] = (QStringLiteral("Auswertung vom:") + c.toString(inhalt.zeitpunkt.date(), formate().shortDateFormat)
                              + QStringLiteral(", Zeit: ") + c.toString(inhalt.zeitpunkt.time(), QStringLiteral("hh:mm:ss")))
                                 .left(50);

    // The other cells say what the table covers, read from the table itself.
    if (!inhalt.zeilenGuelle.isEmpty()) {
        const QString von = spaltentext(inhalt.zeilenGuelle.first(), 0).trimmed();
        const QString bis = spaltentext(inhalt.zeilenGuelle.last(), 0).trimmed();
        if (!von.isEmpty() && !bis.isEmpty()) {
            Seitenkopfzellen[0][1] = QStringLiteral("Geschwindigkeiten:");
            Seitenkopfzellen[1][1] = (QStringLiteral("von ") + von + QStringLiteral(" bis ") + bis + QStringLiteral(" km/h")).left(50);
            Seitenkopfzellen[2][1] = QStringLiteral("in %1 Stufen").arg(inhalt.zeilenGuelle.size());
        }
    }
    Seitenkopfzellen[0][2] = QStringLiteral("Ausbringmengen je Hektar");
    Seitenkopfzellen[1][2] = QStringLiteral("in m³ Gülle und kg N");
}

void tabellenkopf(const QStringList &kopfzeile)
{
    for (int c = 0; c <= 10; ++c)
        ZelleLinks(spaltentext(kopfzeile, c), 10);
    Steuerzeichen(10);
}

// A cell of the table, bold where the wanted rate marks it, underlined
// where its rate lies over the fertiliser cap.
void zelle(const QString &text, bool fett, bool unterstrichen = false)
{
    if (fett)
        FettEin();
    if (unterstrichen)
        Unterstreichen(Spaltenpos + 10 - int(text.trimmed().size()), Spaltenpos + 10);
    ZelleRechts(text, 10);
    if (fett)
        FettAus();
}

// The "Zielmenge" table takes columns of its own, so the listing's ten-cell
// columns stay as they are. Each is wide enough for its heading, which
// begins a cell in from the rule.
constexpr int zielSpalte = 14;
constexpr std::array<int, zielSpalten> zielBreiten{19, 24, 21, 10, 12};

void zieltabelle(const Zieltabelle &ziel)
{
    // An empty line, the title, the top rule, the heading and its rule,
    // nine rows: where the bottom rule lies. A table that would not fit
    // goes whole onto the next page, below its header box.
    if (Zeilenpos + 14 * Zeilenabstand >= Seitenende) {
        Steuerzeichen(11);
        // An output of nothing brings the header box, and the empty line
        // then lies below it, as the table's own does on a new page.
        Zeichenweise(QString());
    }
    Steuerzeichen(10);
    Freitext(kurz(ziel.ueberschrift));
    Steuerzeichen(10);

    Spalten.reset();
    for (int c = 0; c < zielSpalten; ++c) {
        Spalten.set(size_t(zielSpalte + c));
        Spaltenbreiten[size_t(zielSpalte + c)] = std::uint8_t(zielBreiten[size_t(c)]);
    }
    Tabellenanfang();
    for (int c = 0; c < zielSpalten; ++c)
        ZelleLinks(ziel.kopf[size_t(c)], zielBreiten[size_t(c)]);
    Steuerzeichen(10);
    Zeilentrenner();
    // Numbers right-aligned, the note ("zu schnell") read from the left.
    for (const Zielzeile &zeile : ziel.zeilen) {
        for (int c = 0; c + 1 < zielSpalten; ++c)
            ZelleRechts(kurz(zeile[size_t(c)]), zielBreiten[size_t(c)]);
        ZelleLinks(kurz(zeile[zielSpalten - 1]), zielBreiten[zielSpalten - 1]);
        Steuerzeichen(10);
    }
    Tabellenende();
}

// The character cells a text takes in the current font: its printed width
// rounded up, and the one cell a left-aligned cell leaves before it.
int zeichenzellen(const QString &text)
{
    Druckziel *ziel = druckziel();
    if (!ziel || Zeichenbreite <= 0)
        return int(text.size()) + 1;
    return (ziel->textbreite(text) + Zeichenbreite - 1) / Zeichenbreite + 1;
}

// The plan's block: label, value, unit, in columns of its own behind the
// wanted rate's.
constexpr int feldplanSpalte = zielSpalte + zielSpalten;
constexpr std::array<int, 3> feldplanBreiten{22, 14, 10};

QStringList umbrechen(const QString &text, int breite);

void feldplanblock(const Feldplan &plan)
{
    // An empty line, the title, the top rule, the heading and its rule,
    // the lines: a block that would not fit goes whole onto the next page.
    QStringList angaben;
    if (plan.meldung.isEmpty())
        for (const QString &zeile : feldplanAngaben(plan))
            angaben << umbrechen(zeile, 120);
    const int zeilen = plan.meldung.isEmpty() ? int(plan.zeilen.size() + angaben.size()) : 1;
    if (Zeilenpos + (zeilen + 5) * Zeilenabstand >= Seitenende) {
        Steuerzeichen(11);
        Zeichenweise(QString());
    }
    Steuerzeichen(10);
    Freitext(QStringLiteral("Feldplan"));
    Steuerzeichen(10);
    if (!plan.meldung.isEmpty()) {
        Freitext(kurz(plan.meldung));
        Steuerzeichen(10);
        return;
    }
    // The labels' column as wide as the widest label prints: the list
    // printer cuts a text at its cell's end.
    std::array<int, 3> breiten = feldplanBreiten;
    for (const Feldplanzeile &z : plan.zeilen)
        breiten[0] = std::max(breiten[0], zeichenzellen(kurz(z.bezeichnung)));
    Spalten.reset();
    for (size_t c = 0; c < breiten.size(); ++c) {
        Spalten.set(feldplanSpalte + c);
        Spaltenbreiten[feldplanSpalte + c] = std::uint8_t(breiten[c]);
    }
    Tabellenanfang();
    ZelleLinks(QString(), breiten[0]);
    ZelleLinks(QStringLiteral("Wert"), feldplanBreiten[1]);
    ZelleLinks(QStringLiteral("Einheit"), feldplanBreiten[2]);
    Steuerzeichen(10);
    Zeilentrenner();
    for (const Feldplanzeile &z : plan.zeilen) {
        ZelleLinks(kurz(z.bezeichnung), breiten[0]);
        ZelleRechts(kurz(z.wert), feldplanBreiten[1]);
        ZelleLinks(kurz(z.einheit), feldplanBreiten[2]);
        Steuerzeichen(10);
    }
    Tabellenende();
    // On paper the plan must say what it rests on: a rate the tanks moved,
    // the Nebenzeit, and whose contents these are.
    for (const QString &zeile : angaben) {
        Freitext(kurz(zeile));
        Steuerzeichen(10);
    }
}

// The chart on a page of its own, below the page's header box, as wide as
// the listing and at most four fifths as high.
void diagrammseite(const Diagramm &d)
{
    Steuerzeichen(11);
    Steuerzeichen(2);
    // An output of nothing brings the header box.
    Zeichenweise(QString());
    Steuerzeichen(10);
    Druckziel *ziel = druckziel();
    if (!ziel)
        return;
    const int oben = RandOben + Zeileneinheit * Zeilenpos;
    const int unten = RandOben + Zeileneinheit * (Seitenende - Zeilenabstand);
    const int hoehe = std::min(unten - oben, Druckbreite * 4 / 5);
    diagrammZeichnen(*ziel, d, QRect(RandLinks, oben, Druckbreite, hoehe), Zeilenabstand * Zeileneinheit, false, 2);
    Zeilenpos = Seitenende - Zeilenabstand;
}

// A text cut into lines of at most `breite` characters at its blanks.
QStringList umbrechen(const QString &text, int breite)
{
    QStringList zeilen;
    QString zeile;
    for (const QString &wort : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!zeile.isEmpty() && zeile.size() + 1 + wort.size() > breite) {
            zeilen << zeile;
            zeile.clear();
        }
        zeile += (zeile.isEmpty() ? QString() : QStringLiteral(" ")) + wort;
    }
    if (!zeile.isEmpty())
        zeilen << zeile;
    return zeilen;
}

QString unterstreichungErklaert(const Duengelage &lage)
{
    return lage.sperrfrist ? QStringLiteral("Unterstrichen: jede Menge, denn es gilt eine Sperrfrist.")
                           : QStringLiteral("Unterstrichen: Mengen über der Obergrenze für den Zeitraum.");
}

// The fertiliser check's lines after the tables, in the narrow font the
// table used, kept together on one page. The line that explains the
// underlining is left out where it already stands below the table on the
// same page (`erklaertAuf`).
void duengeblock(const Listeninhalt &inhalt, bool unterstrichen, int erklaertAuf)
{
    constexpr int breite = 120;
    QStringList zeilen;
    for (const QString &z : inhalt.duengeZeilen)
        zeilen << umbrechen(z, breite);
    const QStringList erklaerung = unterstrichen ? umbrechen(unterstreichungErklaert(*inhalt.duengelage), breite)
                                                 : QStringList();
    const QStringList hinweis = umbrechen(QString::fromUtf16(ohneGewaehr), breite);
    if (Zeilenpos + (int(zeilen.size() + erklaerung.size() + hinweis.size()) + 2) * Zeilenabstand >= Seitenende) {
        Steuerzeichen(11);
        Zeichenweise(QString());
    }
    if (Blattnummer != erklaertAuf)
        zeilen << erklaerung;
    zeilen << hinweis;
    Steuerzeichen(10);
    Freitext(kurz(inhalt.duengeUeberschrift));
    Steuerzeichen(10);
    for (const QString &z : std::as_const(zeilen)) {
        Freitext(kurz(z));
        Steuerzeichen(10);
    }
}

// Separator and two lines: where the bottom rule would lie if the table
// ended after the next speed row.
int tabellenendeNachZeile()
{
    const bool trennerZeichnet = TabellenOben + Zeilenabstand != Zeilenpos;
    return Zeilenpos + (trennerZeichnet ? Zeilenabstand : 0) + 2 * Zeilenabstand;
}

} // namespace

namespace {

// What one run of the listing learns of its pages.
struct Lauf {
    bool mitDiagramm = true;
    QSet<int> unterstrichen; // pages with an underlined cell
};

void listeSetzen(const Listeninhalt &inhalt, Lauf &lauf)
{
    kopfzellenFuellen(inhalt);
    // Columns 12 and 13 are not printed here, yet set as well: the widths
    // outlive the job, and the next job that selects them finds them as the
    // listing has always left them.
    for (int c = 0; c <= 13; ++c)
        Spaltenbreiten[c] = 10;

    DruckStart();
    if (Abbruch)
        return;

    Spalten.reset();
    for (int c = 0; c <= 11; ++c)
        Spalten.set(c);

    Steuerzeichen(3);
    Freitext(kurz(QStringLiteral("Berechnung der Güllefasseinstellung für: ") + kurz(inhalt.name)));
    Steuerzeichen(10);
    Freitext(QStringLiteral("Fassinhalt: ") + BetragAlsText(7, 0, inhalt.fassinhalt) + QStringLiteral(" Liter"));
    Steuerzeichen(10);
    Freitext(QStringLiteral("Fassentleerungsdauer: ") + BetragAlsText(5, 0, inhalt.entleerungsdauer) + QStringLiteral(" Sekunden"));
    Steuerzeichen(10);
    Freitext(QStringLiteral("Stickstoffgehalt der Gülle: ") + BetragAlsText(5, 2, inhalt.nGehalt) + QStringLiteral(" kg N/m³"));
    Steuerzeichen(10);
    Steuerzeichen(10);

    Steuerzeichen(2);
    ZelleRechts(QString(), 21);
    Freitext(QStringLiteral("Arbeitsbreiten des Güllefasses"));
    Steuerzeichen(10);

    Tabellenanfang();
    tabellenkopf(inhalt.kopfzeile);

    // Each page with underlined cells explains them below its part of the
    // table, on a line kept free for it while the check is on.
    const int erklaerungszeile = inhalt.duengelage ? Zeilenabstand : 0;
    int erklaertAuf = -1;
    const auto tabelleSchliessen = [&] {
        Tabellenende();
        if (lauf.unterstrichen.contains(Blattnummer)) {
            Freitext(unterstreichungErklaert(*inhalt.duengelage));
            Steuerzeichen(10);
            erklaertAuf = Blattnummer;
        }
    };
    bool zeileAufDieserSeite = false;
    bool unterstrichen = false;
    for (qsizetype r = 0; r < inhalt.zeilenGuelle.size(); ++r) {
        // Printers cut off what lies below the page, so a table that would
        // run past it goes on, with its heading, on the next page.
        if (zeileAufDieserSeite && tabellenendeNachZeile() + erklaerungszeile >= Seitenende) {
            tabelleSchliessen();
            Steuerzeichen(11);
            Tabellenanfang();
            tabellenkopf(inhalt.kopfzeile);
            zeileAufDieserSeite = false;
        }

        const QStringList &guelle = inhalt.zeilenGuelle.at(r);
        const QStringList stickstoff = inhalt.zeilenStickstoff.value(r);

        const auto markiert = [&](int c) { return inhalt.ziel && inhalt.ziel->markiert[size_t(c - 2)] == r; };
        const auto ueber = [&](int c) {
            return listenzelleUeberGrenze(inhalt, c, int(r) + 1);
        };
        Zeilentrenner();
        for (int c = 0; c <= 1; ++c)
            ZelleRechts(spaltentext(guelle, c), 10);
        for (int c = 2; c <= 10; ++c) {
            if (ueber(c)) {
                unterstrichen = true;
                lauf.unterstrichen.insert(Blattnummer);
            }
            zelle(spaltentext(guelle, c), markiert(c), ueber(c));
        }
        ZelleLinks(QStringLiteral("m³/ha"), 10);
        Steuerzeichen(10);
        ZelleRechts(QString(), 10);
        ZelleRechts(QString(), 10);
        for (int c = 2; c <= 10; ++c)
            zelle(spaltentext(stickstoff, c), markiert(c), ueber(c));
        ZelleLinks(QStringLiteral("kg N/ha"), 10);
        Steuerzeichen(10);
        zeileAufDieserSeite = true;
    }

    tabelleSchliessen();
    if (inhalt.ziel)
        zieltabelle(*inhalt.ziel);
    if (inhalt.feldplan)
        feldplanblock(*inhalt.feldplan);
    if (inhalt.duengelage)
        duengeblock(inhalt, unterstrichen, erklaertAuf);
    if (inhalt.diagramm && lauf.mitDiagramm)
        diagrammseite(*inhalt.diagramm);
    DruckEnde();
}

// Draws nothing, for a run that only learns where the pages break.
class Probeziel : public Druckziel
{
public:
    bool dialogBestaetigt() override { return true; }
    void setHochformat() override {}
    void setAuftragstitel(const QString &) override {}
    int seitenbreite() const override { return 4800; }
    int seitenhoehe() const override { return 6800; }
    void beginneAuftrag() override {}
    void neueSeite() override {}
    void beendeAuftrag() override {}
    void setPinselfarbe(const QColor &) override {}
    void setStiftfarbe(const QColor &) override {}
    void setStiftbreite(int) override {}
    void setSchriftgroesse(int) override {}
    void setFett(bool) override {}
    void textAus(int, int, const QString &) override {}
    int textbreite(const QString &) override { return 0; }
    void bewegeZu(int, int) override {}
    void linieZu(int, int) override {}
};

} // namespace

void listeDrucken(const Listeninhalt &inhalt)
{
    Lauf lauf;
    if (inhalt.duengelage) {
        // A page's header is printed before its rows, so which pages get
        // underlined cells is learnt first, by a run that draws nothing: the
        // pages break on the same lines whatever the paper.
        Probeziel probe;
        Druckziel *echt = druckziel();
        const Druckeinstellungssatz einstellungen = Druckeinstellungen;
        setDruckziel(&probe);
        Lauf probelauf;
        probelauf.mitDiagramm = false;
        listeSetzen(inhalt, probelauf);
        setDruckziel(echt);
        Druckeinstellungen = einstellungen;
        lauf.unterstrichen = probelauf.unterstrichen;
        // The header names the check on each page it underlines.
        const QString pruefung = QStringLiteral("Düngeverordnung geprüft");
        const QString bedeutung = inhalt.duengelage->sperrfrist ? QStringLiteral("Unterstrichen: Sperrfrist")
                                                                : QStringLiteral("Unterstrichen: über Grenze");
        Seitenkopfvorbereitung = [seiten = lauf.unterstrichen, pruefung, bedeutung](int blatt) {
            const bool hier = seiten.contains(blatt);
            Seitenkopfzellen[3][1] = hier ? pruefung : QString();
            Seitenkopfzellen[3][2] = hier ? bedeutung : QString();
        };
    }
    listeSetzen(inhalt, lauf);
    Seitenkopfvorbereitung = {};
}
