#include "Diagrammzeichnung.h"

#include <cmath>

namespace {

class Zeichner
{
public:
    explicit Zeichner(Zeichenflaeche &ziel) : m_ziel(ziel) {}

    void linie(QPointF a, QPointF b)
    {
        m_ziel.bewegeZu(int(std::lround(a.x())), int(std::lround(a.y())));
        m_ziel.linieZu(int(std::lround(b.x())), int(std::lround(b.y())));
    }

    void zug(const QVector<QPointF> &punkte)
    {
        if (punkte.isEmpty())
            return;
        m_ziel.bewegeZu(int(std::lround(punkte[0].x())), int(std::lround(punkte[0].y())));
        for (qsizetype i = 1; i < punkte.size(); ++i)
            m_ziel.linieZu(int(std::lround(punkte[i].x())), int(std::lround(punkte[i].y())));
    }

    // A text whose top-left, middle of the top or top-right corner lies at p.
    enum class Anker { Links, Mitte, Rechts };
    void text(QPointF p, const QString &t, Anker anker = Anker::Links)
    {
        double x = p.x();
        if (anker != Anker::Links) {
            const int b = m_ziel.textbreite(t);
            x -= anker == Anker::Mitte ? b / 2.0 : b;
        }
        m_ziel.textAus(int(std::lround(x)), int(std::lround(p.y())), t);
    }

    // A small cross: a table row on its curve.
    void kreuz(QPointF p, double r)
    {
        linie(p + QPointF(-r, -r), p + QPointF(r, r));
        linie(p + QPointF(-r, r), p + QPointF(r, -r));
    }

    // A diamond round the crossing of the wanted rate.
    void raute(QPointF p, double r)
    {
        zug({p + QPointF(0, -r), p + QPointF(r, 0), p + QPointF(0, r), p + QPointF(-r, 0), p + QPointF(0, -r)});
    }

    Zeichenflaeche &m_ziel;
};

} // namespace

void diagrammZeichnen(Zeichenflaeche &ziel, const Diagramm &d, const QRect &bereich, int h, bool farbig, int stiftbreite)
{
    Zeichner z(ziel);
    const Diagrammlayout l =
        diagrammLayout(d, QRectF(bereich), h, [&](const QString &t) { return double(ziel.textbreite(t)); });
    const QRectF &f = l.flaeche;
    const int duenn = std::max(1, int(std::lround(h / 16.0)));
    const int kraeftig = std::max(2, int(std::lround(h / 9.0)));
    const QColor schwarz(Qt::black);
    const QColor grau(200, 200, 200);

    ziel.setStrichmuster({});
    ziel.setStiftfarbe(schwarz);
    ziel.setFett(true);
    z.text(QPointF(f.left(), bereich.top()), d.titel);
    ziel.setFett(false);
    z.text(QPointF(bereich.left(), f.top() - 1.4 * h), d.y.titel);

    ziel.setStiftbreite(duenn);
    ziel.setStiftfarbe(grau);
    for (const double t : d.x.teilung)
        z.linie({l.px(t), f.top()}, {l.px(t), f.bottom()});
    for (const double t : d.y.teilung)
        z.linie({f.left(), l.py(t)}, {f.right(), l.py(t)});

    ziel.setStiftfarbe(schwarz);
    z.linie(f.bottomLeft(), f.bottomRight());
    z.linie(f.bottomLeft(), f.topLeft());
    const double strich = h / 4.0;
    for (qsizetype i = 0; i < d.x.teilung.size(); ++i) {
        const double x = l.px(d.x.teilung[i]);
        z.linie({x, f.bottom()}, {x, f.bottom() + strich});
        z.text({x, f.bottom() + strich + h * 0.1}, d.x.texte[i], Zeichner::Anker::Mitte);
    }
    z.text({f.center().x(), f.bottom() + 1.6 * h}, d.x.titel, Zeichner::Anker::Mitte);
    for (qsizetype i = 0; i < d.y.teilung.size(); ++i) {
        const double y = l.py(d.y.teilung[i]);
        z.linie({f.left() - strich, y}, {f.left(), y});
        z.text({f.left() - strich - h * 0.2, y - h / 2.0}, d.y.texte[i], Zeichner::Anker::Rechts);
    }

    // The wanted rate and the caps: lines across with their label above the
    // right end, told apart from the curves by their dashes.
    const auto querlinie = [&](const Diagrammlinie &linie, const QColor &farbe, const QVector<double> &muster) {
        ziel.setStiftfarbe(farbig ? farbe : schwarz);
        ziel.setStiftbreite(duenn * 2);
        ziel.setStrichmuster(muster);
        const double y = l.py(linie.wert);
        z.linie({f.left(), y}, {f.right(), y});
        ziel.setStrichmuster({});
    };
    // Their labels come last, over the curves.
    const auto querbeschriftung = [&](const Diagrammlinie &linie, QPointF beschriftung, const QColor &farbe) {
        ziel.setStiftfarbe(farbig ? farbe : schwarz);
        // On white, so the curves beneath do not run through the words.
        ziel.setPinselfarbe(Qt::white);
        const int rand = std::max(1, h / 8);
        ziel.rechteckFuellen(int(std::lround(beschriftung.x())) - rand, int(std::lround(beschriftung.y())),
                             ziel.textbreite(linie.beschriftung) + 2 * rand, h);
        z.text(beschriftung, linie.beschriftung);
    };
    const QColor grenzfarbe(0xb0, 0, 0);
    const QColor zielfarbe(0x33, 0x33, 0x33);
    for (const Diagrammlinie &g : d.obergrenzen)
        querlinie(g, grenzfarbe, {10, 4, 2, 4});
    if (d.ziel)
        querlinie(*d.ziel, zielfarbe, {6, 4});

    for (qsizetype i = 0; i < d.kurven.size(); ++i) {
        const Diagrammkurve &k = d.kurven[i];
        const QColor farbe = farbig ? QColor(kurvenfarbe(k.stil)) : schwarz;
        const QVector<double> muster = farbig ? QVector<double>{} : kurvenmuster(k.stil);
        ziel.setStiftfarbe(farbe);
        ziel.setStiftbreite(kraeftig);
        ziel.setStrichmuster(muster);
        for (const QVector<QPointF> &zug : l.zuege(k.verlauf))
            z.zug(zug);
        ziel.setStrichmuster({});
        ziel.setStiftbreite(duenn);
        for (const QPointF &p : k.marken)
            if (l.imBereich(p))
                z.kreuz(l.punkt(p), h / 6.0);
        if (k.schnitt) {
            ziel.setStiftbreite(kraeftig);
            z.raute(l.punkt(*k.schnitt), h / 3.0);
        }
        ziel.setStiftbreite(duenn);
        if (const std::optional<QLineF> fuehrung = endfuehrung(l, i))
            z.linie(fuehrung->p1(), fuehrung->p2());
        z.text(l.endbeschriftungen.value(i), k.beschriftung);

        const QPointF p = l.legende.value(i);
        ziel.setStiftbreite(kraeftig);
        ziel.setStrichmuster(muster);
        z.linie(p, p + QPointF(l.legendeLinie, 0));
        ziel.setStrichmuster({});
        z.text(p + QPointF(l.legendeLinie + 0.4 * h, -h / 2.0), k.beschriftung);
    }

    for (qsizetype i = 0; i < d.obergrenzen.size(); ++i)
        querbeschriftung(d.obergrenzen[i], l.linienbeschriftungen[i], grenzfarbe);
    if (d.ziel)
        querbeschriftung(*d.ziel, l.linienbeschriftungen.last(), zielfarbe);

    ziel.setStiftfarbe(schwarz);
    if (!d.hinweis.isEmpty())
        z.text({f.center().x(), f.center().y() - h / 2.0}, d.hinweis, Zeichner::Anker::Mitte);
    ziel.setStiftbreite(stiftbreite);
    ziel.setStrichmuster({});
}
