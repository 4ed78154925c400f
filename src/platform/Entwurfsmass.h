#pragma once
// The windows were designed at 120 pixels per inch with a 13-pixel font;
// Qt lays them out in logical pixels at 96. Every window converts its
// design values through here.

#include <QFont>
#include <QFontDatabase>
#include <QtGlobal>

inline int entwurfPx(int entwurf)
{
    return qRound(entwurf * 0.8);
}

// The 13-pixel design font at 96 pixels per inch.
inline constexpr int fensterschriftPx = 11;

// Numeric fields and grids align their digits with leading blanks, which
// only works where every character is as wide as a blank.
inline QFont festbreitenSchrift()
{
    QFont fest = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fest.setPixelSize(fensterschriftPx);
    return fest;
}
