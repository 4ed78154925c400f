#pragma once
// A window that is never shown: its creation, the last of start-up, fixes
// the German number and date formatting for the rest of the run.

#include <QWidget>

class Tbasis : public QWidget
{
    Q_OBJECT
public:
    explicit Tbasis(QWidget *parent = nullptr);
};

extern Tbasis *basis;
