#pragma once
// The inputs of one calculation, as the table window holds them and as the
// saved-inputs file stores them.

#include "betrag/Betrag.h"
#include "duengung/Duengeeinstellungen.h"
#include "betrag/Eingabefilter.h"
#include "eingaben/Satzmasse.h"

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
    std::array<Betrag, anzahlBreiten> Arbeitsbreite{}; // metres
    // The wanted rate, in ZielEinheit; 0 or below means none. Kept in the
    // reserve bytes of the stored record only where mitZiel is set, so a
    // record that never had one goes back to its file as it came.
    Betrag Zielmenge = 0;
    Zieleinheit ZielEinheit = Zieleinheit::KubikmeterJeHektar;
    bool mitZiel = false;
    // The fertiliser check's settings (all but the date), kept in the
    // block "DUEV" only where mitDuengung is set: once the check was
    // switched on, so a record that never had it stays byte for byte.
    Duengeeinstellungen Duengung;
    bool mitDuengung = false;
    // The field plan ("Feldplan" page): kept in the reserve's block "FELD"
    // only where mitFeld is set, like the wanted rate.
    Betrag FeldFlaeche = 0;         // ha
    Betrag Nebenzeit = 0;           // minutes of filling and road per load
    std::uint8_t FeldBreite = 0;    // which of the nine widths, 0..8
    bool VolleFaesser = false;      // the rate adjusted to whole loads
    bool mitFeld = false;
    // The slurry's other nutrients, kg per m³, in the block "NAEH" where
    // mitNaehr is set.
    Betrag NH4N = 0;
    Betrag P2O5 = 0;
    Betrag K2O = 0;
    bool mitNaehr = false;

    // The amounts in record order, the first rows of eingabeTabelle.
    std::array<Betrag *, anzahlBetraege> betraege();
    std::array<const Betrag *, anzahlBetraege> betraege() const;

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

inline std::array<Betrag *, anzahlBetraege> Eingabesatz::betraege()
{
    return eingabesatz_detail::betraegeVon(*this);
}

inline std::array<const Betrag *, anzahlBetraege> Eingabesatz::betraege() const
{
    return eingabesatz_detail::betraegeVon(*this);
}

// A value as the fields' GetWert leaves it: clamped to their bounds.
inline Betrag eingabeGeklemmt(Betrag b)
{
    return eingabeGrenzen.geklemmt(b);
}

// What a new table window shows before anything was saved.
Eingabesatz standardEingaben();
