#pragma once
// The lines every page of the table window puts above or below its grid
// (the stale notice, the fertiliser check's result and its note), what the
// check gives for them, and the choice lists the pages share.

#include <QStringList>

class Berechnung;
class QComboBox;
class QLabel;
class QWidget;

// A line of text above or below a page's grid, indented like the wanted
// rate's caption; hidden until there is something to say. Every page of
// the table window uses it.
QLabel *seitenzeile(QWidget *seite, const QString &text);
// A choice list that shows its entries whole: the closed list as wide as
// its longest entry up to `hoechstens` design pixels (the page must still
// fit the window's design size), the open list always as wide as it.
void auswahlGanzZeigen(QComboBox *wahl, int hoechstens = 320);
// The notice a page shows above its grid while its table is stale.
QLabel *veraltetHinweis(QWidget *seite);
// The fertiliser check's result lines and the note under them, for the
// pages that show them; both hidden until there is a result.
QLabel *duengeErgebniszeile(QWidget *seite);
QLabel *ohneGewaehrZeile(QWidget *seite);
void duengeErgebnisZeigen(QLabel *ergebnis, QLabel *hinweis, const QStringList &zeilen);

// The check's result lines with the rules' notes, for the wanted rate or,
// with `plan`, for the rate the field plan spreads (on whole tanks the
// adjusted one): as the calculation's results give them, or before its
// first computation as its settings alone do. None while the check is off.
QStringList pruefzeilen(Berechnung &berechnung, bool plan);
// The legend of the cap's marks under the table grids; empty likewise.
QString grenzLegendeFuer(Berechnung &berechnung);
