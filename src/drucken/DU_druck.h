#pragma once
// The list printer: column-oriented listings on a printer page divided into
// character cells (across) and 750 line units (down). Callers move through
// the page with control codes and writers; rules and tables are placed on
// the same grid. There is one engine with one state, as unit-level
// variables, and one job at a time. All drawing goes to the Druckziel set
// with setDruckziel().

#include "Druckziel.h"

#include <QString>
#include <array>
#include <functional>
#include <bitset>
#include <cstdint>

// Font size (points) and line spacing (line units) of the three font modes.
struct Druckeinstellungssatz {
    std::uint8_t SchmalGroesse = 0;
    std::uint8_t SchmalAbstand = 0;
    std::uint8_t NormalGroesse = 0;
    std::uint8_t NormalAbstand = 0;
    std::uint8_t BreitGroesse = 0;
    std::uint8_t BreitAbstand = 0;
};
extern Druckeinstellungssatz Druckeinstellungen;

// Page geometry in device units, computed by DruckStart.
extern std::int32_t RandLinks;
extern std::int32_t RandRechts;
extern std::int32_t RandOben;
extern std::int32_t RandUnten;
extern std::int32_t Druckbreite;
extern std::int32_t Druckhoehe;
extern std::int32_t Zeileneinheit;
extern std::int32_t Zeichenbreite;

// Positions in character cells and line units from the margins.
extern std::int32_t Spaltenpos;
extern std::int32_t Zeilenpos;
extern std::int32_t Zeilenabstand;
// Pages finished in the current job; the header shows Blattnummer + 1.
extern std::int32_t Blattnummer;
extern std::int32_t TabellenOben;

extern bool KopfFaellig;
// Wide wins over narrow; neither set means normal.
extern bool SchmalAktiv;
extern bool BreitAktiv;
extern bool TabelleOffen;

constexpr int AnzahlSpalten = 49;
// Only members 0..48 are ever consulted.
extern std::bitset<256> Spalten;
extern std::array<std::uint8_t, AnzahlSpalten> Spaltenbreiten;
// Row r, cell c is printed in column 37 + c; row 3, cell 0 is the page
// number, which Seitenkopf writes itself.
extern std::array<std::array<QString, 3>, 4> Seitenkopfzellen;
// Run by Seitenkopf just before it prints, with the page's number counted
// from 0: a listing that knows what each page holds fills that page's own
// cells here. Empty, every page gets the same cells.
extern std::function<void(int blatt)> Seitenkopfvorbereitung;

// The printer the engine draws on; not owned.
void setDruckziel(Druckziel *ziel);
Druckziel *druckziel();

// Brings the engine to its start-up state: settings zero-filled, positions
// and geometry 0, flags clear, all 49 columns selected with their initial
// widths, header cells empty. Run when the print-settings window is created.
void DU_druckInitialisieren();

void DruckStart();
void DruckEnde();
void Steuerzeichen(int code);
void Schmalschrift();
void Normalschrift();
void Breitschrift();
void FettEin();
void FettAus();

void LinieWaagerecht(int vonSpalte, int bisSpalte, int zeile);
void LinieSenkrecht(int spalte, int vonZeile, int bisZeile);
// A line under the text of the current line, from the left edge of one
// character cell to the left edge of another.
void Unterstreichen(int vonSpalte, int bisSpalte);
void Tabellenanfang();
void Zeilentrenner();
void Tabellenende();
void Freitext(const QString &text);
void Zeichenweise(const QString &text);
void ZelleLinks(const QString &text, int breite);
void ZelleRechts(const QString &text, int breite);
void Seitenkopf();
