#include "Rueckfrage.h"

#include <QMessageBox>
#include <QPushButton>

Rueckfrage::Dialog &Rueckfrage::dialog()
{
    static Dialog naht([](QWidget *eltern, const QString &text, Knoepfe knoepfe) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Varno"), text, QMessageBox::NoButton, eltern);
        box.setTextFormat(Qt::PlainText);
        // The captions are set here, so the box speaks German whatever
        // translations the system has.
        QPushButton *ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton *nein = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        QPushButton *abbrechen = knoepfe == Knoepfe::JaNeinAbbrechen
            ? box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole)
            : nullptr;
        box.setDefaultButton(ja);
        box.setEscapeButton(abbrechen ? abbrechen : nein);
        box.exec();
        if (box.clickedButton() == ja)
            return Antwort::Ja;
        if (box.clickedButton() == nein || !abbrechen)
            return Antwort::Nein;
        return Antwort::Abbrechen;
    });
    return naht;
}

Rueckfrage::Antwort Rueckfrage::fragen(QWidget *eltern, const QString &text, Knoepfe knoepfe)
{
    return dialog()(eltern, text, knoepfe);
}
