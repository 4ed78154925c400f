#pragma once
// The print canvas on a QPainter that is already painting (a widget, an
// image), so what is drawn for paper can be drawn on screen by the same
// code. There is no job and no dialog: those calls do nothing.

#include "Druckziel.h"

#include <QPainter>

class Malziel : public Druckziel
{
public:
    explicit Malziel(QPainter &maler);

    bool dialogBestaetigt() override { return true; }
    void setHochformat() override {}
    void setAuftragstitel(const QString &) override {}
    int seitenbreite() const override;
    int seitenhoehe() const override;
    void beginneAuftrag() override {}
    void neueSeite() override {}
    void beendeAuftrag() override {}
    void setPinselfarbe(const QColor &farbe) override;
    void setStiftfarbe(const QColor &farbe) override;
    void setStiftbreite(int breite) override;
    void setStrichmuster(const QVector<double> &muster) override;
    void rechteckFuellen(int x, int y, int breite, int hoehe) override;
    void setSchriftgroesse(int punkte) override;
    void setFett(bool fett) override;
    void textAus(int x, int y, const QString &text) override;
    int textbreite(const QString &text) override;
    void bewegeZu(int x, int y) override;
    void linieZu(int x, int y) override;

private:
    void stiftAnwenden();

    QPainter &m_maler;
    QColor m_farbe = Qt::black;
    int m_breite = 1;
    QVector<double> m_muster;
    QPoint m_stift;
    double m_strecke = 0; // drawn since the last move, as QtDruckziel
};
