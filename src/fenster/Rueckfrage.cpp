#include "Rueckfrage.h"

#include <QMessageBox>
#include <QPushButton>

Rueckfrage::Dialog &Rueckfrage::dialog()
{
    static Dialog naht([](QWidget *eltern, const QString &text) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Varno"), text, QMessageBox::NoButton, eltern);
        box.setTextFormat(Qt::PlainText);
        // The captions are set here, so the box speaks German whatever
        // translations the system has.
        QPushButton *ja = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton *nein = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        QPushButton *abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
        box.setDefaultButton(ja);
        box.setEscapeButton(abbrechen);
        box.exec();
        if (box.clickedButton() == ja)
            return Antwort::Ja;
        if (box.clickedButton() == nein)
            return Antwort::Nein;
        return Antwort::Abbrechen;
    });
    return naht;
}

Rueckfrage::Antwort Rueckfrage::fragen(QWidget *eltern, const QString &text)
{
    return dialog()(eltern, text);
}
