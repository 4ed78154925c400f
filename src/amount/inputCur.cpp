#include "amount/inputCur.h"

#include "dialogs/DU_basis.h"
#include "platform/Toene.h"

#include <QFocusEvent>
#include <QFontDatabase>

Filterergebnis eingabeFiltern(const QString &eingabe)
{
    Filterergebnis e;
    QString feld = eingabe;
    QString text = eingabe.left(80);
    const qsizetype schraeg = text.indexOf(u'/');
    if (schraeg >= 0) {
        text.remove(schraeg, 1);
        feld = text;
        e.toene += 2;
    }
    QString behalten;
    for (const QChar c : std::as_const(text)) {
        if (c == u',' || c == u'-' || c == u'E' || (c >= u'0' && c <= u'9'))
            behalten.append(c);
    }
    if (behalten.contains(u'-')) {
        behalten.remove(u'-');
        behalten.prepend(u'-');
    }
    const qsizetype erstes = behalten.indexOf(u',');
    if (erstes >= 0) {
        const qsizetype letztes = behalten.lastIndexOf(u',');
        behalten = behalten.left(erstes + 1) + behalten.mid(letztes + 1);
    }
    if (behalten != feld) {
        e.toene += 1;
        feld = behalten;
    }
    e.text = feld;
    e.geaendert = feld != eingabe;
    return e;
}

tinputCur::tinputCur(QWidget *owner)
    : QLineEdit(owner)
{
    setFixedHeight(20); // 25 design pixels at 120 ppi
    // The display form aligns its digits with leading blanks, which only
    // works where every character is as wide as a blank.
    QFont fest = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fest.setPixelSize(11);
    setFont(fest);
    setText(QStringLiteral("0"));
    m_decimalstellen = 2;
    m_eingFeldLaenge = 15;
    m_maxWert = 9999999999.0L;
    m_minWert = -9999999999.0L;
    setFixedWidth(qRound((9 * m_eingFeldLaenge + 18) * 0.8));
    m_inBearbeitung = false;
    // textEdited fires for user edits only, never for setText(): exactly the
    // edits the filter is meant for.
    connect(this, &QLineEdit::textEdited, this, &tinputCur::Change);
}

void tinputCur::setEingFeldLaenge(int laenge)
{
    m_eingFeldLaenge = quint8(laenge);
    setFixedWidth(qRound((9 * m_eingFeldLaenge + 38) * 0.8));
}

void tinputCur::Change()
{
    const Filterergebnis e = eingabeFiltern(text());
    // A "/" costs two beeps, any other dropped character one.
    for (int i = 0; i < e.toene; ++i)
        Toene::standard();
    if (e.geaendert) {
        const int cursor = cursorPosition();
        const int verkuerzt = text().size() - e.text.size();
        setText(e.text);
        setCursorPosition(qBound(0, cursor - verkuerzt, int(e.text.size())));
    }
}

void tinputCur::focusInEvent(QFocusEvent *event)
{
    if (!m_inBearbeitung) {
        m_inBearbeitung = true;
        FokusErhalten();
        m_inBearbeitung = false;
    }
    QLineEdit::focusInEvent(event);
}

void tinputCur::focusOutEvent(QFocusEvent *event)
{
    if (!m_inBearbeitung) {
        m_inBearbeitung = true;
        FokusVerloren();
        m_inBearbeitung = false;
    }
    QLineEdit::focusOutEvent(event);
}

void tinputCur::FokusErhalten()
{
    QString t = text();
    t.remove(u' ');
    t.remove(u'.');
    setText(t);
}

Betrag tinputCur::grenze(long double wert) const
{
    // The bounds are kept within the Betrag range by whoever sets them; the
    // fallback only keeps a wrong bound from being undefined behaviour.
    const std::optional<Betrag> b = nint(wert * 10000.0L);
    if (b)
        return *b;
    return wert > 0 ? std::numeric_limits<Betrag>::max() : std::numeric_limits<Betrag>::min();
}

void tinputCur::FokusVerloren()
{
    int ungueltig = 0;
    Betrag betrag = BetragAusText(text().left(80), ungueltig);
    if (ungueltig != 0) {
        betrag = 0;
        Hinweis(QStringLiteral("Ungültige Eingabe!"));
    }
    if (static_cast<long double>(betrag) > m_maxWert * 10000.0L) {
        Toene::frage();
        betrag = grenze(m_maxWert);
    }
    if (!(static_cast<long double>(betrag) >= m_minWert * 10000.0L)) {
        Toene::frage();
        betrag = grenze(m_minWert);
    }
    anzeigen(betrag);
}

Betrag tinputCur::GetWert()
{
    int ungueltig = 0;
    Betrag betrag = BetragAusText(text().left(80), ungueltig);
    if (static_cast<long double>(betrag) > m_maxWert * 10000.0L) {
        Toene::standard();
        betrag = grenze(m_maxWert);
        anzeigen(betrag);
    }
    if (!(static_cast<long double>(betrag) >= m_minWert * 10000.0L)) {
        Toene::standard();
        betrag = grenze(m_minWert);
        anzeigen(betrag);
    }
    return betrag;
}

void tinputCur::SetWert(Betrag betrag)
{
    anzeigen(betrag);
    repaint();
}

void tinputCur::anzeigen(Betrag betrag)
{
    setText(BetragAlsText(m_eingFeldLaenge, m_decimalstellen, betrag));
}
