#include "Hinweisbox.h"

#include <cstdio>

namespace {
Hinweisbox::Faenger &faenger()
{
    static Hinweisbox::Faenger f;
    return f;
}

Hinweisbox::Faenger &anzeige()
{
    static Hinweisbox::Faenger a;
    return a;
}
}

void Hinweisbox::zeigen(const QString &text)
{
    if (faenger())
        faenger()(text);
    else if (anzeige())
        anzeige()(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void Hinweisbox::setAnzeige(Faenger a)
{
    anzeige() = std::move(a);
}

void Hinweisbox::setFaenger(Faenger f)
{
    faenger() = std::move(f);
}

void Hinweis(const QString &text)
{
    Hinweisbox::zeigen(text.left(255));
}
