// The numbers in fields and grids are right-aligned with leading blanks,
// so they need a font whose blank is as wide as a digit. Here the desktop's
// "fixed" font is a proportional one, as some desktops set it: fontconfig
// is told to answer "monospace" with DejaVu Sans before anything starts.

#include "inputCur.h"
#include "Entwurfsmass.h"
#include "VA_Tabelle.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_Entwurfsmass : public QObject
{
    Q_OBJECT

private slots:
    void festbreitenschriftAuchBeiFalscherVorgabe()
    {
        // The set-up holds: the desktop's fixed font is no fixed font.
        QVERIFY(!QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).fixedPitch());

        const QFont f = festbreitenSchrift();
        QVERIFY(QFontInfo(f).fixedPitch());
        QCOMPARE(QFontInfo(f).family(), QString("DejaVu Sans Mono"));
        QCOMPARE(f.pixelSize(), fensterschriftPx);
        // A real fixed font offered is taken as it is.
        QCOMPARE(QFontInfo(festbreitenSchrift(QFont("DejaVu Sans Mono"))).family(), QString("DejaVu Sans Mono"));
    }

    // What the farmer sees: the digits of right-aligned amounts in the
    // fields and grids stand one under the other.
    void felderUndGitterRechtsbuendig()
    {
        TF_Tabelle f;
        f.aufbauen();
        QList<QWidget *> widgets{f.ui().tinputCur1, f.ui().tinputCur8, f.ui().zielmengenFeld, f.ui().StringGrid1, f.ui().StringGrid2, f.ui().zielmengenGitter};
        for (QWidget *w : widgets) {
            const QFontMetrics fm(w->font());
            QVERIFY2(QFontInfo(w->font()).fixedPitch(), qPrintable(w->objectName() + " " + QFontInfo(w->font()).family()));
            QCOMPARE(fm.horizontalAdvance("   4,00"), fm.horizontalAdvance("  12,00"));
        }
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QFile konfiguration(dir.filePath("fonts.conf"));
    if (!konfiguration.open(QIODevice::WriteOnly))
        return 1;
    konfiguration.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <test qual="any" name="family"><string>monospace</string></test>
    <edit name="family" mode="assign" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)");
    konfiguration.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(konfiguration.fileName()));
    QApplication app(argc, argv);
    tst_Entwurfsmass test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Entwurfsmass.moc"
