#include "cli/KommandozeilePdf.h"

#include "dialogs/DU_basis.h"
#include "print/QtDruckziel.h"
#include "print/DU_druck.h"
#include "table/VA_Liste.h"

#include <QDateTime>

bool listeAlsPdfSchreiben(const QString &datei, const Eingabesatz &eingaben, const Tabelle &tabelle)
{
    QtDruckziel pdf(datei);
    Druckziel *vorher = druckziel();
    setDruckziel(&pdf);
    ListeDrucken(listeninhaltAus(eingaben, tabelle, QDateTime::currentDateTime()));
    setDruckziel(vorher);
    return !Abbruch && !pdf.auftragFehlgeschlagen();
}
