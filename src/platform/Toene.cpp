#include "platform/Toene.h"

#include <QApplication>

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
    // Qt offers one system beep only; both sounds use it.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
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
