#pragma once
// What drawing needs from a canvas (Zeichenflaeche): the page size in
// device units, colours, pen, font, text and lines; the chart draws only
// through this, on screen (Malziel) and on paper. What the list printer
// needs from a printer besides (Druckziel): the print dialog's answer and
// the job. The engine in DU_druck prints only through that, so a
// recording target can stand in for the real printer (QtDruckziel) in
// tests, benchmarks and tools.

#include <QColor>
#include <QString>
#include <QVector>

class Zeichenflaeche
{
public:
    virtual ~Zeichenflaeche() = default;

    // Size of the page in device units (a printer's valid after the dialog).
    virtual int seitenbreite() const = 0;
    virtual int seitenhoehe() const = 0;

    virtual void setPinselfarbe(const QColor &farbe) = 0;
    virtual void setStiftfarbe(const QColor &farbe) = 0;
    virtual void setStiftbreite(int breite) = 0;
    // Dashes and gaps of the lines drawn from now on, in pen widths, as
    // QPen's dash pattern; empty draws them solid. A canvas that cannot
    // dash draws solid.
    virtual void setStrichmuster(const QVector<double> &muster) { (void)muster; }
    // Fills a rectangle with the brush colour (setPinselfarbe), so a label
    // can stand clear of the lines beneath it. A canvas that cannot fill
    // leaves it.
    virtual void rechteckFuellen([[maybe_unused]] int x, [[maybe_unused]] int y, [[maybe_unused]] int breite,
                                 [[maybe_unused]] int hoehe)
    {
    }
    virtual void setSchriftgroesse(int punkte) = 0;
    virtual void setFett(bool fett) = 0;

    // (x, y) is the top-left corner of the text, not its baseline.
    virtual void textAus(int x, int y, const QString &text) = 0;
    virtual int textbreite(const QString &text) = 0;
    virtual void bewegeZu(int x, int y) = 0;
    virtual void linieZu(int x, int y) = 0;
};

class Druckziel : public virtual Zeichenflaeche
{
public:
    // Shows the print dialog modally; true when the user confirmed it.
    virtual bool dialogBestaetigt() = 0;

    virtual void setHochformat() = 0;
    virtual void setAuftragstitel(const QString &titel) = 0;

    virtual void beginneAuftrag() = 0;
    virtual void neueSeite() = 0;
    virtual void beendeAuftrag() = 0;
    // After the job: why the printer did not take it, in words for the
    // farmer, or empty when it did (or cannot tell).
    virtual QString auftragsfehler() const { return {}; }
};
