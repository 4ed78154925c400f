#pragma once
// The windows were designed at 120 pixels per inch with a 13-pixel font;
// Qt lays them out in logical pixels at 96. Every window converts its
// design values through here.

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtGlobal>

inline int entwurfPx(int entwurf)
{
    return qRound(entwurf * 0.8);
}

// The 13-pixel design font at 96 pixels per inch.
inline constexpr int fensterschriftPx = 11;

// Numeric fields and grids align their digits with leading blanks, which
// only works where every character is as wide as a blank. The desktop's
// fixed font is taken where it really is one; some desktops name a
// proportional face there, and then DejaVu Sans Mono is.
inline QFont festbreitenSchrift(const QFont &vorschlag)
{
    QFont fest = vorschlag;
    fest.setPixelSize(fensterschriftPx);
    if (!QFontInfo(fest).fixedPitch()) {
        fest = QFont(QStringLiteral("DejaVu Sans Mono"));
        fest.setStyleHint(QFont::Monospace);
        fest.setFixedPitch(true);
        fest.setPixelSize(fensterschriftPx);
    }
    return fest;
}

inline QFont festbreitenSchrift()
{
    return festbreitenSchrift(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}
