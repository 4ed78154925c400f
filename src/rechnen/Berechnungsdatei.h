#pragma once
// Saved calculations: one tanker, one slurry, one file "<name>.varno", in
// exactly the 281-byte record of "VArno.DAT", so varno-tabelle --datei reads
// it as well. They live in the folder "Berechnungen" of the user's data
// folder unless the farmer puts them elsewhere.
//
// Opening and saving go through the process-wide record buffer, as the
// saved inputs do: every reserve block the buffer holds (a wanted rate, a
// field plan, anything a newer Varno wrote) goes into the file, and every
// block of an opened file comes back with it.

#include "Eingabesatz.h"

#include <QString>

inline constexpr char16_t berechnungsEndung[] = u".varno";

// <user's data folder>/Berechnungen
QString berechnungsordner();
// Makes that folder (and the data folder, private to the user) when it is
// not there; false when it could not be made. Nothing is reported: the
// file dialog then starts elsewhere, and a save there says what is wrong.
bool berechnungsordnerAnlegen();

// The calculation's name as the window's title and its question show it:
// the file's name without ".varno".
QString berechnungsname(const QString &pfad);

// The fields' values entered into the buffer and the whole record written
// to `pfad`, which is replaced whole or not at all. Sets Dateiname; a
// failure is reported through PruefeIO, and false returned.
bool berechnungSpeichern(const QString &pfad, const Eingabesatz &satz);
// Reads the record of `pfad` into the buffer, as loading "VArno.DAT" does,
// with the same messages for a file that is missing, short or unreadable.
bool berechnungLaden(const QString &pfad, Eingabesatz &satz);
