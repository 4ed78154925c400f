// The main of the fuzz targets outside a libFuzzer build: feeds every file
// of the directories (or the files) named on the command line to the
// target once. A property the target finds broken aborts the program, so
// CTest sees the failure.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t laenge);

namespace {

bool abspielen(const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(pfad));
        return false;
    }
    const QByteArray inhalt = f.readAll();
    std::fprintf(stderr, "%s (%lld bytes)\n", qPrintable(pfad), static_cast<long long>(inhalt.size()));
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(inhalt.constData()),
                           static_cast<std::size_t>(inhalt.size()));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-directory-or-file...\n", argv[0]);
        return 2;
    }
    int gespielt = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QFile::decodeName(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QStringList dateien;
            QDirIterator it(arg, QDir::Files);
            while (it.hasNext())
                dateien << it.next();
            dateien.sort(); // the same order on every run
            for (const QString &d : std::as_const(dateien)) {
                if (!abspielen(d))
                    return 1;
                ++gespielt;
            }
        } else {
            if (!abspielen(arg))
                return 1;
            ++gespielt;
        }
    }
    // An empty or misspelt corpus directory would otherwise pass unnoticed.
    if (gespielt == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::fprintf(stderr, "%d inputs replayed\n", gespielt);
    return 0;
}
