// Start-up creates every window in its order but builds only what the
// first screen shows: the printer, the table window's inside and the info
// window's inside follow the first time they are used, whichever way that
// happens, and are then exactly what they always were.
#include "app/Start.h"
#include "app/VA_Haupt.h"
#include "app/VA_info.h"
#include "dialogs/DU_basis.h"
#include "platform/Hinweisbox.h"
#include "print/TF_einstDruck.h"

#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QPrintDialog>
#include <QtTest>

namespace {

bool geladen(const char *bibliothek)
{
    QFile karte(QStringLiteral("/proc/self/maps"));
    return karte.open(QIODevice::ReadOnly) && karte.readAll().contains(bibliothek);
}

} // namespace

class tst_Start : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Hinweisbox::setFaenger([](const QString &) {});
        DU_basisInitialisieren();
        varnoFensterErzeugen();
    }

    void nurDasHauptfensterIstGebaut()
    {
        QVERIFY(F_Info && F_einstDruck);
        QVERIFY(F_Info->findChildren<QWidget *>().isEmpty());
        QVERIFY(!Hauptbild->menuBar()->actions().isEmpty());
    }

    // The print support loads CUPS and asks the print server for printers;
    // that waits for "Liste drucken".
    void druckerErstBeimDrucken()
    {
        const QString cups =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/printsupport/libcupsprintersupport.so");
        if (!QFile::exists(cups))
            QSKIP("Qt's CUPS print support is not installed");
        QVERIFY(!geladen("libcupsprintersupport"));

        QPrintDialog *dialog = F_einstDruck->PrintDialog1();
        QVERIFY(geladen("libcupsprintersupport"));
        QCOMPARE(dialog->printer(), &F_einstDruck->ziel().printer());
        // The title start-up gave the job names the dialog's default PDF file.
        QCOMPARE(dialog->printer()->docName(), QStringLiteral("Merulanto"));
    }

    void infofensterBeimErstenZeigen()
    {
        F_Info->show();
        QVERIFY(QTest::qWaitForWindowExposed(F_Info));
        QVERIFY(F_Info->Label7 && F_Info->Label7->isVisible());
        QVERIFY(F_Info->Label7->text().startsWith(QStringLiteral("Versionsdatum: ")));
        QCOMPARE(F_Info->windowTitle(), QStringLiteral("VArno"));
        const qsizetype teile = F_Info->findChildren<QWidget *>().size();
        F_Info->hide();
        F_Info->show();
        F_Info->FormActivate();
        QCOMPARE(F_Info->findChildren<QWidget *>().size(), teile); // built once
        F_Info->hide();
    }

    void infofensterBeimAktivieren()
    {
        TF_Info info;
        info.FormActivate();
        QVERIFY(info.Label7->text().startsWith(QStringLiteral("Versionsdatum: ")));
        QCOMPARE(info.Label8->text(), QString());
    }
};

QTEST_MAIN(tst_Start)
#include "tst_Start.moc"
