#include "Dateiwahl.h"

#include <QFileDialog>

Dateiwahl::Dialog &Dateiwahl::dialog()
{
    static Dialog naht(
        [](QWidget *eltern, const QString &titel, const QString &vorschlag, const QString &filter) {
            return QFileDialog::getSaveFileName(eltern, titel, vorschlag, filter);
        });
    return naht;
}

QString Dateiwahl::speichernUnter(QWidget *eltern, const QString &titel, const QString &vorschlag, const QString &filter)
{
    return dialog()(eltern, titel, vorschlag, filter);
}
