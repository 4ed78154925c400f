#pragma once
// Options of the input tables' rows as the command line gave them, by the
// rows' ids: each as its text, a switch as an empty one. Read only once
// the inputs they go with are known; the last value given counts.

#include "eingaben/Eingabetabelle.h"

#include <QMap>
#include <QString>
#include <optional>

struct Optionswerte {
    QMap<Eingabe, QString> werte;

    std::optional<QString> wert(Eingabe id) const
    {
        const auto it = werte.constFind(id);
        return it == werte.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    bool gegeben() const { return !werte.isEmpty(); }
};
