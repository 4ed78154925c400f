/*
 * Turns a calculated table into a chart without drawing it. diagrammBeschreiben works in the units
 * shown to the user and collects axes, curves, target and limit lines; diagrammLayout then maps
 * that description onto a rectangle and finds places for names, legend and line labels, using text
 * widths the caller measures. The rate axis is scaled last, because curves, table marks, target
 * and limits all raise the highest value it has to hold.
 */
#include "Diagramm.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using ld = long double;

// A Betrag counts ten-thousandths: 125000 is 12.5.
constexpr double zehntausend = 10000.0;

double alsWert(Betrag b)
{
    return double(b) / zehntausend;
}

// 1, 2, 2,5 or 5 times a power of ten, so that about `anzahl` steps span
// the range: the steps a farmer reads off a chart at a glance.
double teilungsschritt(double spanne, int anzahl)
{
    // The span must be above 0, since its logarithm is taken; both callers see to that. A span of
    // 17 in 8 steps gives 2.125 raw, a power of 1, and so a step of 2.5.
    const double roh = spanne / anzahl;
    const double groesse = std::pow(10.0, std::floor(std::log10(roh)));
    // The small tolerance keeps a raw step that is already round from slipping to the next larger
    // one through a rounding error.
    for (const double m : {1.0, 2.0, 2.5, 5.0})
        if (m * groesse >= roh * (1 - 1e-9))
            return m * groesse;
    // Reached when the raw step lies above 5 times the power: 48 in 6 steps is 8 raw and becomes
    // 10.
    return 10 * groesse;
}

// The decimals a step needs: 2,5 one, 0,25 two, 5 none.
int dezimalenFuer(double schritt)
{
    // Stops at four decimals, the finest a Betrag can hold.
    for (int d = 0; d < 4; ++d) {
        const double s = schritt * std::pow(10.0, d);
        if (std::abs(s - std::round(s)) < 1e-6)
            return d;
    }
    return 4;
}

QString zahltext(double wert, int dezimalen)
{
    // Goes through Betrag so that the axis uses the number format of the other amounts; a value
    // nint cannot convert is shown as 0.
    return BetragAlsText(30, dezimalen, nint(ld(wert) * ld(zehntausend)).value_or(0)).trimmed();
}

void teilen(Diagrammachse &achse, int anzahl)
{
    const double schritt = teilungsschritt(achse.bis - achse.von, anzahl);
    const int dezimalen = dezimalenFuer(schritt);
    // Counted in whole steps: a sum of steps would drift, and far from 0 a
    // step could vanish in the sum altogether.
    const double erste = std::ceil(achse.von / schritt - 1e-9);
    // The tolerances keep a tick that falls exactly on an end of the axis. From 3 to 20 with a
    // step of 2.5, n runs from 2 to 8, giving ticks from 5 to 20.
    const double letzte = std::floor(achse.bis / schritt + 1e-9);
    // The size check also ends the loop where n is so large that adding 1 no longer changes it.
    for (double n = erste; n <= letzte && achse.teilung.size() <= 4 * anzahl; ++n) {
        achse.teilung << n * schritt;
        achse.texte << zahltext(n * schritt, dezimalen);
    }
}

// The speeds a curve is drawn through: spaced evenly on a log scale, where
// a 1/v curve bends evenly, fine enough that no chord shows, and every
// speed of the table besides.
QVector<Betrag> stuetzstellen(Betrag von, Betrag bis, const QVector<Betrag> &tabelle)
{
    constexpr int schritte = 200;
    QVector<Betrag> v = tabelle;
    // A ratio needs a start above 0; otherwise only the table's own speeds remain. Between 2 and 8
    // km/h the middle point is 4, not 5, so points lie closer where the curve is steep.
    if (von > 0 && bis > von) {
        const double verhaeltnis = double(bis) / double(von);
        for (int i = 0; i <= schritte; ++i)
            v << std::clamp(Betrag(std::llround(double(von) * std::pow(verhaeltnis, double(i) / schritte))), von, bis);
    }
    // Table speeds may coincide with calculated ones; unique removes only neighbours, so sorting
    // has to come first. It also makes the curve run from left to right.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

} // namespace

std::optional<Diagrammlinie> obergrenzeInEinheit(Betrag grenzeKgJeHektar, Betrag gehaltKgJeKubikmeter,
                                                 Zieleinheit gezeigt, const QString &beschriftung)
{
    // The limit arrives in kg N per hectare and is converted only for a chart in m³. Where the
    // conversion has no result there is no line.
    std::optional<Betrag> wert = grenzeKgJeHektar;
    if (gezeigt == Zieleinheit::KubikmeterJeHektar)
        wert = zielmengeUmrechnen(grenzeKgJeHektar, Zieleinheit::KgNJeHektar, gehaltKgJeKubikmeter);
    if (!wert)
        return std::nullopt;
    return Diagrammlinie{alsWert(*wert), beschriftung, QStringLiteral("obergrenze")};
}

QString kurvenfarbe(int stil)
{
    // Told apart also by those who see red and green alike.
    static const char *const farben[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7", "#e69f00",
                                         "#56b4e9", "#000000", "#8c564b", "#7f7f7f"};
    // Styles beyond the list start again at the first colour.
    return QString::fromLatin1(farben[size_t(stil) % std::size(farben)]);
}

QVector<double> kurvenmuster(int stil)
{
    // As many patterns as kurvenfarbe has colours, so both wrap at the same style and a colour
    // keeps its pattern.
    static const QVector<double> muster[] = {
        {},
        {8, 4},
        {2, 3},
        {8, 3, 2, 3},
        {14, 4},
        {8, 3, 2, 3, 2, 3},
        {4, 4},
        {14, 3, 2, 3},
        {14, 3, 6, 3},
    };
    return muster[size_t(stil) % std::size(muster)];
}

Diagramm diagrammBeschreiben(const Eingabesatz &e, const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel,
                             Zieleinheit gezeigt, const Diagrammgrenzen &grenzen)
{
    const bool inStickstoff = gezeigt == Zieleinheit::KgNJeHektar;
    Diagramm d;
    d.titel = QStringLiteral("Ausbringmenge je Arbeitsbreite nach Geschwindigkeit");
    if (grenzen.sperrfrist)
        d.titel += QStringLiteral(" – Sperrfrist");
    d.x.titel = QStringLiteral("Geschwindigkeit (km/h)");
    d.y.titel = QStringLiteral("Ausbringmenge (") + zieleinheitText(gezeigt) + u')';

    // The speeds as the table's cells show them: the chart spans exactly
    // the rows the farmer reads.
    QVector<Betrag> geschwindigkeiten;
    for (const Tabellenzeile &z : tabelle.mengen)
        if (const std::optional<Betrag> v = betragLesen(z[0]))
            geschwindigkeiten << *v;
    const QVector<Tabellenzeile> &raten = inStickstoff ? tabelle.stickstoff : tabelle.mengen;

    double hoechste = 0;
    if (geschwindigkeiten.isEmpty()) {
        d.hinweis = QStringLiteral("Die Tabelle enthält keine Geschwindigkeit.");
        // Without a readable speed the axis falls back on the entered limits, sorted because the
        // minimum may have been entered above the maximum.
        d.x.von = alsWert(std::min(e.MinGeschwindigkeit, e.MaxGeschwindigkeit));
        d.x.bis = alsWert(std::max(e.MinGeschwindigkeit, e.MaxGeschwindigkeit));
    } else {
        const Betrag von = *std::min_element(geschwindigkeiten.begin(), geschwindigkeiten.end());
        const Betrag bis = *std::max_element(geschwindigkeiten.begin(), geschwindigkeiten.end());
        d.x.von = alsWert(von);
        d.x.bis = alsWert(bis);
        const QVector<Betrag> stellen = stuetzstellen(von, bis, geschwindigkeiten);

        QHash<QString, int> gesehen;
        for (size_t k = 0; k < size_t(anzahlBreiten); ++k) {
            const Betrag b = e.Arbeitsbreite[k];
            if (b <= 0)
                continue;
            Diagrammkurve kurve;
            const QString breite = breiteAlsText(b).trimmed();
            // Counted by the text shown, so widths that read alike still get different ids: the
            // second one ends in "-2".
            const int wiederholung = ++gesehen[breite];
            kurve.id = QStringLiteral("breite-") + breite;
            if (wiederholung > 1)
                kurve.id += u'-' + QString::number(wiederholung);
            kurve.beschriftung = breite + QStringLiteral(" m");
            // The style counts the curves drawn, while breite keeps the column of the width. If
            // the first width is 0 and the second 12 m, that curve has style 0 and breite 1.
            kurve.stil = int(d.kurven.size());
            kurve.breite = int(k);
            for (const Betrag v : stellen) {
                std::optional<Betrag> r = mengeJeHektar(e, v, b);
                // Both factors carry the scale of 10000, so one of them is divided out again: 25
                // m³ at 4 kg is 250000 * 40000 / 10000 = 1000000, or 100 kg.
                if (r && inStickstoff)
                    r = nint(ld(*r) * ld(e.NGehalt) / 10000.0L);
                if (r)
                    kurve.verlauf << QPointF(alsWert(v), alsWert(*r));
            }
            // Marks come from the table's cells, so they sit on the rounded values the user reads.
            // The speed is taken from mengen even for nitrogen, which requires both tables to have
            // the same rows in the same order.
            for (qsizetype i = 0; i < raten.size(); ++i) {
                const std::optional<Betrag> v = betragLesen(tabelle.mengen[i][0]);
                const std::optional<Betrag> r = betragLesen(raten[i][k + 2]);
                if (v && r)
                    kurve.marken << QPointF(alsWert(*v), alsWert(*r));
            }
            for (const QPointF &p : std::as_const(kurve.verlauf))
                hoechste = std::max(hoechste, p.y());
            // A rounded mark can lie above the calculated curve, so it counts towards the height
            // too.
            for (const QPointF &p : std::as_const(kurve.marken))
                hoechste = std::max(hoechste, p.y());
            d.kurven << kurve;
        }
        if (d.kurven.isEmpty())
            d.hinweis = QStringLiteral("Keine Arbeitsbreite ist größer als 0.");
    }

    if (ziel) {
        std::optional<Betrag> wert = e.Zielmenge;
        // Converted only if the units differ, so a rate entered in the shown unit keeps its exact
        // value.
        if (e.ZielEinheit != gezeigt)
            wert = zielmengeUmrechnen(e.Zielmenge, e.ZielEinheit, e.NGehalt);
        if (wert && *wert > 0) {
            const double w = alsWert(*wert);
            d.ziel = Diagrammlinie{w,
                                   QStringLiteral("gewünscht: ") + BetragAlsText(15, 2, *wert).trimmed() + u' '
                                       + zieleinheitText(gezeigt),
                                   QStringLiteral("ziel")};
            hoechste = std::max(hoechste, w);
            // Where the page's speed lies in the table, the curve crosses
            // the line there; a speed outside has no crossing to show.
            for (Diagrammkurve &kurve : d.kurven) {
                // The target table is indexed by width column, not by the curve's position, since
                // widths of 0 have no curve.
                const size_t k = size_t(kurve.breite);
                const QString &v = ziel->zeilen[k][1];
                if (ziel->ausserhalb[k] || v.trimmed().isEmpty())
                    continue;
                if (const std::optional<Betrag> geschwindigkeit = betragLesen(v))
                    kurve.schnitt = QPointF(alsWert(*geschwindigkeit), w);
            }
        }
    }

    // During a Sperrfrist the limit lines are left out and the title says so instead.
    if (!grenzen.sperrfrist) {
        for (const Diagrammlinie &g : grenzen.obergrenzen) {
            Diagrammlinie linie = g;
            linie.id = QStringLiteral("obergrenze");
            // The first limit is "obergrenze", the second "obergrenze-2", and so on.
            if (!d.obergrenzen.isEmpty())
                linie.id += u'-' + QString::number(d.obergrenzen.size() + 1);
            hoechste = std::max(hoechste, linie.wert);
            d.obergrenzen << linie;
        }
    }

    // A single speed would leave an axis of no length, which breaks both the step calculation and
    // the division in px. A lone 8 km/h becomes 7 to 9; the lower end never drops below 0.
    if (d.x.bis - d.x.von < 1e-9) {
        d.x.von = std::max(0.0, d.x.von - 1);
        d.x.bis += 1;
    }
    teilen(d.x, 8);
    d.y.von = 0;
    // Rounds the top up to a whole step: a highest value of 47 gives a step of 10 and an axis to
    // 50. With nothing above 0 the axis still gets one step of 0.2, so py never divides by 0.
    const double schritt = teilungsschritt(hoechste > 0 ? hoechste : 1, 6);
    d.y.bis = std::max(1.0, std::ceil(hoechste / schritt - 1e-9)) * schritt;
    teilen(d.y, 6);
    return d;
}

double Diagrammlayout::px(double geschwindigkeit) const
{
    return flaeche.left() + (geschwindigkeit - xVon) / (xBis - xVon) * flaeche.width();
}

double Diagrammlayout::py(double menge) const
{
    // Measured up from the bottom edge, because y grows downwards on the canvas.
    return flaeche.bottom() - (menge - yVon) / (yBis - yVon) * flaeche.height();
}

Diagrammlayout diagrammLayout(const Diagramm &d, const QRectF &bereich, double h,
                              const std::function<double(const QString &)> &textbreite)
{
    Diagrammlayout l;
    l.bereich = bereich;
    l.schrift = h;
    l.xVon = d.x.von;
    l.xBis = d.x.bis;
    l.yVon = d.y.von;
    l.yBis = d.y.bis;

    double yTexte = 0;
    for (const QString &t : d.y.texte)
        yTexte = std::max(yTexte, textbreite(t));
    // The widest name is reserved twice on the right, once at the curve ends and once in the
    // legend.
    double namen = 0;
    for (const Diagrammkurve &k : d.kurven)
        namen = std::max(namen, textbreite(k.beschriftung));
    l.legendeLinie = 2.5 * h;
    // At each curve's end its name; beyond, the legend: line sample and name.
    const double rechts = namen > 0 ? 0.4 * h + namen + 1.2 * h + l.legendeLinie + 0.4 * h + namen + 0.3 * h : h;
    // Above the plotting area the title, then the rate axis's name, which
    // reads across like every other text (a printer canvas turns none).
    const double links = yTexte + 1.0 * h;
    QRectF f(bereich.left() + links, bereich.top() + 3.0 * h, 0, 0);
    // A rectangle too small for the margins still leaves a plotting area one text height wide and
    // high, never a negative one.
    f.setRight(std::max(f.left() + h, bereich.right() - rechts));
    f.setBottom(std::max(f.top() + h, bereich.bottom() - 3.0 * h));
    l.flaeche = f;

    // Names at the curves' ends, at least a line apart, in the curves'
    // order from top to bottom, kept within the plotting area.
    QVector<double> oben;
    for (const Diagrammkurve &k : d.kurven)
        oben << (k.verlauf.isEmpty() ? f.bottom() : l.py(k.verlauf.last().y())) - h / 2;
    QVector<int> folge(oben.size());
    std::iota(folge.begin(), folge.end(), 0);
    // Sorts indices rather than the positions, so oben stays in curve order and each end label
    // matches the curve of the same index.
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) { return oben[a] < oben[b]; });
    const double hoechstens = f.bottom() - h / 2;
    for (qsizetype i = 0; i < folge.size(); ++i) {
        double &y = oben[folge[i]];
        y = std::max(y, f.top() - h / 2);
        if (i > 0)
            y = std::max(y, oben[folge[i - 1]] + h);
    }
    // The first pass pushes names down and may run past the bottom; this one pushes them back up.
    // With h 10, a limit of 105 and names at 100 and 103, the first gives 100 and 110, the second
    // 95 and 105. With too many names the topmost leave the area, but the spacing holds.
    for (qsizetype i = folge.size() - 1; i >= 0; --i) {
        double &y = oben[folge[i]];
        y = std::min(y, i + 1 < folge.size() ? oben[folge[i + 1]] - h : hoechstens);
    }
    for (const double y : std::as_const(oben))
        l.endbeschriftungen << QPointF(f.right() + 0.4 * h, y);

    // Limits first, then the target: linienbeschriftungen follows this order, and whoever draws
    // the labels must too.
    QVector<const Diagrammlinie *> linien;
    for (const Diagrammlinie &g : d.obergrenzen)
        linien << &g;
    if (d.ziel)
        linien << &*d.ziel;
    for (const Diagrammlinie *linie : std::as_const(linien)) {
        const double breite = textbreite(linie->beschriftung);
        const double y = l.py(linie->wert);
        // From the right end, where the curves lie lowest, to the left.
        QVector<QPointF> orte;
        const double rechtsX = f.right() - 0.3 * h - breite;
        // A label wider than the plotting area would put the left end to the right of the right
        // one; min then leaves a single place.
        const double linksX = std::min(rechtsX, f.left() + 0.3 * h);
        constexpr int stufen = 12;
        for (int i = 0; i <= stufen; ++i)
            for (const double ueber : {y - 1.15 * h, y + 0.15 * h})
                orte << QPointF(rechtsX + (linksX - rechtsX) * i / stufen, ueber);
        QPointF bester = orte[0];
        // -1 means nothing rated yet. Each curve point under the label costs 1 and a nearby
        // crossing 10; only a strictly better place wins, so a tie goes to the one further right,
        // and there to the one above the line.
        qsizetype wenigste = -1;
        for (const QPointF &ort : orte) {
            const QRectF feld(ort, QSizeF(breite, h));
            qsizetype darunter = 0;
            for (const Diagrammkurve &k : d.kurven) {
                for (const QPointF &p : k.verlauf)
                    darunter += feld.contains(l.punkt(p));
                if (k.schnitt)
                    darunter += 10 * feld.adjusted(-h / 2, -h / 2, h / 2, h / 2).contains(l.punkt(*k.schnitt));
            }
            if (wenigste < 0 || darunter < wenigste) {
                wenigste = darunter;
                bester = ort;
            }
        }
        l.linienbeschriftungen << bester;
    }

    const double legendeX = f.right() + 0.4 * h + namen + 1.2 * h;
    // Rows are 1.3 text heights apart, in curve order: with h 10 they lie 5, 18 and 31 below the
    // top of the plotting area.
    for (qsizetype i = 0; i < d.kurven.size(); ++i)
        l.legende << QPointF(legendeX, f.top() + h * (0.5 + 1.3 * double(i)));
    return l;
}
