#include "Berechnungsdatei.h"

#include "Ablageorte.h"
#include "DU_basis.h"
#include "IOFehler.h"
#include "Satzdatei.h"
#include "VA_Eingabedatei.h"

#include <QDir>
#include <QFileInfo>

QString berechnungsordner()
{
    return Ablageorte::benutzerdatenordner() + QStringLiteral("/Berechnungen");
}

bool berechnungsordnerAnlegen()
{
    const QString ordner = berechnungsordner();
    if (QFileInfo(ordner).isDir())
        return true;
    // The data folder is made private, as for the saved inputs.
    if (Ablageorte::eingabeordnerAnlegen(ordner) != 0)
        return false;
    return QDir().mkpath(ordner);
}

QString berechnungsname(const QString &pfad)
{
    QString name = QFileInfo(pfad).fileName();
    const QString endung = QString::fromUtf16(berechnungsEndung);
    if (name.endsWith(endung, Qt::CaseInsensitive) && name.size() > endung.size())
        name.chop(endung.size());
    return name;
}

bool berechnungSpeichern(const QString &pfad, const Eingabesatz &satz)
{
    Eingabepuffer &puffer = eingabepuffer();
    eingabesatzEintragen(satz, puffer);
    Dateiname = pfad;
    // Written beside and renamed over the old one: a full disk or a pulled
    // plug leaves the calculation saved before. Exactly one record, so a
    // file of another program chosen by mistake does not keep its tail.
    return eingabepufferSchreiben();
}

bool berechnungLaden(const QString &pfad, Eingabesatz &satz)
{
    return eingabenLadenAus(pfad, satz);
}
