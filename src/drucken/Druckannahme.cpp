#include "Druckannahme.h"

#ifdef VARNO_MIT_CUPS
#include <cups/cups.h>

#include <QLibrary>

#include <cstring>
#endif

namespace druckannahme {

#ifdef VARNO_MIT_CUPS

namespace {

// libcups brings GnuTLS, Kerberos and Avahi with it, whose loading and
// linking took a good part of the program's start. It is loaded the first
// time a job is printed; the print plugin loads the same library then
// anyway, so its last answer is the one CUPS gave the plugin.
struct Cups {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
};

template<typename F>
bool holen(QLibrary &bibliothek, const char *name, F &f)
{
    f = reinterpret_cast<F>(bibliothek.resolve(name));
    return f != nullptr;
}

// Empty (every function null) where libcups cannot be loaded: then nothing
// is known of any job, as in a build without CUPS.
const Cups &cups()
{
    static const Cups c = [] {
        Cups geladen;
        QLibrary bibliothek(QStringLiteral("cups"), 2);
        if (!bibliothek.load())
            return Cups{};
        const bool alle = holen(bibliothek, "cupsGetNamedDest", geladen.getNamedDest)
            && holen(bibliothek, "cupsGetOption", geladen.getOption)
            && holen(bibliothek, "cupsFreeDests", geladen.freeDests)
            && holen(bibliothek, "cupsLastError", geladen.lastError)
            && holen(bibliothek, "cupsLastErrorString", geladen.lastErrorString);
        return alle ? geladen : Cups{};
    }();
    return c;
}

} // namespace

bool vorher(const QString &drucker, QString &grund)
{
    grund.clear();
    if (drucker.isEmpty())
        return false;
    const Cups &c = cups();
    if (!c.getNamedDest)
        return false;
    const QByteArray name = drucker.toUtf8();
    cups_dest_t *ziel = c.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!ziel)
        return false;
    const char *annahme = c.getOption("printer-is-accepting-jobs", ziel->num_options, ziel->options);
    const bool abgelehnt = annahme && (std::strcmp(annahme, "false") == 0 || std::strcmp(annahme, "0") == 0);
    c.freeDests(1, ziel);
    if (abgelehnt)
        grund = QStringLiteral("Der Drucker „%1“ nimmt zurzeit keine Aufträge an.").arg(drucker);
    return true;
}

std::optional<QString> nach()
{
    const Cups &c = cups();
    if (!c.lastError)
        return std::nullopt;
    // Informational and success codes lie below the redirections.
    if (c.lastError() < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return std::nullopt;
    const char *text = c.lastErrorString();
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
