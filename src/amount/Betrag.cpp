#include "amount/Betrag.h"

#include "dialogs/DU_basis.h"
#include "platform/Toene.h"

#include <algorithm>
#include <cmath>

namespace {

using u128 = unsigned __int128;

constexpr int vierNachkomma = 4; // a Betrag carries four decimals

u128 zehnHoch(int n)
{
    u128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

std::string ziffern(u128 wert)
{
    if (wert == 0)
        return "0";
    std::string s;
    while (wert != 0) {
        s.push_back(char('0' + int(wert % 10)));
        wert /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

// Position of the first significant digit of |raw| / 10 000: the number of
// integer digits for values of at least 1, minus the zeros right after the
// separator below 1, 0 for zero.
int ersteZiffer(u128 betragAbs)
{
    if (betragAbs == 0)
        return 0;
    const int stellen = int(ziffern(betragAbs).size());
    return stellen - vierNachkomma; // 1,0 has 5 digits -> 1; 0,05 has 3 -> -1
}

} // namespace

std::optional<Betrag> nint(long double wert)
{
    if (std::isnan(wert))
        return std::nullopt;
    const long double gerundet = std::nearbyint(wert); // default mode: ties to even
    constexpr long double grenze = 9223372036854775808.0L; // 2^63, exact in long double
    if (gerundet >= grenze || gerundet < -grenze)
        return std::nullopt;
    return static_cast<Betrag>(gerundet);
}

std::optional<Betrag> betragLesen(QStringView text)
{
    const QChar dezimal = formate().decimalSeparator;
    QString behalten;
    for (const QChar c : text.left(80)) {
        if (c == u'-' || (c >= u'0' && c <= u'9') || c == u'E' || c == dezimal)
            behalten.append(c);
    }
    if (behalten.isEmpty() || behalten == QStringLiteral("-"))
        return Betrag(0);

    // [-] digits [sep digits] [E [-] digits]; the mantissa needs a digit or
    // the separator, the exponent may be empty (so 5E reads as 5).
    qsizetype i = 0;
    const qsizetype n = behalten.size();
    bool negativ = false;
    if (behalten[i] == u'-') {
        negativ = true;
        ++i;
    }
    std::string mantisse;
    int nachkomma = 0;
    bool mantisseDa = false;
    while (i < n && behalten[i].isDigit()) {
        mantisse.push_back(char(behalten[i].unicode()));
        mantisseDa = true;
        ++i;
    }
    if (i < n && behalten[i] == dezimal) {
        mantisseDa = true;
        ++i;
        while (i < n && behalten[i].isDigit()) {
            mantisse.push_back(char(behalten[i].unicode()));
            ++nachkomma;
            ++i;
        }
    }
    if (!mantisseDa)
        return std::nullopt;
    long long exponent = 0;
    if (i < n && behalten[i] == u'E') {
        ++i;
        bool expNegativ = false;
        if (i < n && behalten[i] == u'-') {
            expNegativ = true;
            ++i;
        }
        while (i < n && behalten[i].isDigit()) {
            // Saturate: an exponent this large is out of range either way.
            exponent = std::min<long long>(exponent * 10 + (behalten[i].unicode() - u'0'), 1'000'000);
            ++i;
        }
        if (expNegativ)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    const auto erste = mantisse.find_first_not_of('0');
    if (erste == std::string::npos)
        return Betrag(0);
    mantisse.erase(0, erste);

    // value * 10 000 = mantisse * 10^schub, exactly.
    const long long schub = exponent + vierNachkomma - nachkomma;
    const u128 grenze = negativ ? (u128(1) << 63) : (u128(1) << 63) - 1;
    u128 ganz = 0;
    auto anhaengen = [&](char ziffer) {
        ganz = ganz * 10 + u128(ziffer - '0');
        return ganz <= grenze;
    };
    if (schub >= 0) {
        if (qsizetype(mantisse.size()) + schub > 19)
            return std::nullopt;
        for (char z : mantisse)
            if (!anhaengen(z))
                return std::nullopt;
        for (long long k = 0; k < schub; ++k)
            if (!anhaengen('0'))
                return std::nullopt;
    } else {
        const long long weg = -schub;
        const long long bleiben = qsizetype(mantisse.size()) - weg;
        if (bleiben > 19)
            return std::nullopt;
        for (long long k = 0; k < bleiben; ++k)
            if (!anhaengen(mantisse[size_t(k)]))
                return std::nullopt;
        // Round the dropped digits half to even.
        int erster = 0;
        bool restNichtNull = false;
        if (bleiben >= 0) {
            erster = mantisse[size_t(bleiben)] - '0';
            restNichtNull = mantisse.find_first_not_of('0', size_t(bleiben) + 1) != std::string::npos;
        } else {
            // Every significant digit lies below the first dropped place.
            erster = 0;
            restNichtNull = true;
        }
        const bool auf = erster > 5 || (erster == 5 && (restNichtNull || (ganz % 2) == 1));
        if (auf) {
            ++ganz;
            if (ganz > grenze)
                return std::nullopt;
        }
    }
    if (negativ)
        return ganz == (u128(1) << 63) ? std::numeric_limits<Betrag>::min() : -Betrag(ganz);
    return Betrag(ganz);
}

Betrag BetragAusText(const QString &text, int &ungueltig)
{
    ungueltig = 0;
    const std::optional<Betrag> wert = betragLesen(text);
    if (!wert) {
        ungueltig = 1;
        Toene::standard();
        return 0;
    }
    return *wert;
}

namespace {

struct Gerundet {
    bool negativ = false;
    u128 einheiten = 0; // |value| * 10^4 after rounding
    int e = 0;          // position of the first significant digit after rounding
};

Gerundet runden(Betrag betrag, int praezision, int dezimalen)
{
    praezision = std::clamp(praezision, 2, 18);
    dezimalen = std::clamp(dezimalen, 0, 18);
    Gerundet g;
    g.negativ = betrag < 0;
    u128 abs = g.negativ ? u128(-(betrag + 1)) + 1 : u128(betrag);
    const int e = ersteZiffer(abs);
    const int stellen = std::min(dezimalen, praezision - e);
    if (stellen < vierNachkomma) {
        const u128 teiler = zehnHoch(vierNachkomma - stellen);
        const u128 rest = abs % teiler;
        abs -= rest;
        if (rest * 2 >= teiler) // half away from zero
            abs += teiler;
    }
    g.einheiten = abs;
    g.e = ersteZiffer(abs);
    if (abs == 0)
        g.negativ = false;
    return g;
}

} // namespace

QString festkommaText(Betrag betrag, int praezision, int dezimalen)
{
    const int p = std::clamp(praezision, 2, 18);
    const int d = std::clamp(dezimalen, 0, 18);
    const Gerundet g = runden(betrag, p, d);
    const QChar sep = formate().decimalSeparator;
    QString text;
    if (g.negativ)
        text.append(u'-');
    if (g.e > p) {
        std::string s = ziffern(g.einheiten);
        s.resize(s.size() - vierNachkomma); // E > P >= 2: the four decimals are zeros
        const auto letzte = s.find_last_not_of('0');
        text.append(QChar(s[0]));
        if (letzte > 0) {
            text.append(sep);
            text.append(QString::fromLatin1(s.data() + 1, qsizetype(letzte)));
        }
        text.append(u'E');
        text.append(QString::number(g.e - 1));
        return text;
    }
    const u128 zehntausend = zehnHoch(vierNachkomma);
    text.append(QString::fromStdString(ziffern(g.einheiten / zehntausend)));
    if (d > 0) {
        std::string nach = ziffern(g.einheiten % zehntausend);
        nach.insert(0, size_t(vierNachkomma) - nach.size(), '0');
        if (d < vierNachkomma)
            nach.resize(size_t(d)); // rounding already zeroed what is cut here
        else
            nach.append(size_t(d - vierNachkomma), '0');
        text.append(sep);
        text.append(QString::fromLatin1(nach.data(), qsizetype(nach.size())));
    }
    return text;
}

bool BetragRunden(Betrag &betrag)
{
    const std::optional<Betrag> zurueck = betragLesen(festkommaText(betrag, 15, 2));
    if (!zurueck)
        return false;
    betrag = *zurueck;
    return true;
}

QString BetragAlsText(int breite, int dezimalen, Betrag betrag)
{
    QString text = festkommaText(betrag, breite, dezimalen);
    if (text.contains(u'E')) {
        text = festkommaText(betrag, std::max(breite - 3, 2), 0);
        if (text.size() < breite)
            text.prepend(QString(breite - text.size(), u' '));
        return text;
    }
    const QChar sep = formate().decimalSeparator;
    if (text.size() < breite) {
        const qsizetype p = text.indexOf(sep) + 1;
        const bool minus = text.startsWith(u'-');
        if (p > (minus ? 5 : 4))
            text.insert(p - 4, formate().thousandSeparator);
    }
    if (text.size() < breite)
        text.prepend(QString(breite - text.size(), u' '));
    if (text.size() > breite) {
        const qsizetype p = text.indexOf(sep) + 1;
        if (p == 0)
            return text;
        if (p <= breite)
            text.truncate(breite);
        else
            text.truncate(p - 1);
    }
    return text;
}
