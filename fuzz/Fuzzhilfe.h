#pragma once
// What every fuzz target needs: the process-wide number settings the
// program fixes at start-up, silent sounds, and a way to stop at a broken
// property that libFuzzer and the replay program both see as a crash.

#include "dialogs/DU_basis.h"
#include "platform/Hinweisbox.h"
#include "platform/Toene.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline int &toene()
{
    static int n = 0;
    return n;
}

inline void einrichten()
{
    static const bool fertig = [] {
        setzeDeutscheFormate();
        Toene::setZaehler([](Ton) { ++toene(); });
        // A box would block a fuzzer forever; every text it would show is
        // a finding only where a target says so.
        Hinweisbox::setFaenger([](const QString &) {});
        return true;
    }();
    (void)fertig;
}

[[noreturn]] inline void verletzt(const char *was, const QString &einzelheiten)
{
    std::fprintf(stderr, "property broken: %s\n  %s\n", was, qPrintable(einzelheiten));
    std::abort();
}

inline void sicherstellen(bool bedingung, const char *was, const QString &einzelheiten = {})
{
    if (!bedingung)
        verletzt(was, einzelheiten);
}

// Printable form of a text for a report: each UTF-16 unit outside ASCII
// as \uXXXX.
inline QString sichtbar(const QString &text)
{
    QString s;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            s += c;
        else
            s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace fuzz
