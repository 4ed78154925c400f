#pragma once
// The inputs of one calculation, as the table window holds them and as the
// saved-inputs file stores them.

#include "Betrag.h"
#include "Eingabefilter.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

// The unit of the wanted rate on the "Zielmenge" page, with its stored code.
enum class Zieleinheit : std::uint8_t { KubikmeterJeHektar = 1, KgNJeHektar = 2 };

inline QString zieleinheitText(Zieleinheit einheit)
{
    return einheit == Zieleinheit::KgNJeHektar ? QStringLiteral("kg N/ha") : QStringLiteral("m³/ha");
}

struct Eingabesatz {
    QString Name;
    Betrag Fassinhalt = 0;            // litres
    Betrag Entleerungsdauer = 0;      // seconds for a full tank
    Betrag NGehalt = 0;               // kg N per m³
    Betrag MinGeschwindigkeit = 0;    // km/h
    Betrag MaxGeschwindigkeit = 0;    // km/h
    Betrag Geschwindigkeitsstufe = 0; // km/h
    std::array<Betrag, 9> Arbeitsbreite{}; // metres
    // The wanted rate, in ZielEinheit; 0 or below means none. Kept in the
    // reserve bytes of the stored record only where mitZiel is set, so a
    // record that never had one goes back to its file as it came.
    Betrag Zielmenge = 0;
    Zieleinheit ZielEinheit = Zieleinheit::KubikmeterJeHektar;
    bool mitZiel = false;

    // The fifteen amounts in record order: the order of the fields
    // tinputCur1 … tinputCur6, tinputCur8 … tinputCur16 and of the file.
    std::array<Betrag *, 15> betraege();
    std::array<const Betrag *, 15> betraege() const;

    friend bool operator==(const Eingabesatz &, const Eingabesatz &) = default;
};

namespace eingabesatz_detail {
template <typename Satz>
auto betraegeVon(Satz &s)
{
    return std::array{&s.Fassinhalt, &s.Entleerungsdauer, &s.NGehalt, &s.MinGeschwindigkeit,
                      &s.MaxGeschwindigkeit, &s.Geschwindigkeitsstufe, &s.Arbeitsbreite[0],
                      &s.Arbeitsbreite[1], &s.Arbeitsbreite[2], &s.Arbeitsbreite[3], &s.Arbeitsbreite[4],
                      &s.Arbeitsbreite[5], &s.Arbeitsbreite[6], &s.Arbeitsbreite[7], &s.Arbeitsbreite[8]};
}
}

inline std::array<Betrag *, 15> Eingabesatz::betraege()
{
    return eingabesatz_detail::betraegeVon(*this);
}

inline std::array<const Betrag *, 15> Eingabesatz::betraege() const
{
    return eingabesatz_detail::betraegeVon(*this);
}

// The bounds of every numeric field of the table window, in units and raw.
inline constexpr long double eingabeGrenze = 9999999999.0L;
inline constexpr Betrag eingabeGrenzeRoh = 99'999'999'990'000;
inline constexpr Feldgrenzen eingabeGrenzen{-eingabeGrenze, eingabeGrenze};

// A value as the fields' GetWert leaves it: clamped to their bounds.
inline Betrag eingabeGeklemmt(Betrag b)
{
    return eingabeGrenzen.geklemmt(b);
}

// The display lengths (EingFeldLaenge) of the fifteen fields in record
// order: 15 characters for the six leading ones, 4 for the widths; every
// field shows two decimals.
inline constexpr int eingabeFeldlaenge(int feld)
{
    return feld < 6 ? 15 : 4;
}
inline constexpr int eingabeDezimalen = 2;

// An amount as the table window computes with it once it has been put into
// its field with SetWert and read back with GetWert.
inline Betrag ueberEingabefeld(int feld, Betrag b)
{
    return ueberFeld(b, eingabeFeldlaenge(feld), eingabeDezimalen, eingabeGrenzen);
}

// The wanted rate's field ("Gewünschte Ausbringmenge") is an amount field
// like the leading six.
inline constexpr int zielFeldlaenge = eingabeFeldlaenge(0);
inline Betrag ueberZielfeld(Betrag b)
{
    return ueberFeld(b, zielFeldlaenge, eingabeDezimalen, eingabeGrenzen);
}

// What a new table window shows before anything was saved.
Eingabesatz standardEingaben();
