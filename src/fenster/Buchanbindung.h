#pragma once
// Finds and loads the module of the season's record (Buchzugang.h) the
// first time it is asked for, never at start: beside the program (the
// build tree), then where the install puts it. Once loaded it stays.

#include <QString>

class Buchzugang;

namespace Buchanbindung {
// The loaded module, or null with the one German sentence that says which
// file could not be loaded.
Buchzugang *zugang(QString &meldung);
bool geladen();
// A module file of its own instead of the search (tests name the one
// built); only before the first load.
void setModuldatei(const QString &datei);
}

// Where the record lives, as the window's setting has it: a file or a
// postgresql:// address; empty: the record's default place.
namespace Buchort {
QString gesetzt();
void setzen(const QString &ort);
}
