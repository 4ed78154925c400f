#include "platform/Hinweisbox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
Hinweisbox::Faenger &faenger()
{
    static Hinweisbox::Faenger f;
    return f;
}
}

void Hinweisbox::zeigen(const QString &text)
{
    if (faenger()) {
        faenger()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void Hinweisbox::setFaenger(Faenger f)
{
    faenger() = std::move(f);
}
