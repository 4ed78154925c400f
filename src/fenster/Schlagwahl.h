#pragma once
// The Feldplan page's line for the season's record: the choice "Schlag"
// and the buttons that book the plan, open the record's window, write the
// task for the terminal and say where the record lives. Choosing a field
// fills the plan's area and the check's land use, red area, harvest and
// what the period already got; the window then computes as for an area
// typed in. The record is reached through its module, loaded the first
// time the farmer opens the choice or presses one of the buttons.

#include <QComboBox>
#include <QWidget>

class Feldplanseite;
class QPushButton;
class TF_Tabelle;

// Asks for its entries each time it opens, so a field made meanwhile is
// there.
class Schlagauswahl : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void oeffnetSich();
};

class Schlagwahl : public QWidget
{
    Q_OBJECT
public:
    explicit Schlagwahl(Feldplanseite *seite);

    QComboBox *auswahl() const { return m_auswahl; }
    // The field chosen, empty for "(kein Schlag)".
    QString schlag() const;

public slots:
    void listeAuffrischen();
    void schlagUebernehmen();
    void buchen();
    void schlaegeZeigen();
    void auftragSchreiben();
    void datenbankEinstellen();

private:
    TF_Tabelle *tabelle() const;
    // What the period already got on the check's day, again (a new day, a
    // booking made).
    void bereitsAuffrischen();
    // The module's settings for the chosen field on the check's day into
    // the check, with its area into the plan where `ganz`; else only what
    // the period already got. False where the record said no.
    bool vorgabeSetzen(bool ganz);
    void knoepfeFreigeben();

    Feldplanseite *m_seite;
    Schlagauswahl *m_auswahl;
    QPushButton *m_buchen, *m_schlaege, *m_auftrag, *m_datenbank;
    bool m_setzt = false;
};

inline constexpr char16_t keinSchlag[] = u"(kein Schlag)";
