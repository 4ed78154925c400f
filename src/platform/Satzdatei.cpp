#include "platform/Satzdatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int &ausstehend()
{
    static int code = 0;
    return code;
}

// The first failure is kept: it is the cause the user has to hear about,
// and anything after it only follows from it.
void melden(int code)
{
    if (ausstehend() == 0)
        ausstehend() = code;
}

// The platform reports more kinds of failure than the table has words for;
// each is put where the user's remedy is the same. The file itself is
// opened with POSIX calls because only errno tells these failures apart.
int oeffnenFehlercode(int fehler, const QString &pfad, bool erzeugend)
{
    switch (fehler) {
    case ENOENT:
        // Creating only fails this way when a directory on the way is missing.
        if (erzeugend)
            return 3;
        return QFileInfo(pfad).absoluteDir().exists() ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case ENOSPC:
    case EDQUOT:
        // Creating fails this way when the directory cannot grow.
        return 112;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    default:
        // Anything else that keeps the file shut (a device refusing it, an
        // odd file system) leaves the user with the same remedy.
        return 5;
    }
}

} // namespace

Satzdatei::~Satzdatei()
{
    freigeben();
}

bool Satzdatei::existiert(const QString &pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    if (name.contains('\0'))
        return false;
    const QFileInfo datei(pfad);
    return datei.exists() && !datei.isDir();
}

void Satzdatei::oeffnen(const QString &pfad)
{
    oeffnenMit(pfad, O_RDWR);
}

void Satzdatei::oeffnenLesend(const QString &pfad)
{
    oeffnenMit(pfad, O_RDONLY);
}

void Satzdatei::erzeugen(const QString &pfad)
{
    oeffnenMit(pfad, O_RDWR | O_CREAT | O_TRUNC);
}

void Satzdatei::oeffnenMit(const QString &pfad, int flags)
{
    freigeben();
    const bool erzeugend = (flags & O_CREAT) != 0;
    const QByteArray name = QFile::encodeName(pfad);
    // An embedded NUL would silently name a different, shorter path.
    if (name.contains('\0')) {
        melden(erzeugend ? 3 : 2);
        return;
    }
    int fd;
    do {
        // Never wait on a FIFO without a writer; a regular file ignores it.
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        melden(oeffnenFehlercode(errno, pfad, erzeugend));
        return;
    }
    // Asked of the open descriptor, so the file checked is the file opened.
    struct stat st {};
    if (m_nurRegulaer && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        melden(5);
        return;
    }
    m_fd = fd;
}

int Satzdatei::schreibFehlercode(int fehler)
{
    return fehler == ENOSPC || fehler == EDQUOT ? 112 : 101;
}

void Satzdatei::lesen(std::uint8_t *puffer, std::size_t laenge)
{
    if (m_fd < 0) {
        melden(103);
        return;
    }
    std::size_t gelesen = 0;
    while (gelesen < laenge) {
        const ssize_t n = ::read(m_fd, puffer + gelesen, laenge - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            melden(100);
            return;
        }
        gelesen += static_cast<std::size_t>(n);
    }
}

void Satzdatei::schreiben(const std::uint8_t *puffer, std::size_t laenge)
{
    if (m_fd < 0) {
        melden(103);
        return;
    }
    std::size_t geschrieben = 0;
    while (geschrieben < laenge) {
        const ssize_t n = ::write(m_fd, puffer + geschrieben, laenge - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            melden(n < 0 ? schreibFehlercode(errno) : 101);
            return;
        }
        geschrieben += static_cast<std::size_t>(n);
    }
}

void Satzdatei::schliessen()
{
    if (m_fd < 0) {
        melden(103);
        return;
    }
    const int fd = m_fd;
    m_fd = -1;
    // The descriptor is gone even when close fails (EINTR included), so it
    // is not retried; a failure here means data may not have reached the
    // disk.
    if (::close(fd) != 0 && errno != EINTR)
        melden(schreibFehlercode(errno));
}

void Satzdatei::freigeben()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void Satzdatei::ordnerFehlerMelden(int fehler, const QString &pfad)
{
    melden(oeffnenFehlercode(fehler, pfad, true));
}

int Satzdatei::ergebnisNehmen()
{
    const int code = ausstehend();
    ausstehend() = 0;
    return code;
}
