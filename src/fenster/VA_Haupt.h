#pragma once
// The main window: an empty window with the menu from which everything is
// reached.

#include <QMainWindow>

class QAction;

class THauptbild : public QMainWindow
{
    Q_OBJECT
public:
    explicit THauptbild(QWidget *parent = nullptr);

    void BerechnungAusbringmengen1Click();
    void Kopyright1Click();
    void Programmbeschreibung1Click();
    void Internet1Click();
    void Beenden1Click();

    QAction *BerechnungAusbringmengen1, *Programmbeschreibung1, *Kopyright1, *Internet1, *Beenden1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void dokumentOeffnen(const QString &dateiname);

    bool m_rahmenGesetzt = false;
};

extern THauptbild *Hauptbild;

// The directory of an executable without its trailing separator: empty for
// one in the root, so that Progpath + "/name" still names the file there.
QString programmverzeichnis(const QString &programmpfad);
