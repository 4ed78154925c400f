#pragma once
// The table window as a user meets it: fields found by their captions,
// buttons by their texts, pages by their tabs; typed into with keys, and
// its messages and questions caught. Tests drive the window through this
// and never through the window's own members, so the window may arrange
// its controls as it likes.

#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"
#include "basis/Toene.h"
#include "dateien/VA_Eingabedatei.h"
#include "Diagrammseite.h"
#include "Duengepruefungsteil.h"
#include "eingaben/Eingabetabelle.h"
#include "Feldplanseite.h"
#include "inputCur.h"
#include "Kalibrierseite.h"
#include "Rueckfrage.h"
#include "Tabellengitter.h"
#include "VA_Tabelle.h"
#include "Zielmengenseite.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>

namespace fensterpruefung {

// The field a caption names (its buddy) within `bereich`; null when no
// caption there says `beschriftung`.
inline QWidget *beschriftetesFeld(const QWidget *bereich, const QString &beschriftung)
{
    for (const QLabel *l : bereich->findChildren<QLabel *>())
        if (l->buddy() && l->text() == beschriftung)
            return l->buddy();
    return nullptr;
}

template <typename Feld = tinputCur>
Feld *feldMit(const QWidget *bereich, const QString &beschriftung)
{
    return qobject_cast<Feld *>(beschriftetesFeld(bereich, beschriftung));
}
template <typename Feld = tinputCur>
Feld *feldMit(const QWidget *bereich, std::u16string_view beschriftung)
{
    return feldMit<Feld>(bereich, eingabeText(beschriftung));
}

// The button within `bereich` that says `text` (the first, where several
// do).
inline QPushButton *knopfMit(const QWidget *bereich, const QString &text)
{
    for (QPushButton *b : bereich->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The page behind the tab that says `reiter`.
inline QWidget *seiteMit(const QTabWidget *reiter, const QString &text)
{
    for (int i = 0; i < reiter->count(); ++i)
        if (reiter->tabText(i) == text)
            return reiter->widget(i);
    return nullptr;
}

// The window's controls, found as a user finds them; named as the window's
// design names them, so a test reads as it always has.
struct Fensterteile {
    QLineEdit *Edit1 = nullptr;
    QPushButton *oeffnenKnopf = nullptr, *speichernKnopf = nullptr;
    tinputCur *tinputCur1 = nullptr, *tinputCur2 = nullptr, *tinputCur3 = nullptr, *tinputCur4 = nullptr,
              *tinputCur5 = nullptr, *tinputCur6 = nullptr;
    tinputCur *tinputCur8 = nullptr, *tinputCur9 = nullptr, *tinputCur10 = nullptr, *tinputCur11 = nullptr,
              *tinputCur12 = nullptr, *tinputCur13 = nullptr, *tinputCur14 = nullptr, *tinputCur15 = nullptr,
              *tinputCur16 = nullptr;
    // The fifteen numeric fields in record order.
    std::array<tinputCur *, anzahlBetraege> zahlenfelder{};
    QPushButton *BitBtn4 = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    Tabellengitter *StringGrid1 = nullptr, *StringGrid2 = nullptr;
    Zielmengenseite *zielmengenSeite = nullptr;
    Kalibrierseite *kalibrierSeite = nullptr;
    tinputCur *zielmengenFeld = nullptr;
    QComboBox *zieleinheitWahl = nullptr;
    Tabellengitter *zielmengenGitter = nullptr;
    QLabel *zielUeberschrift = nullptr;
    Feldplanseite *feldplanSeite = nullptr;
    std::array<QLabel *, 4> veraltetHinweise{};
    std::array<QLabel *, 2> legenden{};
    Diagrammseite *diagrammSeite = nullptr;
    Duengepruefungsteil *duengepruefung = nullptr;
    QLabel *duengeErgebnis = nullptr;
    QLabel *ohneGewaehr = nullptr;
    std::array<QLabel *, 2> grenzLegenden{};
};

// Looks for every control; a missing one fails the test that finds it so
// (QVERIFY on the result), never crashes the search.
inline Fensterteile teileFinden(TF_Tabelle *f)
{
    f->aufbauen();
    Fensterteile t;
    t.Edit1 = feldMit<QLineEdit>(f, nameEingabe.beschriftung);
    t.oeffnenKnopf = knopfMit(f, QStringLiteral("Öffnen …"));
    t.speichernKnopf = knopfMit(f, QStringLiteral("Speichern unter …"));
    t.BitBtn4 = knopfMit(f, QStringLiteral("Tabelle neu berechnen"));
    t.BitBtn1 = knopfMit(f, QStringLiteral("Ende"));
    t.BitBtn2 = knopfMit(f, QStringLiteral("Liste drucken"));

    // The six leading fields by their captions; the widths share one
    // caption, which names the first, and follow it in its row.
    for (int i = 0; i < ersteBreite; ++i)
        t.zahlenfelder[size_t(i)] = feldMit(f, eingabeTabelle[size_t(i)].beschriftung);
    if (tinputCur *erste = feldMit(f, eingabeTabelle[ersteBreite].beschriftung)) {
        QList<tinputCur *> zeile;
        for (tinputCur *feld : erste->parentWidget()->findChildren<tinputCur *>(Qt::FindDirectChildrenOnly))
            if (feld->y() == erste->y() && feld->x() >= erste->x())
                zeile << feld;
        std::sort(zeile.begin(), zeile.end(), [](const tinputCur *a, const tinputCur *b) { return a->x() < b->x(); });
        for (int k = 0; k < anzahlBreiten && k < zeile.size(); ++k)
            t.zahlenfelder[size_t(ersteBreite + k)] = zeile[k];
    }
    tinputCur **namen[] = {&t.tinputCur1,  &t.tinputCur2,  &t.tinputCur3,  &t.tinputCur4,  &t.tinputCur5,
                           &t.tinputCur6,  &t.tinputCur8,  &t.tinputCur9,  &t.tinputCur10, &t.tinputCur11,
                           &t.tinputCur12, &t.tinputCur13, &t.tinputCur14, &t.tinputCur15, &t.tinputCur16};
    for (size_t i = 0; i < std::size(namen); ++i)
        *namen[i] = t.zahlenfelder[i];

    t.PageControl1 = f->findChild<QTabWidget *>();
    if (!t.PageControl1)
        return t;
    const QTabWidget *reiter = t.PageControl1;
    t.TabSheet1 = seiteMit(reiter, QStringLiteral("Ausbringungsmenge in m³ Gülle/ha"));
    t.TabSheet2 = seiteMit(reiter, QStringLiteral("Ausbringungsmenge in kg N/ha"));
    t.zielmengenSeite = qobject_cast<Zielmengenseite *>(seiteMit(reiter, QStringLiteral("Zielmenge")));
    t.feldplanSeite = qobject_cast<Feldplanseite *>(seiteMit(reiter, QStringLiteral("Feldplan")));
    t.kalibrierSeite = qobject_cast<Kalibrierseite *>(seiteMit(reiter, QStringLiteral("Kalibrieren")));
    t.diagrammSeite = qobject_cast<Diagrammseite *>(seiteMit(reiter, QStringLiteral("Diagramm")));
    const std::array<QWidget *, 2> tabellenseiten{t.TabSheet1, t.TabSheet2};
    for (size_t s = 0; s < tabellenseiten.size(); ++s) {
        if (!tabellenseiten[s])
            continue;
        (s == 0 ? t.StringGrid1 : t.StringGrid2) = tabellenseiten[s]->findChild<Tabellengitter *>();
        t.veraltetHinweise[s] = tabellenseiten[s]->findChild<QLabel *>(QStringLiteral("veraltetHinweis"));
        t.legenden[s] = tabellenseiten[s]->findChild<QLabel *>(QStringLiteral("legende"));
        t.grenzLegenden[s] = tabellenseiten[s]->findChild<QLabel *>(QStringLiteral("grenzLegende"));
    }
    if (Zielmengenseite *z = t.zielmengenSeite) {
        t.zielmengenFeld = feldMit(z, zielEingabe.beschriftung);
        t.zieleinheitWahl = z->zieleinheitWahl();
        t.zielmengenGitter = z->zielmengenGitter();
        t.zielUeberschrift = z->ueberschrift();
        t.veraltetHinweise[2] = z->veraltetHinweis();
        t.duengeErgebnis = z->duengeErgebnis();
        t.ohneGewaehr = z->ohneGewaehr();
    }
    if (Feldplanseite *p = t.feldplanSeite) {
        t.veraltetHinweise[3] = p->veraltetHinweis();
        t.duengepruefung = p->duengepruefung();
    }
    return t;
}

// The same, looked for once per window.
inline const Fensterteile &teile(TF_Tabelle *f)
{
    static QHash<const TF_Tabelle *, Fensterteile> gefunden;
    const auto it = gefunden.constFind(f);
    if (it != gefunden.cend())
        return *it;
    QObject::connect(f, &QObject::destroyed, [f] { gefunden.remove(f); });
    return *gefunden.insert(f, teileFinden(f));
}

// As the menu opens the table window: shown, made active, and the
// activation that loads has run. False when it never became active.
inline bool fensterOeffnen(QWidget *f)
{
    f->show();
    // A window shown again is not made active by itself on the offscreen
    // platform, and without that no field gets the focus.
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// The page of the window that holds `w` brought to the front, as a user
// clicks its tab before using it; nothing for a control above the pages.
inline void seiteZeigen(TF_Tabelle *f, QWidget *w)
{
    QTabWidget *reiter = teile(f).PageControl1;
    for (int i = 0; i < reiter->count(); ++i)
        if (reiter->widget(i)->isAncestorOf(w))
            reiter->setCurrentIndex(i);
}

// The table window with a scratch folder of its own for the saved inputs
// (Progpath) and for the user's data (XDG_DATA_HOME), the installed data
// from `daten` (VARNO_DATEN, none when empty, whatever the caller's
// environment says), and its messages, sounds and questions caught. All
// comes back as it was when the fixture goes.
class Tabellenfenster
{
public:
    explicit Tabellenfenster(const QString &daten = {})
        : m_progpath(Progpath),
          m_varnoDaten(qgetenv("VARNO_DATEN")),
          m_xdgDataHome(qgetenv("XDG_DATA_HOME")),
          m_xdgConfigHome(qgetenv("XDG_CONFIG_HOME")),
          m_hattVarnoDaten(qEnvironmentVariableIsSet("VARNO_DATEN")),
          m_hattXdgDataHome(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          m_hattXdgConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        Progpath = m_ordner.path();
        if (daten.isEmpty())
            qunsetenv("VARNO_DATEN");
        else
            qputenv("VARNO_DATEN", QFile::encodeName(daten));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner.filePath(QStringLiteral("daten"))));
        // The window's settings (the record's place) stay in the folder too.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_ordner.filePath(QStringLiteral("einstellungen"))));
        eingabepufferLeeren();
    }
    ~Tabellenfenster()
    {
        schliessen();
        Progpath = m_progpath;
        zurueck("VARNO_DATEN", m_hattVarnoDaten, m_varnoDaten);
        zurueck("XDG_DATA_HOME", m_hattXdgDataHome, m_xdgDataHome);
        zurueck("XDG_CONFIG_HOME", m_hattXdgConfigHome, m_xdgConfigHome);
    }
    Tabellenfenster(const Tabellenfenster &) = delete;
    Tabellenfenster &operator=(const Tabellenfenster &) = delete;

    bool gueltig() const { return m_ordner.isValid(); }
    QString ordner() const { return m_ordner.path(); }
    // The saved inputs.
    QString datei() const { return m_ordner.filePath(QStringLiteral("VArno.DAT")); }

    // A new window, made as the menu makes it; not yet shown.
    TF_Tabelle *neu(QWidget *eltern = nullptr)
    {
        schliessen();
        m_fenster.reset(new TF_Tabelle(eltern));
        return m_fenster.get();
    }
    // Shown as the menu shows it (a new window where there is none).
    bool oeffnen()
    {
        if (!m_fenster)
            neu();
        return fensterOeffnen(m_fenster.get());
    }
    // Closed and a new one opened: what the next start would show.
    bool neuOeffnen()
    {
        neu();
        return oeffnen();
    }
    void schliessen()
    {
        if (m_fenster)
            m_fenster->hide();
        m_fenster.reset();
    }

    TF_Tabelle *fenster() const { return m_fenster.get(); }
    const Fensterteile &teile() const { return fensterpruefung::teile(m_fenster.get()); }

    // The field a caption names, anywhere in the window or on one page.
    template <typename Feld = tinputCur>
    Feld *feld(const QString &beschriftung, const QWidget *bereich = nullptr) const
    {
        return feldMit<Feld>(bereich ? bereich : m_fenster.get(), beschriftung);
    }
    QPushButton *knopf(const QString &text) const { return knopfMit(m_fenster.get(), text); }
    // A click on the button that says `text`; false when there is none.
    bool druecken(const QString &text)
    {
        QPushButton *b = knopf(text);
        if (!b)
            return false;
        seiteZeigen(m_fenster.get(), b);
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    // As a user does it: the field's page to the front, a click into the
    // field, its text replaced, and the field ended with `ende` (Tab
    // leaves it). False when the field never got the focus.
    bool eintippen(QWidget *feld, const QString &text, Qt::Key ende = Qt::Key_Tab)
    {
        seiteZeigen(m_fenster.get(), feld);
        QTest::mouseClick(feld, Qt::LeftButton);
        if (!QTest::qWaitFor([feld] { return QApplication::focusWidget() == feld; }))
            return false;
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, ende);
        return true;
    }

    // What the window said, and where the focus stood when it said the
    // last of it.
    QStringList hinweise;
    QWidget *fokusBeimHinweis = nullptr;
    QList<Ton> toene;
    // The questions asked, each answered with `antwort`.
    QStringList fragen;
    QList<Rueckfrage::Knoepfe> fragenKnoepfe;
    Rueckfrage::Antwort antwort = Rueckfrage::Antwort::Abbrechen;

    void vergessen()
    {
        hinweise.clear();
        fokusBeimHinweis = nullptr;
        toene.clear();
        fragen.clear();
        fragenKnoepfe.clear();
    }

private:
    static void zurueck(const char *name, bool hatte, const QByteArray &wert)
    {
        if (hatte)
            qputenv(name, wert);
        else
            qunsetenv(name);
    }

    const QString m_progpath;
    const QByteArray m_varnoDaten, m_xdgDataHome, m_xdgConfigHome;
    const bool m_hattVarnoDaten, m_hattXdgDataHome, m_hattXdgConfigHome;
    QTemporaryDir m_ordner;
    std::unique_ptr<TF_Tabelle> m_fenster;
    const Hinweisbox::Anzeige::Ersatz m_hinweisfaenger{Hinweisbox::anzeige(), [this](const QString &t) {
                                                           hinweise << t;
                                                           fokusBeimHinweis = QApplication::focusWidget();
                                                       }};
    const Toene::Wiedergabe::Ersatz m_tonfaenger{Toene::wiedergabe(), [this](Ton t) { toene << t; }};
    const Rueckfrage::Dialog::Ersatz m_fragenfaenger{
        Rueckfrage::dialog(), [this](QWidget *, const QString &text, Rueckfrage::Knoepfe knoepfe) {
            fragen << text;
            fragenKnoepfe << knoepfe;
            return antwort;
        }};
};

// For a test's init(): a fixture of its own in `t`, with the installed
// data from `daten`, and its window in `f`, opened as the menu opens it,
// with what it said while opening forgotten. Empty when all that went
// well, else what did not.
inline QString fensterFuerTest(std::unique_ptr<Tabellenfenster> &t, TF_Tabelle *&f, const QString &daten = {})
{
    f = nullptr;
    t = std::make_unique<Tabellenfenster>(daten);
    if (!t->gueltig())
        return QStringLiteral("no scratch folder for the fixture");
    if (!t->oeffnen())
        return QStringLiteral("the table window never became active");
    f = t->fenster();
    t->vergessen();
    return {};
}

// For a test's cleanup(): the window and its fixture gone, and with them
// the scratch folder; the environment as it was.
inline void fensterNachTest(std::unique_ptr<Tabellenfenster> &t, TF_Tabelle *&f)
{
    t.reset();
    f = nullptr;
}

} // namespace fensterpruefung
