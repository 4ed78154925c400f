#pragma once
// The sizes of a record and of its fields: how many amounts, how many of
// them widths, where the saved record keeps the name, the amounts and the
// reserve, and the bounds every numeric field of the table window holds.

#include "betrag/Betrag.h"
#include "betrag/Eingabefilter.h"

inline constexpr int anzahlBetraege = 15; // the amounts of a record
inline constexpr int anzahlBreiten = 9;   // working widths, the last nine amounts
inline constexpr int ersteBreite = anzahlBetraege - anzahlBreiten; // the amount index of the first width
inline constexpr int anzahlGepruefte = ersteBreite; // the leading six, each checked

// The saved record: the name's length byte and its 60 characters, the
// amounts of 8 bytes each, 100 reserve bytes.
inline constexpr int EingabeSatzlaenge = 281;
inline constexpr int EingabeNamenlaenge = 60;
inline constexpr int namensOffset = 1;
inline constexpr int betragLaenge = 8;
inline constexpr int betragOffset = namensOffset + EingabeNamenlaenge;
inline constexpr int reserveOffset = betragOffset + anzahlBetraege * betragLaenge;
inline constexpr int reserveLaenge = EingabeSatzlaenge - reserveOffset;

// The bounds of every numeric field of the table window, in units and raw.
inline constexpr long double eingabeGrenze = 9999999999.0L;
inline constexpr Betrag eingabeGrenzeRoh = 99'999'999'990'000;
inline constexpr Feldgrenzen eingabeGrenzen{-eingabeGrenze, eingabeGrenze};
inline constexpr int eingabeDezimalen = 2;

static_assert(reserveOffset == 181 && reserveLaenge == 100);
