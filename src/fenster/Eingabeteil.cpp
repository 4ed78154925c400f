#include "Eingabeteil.h"

#include "Entwurfsmass.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// A caption in front of its field. The design placed the captions for a
// narrower font; ending each one just before its field keeps it readable
// with whatever font the desktop gives.
QLabel *beschriftung(QWidget *parent, std::u16string_view text, int links, int oben, int feldLinks)
{
    auto *l = new QLabel(eingabeText(text), parent);
    l->adjustSize();
    const int x = std::max(2, std::min(entwurfPx(links), entwurfPx(feldLinks) - 6 - l->width()));
    l->move(x, entwurfPx(oben));
    return l;
}

tinputCur *zahlenfeld(QWidget *parent, const Eingabezeile &zeile, int links, int oben)
{
    auto *f = eingabefeld(parent, zeile);
    f->move(entwurfPx(links), entwurfPx(oben));
    f->setFixedHeight(entwurfPx(24));
    return f;
}

} // namespace

Eingabeteil::Eingabeteil(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(entwurfPx(241));
    setAutoFillBackground(true);

    QLabel *nameBeschriftung = beschriftung(this, nameEingabe.beschriftung, 208, 16, 360);
    m_name = new QLineEdit(eingabeText(nameEingabe.entwurf), this);
    // Each caption names its field for screen readers and keyboard users.
    nameBeschriftung->setBuddy(m_name);
    m_name->setGeometry(entwurfPx(360), entwurfPx(16), entwurfPx(313), entwurfPx(24));
    // Small, to the right of the name: a calculation is opened and saved
    // by its name.
    m_oeffnen = new QPushButton(QStringLiteral("Öffnen …"), this);
    m_speichern = new QPushButton(QStringLiteral("Speichern unter …"), this);
    int knopfLinks = entwurfPx(360 + 313 + 6);
    for (QPushButton *b : {m_oeffnen, m_speichern}) {
        b->setAutoDefault(false);
        b->setGeometry(knopfLinks, entwurfPx(16), b->sizeHint().width(), entwurfPx(24));
        knopfLinks += b->width() + entwurfPx(4);
    }
    // Where the design put the six leading captions and fields.
    struct Platz {
        int beschriftungLinks, beschriftungOben, feldOben;
    };
    constexpr std::array<Platz, ersteBreite> plaetze{{
        {254, 53, 48}, {176, 73, 72}, {194, 94, 96}, {99, 122, 120}, {107, 151, 144}, {202, 171, 168}}};
    for (int i = 0; i < ersteBreite; ++i) {
        const Eingabezeile &z = eingabeTabelle[size_t(i)];
        const Platz &p = plaetze[size_t(i)];
        QLabel *l = beschriftung(this, z.beschriftung, p.beschriftungLinks, p.beschriftungOben, 360);
        m_felder[size_t(i)] = zahlenfeld(this, z, 360, p.feldOben);
        l->setBuddy(m_felder[size_t(i)]);
    }
    // One caption for all widths: it names the first, the rest follow it.
    QLabel *breiten = beschriftung(this, eingabeTabelle[ersteBreite].beschriftung, 18, 208, 168);
    for (int k = 0; k < anzahlBreiten; ++k)
        m_felder[size_t(ersteBreite + k)] = zahlenfeld(this, eingabeTabelle[size_t(ersteBreite + k)], 168 + 67 * k, 200);
    breiten->setBuddy(m_felder[ersteBreite]);
    for (size_t i = 0; i < m_felder.size(); ++i)
        m_bindungen.append({betragEingabe(int(i)), m_felder[i]});

    // At its smallest the panel still shows every control: it places them
    // where the design put them, which no layout knows of.
    const auto rechterRand = [](const QWidget *w) { return w->geometry().right() + 1 + entwurfPx(8); };
    setMinimumWidth(std::max(rechterRand(m_speichern), rechterRand(m_felder.back())));
}

void Eingabeteil::eingabenLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const
{
    felderLesen(m_bindungen, e, lesen);
    e.Name = m_name->text();
}

void Eingabeteil::eingabenZeigen(const Eingabesatz &e)
{
    felderZeigen(m_bindungen, e);
    m_name->setText(e.Name);
}
