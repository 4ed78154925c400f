#pragma once
// Where Varno keeps its saved inputs and finds its documents. Run from a
// folder it may write, everything lies beside the program as it always
// has. Installed into a system folder that the user cannot write, the
// saved inputs go to the user's data folder, or every closing of the table
// window would fail, and the documents come from the installed data
// folder, found from the program folder so that any install prefix works.

#include <QString>

namespace Ablageorte {

// "VArno.DAT" beside the program when that folder is writable or already
// holds one; otherwise in the user's data folder. Loading and saving both
// ask here, so whatever was saved is what loads. A program folder that is
// no folder at all keeps its name, and the file errors follow as ever; an
// empty one (the program's folder could not be found) means the user's
// data folder. The folder's name may hold any bytes (Dateinamen).
QString eingabedatei(const QString &programmverzeichnis);

// The user's data folder is made only when something is saved there; call
// before creating `dateipfad`. Any other folder is left as it is.
void eingabeordnerAnlegen(const QString &dateipfad);

// A document beside the program when it is there, else the installed copy.
// When neither exists, the one beside the program, so the not-found
// message names it as it always has.
QString dokument(const QString &programmverzeichnis, const QString &name);

// The installed data folder as seen from the program folder.
QString datenverzeichnis(const QString &programmverzeichnis);

} // namespace Ablageorte
