#include "app/Start.h"
#include "app/VA_Haupt.h"
#include "dialogs/DU_basis.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

int main(int argc, char *argv[])
{
    DU_basisInitialisieren();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varno"));
    // The icon is built in as PNGs: reading an SVG would load the SVG
    // support and cost start-up time. The desktop file name lets a Wayland
    // desktop match the window to its menu entry and that entry's icon.
    QIcon symbol;
    symbol.addPixmap(QPixmap(QStringLiteral(":/varno/varno-32.png")));
    symbol.addPixmap(QPixmap(QStringLiteral(":/varno/varno-64.png")));
    QApplication::setWindowIcon(symbol);
    QApplication::setDesktopFileName(QStringLiteral(VARNO_APP_ID));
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
