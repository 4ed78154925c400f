#pragma once
// Varno's window sizes and centring are those of the whole window, frame
// included, as on the desktop its windows were designed for. Qt learns a
// window manager's frame only once the window is on screen, too late for
// the first showing, so the frame is asked of the window manager before
// the window is mapped (on X11 with an EWMH window manager). Without a
// window manager, or where it cannot be asked, the frame counts as none.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The frame the window manager gives, or will give, the top-level window;
// creates its native window if need be.
QMargins fensterrahmen(QWidget *fenster);

// Asks the window manager for the frame without waiting for its answer,
// which fensterrahmen then finds: start-up goes on building meanwhile.
// Windows marked are asked too.
void rahmenAnfragen(QWidget *fenster);

// Marks a window whose frame will be wanted soon: it is asked for with the
// next window asked, and its answer is kept when it comes with that one's.
void rahmenVormerken(QWidget *fenster);

// Places the window so that its whole frame covers rahmen.
void rahmenSetzen(QWidget *fenster, const QRect &rahmen);

// The frame of the given size centred on the window's screen, in the part
// that panels leave free.
QRect rahmenMittig(const QWidget *fenster, const QSize &rahmengroesse);

// The frame a window opens with where the panels leave `frei` of the
// screen: its design size, or the smallest frame that shows all of it if
// that is larger, centred, where that fits; otherwise the whole free part
// (a minimum larger still wins: the window can be no smaller).
QRect oeffnungsrahmen(const QSize &entwurf, const QSize &mindestens, const QRect &frei);

// Centres the window as a whole frame, keeping its size or, given one,
// at that size.
void rahmenZentrieren(QWidget *fenster);
void rahmenZentrieren(QWidget *fenster, const QSize &groesse);

// Centres the window's whole frame over another window's whole frame, kept
// inside the part of that window's screen that panels leave free.
void rahmenZentrierenUeber(QWidget *fenster, QWidget *ueber);

// A window of a design size being opened in `zustand` (the state asked for
// before it was built): the first time at its design size, or filling the
// free part of a screen too small for it; later at the size it has, centred
// as a whole frame on every opening, the place it returns to from
// maximised. `gezeigt` says it has been on screen before, and is set.
void oeffnenInEntwurfsgroesse(QWidget *fenster, Qt::WindowStates zustand, const QSize &entwurf, bool &gezeigt);
