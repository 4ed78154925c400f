#include "dialogs/Tbasis.h"

#include "dialogs/DU_basis.h"

Tbasis *basis = nullptr;

Tbasis::Tbasis(QWidget *parent)
    : QWidget(parent)
{
    setzeDeutscheFormate();
}
