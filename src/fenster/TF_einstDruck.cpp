#include "TF_einstDruck.h"

#include "DU_druck.h"

#include "Fensterrahmen.h"

#include <QApplication>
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

QPrintDialog *TF_einstDruck::PrintDialog1()
{
    if (!m_printDialog1)
        m_printDialog1 = new QPrintDialog(&m_drucker.printer(), this);
    return m_printDialog1;
}

void TF_einstDruck::FormCreate()
{
    m_drucker.setDialog([this](QPrinter &) {
        QPrintDialog *dialog = PrintDialog1();
        // Qt centres a dialog on its first showing only, over this window,
        // which is never shown; the user looks at the window that asked.
        if (!dialog->testAttribute(Qt::WA_Resized))
            dialog->adjustSize();
        QWidget *ueber = QApplication::activeModalWidget();
        if (!ueber || ueber == dialog)
            ueber = QApplication::activeWindow();
        if (!ueber && parentWidget())
            ueber = parentWidget()->window();
        rahmenZentrierenUeber(dialog, ueber);
        return dialog->exec() == QDialog::Accepted;
    });
    DU_druckInitialisieren();
    setDruckziel(&m_drucker);
    m_drucker.setAuftragstitel(QStringLiteral("Merulanto"));
}
