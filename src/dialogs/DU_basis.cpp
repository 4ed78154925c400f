#include "dialogs/DU_basis.h"

#include "platform/Hinweisbox.h"

#include <QLocale>

bool Abbruch = false;
QString Progpath;
QString Dateiname;

Formateinstellungen &formate()
{
    static Formateinstellungen einstellungen = [] {
        const QLocale system = QLocale::system();
        return Formateinstellungen{system.decimalPoint().at(0), system.groupSeparator().isEmpty() ? QChar(u'.') : system.groupSeparator().at(0),
                                   QStringLiteral("dd.MM.yyyy"), QChar(u'.')};
    }();
    return einstellungen;
}

void DU_basisInitialisieren()
{
    formate().shortDateFormat = QStringLiteral("dd.MM.yyyy");
    formate().dateSeparator = u'.';
}

void setzeDeutscheFormate()
{
    DU_basisInitialisieren();
    formate().thousandSeparator = u'.';
    formate().decimalSeparator = u',';
}

void Hinweis(const QString &text)
{
    Hinweisbox::zeigen(text.left(255));
}
