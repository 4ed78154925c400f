#include "inputCur.h"

#include "eingaben/Eingabetabelle.h"

#include "Entwurfsmass.h"
#include "basis/Hinweisbox.h"
#include "basis/Toene.h"

#include <QFocusEvent>

tinputCur::tinputCur(QWidget *owner)
    : QLineEdit(owner)
{
    setFixedHeight(20); // 25 design pixels at 120 ppi
    setFont(festbreitenSchrift());
    setText(QStringLiteral("0"));
    m_decimalstellen = 2;
    m_eingFeldLaenge = 15;
    m_grenzen = Feldgrenzen{};
    // A bare field is 20 design pixels narrower than setEingFeldLaenge makes
    // one of the same length (+ 18 here, + 38 there). Every field of the
    // windows has its length set, so the wider rule is the one the windows
    // were laid out with; the narrow one only shows on a field left bare.
    setFixedWidth(entwurfPx(9 * m_eingFeldLaenge + 18));
    m_inBearbeitung = false;
    // textEdited fires for user edits only, never for setText(): exactly the
    // edits the filter is meant for.
    connect(this, &QLineEdit::textEdited, this, &tinputCur::Change);
}

void tinputCur::setEingFeldLaenge(int laenge)
{
    m_eingFeldLaenge = quint8(laenge);
    // The width the windows' fields end with (173 design pixels for the
    // amounts' length 15, 74 for the widths' 4); see the constructor.
    setFixedWidth(entwurfPx(9 * m_eingFeldLaenge + 38));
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

// A popup (the field's own context menu) takes the focus only while it is
// open and gives it back when it closes: no real move of the focus, so the
// typed text stays as it is, exactly as if the menu had never opened.
void tinputCur::focusInEvent(QFocusEvent *event)
{
    if (!m_inBearbeitung && event->reason() != Qt::PopupFocusReason) {
        m_inBearbeitung = true;
        FokusErhalten();
        m_inBearbeitung = false;
    }
    QLineEdit::focusInEvent(event);
}

void tinputCur::focusOutEvent(QFocusEvent *event)
{
    if (!m_inBearbeitung && event->reason() != Qt::PopupFocusReason) {
        m_inBearbeitung = true;
        FokusVerloren();
        // Still marked as busy, so a message the owner shows meanwhile
        // does not run the field's focus handling again.
        emit verlassen(event->reason());
        m_inBearbeitung = false;
    }
    QLineEdit::focusOutEvent(event);
}

void tinputCur::uebernehmen()
{
    if (m_inBearbeitung)
        return;
    // A message for an invalid text takes the focus and gives it back;
    // neither is a real move of the focus.
    m_inBearbeitung = true;
    FokusVerloren();
    FokusErhalten();
    m_inBearbeitung = false;
}

void tinputCur::FokusErhalten()
{
    QString t = text();
    t.remove(u' ');
    t.remove(u'.');
    setText(t);
}

void tinputCur::FokusVerloren()
{
    if (m_leerBleibt && text().trimmed().isEmpty()) {
        clear();
        return;
    }
    int ungueltig = 0;
    Betrag betrag = BetragAusText(text().left(80), ungueltig);
    if (ungueltig != 0) {
        betrag = 0;
        Hinweis(QStringLiteral("Ungültige Eingabe!"));
    }
    for (int i = m_grenzen.klemmen(betrag); i > 0; --i)
        Toene::frage();
    anzeigen(betrag);
}

Betrag tinputCur::GetWert()
{
    int genommen = 0;
    Betrag betrag = feldtextLesen(text(), m_grenzen, genommen);
    for (int i = 0; i < genommen; ++i)
        Toene::standard();
    if (genommen > 0)
        anzeigen(betrag);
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

tinputCur *eingabefeld(QWidget *parent, const Eingabezeile &zeile)
{
    auto *f = new tinputCur(parent);
    f->setEingFeldLaenge(zeile.feldlaenge);
    f->setDecimalstellen(zeile.dezimalen);
    f->setMaxWert(zeile.grenzen.maxWert);
    f->setMinWert(zeile.grenzen.minWert);
    f->setText(eingabeText(zeile.entwurf));
    return f;
}

void felderLesen(const Feldbindungen &bindungen, Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen)
{
    for (const Feldbindung &b : bindungen)
        eingabeSetzen(e, b.eingabe, lesen(b.feld));
}

void felderZeigen(const Feldbindungen &bindungen, const Eingabesatz &e)
{
    for (const Feldbindung &b : bindungen)
        b.feld->SetWert(eingabeWert(e, b.eingabe));
}

tinputCur *gebundenesFeld(const Feldbindungen &bindungen, Eingabe eingabe)
{
    for (const Feldbindung &b : bindungen)
        if (b.eingabe == eingabe)
            return b.feld;
    return nullptr;
}

Betrag feldwertStill(const tinputCur *feld)
{
    return eingabeGeklemmt(betragLesen(feld->text().left(80)).value_or(0));
}
