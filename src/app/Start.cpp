#include "app/Start.h"

#include "app/VA_Haupt.h"
#include "app/VA_info.h"
#include "dialogs/DU_Meldu.h"
#include "dialogs/Tbasis.h"
#include "platform/Fensterrahmen.h"
#include "print/TF_einstDruck.h"
#include "table/VA_Tabelle.h"

void varnoFensterErzeugen()
{
    Hauptbild = new THauptbild;
    F_Meldung = new TF_Meldung;
    // The main window's frame, needed when it is first shown, is worked out
    // by the window manager meanwhile, after the loading window's map, which
    // the user is waiting for.
    rahmenAnfragen(Hauptbild);
    Fortschritt(QStringLiteral("VArno wird geladen"), 0);
    F_Tabelle = new TF_Tabelle(Hauptbild);
    F_einstDruck = new TF_einstDruck(Hauptbild);
    F_Info = new TF_Info(Hauptbild);
    basis = new Tbasis(Hauptbild);
    Fortschritt(QString(), 0);
}
