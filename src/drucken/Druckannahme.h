#pragma once
// Whether the print system took a job. Qt hands a job to CUPS and says
// nothing of the answer, so a queue that refuses jobs would look like a
// printed list; CUPS is asked itself. Without CUPS (or for a queue it does
// not know) nothing is known, and nothing is reported.

#include <QString>
#include <optional>

namespace druckannahme {

// Before a job: true when CUPS knows the queue, with grund set when the
// queue will refuse the job. Asking also leaves CUPS's last answer a fresh
// one, so nach() below judges only what follows; it means something only
// after a true here.
bool vorher(const QString &drucker, QString &grund);

// After the job was handed over: why CUPS refused it, or nothing.
std::optional<QString> nach();

} // namespace druckannahme
