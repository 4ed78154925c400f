#pragma once
// Where the list printer puts things on the test page of 4800 x 6800 device
// units: RandLinks 400, RandOben 136, Zeileneinheit 8, narrow Zeichenbreite
// 33. Rules lie 5 line units below their line and half a cell right.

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
