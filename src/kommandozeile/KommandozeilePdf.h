#pragma once
// The listing of the command-line tool: what "Liste drucken" prints, written
// into a PDF file without any dialog.

#include "Eingabesatz.h"
#include "Tabellenrechnung.h"

#include <QString>

// False when the file could not be written.
bool listeAlsPdfSchreiben(const QString &datei, const Eingabesatz &eingaben, const Tabelle &tabelle);
