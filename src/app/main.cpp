#include "app/Start.h"
#include "app/VA_Haupt.h"
#include "dialogs/DU_basis.h"
#include "platform/Fensterausgabe.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[])
{
    DU_basisInitialisieren();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varno"));
    fensterausgabeEinrichten();
    // The toolkit's own dialogs (the print dialog above all) speak German
    // like the rest of Varno, where the system has Qt's translations.
    QTranslator qtDeutsch;
    if (qtDeutsch.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtDeutsch);
    varnoFensterErzeugen();
    Hauptbild->show();
    const int rc = QApplication::exec();
    delete Hauptbild;
    return rc;
}
