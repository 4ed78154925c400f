#pragma once
// The grids of the table window: a QTableWidget whose heading row and
// leading columns stay where they are while the numbers scroll beneath
// them, as a string grid's fixed row and columns do.
//
// The cells, fixed ones included, stay in the one model, so code reads and
// writes every text by row and column as before (row 0 is the heading
// row). The grid's own view hides the fixed row and columns and leaves a
// margin for them; three views over the same model without focus or
// selection (the heading row, the leading columns and their corner) fill
// that margin and follow the scrolling. So a fixed cell can never be
// selected, clicked or made current, and no data row hides behind a
// heading.

#include <QTableWidget>

class QTableView;
class Zellenzeichner;

class Tabellengitter : public QTableWidget
{
    Q_OBJECT
public:
    Tabellengitter(int zeilen, int spalten, int festeSpalten, QWidget *parent = nullptr);
    // A grid as the table window shows it: its design's cell sizes, the
    // fixed-width font, no editing.
    static Tabellengitter *imEntwurf(QWidget *seite, int zeilen, int spalten, int festeSpalten);

    bool istFest(int zeile, int spalte) const { return zeile == 0 || spalte < m_festeSpalten; }

    // A cell's text, empty where the cell has none yet.
    QString zellentext(int spalte, int zeile) const;
    // Sets a cell's text, making the cell first where needed: fixed cells
    // shown in the buttons' colour and never selectable.
    void zelleSetzen(int spalte, int zeile, const QString &text);
    // Gives every cell an empty text, so each one exists from the start.
    void zellenLeeren();

    // The selected cells as tab-separated lines (unselected cells inside
    // the selection's span empty), or, when nothing or every cell is
    // selected, the whole grid with its heading row; each cell without its
    // leading blanks, so the numbers paste into a spreadsheet as numbers.
    QString kopiertext() const;
    // Every cell, heading row and fixed columns included, whatever is
    // selected.
    QString tabellentext() const;
    // Puts kopiertext() on the clipboard (Ctrl+C, "Kopieren").
    void kopieren();
    // Puts tabellentext() on the clipboard ("Tabelle kopieren").
    void tabelleKopieren();
    // The context menu: "Kopieren", "Tabelle kopieren" and "Als CSV
    // speichern …".
    void kontextmenueZeigen(const QPoint &globalPos);

    // A table that no longer belongs to the inputs on screen draws every
    // text in the disabled text colour until it is computed again.
    void setVeraltet(bool veraltet);
    bool istVeraltet() const;

signals:
    // "Als CSV speichern …" was chosen; the window knows the whole table.
    void csvSpeichernGewaehlt();

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QTableView *festeAnsicht();
    void festeAnsichtenLegen();

    int m_festeSpalten;
    QTableView *m_kopf = nullptr;   // row 0 beyond the fixed columns
    QTableView *m_spalten = nullptr; // the fixed columns below row 0
    QTableView *m_ecke = nullptr;   // row 0 of the fixed columns
    bool m_legtGerade = false;
    Zellenzeichner *m_zeichner = nullptr;
};
