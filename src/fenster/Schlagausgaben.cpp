#include "Schlagausgaben.h"

#include "Aufzeichnungsdruck.h"
#include "Aufzeichnungsliste.h"
#include "Buchtabellen.h"
#include "DU_druck.h"
#include "Dateiwahl.h"
#include "QtDruckziel.h"
#include "Schlagfenster.h"
#include "basis/DU_basis.h"
#include "basis/Hinweisbox.h"
#include "ausgaben/Tabellentext.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QPrintDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>

bool aufzeichnungDruckenFuer(Schlagfenster &fenster, Buch &buch, int jahr, qint64 schlag)
{
    const Ergebnis<Aufzeichnungsinhalt> inhalt = aufzeichnungLesen(buch, jahr, schlag, QDateTime::currentDateTime());
    if (!inhalt) {
        Hinweis(inhalt.fehler.text);
        return false;
    }
    // The print settings' printer where that window has set one up; else
    // the system's, asked through its own dialog.
    std::unique_ptr<QtDruckziel> eigener;
    Druckziel *vorher = druckziel();
    if (!vorher) {
        eigener = std::make_unique<QtDruckziel>();
        eigener->setDialog([&fenster](QPrinter &drucker) { return QPrintDialog(&drucker, &fenster).exec() == QDialog::Accepted; });
        setDruckziel(eigener.get());
    }
    aufzeichnungDrucken(*inhalt);
    const bool gedruckt = !Abbruch;
    const QString fehler = druckziel()->auftragsfehler();
    setDruckziel(vorher);
    if (gedruckt && !fehler.isEmpty()) {
        Hinweis(fehler);
        return false;
    }
    return gedruckt;
}

bool jahrAlsCsvSpeichern(Buch &buch, int jahr, const QString &datei)
{
    const Ergebnis<Jahressumme> j = buch.jahr(jahr);
    if (!j) {
        Hinweis(j.fehler.text);
        return false;
    }
    QString text;
    for (const QStringList &zeile : jahreszeilen(*j))
        text += csvZeile(zeile);
    QSaveFile f(datei);
    const QByteArray bytes = text.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        Hinweis(QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(datei)));
        return false;
    }
    return true;
}

void ausgabenEinrichten(Schlagfenster &fenster, std::shared_ptr<Buch> buch)
{
    // The pages end in a row of buttons; these join it.
    const auto knopfzeile = [&](int seite) -> QBoxLayout * {
        auto *layout = qobject_cast<QBoxLayout *>(fenster.seiten()->widget(seite)->layout());
        auto *zeile = new QHBoxLayout;
        zeile->addStretch();
        layout->addLayout(zeile);
        return zeile;
    };
    auto *druckenAusbringungen = new QPushButton(QStringLiteral("Drucken …"), fenster.seiten()->widget(1));
    druckenAusbringungen->setObjectName(QStringLiteral("ausbringungenDrucken"));
    knopfzeile(1)->addWidget(druckenAusbringungen);
    QObject::connect(druckenAusbringungen, &QPushButton::clicked, &fenster, [&fenster, buch] {
        aufzeichnungDruckenFuer(fenster, *buch, fenster.ausbringungsjahr()->value(), fenster.schlagfilter()->currentData().toLongLong());
    });

    QBoxLayout *jahrzeile = knopfzeile(2);
    auto *csv = new QPushButton(QStringLiteral("Als CSV speichern …"), fenster.seiten()->widget(2));
    csv->setObjectName(QStringLiteral("jahrAlsCsv"));
    auto *druckenJahr = new QPushButton(QStringLiteral("Drucken …"), fenster.seiten()->widget(2));
    druckenJahr->setObjectName(QStringLiteral("jahrDrucken"));
    jahrzeile->addWidget(csv);
    jahrzeile->addWidget(druckenJahr);
    QObject::connect(druckenJahr, &QPushButton::clicked, &fenster,
                     [&fenster, buch] { aufzeichnungDruckenFuer(fenster, *buch, fenster.summenjahr()->value(), 0); });
    QObject::connect(csv, &QPushButton::clicked, &fenster, [&fenster, buch] {
        const int jahr = fenster.summenjahr()->value();
        const QString datei = Dateiwahl::speichernUnter(&fenster, QStringLiteral("Als CSV speichern"),
                                                        QStringLiteral("Jahressummen %1.csv").arg(jahr), QStringLiteral("CSV-Dateien (*.csv)"));
        if (!datei.isEmpty())
            jahrAlsCsvSpeichern(*buch, jahr, datei);
    });
}
