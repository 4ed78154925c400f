#include "print/TF_einstDruck.h"

#include "print/DU_druck.h"

#include <QPrintDialog>

TF_einstDruck *F_einstDruck = nullptr;

TF_einstDruck::TF_einstDruck(QWidget *parent) : QDialog(parent)
{
    FormCreate();
}

TF_einstDruck::~TF_einstDruck()
{
    if (druckziel() == &m_drucker)
        setDruckziel(nullptr);
    if (F_einstDruck == this)
        F_einstDruck = nullptr;
}

void TF_einstDruck::FormCreate()
{
    PrintDialog1 = new QPrintDialog(&m_drucker.drucker(), this);
    m_drucker.setDialog([this](QPrinter &) { return PrintDialog1->exec() == QDialog::Accepted; });
    DU_druckInitialisieren();
    setDruckziel(&m_drucker);
    m_drucker.setAuftragstitel(QStringLiteral("Merulanto"));
}
