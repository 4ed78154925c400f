#include "Tabellenlauf.h"

#include "Kommandozeile.h"
#include "Schlagoptionen.h"
#include "basis/DU_basis.h"
#include "dateien/Dateinamen.h"
#include "duengung/Duengepruefung.h"

#include <cstdio>

bool tabellenaufrufLesen(const QStringList &argumente, Tabellenaufruf &aufruf, QString &fehler)
{
    Kommando k;
    if (!kommandoLesen(argumente, k, fehler))
        return false;
    aufruf.hilfe = k.hilfe;
    aufruf.datum = k.duengung.wert(Eingabe::Datum);
    return true;
}

namespace {

QString produktname(const Eingabesatz &e)
{
    Guelleart art = e.Duengung.guelleart;
    if (art == Guelleart::Unbekannt)
        art = guelleartAusName(e.Name);
    return art == Guelleart::Unbekannt ? QStringLiteral("Gülle") : guelleartText(art);
}

} // namespace

std::optional<Tabellenstand> tabelleProbieren(const QStringList &argumente, QTextStream &fehler, int &rc)
{
    setzeDeutscheFormate();
    Kommando k;
    QString meldung;
    if (!kommandoLesen(argumente, k, meldung)) {
        fehler << meldung << '\n';
        rc = ausgangEingabefehler;
        return std::nullopt;
    }
    // Files are for the real run.
    k.pdf.clear();
    k.diagrammSvg.clear();
    QString gesagt;
    QString tabelle;
    QTextStream fehlerPuffer(&gesagt);
    QTextStream ausPuffer(&tabelle);
    Tabellenstand stand;
    rc = kommandoAusfuehren(k, ausPuffer, fehlerPuffer, {}, [&](const Berechnung &b) {
        stand.pruefung = b.eingaben().Duengung;
        stand.menge = b.ergebnis()->feldplan.ausbringmenge;
        stand.produkt = produktname(b.eingaben());
        return int(ausgangOk);
    });
    if (rc != ausgangOk) {
        fehlerPuffer.flush();
        fehler << gesagt;
        return std::nullopt;
    }
    return stand;
}

int tabelleAusgeben(const QStringList &argumente)
{
    return tabellenprogramm(argumente, {}, [&argumente] {
        QList<QByteArray> bytes;
        for (const QString &a : argumente)
            bytes << Dateinamen::alsBytes(a);
        geschwisterStarten(QStringLiteral("varno-tabelle-pdf"), bytes);
        std::fprintf(stderr, "Die PDF-Ausgabe braucht das Programm varno-tabelle-pdf neben varno-tabelle.\n");
    });
}
