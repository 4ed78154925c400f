#include "Start.h"

#include "VA_Haupt.h"
#include "VA_info.h"
#include "DU_Meldu.h"
#include "Tbasis.h"
#include "Fensterrahmen.h"
#include "TF_einstDruck.h"
#include "VA_Tabelle.h"

void varnoFensterErzeugen()
{
    Hauptbild = new THauptbild;
    // The main window's frame, needed when it is first shown, is asked for
    // with the loading window's, which is read while it is worked out: the
    // window manager answers both before it maps the loading window.
    rahmenVormerken(Hauptbild);
    F_Meldung = new TF_Meldung;
    Fortschritt(QStringLiteral("VArno wird geladen"), 0);
    F_Tabelle = new TF_Tabelle(Hauptbild);
    F_einstDruck = new TF_einstDruck(Hauptbild);
    F_Info = new TF_Info(Hauptbild);
    basis = new Tbasis(Hauptbild);
    Fortschritt(QString(), 0);
}
