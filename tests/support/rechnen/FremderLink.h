#pragma once
// A link as another user would plant it in a shared sticky folder such as
// /tmp. Only root can give a link to another user, so a test without root
// skips with ohneRoot.

#include <QFile>
#include <QString>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace fremderLink {

inline constexpr uid_t fremd = 54321;
inline constexpr char ohneRoot[] = "only root can give a link to another user; run as root to test the refusal";

inline bool moeglich()
{
    return ::geteuid() == 0;
}

// Makes `ordner` with `rechte` (01777: sticky and world-writable) and in
// it a link `name` to `ziel` owned by another user; the link's path, or
// empty when that failed.
inline QString anlegen(const QString &ordner, const QString &name, const QString &ziel, mode_t rechte = 01777)
{
    const QByteArray o = QFile::encodeName(ordner);
    if ((::mkdir(o.constData(), 0700) != 0 && errno != EEXIST) || ::chmod(o.constData(), rechte) != 0)
        return {};
    const QString link = ordner + u'/' + name;
    if (!QFile::link(ziel, link) || ::lchown(QFile::encodeName(link).constData(), fremd, fremd) != 0)
        return {};
    return link;
}

} // namespace fremderLink
