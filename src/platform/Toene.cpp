#include "platform/Toene.h"

#ifndef VARNO_OHNE_FENSTER
#include <QApplication>
#endif

namespace {
Toene::Zaehler &zaehler()
{
    static Toene::Zaehler z;
    return z;
}

void spielen(Ton ton)
{
    if (zaehler()) {
        zaehler()(ton);
        return;
    }
#ifndef VARNO_OHNE_FENSTER
    // Qt offers one system beep only; both sounds use it.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
#else
    (void)ton; // a program without windows has no one to beep at
#endif
}
}

void Toene::standard()
{
    spielen(Ton::Standard);
}

void Toene::frage()
{
    spielen(Ton::Frage);
}

void Toene::setZaehler(Zaehler z)
{
    zaehler() = std::move(z);
}
