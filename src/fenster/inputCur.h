#pragma once
// The numeric input field used for every number the user enters. While the
// user types, it filters the text down to what can form a number; on
// gaining the focus it strips the display formatting for editing; on
// losing it, it parses, reports an invalid text, clamps to its bounds and
// shows the value right-aligned again. Texts the program sets itself are
// never filtered, or the display form would at once turn back into the
// edit form.

#include "betrag/Betrag.h"
#include "betrag/Eingabefilter.h"
#include "eingaben/Eingabetabelle.h"

#include <QLineEdit>

#include <functional>

class tinputCur : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int EingFeldLaenge READ EingFeldLaenge WRITE setEingFeldLaenge)
    Q_PROPERTY(int Decimalstellen READ Decimalstellen WRITE setDecimalstellen)
    Q_PROPERTY(double MaxWert READ maxWertDouble WRITE setMaxWertDouble)
    Q_PROPERTY(double MinWert READ minWertDouble WRITE setMinWertDouble)

public:
    explicit tinputCur(QWidget *owner = nullptr);

    int EingFeldLaenge() const { return m_eingFeldLaenge; }
    void setEingFeldLaenge(int laenge);
    int Decimalstellen() const { return m_decimalstellen; }
    void setDecimalstellen(int stellen) { m_decimalstellen = quint8(stellen); }
    long double MaxWert() const { return m_grenzen.maxWert; }
    void setMaxWert(long double wert) { m_grenzen.maxWert = wert; }
    long double MinWert() const { return m_grenzen.minWert; }
    void setMinWert(long double wert) { m_grenzen.minWert = wert; }
    bool InBearbeitung() const { return m_inBearbeitung; }
    // A field where nothing typed means "not measured" rather than 0: left
    // empty, it stays empty instead of showing 0,00.
    void setLeerBleibt(bool leer) { m_leerBleibt = leer; }

    Betrag GetWert();
    void SetWert(Betrag betrag);
    // An entry finished without leaving the field (Enter): the text is
    // taken as leaving takes it, with its message and sounds, and stays in
    // the edit form, since the focus stays.
    void uebernehmen();

signals:
    // The focus really left the field, for `grund`, and FokusVerloren has
    // shown its value; an owner that acts on a finished entry listens here.
    void verlassen(Qt::FocusReason grund);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Change();
    void FokusErhalten();
    void FokusVerloren();
    void anzeigen(Betrag betrag);

    double maxWertDouble() const { return double(m_grenzen.maxWert); }
    void setMaxWertDouble(double wert) { m_grenzen.maxWert = wert; }
    double minWertDouble() const { return double(m_grenzen.minWert); }
    void setMinWertDouble(double wert) { m_grenzen.minWert = wert; }

    bool m_inBearbeitung = false;
    bool m_leerBleibt = false;
    Feldgrenzen m_grenzen;
    quint8 m_eingFeldLaenge = 15;
    quint8 m_decimalstellen = 2;
};

// A field as the input table describes its input: length, decimals,
// bounds and the text it holds before anything is loaded. Where it lies
// is the window's business.
tinputCur *eingabefeld(QWidget *parent, const Eingabezeile &zeile);

// A page's numeric fields, each bound to the input it shows. The page
// says which field is which once; reading, showing and finding the field
// of a refused input go by these.
struct Feldbindung {
    Eingabe eingabe;
    tinputCur *feld;
};
using Feldbindungen = QList<Feldbindung>;

// Each bound field's value into `e`, read with `lesen` (GetWert, or the text
// without its sounds).
void felderLesen(const Feldbindungen &bindungen, Eingabesatz &e, const std::function<Betrag(tinputCur *)> &lesen);
// Each bound field shows its input of `e`.
void felderZeigen(const Feldbindungen &bindungen, const Eingabesatz &e);
// The field bound to `eingabe`; null where the page has none.
tinputCur *gebundenesFeld(const Feldbindungen &bindungen, Eingabe eingabe);
// The value a field's text stands for, read without GetWert's sounds and
// without changing the field.
Betrag feldwertStill(const tinputCur *feld);
