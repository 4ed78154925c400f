#include "Schlagwahl.h"

#include "Buchanbindung.h"
#include "Buchzugang.h"
#include "Dateiwahl.h"
#include "Duengepruefungsteil.h"
#include "Entwurfsmass.h"
#include "Feldplanseite.h"
#include "Rueckfrage.h"
#include "VA_Tabelle.h"
#include "basis/Hinweisbox.h"
#include "inputCur.h"

#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace {

Buchzugang *zugang()
{
    QString meldung;
    Buchzugang *z = Buchanbindung::zugang(meldung);
    if (!z)
        Hinweis(meldung);
    return z;
}

double kg(Betrag b)
{
    return static_cast<double>(b) / 10000.0;
}

} // namespace

void Schlagauswahl::showPopup()
{
    emit oeffnetSich();
    QComboBox::showPopup();
}

Schlagwahl::Schlagwahl(Feldplanseite *seite)
    : QWidget(seite), m_seite(seite)
{
    auto *zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(entwurfPx(8), 0, entwurfPx(8), entwurfPx(4));
    zeile->setSpacing(entwurfPx(6));
    m_auswahl = new Schlagauswahl(this);
    m_auswahl->setFixedHeight(entwurfPx(24));
    m_auswahl->setMinimumContentsLength(16);
    m_auswahl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_auswahl->addItem(QString::fromUtf16(keinSchlag));
    auto *beschriftung = new QLabel(QStringLiteral("Schlag"), this);
    beschriftung->setBuddy(m_auswahl);
    m_schlaege = new QPushButton(QStringLiteral("Schläge …"), this);
    m_buchen = new QPushButton(QStringLiteral("Als ausgebracht buchen …"), this);
    m_auftrag = new QPushButton(QStringLiteral("Auftrag für das Terminal …"), this);
    m_datenbank = new QPushButton(QStringLiteral("Datenbank …"), this);
    zeile->addWidget(beschriftung);
    zeile->addWidget(m_auswahl);
    for (QPushButton *b : {m_schlaege, m_buchen, m_auftrag, m_datenbank}) {
        b->setFixedHeight(entwurfPx(24));
        b->setAutoDefault(false);
        zeile->addWidget(b);
    }
    zeile->addStretch(1);
    knoepfeFreigeben();

    connect(m_auswahl, &Schlagauswahl::oeffnetSich, this, &Schlagwahl::listeAuffrischen);
    connect(m_auswahl, &QComboBox::activated, this, &Schlagwahl::schlagUebernehmen);
    connect(m_schlaege, &QPushButton::clicked, this, &Schlagwahl::schlaegeZeigen);
    connect(m_buchen, &QPushButton::clicked, this, &Schlagwahl::buchen);
    connect(m_auftrag, &QPushButton::clicked, this, &Schlagwahl::auftragSchreiben);
    connect(m_datenbank, &QPushButton::clicked, this, &Schlagwahl::datenbankEinstellen);
    // Another day may fall into another period, with other bookings in it.
    connect(seite->duengepruefung()->datumFeld(), &QDateEdit::dateChanged, this, [this] {
        if (!m_setzt && !schlag().isEmpty())
            bereitsAuffrischen();
    });
}

QString Schlagwahl::schlag() const
{
    return m_auswahl->currentIndex() > 0 ? m_auswahl->currentText() : QString();
}

TF_Tabelle *Schlagwahl::tabelle() const
{
    return qobject_cast<TF_Tabelle *>(window());
}

void Schlagwahl::knoepfeFreigeben()
{
    const bool gewaehlt = !schlag().isEmpty();
    m_buchen->setEnabled(gewaehlt);
    m_auftrag->setEnabled(gewaehlt);
}

void Schlagwahl::listeAuffrischen()
{
    Buchzugang *z = zugang();
    if (!z)
        return;
    QString meldung;
    const QStringList namen = z->schlaege(Buchort::gesetzt(), meldung);
    if (!meldung.isEmpty())
        Hinweis(meldung);
    const QString vorher = schlag();
    const QSignalBlocker sperre(m_auswahl);
    m_auswahl->clear();
    m_auswahl->addItem(QString::fromUtf16(keinSchlag));
    m_auswahl->addItems(namen);
    m_auswahl->setCurrentIndex(std::max(0, m_auswahl->findText(vorher)));
    knoepfeFreigeben();
}

bool Schlagwahl::vorgabeSetzen(bool ganz)
{
    TF_Tabelle *t = tabelle();
    Buchzugang *z = zugang();
    if (!t || !z)
        return false;
    Duengepruefungsteil *teil = m_seite->duengepruefung();
    Duengeeinstellungen e = teil->einstellungen();
    // A field's record is what the check is for: it is switched on, as
    // varno-tabelle does with --schlag.
    e.pruefen = true;
    QString meldung;
    const std::optional<Schlagvorgabe> v = z->schlagvorgabe(Buchort::gesetzt(), schlag(), e, t->berechnung().regeln(), meldung);
    if (!v) {
        Hinweis(meldung);
        return false;
    }
    m_setzt = true;
    if (ganz)
        teil->setEinstellungen(v->einstellungen);
    {
        const QSignalBlocker n(teil->bereitsNFeld()), nh4(teil->bereitsNH4Feld());
        teil->bereitsNFeld()->setValue(kg(v->einstellungen.bereitsN));
        teil->bereitsNH4Feld()->setValue(kg(v->einstellungen.bereitsNH4));
    }
    emit teil->geaendert();
    if (ganz) {
        m_seite->flaecheFeld()->SetWert(v->flaeche);
        t->feldUebernehmen(m_seite->flaecheFeld());
    }
    m_setzt = false;
    return true;
}

void Schlagwahl::schlagUebernehmen()
{
    knoepfeFreigeben();
    if (schlag().isEmpty())
        return;
    if (!vorgabeSetzen(true)) {
        const QSignalBlocker sperre(m_auswahl);
        m_auswahl->setCurrentIndex(0);
        knoepfeFreigeben();
    }
}

void Schlagwahl::bereitsAuffrischen()
{
    vorgabeSetzen(false);
}

void Schlagwahl::schlaegeZeigen()
{
    Buchzugang *z = zugang();
    if (!z)
        return;
    z->schlaegeZeigen(window(), Buchort::gesetzt());
    listeAuffrischen();
    // The chosen field may have been changed in the window.
    if (!schlag().isEmpty())
        bereitsAuffrischen();
}

void Schlagwahl::buchen()
{
    TF_Tabelle *t = tabelle();
    Buchzugang *z = zugang();
    if (!t || !z || schlag().isEmpty())
        return;
    if (z->buchungsdialogOeffnen(window(), Buchort::gesetzt(), schlag(), buchungsvorlage(t->berechnung())))
        // The next check counts what was just booked.
        bereitsAuffrischen();
}

void Schlagwahl::auftragSchreiben()
{
    TF_Tabelle *t = tabelle();
    if (!t || schlag().isEmpty())
        return;
    const std::optional<Feldplan> plan = t->feldplan();
    if (!plan || !plan->ausbringmenge) {
        Hinweis(plan && !plan->meldung.isEmpty() ? plan->meldung
                                                 : QStringLiteral("Für den Auftrag fehlt der Feldplan: bitte zuerst die Tabelle berechnen."));
        return;
    }
    Buchzugang *z = zugang();
    if (!z)
        return;
    // The terminal shows the product by its name: the slurry kind where the
    // check knows it, else the chosen preset's name.
    const Guelleart art = m_seite->duengepruefung()->einstellungen().guelleart;
    QString produkt = art != Guelleart::Unbekannt ? guelleartText(art) : QString();
    if (produkt.isEmpty() && m_seite->richtwertWahl()->currentIndex() > 0)
        produkt = m_seite->richtwertWahl()->currentText();
    if (produkt.isEmpty())
        produkt = QStringLiteral("Gülle");
    QString meldung;
    const std::optional<Auftrag> auftrag = z->auftrag(Buchort::gesetzt(), schlag(), produkt, *plan->ausbringmenge, meldung);
    if (!auftrag) {
        Hinweis(meldung);
        return;
    }
    const QString ordner = Dateiwahl::ordner(window(), QStringLiteral("Auftrag für das Terminal: Ordner (USB-Stick) wählen"), QString());
    if (ordner.isEmpty())
        return;
    Aufgabenergebnis r = aufgabeSchreiben(ordner, *auftrag, false);
    if (r.fehler == Aufgabenfehler::vorhanden) {
        if (Rueckfrage::fragen(window(),
                               QStringLiteral("In %1 steht schon ein Auftrag. Ersetzen?").arg(QDir::toNativeSeparators(r.datei)),
                               Rueckfrage::Knoepfe::JaNein)
            != Rueckfrage::Antwort::Ja)
            return;
        r = aufgabeSchreiben(ordner, *auftrag, true);
    }
    if (r.fehler != Aufgabenfehler::keiner) {
        Hinweis(r.meldung);
        return;
    }
    Hinweis(QStringLiteral("Der Auftrag für „%1“ steht in %2.").arg(auftrag->schlag, QDir::toNativeSeparators(r.datei)));
}

void Schlagwahl::datenbankEinstellen()
{
    Buchzugang *z = zugang();
    if (!z)
        return;
    QDialog dialog(window());
    dialog.setWindowTitle(QStringLiteral("Datenbank für Schläge und Ausbringungen"));
    auto *gitter = new QGridLayout(&dialog);
    auto *feld = new QLineEdit(Buchort::gesetzt(), &dialog);
    feld->setPlaceholderText(QDir::toNativeSeparators(z->standardort()));
    feld->setMinimumWidth(entwurfPx(420));
    auto *beschriftung = new QLabel(QStringLiteral("Datenbank"), &dialog);
    beschriftung->setBuddy(feld);
    auto *datei = new QPushButton(QStringLiteral("Datei wählen …"), &dialog);
    auto *erklaerung = new QLabel(QStringLiteral("Eine Datei oder ein PostgreSQL-Server als postgresql://host/datenbank?user=NAME. "
                                                 "Leer: %1. Das Passwort gehört in ~/.pgpass oder PGPASSWORD, nie hierher.")
                                      .arg(QDir::toNativeSeparators(z->standardort())),
                                  &dialog);
    erklaerung->setWordWrap(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    ok->setDefault(true);
    gitter->addWidget(beschriftung, 0, 0);
    gitter->addWidget(feld, 0, 1);
    gitter->addWidget(datei, 0, 2);
    gitter->addWidget(erklaerung, 1, 0, 1, 3);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbrechen);
    gitter->addLayout(knoepfe, 2, 0, 1, 3);
    connect(datei, &QPushButton::clicked, &dialog, [&] {
        const QString gewaehlt = Dateiwahl::speichernUnter(&dialog, QStringLiteral("Datenbank wählen"), feld->text(),
                                                           QStringLiteral("Varno-Datenbank (*.sqlite);;Alle Dateien (*)"));
        if (!gewaehlt.isEmpty())
            feld->setText(gewaehlt);
    });
    connect(abbrechen, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        const QString ort = feld->text().trimmed();
        // An address with a password is refused before anything keeps it.
        if (const QString grund = z->ortPruefen(ort); !grund.isEmpty()) {
            Hinweis(grund);
            return;
        }
        Buchort::setzen(ort);
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QSignalBlocker sperre(m_auswahl);
    m_auswahl->clear();
    m_auswahl->addItem(QString::fromUtf16(keinSchlag));
    knoepfeFreigeben();
}
