/*
 * Every question to the user passes through a function held in a static seam: the three public
 * calls only forward their arguments to whatever the matching seam holds, at first the QFileDialog
 * call.
 */
#include "Dateiwahl.h"

#include <QFileDialog>

Dateiwahl::Dialog &Dateiwahl::dialog()
{
    // Made on the first call and kept from then on, so a function put in through the returned
    // reference answers later calls too.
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

Dateiwahl::Dialog &Dateiwahl::oeffnenDialog()
{
    // A separate seam of the same type: replacing the save dialog leaves this one alone.
    static Dialog naht(
        [](QWidget *eltern, const QString &titel, const QString &ordner, const QString &filter) {
            return QFileDialog::getOpenFileName(eltern, titel, ordner, filter);
        });
    return naht;
}

QString Dateiwahl::oeffnen(QWidget *eltern, const QString &titel, const QString &ordner, const QString &filter)
{
    return oeffnenDialog()(eltern, titel, ordner, filter);
}

Dateiwahl::Ordnerdialog &Dateiwahl::ordnerDialog()
{
    static Ordnerdialog naht([](QWidget *eltern, const QString &titel, const QString &ordner) {
        return QFileDialog::getExistingDirectory(eltern, titel, ordner);
    });
    return naht;
}

QString Dateiwahl::ordner(QWidget *eltern, const QString &titel, const QString &vorschlag)
{
    return ordnerDialog()(eltern, titel, vorschlag);
}
