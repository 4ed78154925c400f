#pragma once
// varno-tabelle: the setting table without a window. It computes through
// the very code the table window uses (checks, arithmetic, cell texts,
// listing) and prints the tables as text or CSV, or the listing as a PDF.

#include "Kalibrieroptionen.h"
#include "berechnung/Berechnung.h"
#include "tabelle/Tabellenrechnung.h"
#include "ausgaben/Tabellentext.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <array>
#include <functional>
#include <optional>

// The inputs given as options, each as its text, read only once the file
// they override is loaded; the last value given for an option counts.
struct Eingabeoptionen {
    std::optional<QString> name;
    // The amounts with an option of their own, the rows of eingabeTabelle
    // before the widths.
    std::array<std::optional<QString>, ersteBreite> einzeln;
    std::optional<QString> breiten; // all widths at once
    std::optional<QString> ziel;
};

// The field plan's options, each as its text like the inputs'.
struct Feldplanoptionen {
    std::optional<QString> flaeche, breite, nebenzeit, nh4n, p2o5, k2o;
    bool volleFaesser = false;

    bool gegeben() const { return flaeche || breite || nebenzeit || nh4n || p2o5 || k2o || volleFaesser; }
};

struct Kommando {
    bool hilfe = false;
    QString datei;      // --datei: a saved-inputs file to start from
    Eingabeoptionen eingaben;
    // The calibration's options (kalibrierZeilen).
    Optionswerte kalibrierung;
    Feldplanoptionen feldplan;
    // --ziel-einheit: "m3" or "n"; empty when not given.
    QString zielEinheit;
    QString format = QStringLiteral("text");
    bool formatGewaehlt = false;
    QString pdf;
    // --diagramm: the listing in the PDF gets the chart page.
    bool diagramm = false;
    // --diagramm-svg: the chart as SVG into this file.
    QString diagrammSvg;
    // --diagramm-ganz: the chart's rate axis spans the whole table.
    bool diagrammGanz = false;
    // The fertiliser check's options (pruefZeilen): --pruefen switches it on
    // for a land use; the others only count with it (or with a --datei
    // record that has it on).
    Optionswerte duengung;
};

// Reads a number as the table window's fields do (German separators, the
// display form included) and clamps it to the field bounds. A text that is
// no number is refused here rather than silently taken as 0.
bool zahlLesen(const QString &text, Betrag &wert);

enum Ausgang { ausgangOk = 0, ausgangDateifehler = 1, ausgangEingabefehler = 2 };

// Reads the arguments (the program name first). On a mistake returns
// false with a German message in `fehler`.
bool kommandoLesen(const QStringList &argumente, Kommando &kommando, QString &fehler);

QString hilfetext();

// The listing of a computed table as the bytes of a PDF file; empty when
// it could not be made. With a field plan, its block follows the tables;
// with `mitDiagramm` the chart's page follows, over the whole
// table with `diagrammGanz`. Printing needs the GUI
// libraries, so the program that has them passes it in; the one without
// hands the whole command over to its sibling there.
using PdfAusgabe = std::function<std::optional<QByteArray>(Berechnung &, bool mitDiagramm, bool diagrammGanz)>;

// Called once the table is computed, before any file is written or the
// tables printed (varno-tabelle-schlag takes the check's settings and the
// plan's rate from there); an exit code other than 0 ends the run with it.
using Rechenabschluss = std::function<int(const Berechnung &)>;

// Runs a read command; whatever the table window would have shown in a box
// goes to `fehler`. Returns the exit code.
int kommandoAusfuehren(const Kommando &kommando, QTextStream &aus, QTextStream &fehler, const PdfAusgabe &pdf = {},
                       const Rechenabschluss &abschluss = {});

// The whole of a varno-tabelle program behind its main(): reads the
// arguments (the program name first), computes, writes the tables to
// standard output and any message to standard error, and returns the exit
// code.
// pdfAbgeben, when given, takes a command that writes a PDF over as soon as
// it is read, before anything is loaded or computed; it returns only when
// it could not.
int tabellenprogramm(const QStringList &argumente, const PdfAusgabe &pdf,
                     const std::function<void()> &pdfAbgeben = {});
// Called first in main(), before the application object speaks.
void toolkitMeldungenFiltern();
