#include "Dateiwahl.h"

#include <QFileDialog>

namespace {
Dateiwahl::Antwort &antwort()
{
    static Dateiwahl::Antwort a;
    return a;
}
}

QString Dateiwahl::speichernUnter(QWidget *eltern, const QString &titel, const QString &vorschlag, const QString &filter)
{
    if (antwort())
        return antwort()(vorschlag);
    return QFileDialog::getSaveFileName(eltern, titel, vorschlag, filter);
}

void Dateiwahl::setAntwort(Antwort a)
{
    antwort() = std::move(a);
}
