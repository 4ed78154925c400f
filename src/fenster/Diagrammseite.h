#pragma once
// The table window's last page, "Diagramm": the rate over the speed for
// every working width, with the wanted rate and any cap as lines across,
// drawn from the chart's description (Diagramm.h) by the same code that
// draws it on paper (Diagrammzeichnung.h). The page draws every table its
// calculation computes, with the caps of the calculation's check settings,
// redrawn on its signals; it keeps the description for the listing when
// "Diagramm mitdrucken" is ticked.

#include "diagramm/Diagramm.h"

#include <QWidget>
#include <functional>
#include <optional>

class Berechnung;
class QCheckBox;
class QComboBox;
class QLabel;

class Diagrammseite : public QWidget
{
    Q_OBJECT
public:
    explicit Diagrammseite(QWidget *parent = nullptr);

    // The calculation drawn from now on; its check settings give the caps
    // (setGrenzen may put others in their place).
    void setBerechnung(Berechnung *berechnung);

    QComboBox *einheitWahl() const { return m_einheitWahl; }
    QCheckBox *mitdruckenWahl() const { return m_mitdrucken; }
    QCheckBox *ganzerBereichWahl() const { return m_ganzerBereich; }
    QLabel *veraltetHinweis() const { return m_veraltet; }
    QWidget *flaeche() const { return m_flaeche; }

    Zieleinheit einheit() const;
    bool mitdrucken() const;

    // The caps of the fertiliser rules for the inputs and the shown unit,
    // asked at every computation and change of unit; none until set.
    using Grenzen = std::function<Diagrammgrenzen(const Eingabesatz &e, Zieleinheit gezeigt)>;
    void setGrenzen(Grenzen grenzen);
    // The settings behind the caps changed: asked again, drawn again.
    void grenzenGeaendert() { beschreiben(); }

    // The computed table, the inputs it came from and the Zielmenge page
    // worked out for them.
    void zeigen(const Eingabesatz &e, const Tabelle &tabelle, const std::optional<Zieltabelle> &ziel);
    void setVeraltet(bool veraltet);
    bool istVeraltet() const { return m_istVeraltet; }

    // What the page shows; empty before the first computation. Described
    // only when asked for (the page painted, the listing printed), so a
    // computation costs nothing here while the page is hidden.
    const std::optional<Diagramm> &diagramm() const;
    // A new table or new caps are not described yet.
    bool beschreibungAussteht() const { return m_neuBeschreiben; }

private:
    void beschreiben();

    QComboBox *m_einheitWahl;
    QCheckBox *m_mitdrucken;
    QCheckBox *m_ganzerBereich;
    QLabel *m_veraltet;
    QWidget *m_flaeche;
    Grenzen m_grenzen;
    struct Stand {
        Eingabesatz e;
        Tabelle tabelle;
        std::optional<Zieltabelle> ziel;
    };
    std::optional<Stand> m_stand;
    mutable std::optional<Diagramm> m_diagramm;
    mutable bool m_neuBeschreiben = false;
    bool m_istVeraltet = false;
};
