#pragma once
// The table window, where Varno does its job.
//
// How inputs become grids and the listing: the fifteen numeric fields and
// the name field hold one Eingabesatz. "Tabelle neu berechnen"
// (BitBtn4Click) reads the six leading fields with GetWert one after the
// other, stopping with a message at the first that fails its check, then
// the nine widths; TabelleBerechnen turns the record into the cell texts of
// both grids, and the grids are the table's only store. "Liste drucken"
// (BitBtn2Click) recomputes the same way and prints what the grids then
// hold. Opening the window (FormActivate) loads the saved inputs into the
// fields and recomputes; every way of closing it (FormClose) saves them.

#include "table/Eingabesatz.h"
#include "table/Tabellengitter.h"
#include "table/Tabellenrechnung.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class tinputCur;

class TF_Tabelle : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Tabelle(QWidget *parent = nullptr);

    void BitBtn4Click();
    void BitBtn2Click();
    void FormActivate();
    void FormClose();

    // The fifteen numeric fields in record order: tinputCur1 … tinputCur6,
    // tinputCur8 … tinputCur16.
    const std::array<tinputCur *, 15> &zahlenfelder() const { return m_felder; }
    // The fields' current values read with GetWert (clamping as it does)
    // and the name, as saving stores them.
    Eingabesatz eingabenLesen();
    // Puts a record into the fields with SetWert and into Edit1.
    void eingabenZeigen(const Eingabesatz &e);

    static QString zellentext(const QTableWidget *grid, int spalte, int zeile);
    // The table as the grids hold it: row 0 and every row up to the row
    // count, of StringGrid1 and StringGrid2.
    Tabelle gridTabelle() const;

    QLineEdit *Edit1;
    tinputCur *tinputCur1, *tinputCur2, *tinputCur3, *tinputCur4, *tinputCur5, *tinputCur6;
    tinputCur *tinputCur8, *tinputCur9, *tinputCur10, *tinputCur11, *tinputCur12, *tinputCur13,
        *tinputCur14, *tinputCur15, *tinputCur16;
    QPushButton *BitBtn4, *BitBtn1, *BitBtn2;
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    Tabellengitter *StringGrid1, *StringGrid2;

    // The modal result of "Ende": abort, as the window has always closed.
    static constexpr int mrAbort = 3;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void gridFuellen(QTableWidget *grid, const Tabellenzeile &kopf, const QVector<Tabellenzeile> &zeilen);
    static void zelleSetzen(QTableWidget *grid, int spalte, int zeile, const QString &text);

    std::array<tinputCur *, 15> m_felder{};
};

extern TF_Tabelle *F_Tabelle;
