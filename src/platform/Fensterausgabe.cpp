#include "platform/Fensterausgabe.h"

#include "platform/Hinweisbox.h"
#include "platform/Toene.h"

#include <QApplication>
#include <QMessageBox>

void fensterausgabeEinrichten()
{
    Hinweisbox::setAnzeige([](const QString &text) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    });
    // Qt offers one system beep only; both sounds use it.
    Toene::setWiedergabe([](Ton) { QApplication::beep(); });
}
