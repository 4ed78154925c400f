#include "Druckannahme.h"

#ifdef VARNO_MIT_CUPS
#include <cups/cups.h>

#include <cstring>
#endif

namespace druckannahme {

#ifdef VARNO_MIT_CUPS

bool vorher(const QString &drucker, QString &grund)
{
    grund.clear();
    if (drucker.isEmpty())
        return false;
    const QByteArray name = drucker.toUtf8();
    cups_dest_t *ziel = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!ziel)
        return false;
    const char *annahme = cupsGetOption("printer-is-accepting-jobs", ziel->num_options, ziel->options);
    const bool abgelehnt = annahme && (std::strcmp(annahme, "false") == 0 || std::strcmp(annahme, "0") == 0);
    cupsFreeDests(1, ziel);
    if (abgelehnt)
        grund = QStringLiteral("Der Drucker „%1“ nimmt zurzeit keine Aufträge an.").arg(drucker);
    return true;
}

std::optional<QString> nach()
{
    // Informational and success codes lie below the redirections.
    if (cupsLastError() < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return std::nullopt;
    const char *text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("Der Drucker hat den Auftrag abgelehnt.");
}

#else

bool vorher(const QString &, QString &grund)
{
    grund.clear();
    return false;
}

std::optional<QString> nach()
{
    return std::nullopt;
}

#endif

} // namespace druckannahme
