#pragma once
// Where the list printer puts things on the test page of 4800 x 6800 device
// units: RandLinks 400, RandOben 136, Zeileneinheit 8, narrow Zeichenbreite
// 33. Rules lie 5 line units below their line and half a cell right.

#include "Aufzeichnung.h"

#include <QTest>

// Found by QCOMPARE through argument-dependent lookup, so global.
inline char *toString(const Aufzeichnung::Linie &l)
{
    return QTest::toString(QStringLiteral("Linie(page %1: %2,%3 - %4,%5)").arg(l.seite).arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2));
}
inline char *toString(const Aufzeichnung::Text &t)
{
    return QTest::toString(QStringLiteral("Text(page %1: %2,%3 \"%4\" %5pt%6)")
                               .arg(t.seite)
                               .arg(t.x)
                               .arg(t.y)
                               .arg(t.text)
                               .arg(t.schriftgroesse)
                               .arg(t.fett ? " bold" : ""));
}

namespace druckseite {

inline int textY(int zeile)
{
    return 136 + 8 * zeile;
}
inline int regelY(int zeile)
{
    return textY(zeile) + 40;
}
inline int schmalX(int spalte)
{
    return 400 + 33 * spalte;
}
inline int schmalRegelX(int spalte)
{
    return schmalX(spalte) + 16;
}

} // namespace druckseite
