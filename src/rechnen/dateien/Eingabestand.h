#pragma once
// What of the inputs on screen goes into the saved record. A block of the
// reserve (the wanted rate, the field plan, the nutrients) is kept once
// anything of it was entered in this process or read from the file, the
// check's settings once it was switched on; a record that never had them
// goes back to its file as it came. Beside that the inputs as the record
// buffer last had them, so what the farmer left as read goes back byte
// for byte (eingabesatzEintragen), and the blocks already said to find no
// place.

#include "eingaben/Eingabesatz.h"

#include <QByteArray>
#include <QList>
#include <functional>

class Eingabestand
{
public:
    // A record put on screen: its blocks are kept as it has them.
    // `gezeigt` is what the fields then show.
    void gelesen(const Eingabesatz &satz, const Eingabesatz &gezeigt);
    // Inputs entered, read from the fields or computed with: each block
    // with anything in it, and the check once on, are kept from now on.
    void eingegeben(const Eingabesatz &e);
    // `e` as saving stores it: the switches of the blocks kept set, the
    // check's settings only while kept, the day never.
    Eingabesatz zumSpeichern(Eingabesatz e);

    // Stores `e` (as zumSpeichern made it) with `speichern`, told what was
    // read; a block without a place in the record is said first, once
    // since the last reading.
    bool sichern(const Eingabesatz &e, const std::function<bool(const Eingabesatz &, const Eingabesatz *)> &speichern);
    // The inputs as the record buffer last had them.
    const Eingabesatz &stand() const { return m_gelesen; }

private:
    Eingabesatz m_behalten; // only its switches count
    Eingabesatz m_gelesen;
    QList<QByteArray> m_ohnePlatzGemeldet;
};
