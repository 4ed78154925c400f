#pragma once
// The print-settings window: never shown. It owns the printer and its
// print dialog PrintDialog1, and creating it brings the list printer to
// its start-up state and points it at that printer.

#include "QtDruckziel.h"

#include <QDialog>

class QPrintDialog;

class TF_einstDruck : public QDialog
{
    Q_OBJECT
public:
    explicit TF_einstDruck(QWidget *parent = nullptr);
    ~TF_einstDruck() override;

    QtDruckziel &ziel() { return m_drucker; }
    // Made on first use: building a print dialog asks the system for its
    // printers, which start-up need not wait for.
    QPrintDialog *PrintDialog1();

private:
    void FormCreate();

    QtDruckziel m_drucker;
    QPrintDialog *m_printDialog1 = nullptr;
};

extern TF_einstDruck *F_einstDruck;
