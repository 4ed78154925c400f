#include "table/KommandozeilePdf.h"

#include "dialogs/DU_basis.h"
#include "platform/QtDruckziel.h"
#include "print/DU_druck.h"
#include "table/VA_Liste.h"

#include <QDateTime>

bool listeAlsPdfSchreiben(const QString &datei, const Eingabesatz &eingaben, const Tabelle &tabelle)
{
    QtDruckziel pdf(datei);
    Druckziel *vorher = druckziel();
    setDruckziel(&pdf);
    // The listing reads what the grids show, and they show an empty row 1
    // where no speed lies in the range.
    Tabelle gezeigt = tabelle;
    gezeigt.mengen = sichtbareZeilen(gezeigt.mengen);
    gezeigt.stickstoff = sichtbareZeilen(gezeigt.stickstoff);
    ListeDrucken(listeninhaltAus(eingaben, gezeigt, QDateTime::currentDateTime()));
    setDruckziel(vorher);
    return !Abbruch && !pdf.auftragFehlgeschlagen();
}
