#include "Buchvorrat.h"

#include "Buch.h"

#include <QtGlobal>

#include <cmath>

namespace {

Betrag ha(double x)
{
    return Betrag(std::llround(x * 10000));
}

std::shared_ptr<Buch> oeffnen(const QString &pfad)
{
    const Ergebnis<std::shared_ptr<Buch>> b = Buch::oeffnen(pfad);
    if (!b) {
        qWarning("%s", qPrintable(b.fehler.text));
        return nullptr;
    }
    return *b;
}

template <typename T>
bool geklappt(const Ergebnis<T> &e)
{
    if (!e)
        qWarning("%s", qPrintable(e.fehler.text));
    return bool(e);
}

} // namespace

QString Buchvorrat::standardpfad()
{
    return Buch::standardpfad();
}

qint64 Buchvorrat::schlag(const QString &pfad, const QString &name, double flaeche, Nutzung nutzung, bool rot)
{
    const auto b = oeffnen(pfad);
    if (!b)
        return 0;
    Schlag s;
    s.name = name;
    s.flaeche = ha(flaeche);
    s.nutzung = nutzung;
    s.rotesGebiet = rot;
    const Ergebnis<qint64> id = b->schlagAnlegen(s);
    return geklappt(id) ? *id : 0;
}

bool Buchvorrat::schlagMitGrenze(const QString &pfad, const QString &name, double flaeche, const Feldgrenze &grenze)
{
    const auto b = oeffnen(pfad);
    Schlagimport s;
    s.name = name;
    s.flaeche = ha(flaeche);
    s.grenze = grenze;
    return b && geklappt(b->schlaegeImportieren({s}, Vorhandene::ablehnen));
}

bool Buchvorrat::ernte(const QString &pfad, qint64 schlag, QDate tag)
{
    const auto b = oeffnen(pfad);
    return b && geklappt(b->schlagjahrSetzen(schlag, Schlagjahr{tag.year(), QStringLiteral("Winterweizen"), tag}));
}

bool Buchvorrat::betrieb(const QString &pfad, const QString &name)
{
    const auto b = oeffnen(pfad);
    return b && geklappt(b->betriebSetzen(Betrieb{name, std::nullopt}));
}

bool Buchvorrat::buchen(const QString &pfad, qint64 schlag, QDate datum, double m3, double n, double nh4)
{
    const auto b = oeffnen(pfad);
    Buchung x;
    x.schlag = schlag;
    x.datum = datum;
    x.kubikmeter = ha(m3);
    x.nGehalt = ha(n);
    x.nh4Gehalt = ha(nh4);
    x.art = Guelleart::Rind;
    return b && geklappt(b->buchen(x));
}

Betrag Buchvorrat::flaeche(const QString &pfad, const QString &name)
{
    const auto b = oeffnen(pfad);
    if (!b)
        return -1;
    const Ergebnis<Schlag> s = b->schlag(name);
    return geklappt(s) ? s->flaeche : -1;
}

Feldgrenze Buchvorrat::grenze(const QString &pfad, const QString &name)
{
    const auto b = oeffnen(pfad);
    if (!b)
        return {};
    const Ergebnis<Schlag> s = b->schlag(name);
    if (!geklappt(s))
        return {};
    const Ergebnis<Feldgrenze> g = b->schlaggrenze(s->id);
    return geklappt(g) ? *g : Feldgrenze{};
}
