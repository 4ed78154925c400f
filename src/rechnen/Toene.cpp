#include "Toene.h"

namespace {
Toene::Zaehler &zaehler()
{
    static Toene::Zaehler z;
    return z;
}

Toene::Zaehler &wiedergabe()
{
    static Toene::Zaehler w;
    return w;
}

void spielen(Ton ton)
{
    if (zaehler())
        zaehler()(ton);
    else if (wiedergabe())
        wiedergabe()(ton);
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

void Toene::setWiedergabe(Zaehler w)
{
    wiedergabe() = std::move(w);
}

void Toene::setZaehler(Zaehler z)
{
    zaehler() = std::move(z);
}
