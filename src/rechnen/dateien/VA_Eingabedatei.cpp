#include "dateien/VA_Eingabedatei.h"

#include "dateien/Berechnungsdatei.h"

#include "basis/DU_basis.h"
#include "dateien/IOFehler.h"
#include "dateien/Ablageorte.h"
#include "eingaben/Eingabetabelle.h"
#include "eingaben/Reserveblock.h"
#include "dateien/Satzdatei.h"
#include "betrag/Windows1252.h"

#include <QtEndian>

#include <algorithm>
#include <optional>

namespace {

constexpr QByteArrayView duengungKennung("DUEV");

// "DUEV": the switches as bits, the land use, crop and slurry kind by
// their codes, the region's name in UTF-8, zero-padded; then the distance
// to water in whole metres (255: none) and a byte of bits: technique,
// slope class, bestellt, catch crop, sown after 1.2. Fixed in length, so
// a changed setting is written over its own block. Older records have
// the block without the last two bytes.
enum DuengungBit : std::uint8_t {
    Pruefen = 1,
    Geerntet = 2,
    RotesGebiet = 4,
    NminBis45 = 8,
    Hang = 16, // the older slope box: "ab 10 %"
    AusnahmeNr7 = 32,
};
enum DuengungBit2 : std::uint8_t { TechnikMaske = 7, HangSchieben = 3, HangMaske = 24, Bestellt = 32, Zwischenfrucht = 64, Sommerkultur = 128 };
constexpr int duengungLaengeAlt = 4 + Duengeregeldatei::namensbytes;
constexpr int duengungLaenge = duengungLaengeAlt + 2;
constexpr std::uint8_t keinAbstand = 255;
// The check's rows say where this block keeps each of their settings.
static_assert([] {
    struct Stelle {
        Eingabe id;
        int offset;
    };
    constexpr Stelle stellen[] = {
        {Eingabe::Geerntet, 0},    {Eingabe::RotesGebiet, 0},       {Eingabe::NminBis45, 0},
        {Eingabe::HangAmGewaesser, 0}, {Eingabe::AusnahmeNr7, 0},   {Eingabe::Pruefen, 1},
        {Eingabe::Kultur, 2},      {Eingabe::Guelleart, 3},         {Eingabe::Region, 4},
        {Eingabe::AbstandGewaesser, duengungLaengeAlt},             {Eingabe::Technik, duengungLaengeAlt + 1},
        {Eingabe::Hangneigung, duengungLaengeAlt + 1},              {Eingabe::Bestellt, duengungLaengeAlt + 1},
        {Eingabe::ZwischenfruchtUeberWinter, duengungLaengeAlt + 1}, {Eingabe::Sommerkultur, duengungLaengeAlt + 1},
    };
    for (const Stelle &s : stellen)
        if (eingabeZeile(s.id).block != "DUEV" || eingabeZeile(s.id).offset != s.offset)
            return false;
    int imBlock = 0;
    for (const Eingabezeile &z : pruefZeilen)
        if (z.block == "DUEV") {
            ++imBlock;
            if (z.offset + z.bytes > duengungLaenge)
                return false;
        }
    return imBlock == int(std::size(stellen)) && eingabeZeile(Eingabe::Region).bytes == Duengeregeldatei::namensbytes;
}());

QByteArray duengungBlock(const Duengeeinstellungen &d)
{
    QByteArray block(duengungLaenge, '\0');
    block[0] = char((d.pruefen ? Pruefen : 0) | (d.geerntet ? Geerntet : 0) | (d.rotesGebiet ? RotesGebiet : 0)
                    | (d.nminBis45 ? NminBis45 : 0) | (d.hangneigung >= Hangneigung::Ab10 ? Hang : 0)
                    | (d.ausnahmeNr7 ? AusnahmeNr7 : 0));
    block[1] = char(d.nutzung);
    block[2] = char(d.kultur);
    block[3] = char(d.guelleart);
    // Cut only between characters: the rules' names fit whole.
    QByteArray name = d.region.toUtf8();
    while (name.size() > Duengeregeldatei::namensbytes)
        name = QString::fromUtf8(name).chopped(1).toUtf8();
    block.replace(4, name.size(), name);
    block[duengungLaengeAlt] = char(d.abstandGewaesser ? std::uint8_t(std::clamp(*d.abstandGewaesser, 0, 254)) : keinAbstand);
    block[duengungLaengeAlt + 1] = char(std::uint8_t(d.technik) | (std::uint8_t(d.hangneigung) << HangSchieben)
                                        | (d.bestellt ? Bestellt : 0) | (d.zwischenfruchtUeberWinter ? Zwischenfrucht : 0)
                                        | (d.sommerkultur ? Sommerkultur : 0));
    return block;
}

// The block of an older record as this one writes it: the new settings
// at their defaults, the slope box as its class.
QByteArray duengungErgaenzt(const QByteArray &alt)
{
    if (alt.size() != duengungLaengeAlt)
        return alt;
    const bool hang = (std::uint8_t(alt[0]) & Hang) != 0;
    return alt + QByteArray(1, char(keinAbstand))
        + QByteArray(1, char(hang ? std::uint8_t(Hangneigung::Ab10) << HangSchieben : 0));
}

// Codes that no Varno wrote read as the defaults.
Duengeeinstellungen duengungAus(const QByteArray &gelesen)
{
    const QByteArray block = duengungErgaenzt(gelesen);
    Duengeeinstellungen d;
    const auto bit = [&](std::uint8_t b) { return (std::uint8_t(block[0]) & b) != 0; };
    d.pruefen = bit(Pruefen);
    d.geerntet = bit(Geerntet);
    d.rotesGebiet = bit(RotesGebiet);
    d.nminBis45 = bit(NminBis45);
    d.ausnahmeNr7 = bit(AusnahmeNr7);
    if (std::uint8_t(block[1]) == std::uint8_t(Nutzung::Gruenland))
        d.nutzung = Nutzung::Gruenland;
    if (std::uint8_t(block[2]) <= anzahlKulturen)
        d.kultur = Kultur(block[2]);
    if (std::uint8_t(block[3]) <= anzahlGuellearten)
        d.guelleart = Guelleart(block[3]);
    const QByteArray name = block.mid(4, Duengeregeldatei::namensbytes);
    d.region = QString::fromUtf8(name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0')));
    if (const auto m = std::uint8_t(block[duengungLaengeAlt]); m != keinAbstand)
        d.abstandGewaesser = int(m);
    const auto bits = std::uint8_t(block[duengungLaengeAlt + 1]);
    if ((bits & TechnikMaske) <= anzahlTechniken)
        d.technik = Ausbringtechnik(bits & TechnikMaske);
    d.hangneigung = Hangneigung((bits & HangMaske) >> HangSchieben);
    if (d.hangneigung == Hangneigung::Unter5 && bit(Hang))
        d.hangneigung = Hangneigung::Ab10;
    d.bestellt = (bits & Bestellt) != 0;
    d.zwischenfruchtUeberWinter = (bits & Zwischenfrucht) != 0;
    d.sommerkultur = (bits & Sommerkultur) != 0;
    return d;
}

// The settings as a record keeps them: the facts of the day are not.
Duengeeinstellungen gespeichert(Duengeeinstellungen d)
{
    d.datum = {};
    d.boden = Boden::NichtAngegeben;
    d.bereitsN = 0;
    d.bereitsNH4 = 0;
    return d;
}

QByteArrayView kennungVon(const Eingabeblock &b)
{
    return QByteArrayView(b.kennung.data(), qsizetype(b.kennung.size()));
}

// A block of the reserve made from its rows: each amount as 8 bytes, each
// choice and check box as one.
QByteArray blockAus(const Eingabesatz &satz, const Eingabeblock &block)
{
    QByteArray daten(eingabeblockLaenge(block.kennung), '\0');
    for (const Eingabezeile &z : eingabeZeilen) {
        if (z.block != block.kennung)
            continue;
        if (z.bytes == betragLaenge)
            qToLittleEndian<qint64>(z.lesen(satz), daten.data() + z.offset);
        else
            daten[z.offset] = char(std::uint8_t(z.lesen(satz)));
    }
    return daten;
}

// A block of another length, or with a choice or check box outside its
// codes, is someone else's: it counts as none and goes back to the file as
// it came.
bool blockLesen(Eingabesatz &satz, const Eingabeblock &block, const QByteArray &daten)
{
    if (daten.size() != eingabeblockLaenge(block.kennung))
        return false;
    for (const Eingabezeile &z : eingabeZeilen)
        if (z.block == block.kennung && z.bytes == 1
            && (std::uint8_t(daten[z.offset]) < z.mindestens || std::uint8_t(daten[z.offset]) > z.hoechstens))
            return false;
    for (const Eingabezeile &z : eingabeZeilen) {
        if (z.block != block.kennung)
            continue;
        z.schreiben(satz, z.bytes == betragLaenge ? qFromLittleEndian<qint64>(daten.constData() + z.offset)
                                                  : Betrag(std::uint8_t(daten[z.offset])));
    }
    satz.*block.mit = true;
    return true;
}

// The "DUEV" block as read, with every setting that differs between what
// the window showed after reading (`gezeigt`) and what it shows now
// (`jetzt`) taken from now: the switches bit by bit, each code, the
// region's name whole.
QByteArray duengungMischen(const QByteArray &alt, const QByteArray &gezeigt, const QByteArray &jetzt)
{
    QByteArray block = alt;
    const auto geaendert = std::uint8_t(gezeigt[0] ^ jetzt[0]);
    block[0] = char((std::uint8_t(alt[0]) & ~geaendert) | (std::uint8_t(jetzt[0]) & geaendert));
    for (int i = 1; i < 4; ++i)
        if (gezeigt[i] != jetzt[i])
            block[i] = jetzt[i];
    if (gezeigt.mid(4, Duengeregeldatei::namensbytes) != jetzt.mid(4, Duengeregeldatei::namensbytes))
        block.replace(4, Duengeregeldatei::namensbytes, jetzt.mid(4, Duengeregeldatei::namensbytes));
    if (gezeigt[duengungLaengeAlt] != jetzt[duengungLaengeAlt])
        block[duengungLaengeAlt] = jetzt[duengungLaengeAlt];
    const auto geaendert2 = std::uint8_t(gezeigt[duengungLaengeAlt + 1] ^ jetzt[duengungLaengeAlt + 1]);
    block[duengungLaengeAlt + 1] = char((std::uint8_t(alt[duengungLaengeAlt + 1]) & ~geaendert2)
                                        | (std::uint8_t(jetzt[duengungLaengeAlt + 1]) & geaendert2));
    return block;
}

std::span<std::uint8_t, Reserve::laenge> reserveVon(Eingabepuffer &puffer)
{
    return std::span<std::uint8_t, EingabeSatzlaenge>(puffer).subspan<reserveOffset, Reserve::laenge>();
}

std::span<const std::uint8_t, Reserve::laenge> reserveVon(const Eingabepuffer &puffer)
{
    return std::span<const std::uint8_t, EingabeSatzlaenge>(puffer).subspan<reserveOffset, Reserve::laenge>();
}


// A closing's save failed: the fields still hold what it could not save,
// and the file's older values must not be loaded over them.
bool &ungespeichert()
{
    static bool offen = false;
    return offen;
}

} // namespace

static_assert(reserveLaenge == Reserve::laenge);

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

QList<QByteArray> eingabesatzEintragen(const Eingabesatz &satz, Eingabepuffer &puffer, const Eingabesatz *wieGelesen)
{
    // Cut like every short text first (255), then to the field's 60.
    const QByteArray name = Windows1252::kodieren(satz.Name).left(255).left(EingabeNamenlaenge);
    puffer[nameEingabe.offset] = static_cast<std::uint8_t>(name.size());
    for (qsizetype i = 0; i < name.size(); ++i)
        puffer[namensOffset + i] = static_cast<std::uint8_t>(name.at(i));
    for (const Eingabezeile &z : eingabeTabelle)
        qToLittleEndian<qint64>(z.lesen(satz), puffer.data() + z.offset);
    QList<QByteArray> ohnePlatz;
    // A block the farmer left as it was read stays byte for byte: what it
    // holds beyond what the window can show (a region the rules do not
    // know, codes of a newer Varno) must not be lost by opening and
    // closing.
    const auto eintragen = [&](bool mit, bool gelesenMit, QByteArrayView kennung, const QByteArray &neu,
                               const QByteArray &gelesenBlock) {
        if (!mit || (gelesenMit && neu == gelesenBlock && Reserve::finden(reserveVon(puffer), kennung)))
            return;
        // Where the reserve has no room for it, or holds the tag in another
        // form, the setting is not kept; those bytes belong to someone else.
        if (!Reserve::schreiben(reserveVon(puffer), kennung, neu))
            ohnePlatz << kennung.toByteArray();
    };
    const Eingabesatz leer;
    const Eingabesatz &basis = wieGelesen ? *wieGelesen : leer;
    for (const Eingabeblock &b : eingabeBloecke)
        eintragen(satz.*b.mit, basis.*b.mit, kennungVon(b), blockAus(satz, b), blockAus(basis, b));
    if (satz.mitDuengung) {
        const std::optional<QByteArray> gelesen = Reserve::finden(reserveVon(puffer), duengungKennung);
        // An older record's block is taken as grown by its last two bytes;
        // it is written grown only where a setting changed.
        const std::optional<QByteArray> alt
            = gelesen && gelesen->size() == duengungLaengeAlt ? std::optional(duengungErgaenzt(*gelesen)) : gelesen;
        QByteArray neu = duengungBlock(satz.Duengung);
        const Duengeeinstellungen ohneDatum = gespeichert(satz.Duengung);
        if (alt && alt->size() == duengungLaenge && basis.mitDuengung) {
            // Only the settings changed since reading go in; each other
            // keeps its bytes, the date is never kept.
            neu = duengungMischen(*alt, duengungBlock(basis.Duengung), neu);
            if (neu == *alt)
                return ohnePlatz;
        } else if (alt && alt->size() == duengungLaenge && duengungAus(*alt) == ohneDatum) {
            // A block that already says the same stays as it is.
            return ohnePlatz;
        }
        if (!Reserve::schreiben(reserveVon(puffer), duengungKennung, neu))
            ohnePlatz << duengungKennung.toByteArray();
    }
    return ohnePlatz;
}

Eingabesatz eingabesatzAuslesen(const Eingabepuffer &puffer)
{
    Eingabesatz satz;
    const int laenge = std::min<int>(puffer[nameEingabe.offset], EingabeNamenlaenge);
    satz.Name = Windows1252::dekodieren(
        QByteArrayView(reinterpret_cast<const char *>(puffer.data() + namensOffset), laenge));
    for (const Eingabezeile &z : eingabeTabelle)
        z.schreiben(satz, qFromLittleEndian<qint64>(puffer.data() + z.offset));
    for (const Eingabeblock &b : eingabeBloecke)
        if (const std::optional<QByteArray> daten = Reserve::finden(reserveVon(puffer), kennungVon(b)))
            blockLesen(satz, b, *daten);
    if (const std::optional<QByteArray> d = Reserve::finden(reserveVon(puffer), duengungKennung);
        d && (d->size() == duengungLaenge || d->size() == duengungLaengeAlt)) {
        satz.mitDuengung = true;
        satz.Duengung = duengungAus(*d);
    }
    return satz;
}

QString eingabeDateiname()
{
    return Ablageorte::eingabedatei(Progpath);
}

bool eingabenSpeichern(const Eingabesatz &satz, const Eingabesatz *wieGelesen)
{
    Eingabepuffer &puffer = eingabepuffer();
    eingabesatzEintragen(satz, puffer, wieGelesen);
    ungespeichert() = true;
    Dateiname = eingabeDateiname();
    if (const int fehler = Ablageorte::eingabeordnerAnlegen(Dateiname)) {
        Satzdatei::ordnerFehlerMelden(fehler, Dateiname);
        PruefeIO();
        return false;
    }

    // Whatever lies behind the record stays.
    if (!eingabepufferSchreiben(EingabeSatzlaenge, true))
        return false;
    ungespeichert() = false;
    return true;
}

bool eingabepufferSchreiben(qint64 behaltenAb, bool vorOrtErlaubt)
{
    // Given up by its destructor whenever a step below fails, leaving the
    // old file as it was.
    Satzdatei datei;
    datei.setNurRegulaereDateien(true);
    datei.ersetzen(Dateiname, behaltenAb, vorOrtErlaubt);
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    const Eingabepuffer &puffer = eingabepuffer();
    datei.schreiben(puffer.data(), puffer.size());
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    datei.schliessen();
    PruefeIO();
    return !IOFehlerAufgetreten;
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

QString ohnePlatzMeldung(const QByteArray &kennung)
{
    QString was = QStringLiteral("Die Einstellungen der Düngeprüfung können");
    for (const Eingabeblock &b : eingabeBloecke)
        if (kennung == kennungVon(b))
            was = eingabeText(b.was);
    return was + QStringLiteral(" in dieser Datei nicht gespeichert werden: Der Platz dafür ist von Angaben "
                                "belegt, die diese Varno-Version nicht kennt.");
}

bool istEingabesatz(const Eingabepuffer &puffer)
{
    if (puffer[nameEingabe.offset] > EingabeNamenlaenge)
        return false;
    for (const Eingabezeile &z : eingabeTabelle) {
        const qint64 wert = qFromLittleEndian<qint64>(puffer.data() + z.offset);
        if (wert < -eingabeGrenzeRoh || wert > eingabeGrenzeRoh)
            return false;
    }
    return true;
}

bool eingabenLadenAus(const QString &pfad, Eingabesatz &satz, bool nurBerechnung)
{
    std::optional<PfadendeMelden> pfadende;
    if (nurBerechnung)
        pfadende.emplace();
    Dateiname = pfad;
    Satzdatei datei;
    datei.setNurRegulaereDateien(true);
    // Reading needs no write access, so a write-protected file still loads.
    datei.oeffnenLesend(Dateiname);
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    // A PDF or a letter chosen by mistake must not come in as a
    // calculation: the next save would write over it.
    if (nurBerechnung && datei.groesse() != EingabeSatzlaenge) {
        Hinweis(keineBerechnungMeldung(pfad));
        return false;
    }
    // A short file must not leave half of itself in the buffer that the
    // next save writes out.
    Eingabepuffer gelesen{};
    datei.lesen(gelesen.data(), gelesen.size());
    PruefeIO();
    if (IOFehlerAufgetreten)
        return false;
    if (nurBerechnung && !istEingabesatz(gelesen)) {
        Hinweis(keineBerechnungMeldung(pfad));
        return false;
    }
    eingabepuffer() = gelesen;
    datei.schliessen();
    PruefeIO();
    satz = eingabesatzAuslesen(eingabepuffer());
    return true;
}
