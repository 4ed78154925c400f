#pragma once
// The table window's input panel above the pages: the calculation's name
// with "Öffnen …" and "Speichern unter …" beside it, the six leading
// amounts and the nine working widths, where the window's design placed
// them. Each field is bound to its input; what they say and hold comes
// from the input table (Eingabetabelle.h).

#include "inputCur.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

class Eingabeteil : public QWidget
{
    Q_OBJECT
public:
    explicit Eingabeteil(QWidget *parent = nullptr);

    QLineEdit *nameFeld() const { return m_name; }
    QPushButton *oeffnenKnopf() const { return m_oeffnen; }
    QPushButton *speichernKnopf() const { return m_speichern; }
    // The fifteen fields in record order (tinputCur1 … tinputCur6,
    // tinputCur8 … tinputCur16), each bound to its amount.
    const std::array<tinputCur *, anzahlBetraege> &zahlenfelder() const { return m_felder; }
    const Feldbindungen &bindungen() const { return m_bindungen; }
    tinputCur *feld(Eingabe eingabe) const { return gebundenesFeld(m_bindungen, eingabe); }

    // The name and the amounts into `e`, the amounts read with `lesen`.
    void eingabenLesen(Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen) const;
    // The name and the amounts of `e` into the fields.
    void eingabenZeigen(const Eingabesatz &e);

private:
    QLineEdit *m_name;
    QPushButton *m_oeffnen, *m_speichern;
    std::array<tinputCur *, anzahlBetraege> m_felder{};
    Feldbindungen m_bindungen;
};
