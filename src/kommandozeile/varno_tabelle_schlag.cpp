#include "Kommandozeile.h"
#include "Tabellenschlag.h"
#include "dateien/Dateinamen.h"

#include <QCoreApplication>

// varno-tabelle hands a command with --schlag over to this program, the
// only one of the table's that loads the record and so Qt SQL.
int main(int argc, char *argv[])
{
    toolkitMeldungenFiltern();
    QCoreApplication app(argc, argv);
    return tabellenschlagprogramm(Dateinamen::argumente(argc, argv));
}
