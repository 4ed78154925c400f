/*
 * Makes the form's m_drucker the current print target while the form lives, and lets it ask for
 * confirmation through the print dialog.
 */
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
    // Only this form's own target is withdrawn; one set by others since stays.
    if (druckziel() == &m_drucker)
        setDruckziel(nullptr);
    if (F_einstDruck == this)
        F_einstDruck = nullptr;
}

QPrintDialog *TF_einstDruck::PrintDialog1()
{
    // Built at the first print, then reused.
    if (!m_printDialog1)
        m_printDialog1 = new QPrintDialog(&m_drucker.printer(), this);
    return m_printDialog1;
}

void TF_einstDruck::FormCreate()
{
    m_drucker.setDialog([this](QPrinter &) { return PrintDialog1()->exec() == QDialog::Accepted; });
    DU_druckInitialisieren();
    setDruckziel(&m_drucker);
    m_drucker.setAuftragstitel(QStringLiteral("Merulanto"));
}
