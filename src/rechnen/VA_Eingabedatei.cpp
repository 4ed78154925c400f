#include "VA_Eingabedatei.h"

#include "DU_basis.h"
#include "IOFehler.h"
#include "Ablageorte.h"
#include "Satzdatei.h"
#include "Windows1252.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr int namensOffset = 1;
constexpr int betragOffset = namensOffset + EingabeNamenlaenge;
constexpr int reserveOffset = betragOffset + 15 * 8;
constexpr std::array<std::uint8_t, 4> zielKennung{'Z', 'I', 'E', 'L'};
constexpr int zielEinheitOffset = reserveOffset + 4;
constexpr int zielOffset = zielEinheitOffset + 1;

// The amounts in their stored order, each with its offset.
template<typename Satz, typename Fn>
void jedenBetrag(Satz &satz, Fn &&fn)
{
    int offset = betragOffset;
    for (auto *feld : satz.betraege()) {
        fn(*feld, offset);
        offset += 8;
    }
}

// A closing's save failed: the fields still hold what it could not save,
// and the file's older values must not be loaded over them.
bool &ungespeichert()
{
    static bool offen = false;
    return offen;
}

} // namespace

static_assert(reserveOffset + 100 == EingabeSatzlaenge);
static_assert(reserveOffset == 181 && zielOffset + 8 <= EingabeSatzlaenge);

Eingabepuffer &eingabepuffer()
{
    static Eingabepuffer puffer{};
    return puffer;
}

void eingabepufferLeeren()
{
    eingabepuffer().fill(0);
    ungespeichert() = false;
}

void eingabesatzEintragen(const Eingabesatz &satz, Eingabepuffer &puffer)
{
    // Cut like every short text first (255), then to the field's 60.
    const QByteArray name = Windows1252::kodieren(satz.Name).left(255).left(EingabeNamenlaenge);
    puffer[0] = static_cast<std::uint8_t>(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        puffer[namensOffset + i] = static_cast<std::uint8_t>(name.at(i));
    jedenBetrag(satz, [&](const Betrag &wert, int offset) { qToLittleEndian<qint64>(wert, puffer.data() + offset); });
    if (satz.mitZiel) {
        std::copy(zielKennung.begin(), zielKennung.end(), puffer.begin() + reserveOffset);
        puffer[zielEinheitOffset] = static_cast<std::uint8_t>(satz.ZielEinheit);
        qToLittleEndian<qint64>(satz.Zielmenge, puffer.data() + zielOffset);
    }
}

Eingabesatz eingabesatzAuslesen(const Eingabepuffer &puffer)
{
    Eingabesatz satz;
    const int laenge = std::min<int>(puffer[0], EingabeNamenlaenge);
    satz.Name = Windows1252::dekodieren(
        QByteArrayView(reinterpret_cast<const char *>(puffer.data() + namensOffset), laenge));
    jedenBetrag(satz, [&](Betrag &wert, int offset) { wert = qFromLittleEndian<qint64>(puffer.data() + offset); });
    const std::uint8_t einheit = puffer[zielEinheitOffset];
    if (std::equal(zielKennung.begin(), zielKennung.end(), puffer.begin() + reserveOffset)
        && (einheit == std::uint8_t(Zieleinheit::KubikmeterJeHektar) || einheit == std::uint8_t(Zieleinheit::KgNJeHektar))) {
        satz.mitZiel = true;
        satz.ZielEinheit = Zieleinheit(einheit);
        satz.Zielmenge = qFromLittleEndian<qint64>(puffer.data() + zielOffset);
    }
    return satz;
}

QString eingabeDateiname()
{
    return Ablageorte::eingabedatei(Progpath);
}

bool eingabenSpeichern(const Eingabesatz &satz)
{
    Eingabepuffer &puffer = eingabepuffer();
    eingabesatzEintragen(satz, puffer);
    ungespeichert() = true;
    Dateiname = eingabeDateiname();
    if (const int fehler = Ablageorte::eingabeordnerAnlegen(Dateiname)) {
        Satzdatei::ordnerFehlerMelden(fehler, Dateiname);
        PruefeIO();
        return false;
    }

    // Given up by its destructor whenever a step below fails, leaving the
    // old file as it was. Whatever lies behind the record stays.
    Satzdatei datei;
    datei.setNurRegulaereDateien(true);
    datei.ersetzen(Dateiname, EingabeSatzlaenge, true);
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    datei.schreiben(puffer.data(), puffer.size());
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    datei.schliessen();
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    ungespeichert() = false;
    return true;
}

bool eingabenLaden(Eingabesatz &satz)
{
    if (ungespeichert()) {
        Dateiname = eingabeDateiname();
        return false;
    }
    if (!Satzdatei::existiert(eingabeDateiname())) {
        Dateiname = eingabeDateiname();
        return false;
    }
    return eingabenLadenAus(eingabeDateiname(), satz);
}

bool eingabenLadenAus(const QString &pfad, Eingabesatz &satz)
{
    Dateiname = pfad;
    Satzdatei datei;
    datei.setNurRegulaereDateien(true);
    // Reading needs no write access, so a write-protected file still loads.
    datei.oeffnenLesend(Dateiname);
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    // A short file must not leave half of itself in the buffer that the
    // next save writes out.
    Eingabepuffer gelesen{};
    datei.lesen(gelesen.data(), gelesen.size());
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    eingabepuffer() = gelesen;
    datei.schliessen();
    PruefeIO();
    satz = eingabesatzAuslesen(eingabepuffer());
    return true;
}
