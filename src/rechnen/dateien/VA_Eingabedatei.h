#pragma once
// The saved inputs: one record of 281 bytes in "VArno.DAT", written when
// the table window closes and read back when it opens. Where the file
// lies (beside a program run from its build tree or a copied folder, in
// the user's data folder for an installed one) Ablageorte decides.
//
// Record (little-endian, no gaps, so the amounts sit at odd offsets):
//   0      length of the name, 0..60
//   1..60  the name, one Windows-1252 byte per character
//   61     fifteen Betrag values of 8 bytes: Fassinhalt, Entleerungsdauer,
//          NGehalt, MinGeschwindigkeit, MaxGeschwindigkeit,
//          Geschwindigkeitsstufe, Arbeitsbreite 1..9
//   181    100 reserved bytes as tagged blocks (Reserveblock.h); the
//          wanted rate is the block "ZIEL", first in a record Varno
//          started: 185 the unit (1 = m³/ha, 2 = kg N/ha), 186 the rate,
//          a Betrag; then, once set, "FELD" (the field plan: area and
//          Nebenzeit as Betrag, the width's index 0..8 and the check box
//          "Auf volle Fässer anpassen" as a byte each, 18 bytes) and "NAEH"
//          (NH4-N, P2O5, K2O in kg/m³, a Betrag each, 24 bytes), each
//          with its length byte
//
// One buffer serves the whole process. Saving overwrites only the length,
// the name's own characters and the amounts, so the reserve and the bytes
// behind the name go out as they were last read or written; files written
// by other copies of the program keep what they put there.

#include "eingaben/Eingabetabelle.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

using Eingabepuffer = std::array<std::uint8_t, EingabeSatzlaenge>;

// The process-wide buffer, all zero at start.
Eingabepuffer &eingabepuffer();
// Back to all zero, as at start, with no unsaved inputs; for tests and
// fuzzing.
void eingabepufferLeeren();

// Writes the length byte, the name's characters (Windows-1252, at most 60)
// and the fifteen amounts into the buffer, and each setting's block where
// the record has it (mitZiel, mitFeld, …) and the reserve has room for it;
// everything else stays. `wieGelesen`, where given, holds the inputs as
// they stood when the buffer was last read or written: a block whose
// settings still say the same is left as the buffer holds it, and of
// "DUEV" only the settings changed since are written. Gives the tags of
// the blocks that found no place (another block of the tag in another
// form, or no room), whose settings are then not kept.
QList<QByteArray> eingabesatzEintragen(const Eingabesatz &satz, Eingabepuffer &puffer,
                                       const Eingabesatz *wieGelesen = nullptr);
// "Der Feldplan kann in dieser Datei nicht gespeichert werden: …" for a
// block's tag that eingabesatzEintragen gave back.
QString ohnePlatzMeldung(const QByteArray &kennung);
// A record Varno could have written: a name of at most 60 characters and
// every amount within its field's bounds.
bool istEingabesatz(const Eingabepuffer &puffer);
// A stored length above 60 is taken as 60: a damaged file must not pull
// the amounts' bytes into the name. A wanted rate counts only in its
// block with a known unit; other reserve bytes mean no wanted rate.
Eingabesatz eingabesatzAuslesen(const Eingabepuffer &puffer);

// Progpath + separator + "VArno.DAT", whole however long Progpath is; the
// user's data folder instead when the program folder cannot be written.
QString eingabeDateiname();

// What the table window's FormClose does with the fields' values: enter
// them into the buffer and write it to the file, which is replaced whole or
// not at all. Sets Dateiname; every failure is reported through PruefeIO
// and ends the save, and false is returned. The inputs of a failed save
// are not lost: until a save succeeds, eingabenLaden loads nothing over
// the fields that still hold them, and each closing saves them again.
// `wieGelesen` as for eingabesatzEintragen.
bool eingabenSpeichern(const Eingabesatz &satz, const Eingabesatz *wieGelesen = nullptr);

// Writes the buffer to Dateiname through a file made beside it and renamed
// over it (Satzdatei::ersetzen with these arguments); every failure is
// reported through PruefeIO and gives false.
bool eingabepufferSchreiben(qint64 behaltenAb = -1, bool vorOrtErlaubt = false);

// What the table window's FormActivate does first: read the file into the
// buffer; nothing after a failed save (see eingabenSpeichern). True when `satz` was filled and the caller has to put it into
// the fields and recompute. False, with nothing reported, when there is no
// file or the last save failed; false after a reported failure to open or read it. A failure to
// close is reported, and the values still count as loaded.
bool eingabenLaden(Eingabesatz &satz);

// Reads the record from any file, reporting a missing one like any other
// failure (code 2); for tools that are told which file to read. With
// `nurBerechnung` (a calculation's own file, Berechnungsdatei.h), a file of
// another length than one record, or whose record no Varno could have
// written, is refused with keineBerechnungMeldung and leaves the buffer as
// it was, and the file messages keep the end of the path.
bool eingabenLadenAus(const QString &pfad, Eingabesatz &satz, bool nurBerechnung = false);
