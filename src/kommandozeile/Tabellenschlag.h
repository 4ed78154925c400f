#pragma once
// varno-tabelle-schlag: varno-tabelle with a field of the record. It reads
// the field (area, land use, red area, the season's harvest) and what was
// spread on it in the check's period, turns them into the table's own
// options in front of the ones given, so an option given wins, and runs
// the table with them; with --isoxml it writes the terminal's task with
// the plan's rate. A PDF is handed on to varno-tabelle-pdf with the
// options so resolved, which so needs no database.

#include <QStringList>

// The whole program behind main(): the arguments as given (the program's
// name first); returns the exit code.
int tabellenschlagprogramm(const QStringList &argumente);
