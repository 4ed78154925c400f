#pragma once
// A Druckziel that draws nothing and remembers every call instead, with a
// page size of one's choice and a text width of a fixed number of device
// units per character, so listings can be checked point for point and
// timed without a printer.

#include "Druckziel.h"

#include <QColor>
#include <QList>
#include <QString>

class Aufzeichnung : public Druckziel
{
public:
    enum class Art {
        Dialog,
        Hochformat,
        Titel,
        Beginn,
        NeueSeite,
        Ende,
        Pinselfarbe,
        Stiftfarbe,
        Stiftbreite,
        Schriftgroesse,
        Fett,
        Text,
        BewegeZu,
        LinieZu,
        Strichmuster,
        RechteckFuellen,
    };

    struct Aufruf {
        Art art;
        int x = 0;
        int y = 0;
        QString text{}; // Titel, Text
        int wert = 0;  // Stiftbreite, Schriftgroesse, Fett (0/1), Dialog (0/1)
        QColor farbe{}; // Pinselfarbe, Stiftfarbe
        int seite = 0; // 0 before the job, then 1, 2 … for each page
        QVector<double> muster{}; // Strichmuster
    };

    // A text as it reached the page, with the font it was drawn in.
    struct Text {
        int seite;
        int x;
        int y;
        QString text;
        int schriftgroesse;
        bool fett;
        friend bool operator==(const Text &, const Text &) = default;
    };

    // A drawn line from one point to another.
    struct Linie {
        int seite;
        int x1;
        int y1;
        int x2;
        int y2;
        friend bool operator==(const Linie &, const Linie &) = default;
    };

    explicit Aufzeichnung(int seitenbreite = 4800, int seitenhoehe = 6800, int zeichenbreite = 30);

    void setDialogAntwort(bool bestaetigt) { m_antwort = bestaetigt; }
    void setSeitengroesse(int breite, int hoehe);
    void setZeichenbreite(int einheiten) { m_zeichenbreite = einheiten; }
    // Forgets what was recorded; a job under way stays on its page.
    void leeren();

    const QList<Aufruf> &aufrufe() const { return m_aufrufe; }
    // Read off the calls, so recording itself stays cheap.
    const QList<Text> &texte() const;
    const QList<Linie> &linien() const;
    // All texts drawn at height y of a page, joined in order of x: reads a
    // printed line back (the blanks of right-aligned cells are texts too).
    QString zeile(int seite, int y) const;
    // Pages begun so far: 1 after beginneAuftrag, one more per neueSeite.
    int seiten() const { return m_seite; }
    bool auftragBegonnen() const;
    bool auftragBeendet() const;

    bool dialogBestaetigt() override;
    void setHochformat() override;
    void setAuftragstitel(const QString &titel) override;
    int seitenbreite() const override { return m_breite; }
    int seitenhoehe() const override { return m_hoehe; }
    void beginneAuftrag() override;
    void neueSeite() override;
    void beendeAuftrag() override;
    void setPinselfarbe(const QColor &farbe) override;
    void setStiftfarbe(const QColor &farbe) override;
    void setStiftbreite(int breite) override;
    void setStrichmuster(const QVector<double> &muster) override;
    // Recorded with its corner in x, y and its size in muster.
    void rechteckFuellen(int x, int y, int breite, int hoehe) override;
    void setSchriftgroesse(int punkte) override;
    void setFett(bool fett) override;
    void textAus(int x, int y, const QString &text) override;
    int textbreite(const QString &text) override;
    void bewegeZu(int x, int y) override;
    void linieZu(int x, int y) override;

private:
    void merken(Aufruf aufruf);
    void ableiten() const;

    QList<Aufruf> m_aufrufe;
    bool m_antwort = true;
    int m_breite;
    int m_hoehe;
    int m_zeichenbreite;
    int m_seite = 0;
    // The canvas as it stands, and as it stood when the recording was last
    // emptied, where reading off the calls has to start.
    struct Leinwand {
        int schriftgroesse = 0;
        bool fett = false;
        int stiftX = 0;
        int stiftY = 0;
    };
    Leinwand m_leinwand;
    Leinwand m_anfang;
    mutable bool m_abgeleitet = false;
    mutable QList<Text> m_texte;
    mutable QList<Linie> m_linien;
};
