#include "platform/Hinweisbox.h"

#ifdef VARNO_OHNE_FENSTER
#include <cstdio>
#else
#include <QApplication>
#include <QMessageBox>
#endif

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
#ifdef VARNO_OHNE_FENSTER
    // Without windows the message goes where a console user reads it.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
#else
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
#endif
}

void Hinweisbox::setFaenger(Faenger f)
{
    faenger() = std::move(f);
}
