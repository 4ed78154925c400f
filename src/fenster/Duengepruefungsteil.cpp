#include "Duengepruefungsteil.h"

#include "Entwurfsmass.h"
#include "basis/Hinweisbox.h"
#include "Seitenzeilen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QSpinBox>

#include <cmath>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// kg/ha with two decimals as a Betrag.
Betrag betragAusKg(double kg)
{
    return Betrag(std::llround(kg * 100)) * 100;
}

// The day of spreading as the farmer types it. The toolkit's date field
// puts typed digits into the section the caret happens to stand in, so a
// whole date typed over a selected one came out as another day. Here a
// digit starts a new date, which is read whole when the field is left or
// Enter is pressed; the arrows and the calendar work as before.
class Datumsfeld : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        const bool zeichen = text.size() == 1 && (text.at(0).isDigit() || text.at(0) == u'.')
            && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (zeichen) {
            if (!m_tippt) {
                m_tippt = true;
                m_text.clear();
                m_vorher = date();
            }
            if (m_text.size() < 10)
                m_text += text;
            zeigen();
            return;
        }
        if (m_tippt && event->key() == Qt::Key_Backspace) {
            m_text.chop(1);
            zeigen();
            return;
        }
        if (m_tippt && event->key() != Qt::Key_Shift)
            uebernehmen();
        QDateEdit::keyPressEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // With the calendar button the toolkit takes a click beside the
        // text, where a spin box has its down arrow, for a step back by a
        // day. A click there only puts the focus into the field.
        QStyleOptionComboBox o;
        o.initFrom(this);
        o.editable = true;
        o.subControls = QStyle::SC_All;
        const QRect knopf = style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, this);
        if (calendarPopup() && event->button() == Qt::LeftButton && !knopf.contains(event->position().toPoint())) {
            setFocus(Qt::MouseFocusReason);
            event->accept();
            return;
        }
        QDateEdit::mousePressEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        // A popup (the calendar, a context menu) is no end of the entry.
        if (m_tippt && event->reason() != Qt::PopupFocusReason)
            uebernehmen();
        QDateEdit::focusOutEvent(event);
    }

private:
    // What is typed so far, shown as typed: the field's own parsing must
    // not see a half date.
    void zeigen()
    {
        const QSignalBlocker sperre(lineEdit());
        lineEdit()->setText(m_text);
        lineEdit()->setCursorPosition(int(m_text.size()));
    }
    void uebernehmen()
    {
        m_tippt = false;
        const QString text = std::exchange(m_text, QString());
        QDate tag = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
        if (!tag.isValid() && text.section(u'.', 2).size() == 2)
            tag = QDate::fromString(text, QStringLiteral("d.M.yy")).addYears(100);
        if (tag.isValid() && tag >= minimumDate() && tag <= maximumDate()) {
            setDate(tag);
            return;
        }
        // The day shown before stays, in its own form.
        setDate(m_vorher);
        lineEdit()->setText(textFromDateTime(dateTime()));
        if (!text.isEmpty())
            Hinweis(QStringLiteral("Das Datum „%1“ gibt es nicht. Bitte als TT.MM.JJJJ eingeben.").arg(text));
    }

    bool m_tippt = false;
    QString m_text;
    QDate m_vorher;
};

} // namespace

Duengepruefungsteil::Duengepruefungsteil(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The switch is the page's to place (pruefenFeld): off, the part
    // below it takes no room at all.
    m_pruefen = new QCheckBox(QStringLiteral("Düngeverordnung prüfen"), this);

    m_einstellungen = new QWidget(this);
    auto *spalten = new QHBoxLayout(m_einstellungen);
    spalten->setContentsMargins(entwurfPx(8), entwurfPx(4), entwurfPx(8), entwurfPx(4));
    auto *links = new QFormLayout;
    auto *rechts = new QFormLayout;
    spalten->addLayout(links);
    spalten->addSpacing(entwurfPx(16));
    spalten->addLayout(rechts);
    spalten->addStretch(1);

    m_region = new QComboBox(m_einstellungen);
    links->addRow(QStringLiteral("Region"), m_region);
    m_nutzung = new QComboBox(m_einstellungen);
    m_nutzung->addItem(nutzungText(Nutzung::Ackerland), int(Nutzung::Ackerland));
    m_nutzung->addItem(nutzungText(Nutzung::Gruenland), int(Nutzung::Gruenland));
    links->addRow(QStringLiteral("Nutzung"), m_nutzung);
    m_datum = new Datumsfeld(QDate::currentDate(), m_einstellungen);
    m_datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_datum->setCalendarPopup(true);
    links->addRow(QStringLiteral("Datum der Ausbringung"), m_datum);
    m_guelleart = new QComboBox(m_einstellungen);
    m_guelleart->addItem(QStringLiteral("unbekannt"), int(Guelleart::Unbekannt));
    for (int a = 1; a <= anzahlGuellearten; ++a)
        m_guelleart->addItem(guelleartText(Guelleart(a)), a);
    links->addRow(QStringLiteral("Gülleart"), m_guelleart);

    m_geerntet = new QCheckBox(QStringLiteral("Hauptfrucht geerntet"), m_einstellungen);
    rechts->addRow(m_geerntet);
    m_kultur = new QComboBox(m_einstellungen);
    m_kultur->addItem(kulturText(Kultur::Keine), int(Kultur::Keine));
    for (int k = 1; k <= anzahlKulturen; ++k)
        m_kultur->addItem(kulturText(Kultur(k)), k);
    rechts->addRow(QStringLiteral("Kultur"), m_kultur);
    m_rot = new QCheckBox(QStringLiteral("rotes Gebiet"), m_einstellungen);
    rechts->addRow(m_rot);
    m_nmin = new QCheckBox(QStringLiteral("Nmin höchstens 45 kg/ha (Bodenprobe)"), m_einstellungen);
    rechts->addRow(m_nmin);
    m_sommerkultur = new QCheckBox(QStringLiteral("Kultur wird nach dem 1.2. gesät oder gepflanzt"), m_einstellungen);
    rechts->addRow(m_sommerkultur);
    m_zwischenfrucht
        = new QCheckBox(QStringLiteral("Zwischenfrucht im Herbst, nicht vor 15.1. umgebrochen"), m_einstellungen);
    rechts->addRow(m_zwischenfrucht);
    m_ausnahme = new QCheckBox(QStringLiteral("Ausnahme: Vorfrucht nach dem 1.10. geerntet oder unter 550 mm Niederschlag"),
                               m_einstellungen);
    rechts->addRow(m_ausnahme);

    // The field's own facts, beside the day's.
    auto *dritte = new QFormLayout;
    // Narrow, so the red-area boxes beside it keep their whole text; the
    // long label puts its two fields under it.
    dritte->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    dritte->setRowWrapPolicy(QFormLayout::WrapLongRows);
    spalten->insertSpacing(spalten->count() - 1, entwurfPx(16));
    spalten->insertLayout(spalten->count() - 1, dritte);
    m_boden = new QComboBox(m_einstellungen);
    for (int b = 0; b < anzahlBoeden; ++b)
        m_boden->addItem(bodenText(Boden(b)), b);
    dritte->addRow(QStringLiteral("Boden"), m_boden);
    m_technik = new QComboBox(m_einstellungen);
    for (int t = 0; t <= anzahlTechniken; ++t)
        m_technik->addItem(technikText(Ausbringtechnik(t)), t);
    dritte->addRow(QStringLiteral("Ausbringtechnik"), m_technik);
    m_bestellt = new QCheckBox(QStringLiteral("bestellt"), m_einstellungen);
    dritte->addRow(m_bestellt);
    m_abstand = new QSpinBox(m_einstellungen);
    m_abstand->setRange(-1, 254);
    m_abstand->setSpecialValueText(QStringLiteral("kein Gewässer in der Nähe"));
    m_abstand->setValue(-1);
    dritte->addRow(QStringLiteral("Abstand zum Gewässer (m)"), m_abstand);
    m_hangneigung = new QComboBox(m_einstellungen);
    for (int h = 0; h < 4; ++h)
        m_hangneigung->addItem(hangneigungText(Hangneigung(h)), h);
    dritte->addRow(QStringLiteral("Hangneigung zum Gewässer"), m_hangneigung);
    auto *bereits = new QHBoxLayout;
    m_bereitsN = new QDoubleSpinBox(m_einstellungen);
    m_bereitsNH4 = new QDoubleSpinBox(m_einstellungen);
    for (QDoubleSpinBox *f : {m_bereitsN, m_bereitsNH4}) {
        f->setRange(0, 10'000);
        f->setDecimals(2);
        f->setLocale(QLocale(QLocale::German, QLocale::Germany));
    }
    m_bereitsN->setSuffix(QStringLiteral(" kg N/ha"));
    m_bereitsNH4->setSuffix(QStringLiteral(" kg NH4-N/ha"));
    bereits->addWidget(m_bereitsN);
    bereits->addWidget(m_bereitsNH4);
    dritte->addRow(QStringLiteral("Bereits in diesem Zeitraum ausgebracht"), bereits);
    layout->addWidget(m_einstellungen);

    for (QComboBox *c : {m_region, m_nutzung, m_kultur, m_guelleart, m_boden, m_technik, m_hangneigung})
        auswahlGanzZeigen(c);
    setRegeln(Duengeregeldatei::eingebaut());
    for (QCheckBox *c : {m_pruefen, m_geerntet, m_rot, m_nmin, m_bestellt, m_sommerkultur, m_zwischenfrucht, m_ausnahme})
        connect(c, &QCheckBox::toggled, this, [this] {
            freigeben();
            emit geaendert();
        });
    for (QComboBox *c : {m_region, m_nutzung, m_kultur, m_guelleart, m_boden, m_technik, m_hangneigung})
        connect(c, &QComboBox::activated, this, [this] {
            freigeben();
            emit geaendert();
        });
    connect(m_abstand, &QSpinBox::valueChanged, this, [this] {
        freigeben();
        emit geaendert();
    });
    for (QDoubleSpinBox *f : {m_bereitsN, m_bereitsNH4})
        connect(f, &QDoubleSpinBox::valueChanged, this, &Duengepruefungsteil::geaendert);
    connect(m_datum, &QDateEdit::dateChanged, this, &Duengepruefungsteil::geaendert);
    freigeben();
}

void Duengepruefungsteil::setRegeln(const Duengeregeln &regeln)
{
    const QString gewaehlt = m_region->currentText();
    m_region->clear();
    for (const Regelregion &r : regeln.regionen)
        m_region->addItem(r.name);
    m_region->setCurrentIndex(std::max(0, m_region->findText(gewaehlt)));
}

// The crop matters only after the harvest on arable land, the Nmin only
// for rape in a red area.
void Duengepruefungsteil::freigeben()
{
    // Off, the part takes no room from the page's grid: a part inside a
    // page hides whole, the switch being the page's.
    m_einstellungen->setVisible(m_pruefen->isChecked());
    if (parentWidget() && m_pruefen->parentWidget() != this)
        setVisible(m_pruefen->isChecked());
    const bool acker = m_nutzung->currentData().toInt() == int(Nutzung::Ackerland);
    m_geerntet->setEnabled(acker);
    // Gemüse has its own closed period, harvest or not.
    m_kultur->setEnabled(acker);
    m_bestellt->setEnabled(acker);
    const bool rot = acker && m_rot->isChecked();
    m_sommerkultur->setEnabled(rot);
    m_zwischenfrucht->setEnabled(rot && m_sommerkultur->isChecked());
    m_ausnahme->setEnabled(rot && m_sommerkultur->isChecked());
    m_hangneigung->setEnabled(m_abstand->value() >= 0);
    m_nmin->setEnabled(acker && m_geerntet->isChecked() && m_rot->isChecked()
                       && m_kultur->currentData().toInt() == int(Kultur::Winterraps));
}

Duengeeinstellungen Duengepruefungsteil::einstellungen() const
{
    Duengeeinstellungen e;
    e.pruefen = m_pruefen->isChecked();
    e.region = m_region->currentText();
    e.nutzung = Nutzung(m_nutzung->currentData().toInt());
    e.geerntet = m_geerntet->isChecked();
    e.rotesGebiet = m_rot->isChecked();
    e.kultur = Kultur(m_kultur->currentData().toInt());
    e.nminBis45 = m_nmin->isChecked();
    e.guelleart = Guelleart(m_guelleart->currentData().toInt());
    if (m_abstand->value() >= 0)
        e.abstandGewaesser = m_abstand->value();
    e.hangneigung = Hangneigung(m_hangneigung->currentData().toInt());
    e.technik = Ausbringtechnik(m_technik->currentData().toInt());
    e.bestellt = m_bestellt->isChecked();
    e.sommerkultur = m_sommerkultur->isChecked();
    e.zwischenfruchtUeberWinter = m_zwischenfrucht->isChecked();
    e.ausnahmeNr7 = m_ausnahme->isChecked();
    e.datum = m_datum->date();
    e.boden = Boden(m_boden->currentData().toInt());
    e.bereitsN = betragAusKg(m_bereitsN->value());
    e.bereitsNH4 = betragAusKg(m_bereitsNH4->value());
    return e;
}

void Duengepruefungsteil::setBerechnung(Berechnung *berechnung)
{
    m_berechnung = berechnung;
    connect(this, &Duengepruefungsteil::geaendert, this, [this] { m_berechnung->setDuengung(einstellungen()); });
}

void Duengepruefungsteil::setEinstellungen(const Duengeeinstellungen &e)
{
    const QSignalBlocker sperre(this);
    m_pruefen->setChecked(e.pruefen);
    // A region the rules no longer hold shows as the default, which the
    // check then uses.
    m_region->setCurrentIndex(std::max(0, m_region->findText(e.region)));
    m_nutzung->setCurrentIndex(std::max(0, m_nutzung->findData(int(e.nutzung))));
    m_geerntet->setChecked(e.geerntet);
    m_rot->setChecked(e.rotesGebiet);
    m_kultur->setCurrentIndex(std::max(0, m_kultur->findData(int(e.kultur))));
    m_nmin->setChecked(e.nminBis45);
    m_guelleart->setCurrentIndex(std::max(0, m_guelleart->findData(int(e.guelleart))));
    m_abstand->setValue(e.abstandGewaesser.value_or(-1));
    m_hangneigung->setCurrentIndex(std::max(0, m_hangneigung->findData(int(e.hangneigung))));
    m_technik->setCurrentIndex(std::max(0, m_technik->findData(int(e.technik))));
    m_bestellt->setChecked(e.bestellt);
    m_sommerkultur->setChecked(e.sommerkultur);
    m_zwischenfrucht->setChecked(e.zwischenfruchtUeberWinter);
    m_ausnahme->setChecked(e.ausnahmeNr7);
    freigeben();
    // Nothing was said of settings put in; the calculation must hear of
    // them all the same, or the chart and the marks would keep the
    // settings of the record shown before.
    if (m_berechnung)
        m_berechnung->setDuengung(einstellungen());
}

void Duengepruefungsteil::setDatum(QDate datum)
{
    const QSignalBlocker sperre(this);
    m_datum->setDate(datum);
}
