#include "app/Start.h"
#include "app/VA_Haupt.h"
#include "dialogs/DU_basis.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    DU_basisInitialisieren();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varno"));
    varnoFensterErzeugen();
    Hauptbild->show();
    const int rc = QApplication::exec();
    delete Hauptbild;
    return rc;
}
