/*
 * Turns the day's settings and the rules into a verdict on spreading slurry. duengelage works out
 * once what applies on the day, without knowing a rate, and collects bans, missing facts,
 * conditions and caps in a Duengelage. gabePruefen, ueberObergrenze and diagrammgrenzen then read
 * that record and hold a rate, a grid cell or a chart line against it, so a cap is set in one
 * place. duengeblock runs the whole path for the text outputs: duengelage, the rate times the
 * contents, gabePruefen, then the label lines. No state is kept between calls, but without a valid
 * date in the settings the result depends on the current day.
 */
#include "duengung/Duengepruefung.h"

namespace {

// Two decimals, with the padding of the fixed width trimmed off so that the number can stand
// inside a sentence.
QString zahl(Betrag b)
{
    return BetragAlsText(15, 2, b).trimmed();
}

// `von` brings its own preposition, so callers pass "vom 1.11." and not the bare day.
QString gesperrt(const QString &wofuer, const QString &von, const Tagesdatum &bis)
{
    return QStringLiteral("Sperrfrist für %1 %2 bis %3: Ausbringen nicht erlaubt").arg(wofuer, von, bis.text());
}

// Why a crop may get no slurry after the harvest; empty where it may.
QString kulturGesperrt(const Duengeeinstellungen &e)
{
    // Without a crop the answer is the same inside and outside the red area, so this is tested
    // before rotesGebiet.
    if (e.kultur == Kultur::Keine)
        return QStringLiteral("Nach der Ernte nur zu Zwischenfrüchten, Winterraps, Feldfutter oder Wintergerste "
                              "nach Getreide.");
    // Outside the red area each crop other than Keine passes; the switch below only holds the
    // stricter cases.
    if (!e.rotesGebiet)
        return {};
    switch (e.kultur) {
    case Kultur::ZwischenfruchtOhneFutter:
        return QStringLiteral("Im roten Gebiet zu Zwischenfrüchten nur mit Futternutzung.");
    case Kultur::Wintergerste:
        return QStringLiteral("Im roten Gebiet keine Gabe zu Wintergerste.");
    case Kultur::Winterraps:
        // Winter rape is the one crop here whose answer hangs on a further setting: it passes with
        // nminBis45 set and is blocked otherwise.
        return e.nminBis45 ? QString()
                           : QStringLiteral("Im roten Gebiet zu Winterraps nur mit Nmin höchstens 45 kg/ha "
                                            "(Bodenprobe).");
    default:
        return {};
    }
}

// Keeps the lowest cap together with its reason, so the two must be changed together. On a tie the
// first reason stays: after 60 for one reason, another 60 changes nothing, while 40 replaces both
// cap and text.
void grenzeSetzen(Duengelage &lage, Betrag grenze, const QString &anlass)
{
    if (!lage.obergrenzeN || grenze < *lage.obergrenzeN) {
        lage.obergrenzeN = grenze;
        lage.anlass = anlass;
    }
}

// "Summe seit 1.9.: 40,00 + 30,00 = 70,00 kg N/ha, Obergrenze für den Zeitraum 80,00"
QString summenzeile(Betrag grenze, Betrag bereits, const QString &einheit, const QString &seit, const QString &anlass,
                    std::optional<Betrag> wert)
{
    // Without a rate there is nothing to add up, so the line names the cap and what is already
    // spread, and gives no verdict.
    if (!wert)
        return QStringLiteral("Obergrenze für den Zeitraum seit %1: %2 %3, bereits %4 (%5)")
            .arg(seit, zahl(grenze), einheit, zahl(bereits), anlass);
    const Betrag summe = bereits + *wert;
    const QString kopf = QStringLiteral("Summe seit %1: %2 + %3 = %4 %5").arg(seit, zahl(bereits), zahl(*wert), zahl(summe), einheit);
    // Reaching the cap exactly still keeps it: 40 + 40 = 80 against 80 is within. gabePruefen
    // tests with > for the same reason; if one of the two changed alone, the line and the answer
    // would contradict each other.
    if (summe <= grenze)
        return QStringLiteral("%1, Obergrenze für den Zeitraum %2 (%3)").arg(kopf, zahl(grenze), anlass);
    // The excess is worked out from the sum, not from the rate: 40 + 50 = 90 against 80 is over by
    // 10,00.
    return QStringLiteral("%1 überschreitet die Obergrenze für den Zeitraum %2 um %3 (%4)")
        .arg(kopf, zahl(grenze), zahl(summe - grenze), anlass);
}

} // namespace

QString kulturText(Kultur kultur)
{
    // No default label, so that a compiler can warn when a new crop lacks its text; Keine leaves
    // the switch for the return below it. The other text functions with a switch are built the
    // same way.
    switch (kultur) {
    case Kultur::ZwischenfruchtOhneFutter:
        return QStringLiteral("Zwischenfrucht ohne Futternutzung, gesät bis 15.9.");
    case Kultur::ZwischenfruchtMitFutter:
        return QStringLiteral("Zwischenfrucht mit Futternutzung, gesät bis 15.9.");
    case Kultur::Winterraps:
        return QStringLiteral("Winterraps, gesät bis 15.9.");
    case Kultur::Feldfutter:
        return QStringLiteral("Feldfutter, gesät bis 15.9.");
    case Kultur::Wintergerste:
        return QStringLiteral("Wintergerste nach Getreide, gesät bis 1.10.");
    case Kultur::Gemuese:
        return QStringLiteral("Gemüse, Erdbeeren, Beerenobst");
    case Kultur::Keine:
        break;
    }
    return QStringLiteral("keine");
}

QString nutzungText(Nutzung nutzung)
{
    return nutzung == Nutzung::Gruenland ? QStringLiteral("Grünland oder mehrjähriger Feldfutterbau (Aussaat bis 15.5.)")
                                         : QStringLiteral("Ackerland");
}

QString bodenText(Boden boden)
{
    switch (boden) {
    case Boden::Aufnahmefaehig:
        return QStringLiteral("aufnahmefähig");
    case Boden::Ueberschwemmt:
        return QStringLiteral("überschwemmt");
    case Boden::Wassergesaettigt:
        return QStringLiteral("wassergesättigt");
    case Boden::Gefroren:
        return QStringLiteral("gefroren");
    case Boden::Schneebedeckt:
        return QStringLiteral("schneebedeckt");
    case Boden::NichtAngegeben:
        break;
    }
    return QStringLiteral("nicht angegeben");
}

QString hangneigungText(Hangneigung h)
{
    switch (h) {
    case Hangneigung::Ab5:
        return QStringLiteral("ab 5 %");
    case Hangneigung::Ab10:
        return QStringLiteral("ab 10 %");
    case Hangneigung::Ab15:
        return QStringLiteral("ab 15 %");
    case Hangneigung::Unter5:
        break;
    }
    return QStringLiteral("unter 5 %");
}

QString technikText(Ausbringtechnik t)
{
    switch (t) {
    case Ausbringtechnik::Breitverteiler:
        return QStringLiteral("Breitverteiler");
    case Ausbringtechnik::Schleppschlauch:
        return QStringLiteral("Schleppschlauch");
    case Ausbringtechnik::Schleppschuh:
        return QStringLiteral("Schleppschuh");
    case Ausbringtechnik::Schlitzgeraet:
        return QStringLiteral("Schlitzgerät");
    case Ausbringtechnik::Injektor:
        return QStringLiteral("Injektor/Grubber");
    case Ausbringtechnik::Unbekannt:
        break;
    }
    return QStringLiteral("nicht angegeben");
}

QString antwortText(Antwort antwort)
{
    switch (antwort) {
    case Antwort::NichtErlaubt:
        return QStringLiteral("nicht erlaubt");
    case Antwort::NichtPruefbar:
        return QStringLiteral("nicht prüfbar");
    case Antwort::Erlaubt:
        break;
    }
    return QStringLiteral("erlaubt");
}

namespace {

// An unset or invalid date means today. duengelage, summenzeitraum and anrechenbarerN take their
// day from here, so they fall back in the same way.
QDate tagDer(const Duengeeinstellungen &e)
{
    return e.datum.isValid() ? e.datum : QDate::currentDate();
}

// "geerntet" from 1.2. on speaks of last season's harvest, whose closed
// period is over.
bool nachDerErnte(const Duengeregeln &regeln, const Duengeeinstellungen &e)
{
    // This, not the bare setting e.geerntet, decides whether the harvest window applies. It is
    // false on grassland and for days inside neueSaison, even when "geerntet" is set.
    return e.nutzung == Nutzung::Ackerland && e.geerntet && !regeln.neueSaison.enthaelt(Tagesdatum::von(tagDer(e)));
}

// Adds bans, conditions and the part dose that come from water nearby. Without a distance it adds
// nothing, not even a missing fact, and the slope is not looked at either.
void wasserUndHang(const Duengeregeln &regeln, const Regelregion &r, const Duengeeinstellungen &e, Duengelage &lage)
{
    if (!e.abstandGewaesser)
        return;
    const int m = *e.abstandGewaesser;
    // An unknown technique does not count as exact, but it is told apart from the broadcast
    // spreader below: one is a missing fact, the other a ban.
    const bool exakt = e.technik != Ausbringtechnik::Unbekannt && e.technik != Ausbringtechnik::Breitverteiler;
    // The narrower strip is tested first because it binds whatever the technique. If the bounds
    // were 1 m and 4 m, 0 m would be banned outright, 2 m would depend on the technique, and 4 m
    // would be free of this rule.
    if (m < regeln.mindestabstandExaktM) {
        lage.verbote << QStringLiteral("Näher als %1 m am Gewässer: Ausbringen nicht erlaubt (§ 5 Abs. 2)")
                            .arg(regeln.mindestabstandExaktM);
    } else if (m < regeln.mindestabstandM) {
        // technik() may report the same missing fact with the same words; duengelage removes the
        // duplicate at the end, which works only while both texts stay identical.
        if (e.technik == Ausbringtechnik::Unbekannt)
            lage.fehlend << QStringLiteral("Ausbringtechnik fehlt");
        else if (!exakt)
            lage.verbote << QStringLiteral("Näher als %1 m am Gewässer nur mit Geräten, deren Streubreite der "
                                           "Arbeitsbreite entspricht oder die eine Grenzstreueinrichtung haben (§ 5 Abs. 2)")
                                .arg(regeln.mindestabstandM);
    }
    // Below the first slope class there is no row in hangstufen. This return must stay ahead of
    // the index below, which would otherwise wrap round to a huge value.
    if (e.hangneigung == Hangneigung::Unter5)
        return;
    // The table starts at the first class with rules, hence the minus one: Ab5 reads row 0, Ab10
    // row 1, Ab15 row 2. This relies on the enum running upwards from Unter5 as 0.
    const Hangstufe &h = regeln.hangstufen[size_t(e.hangneigung) - 1];
    const QString hang = QStringLiteral("Hangneigung ab %1 % zum Gewässer").arg(h.abProzent);
    // The ban ends before verbotM: exactly that distance already belongs to the strip with
    // conditions, which in turn ends before auflagenBisM. The ban holds for both land uses, the
    // conditions for arable land alone.
    if (m < h.verbotM) {
        lage.verbote << QStringLiteral("%1: innerhalb von %2 m Ausbringen nicht erlaubt (§ 5 Abs. 3)").arg(hang).arg(h.verbotM);
    } else if (m < h.auflagenBisM && e.nutzung == Nutzung::Ackerland) {
        // Bare ground can be worked at once; where a crop stands that is not possible, so its
        // state or the way it was sown decides instead.
        if (!e.bestellt)
            lage.auflagen << QStringLiteral("sofort einarbeiten (%1, %2 bis %3 m, § 5 Abs. 3)")
                                 .arg(hang)
                                 .arg(h.verbotM)
                                 .arg(h.auflagenBisM);
        else
            lage.auflagen << QStringLiteral("nur bei hinreichender Bestandsentwicklung, bei Reihenkultur ab 45 cm nur mit "
                                            "entwickelter Untersaat oder sofortiger Einarbeitung, oder nach Mulch- oder "
                                            "Direktsaat (%1, %2 bis %3 m, § 5 Abs. 3)")
                                 .arg(hang)
                                 .arg(h.verbotM)
                                 .arg(h.auflagenBisM);
    }
    // From the second class on the law splits a larger need into part doses.
    if (e.hangneigung >= Hangneigung::Ab10)
        lage.teilgabeN = r.hangAmGewaesserN;
}

// Two separate duties: strip application where plants stand, and working in on bare arable land.
// For one set of settings at most one of them applies, since the first needs grassland or a sown
// field and the second an unsown one.
void technik(const Duengeregeln &regeln, const Duengeeinstellungen &e, QDate tag, Duengelage &lage)
{
    const bool gruenland = e.nutzung == Nutzung::Gruenland;
    // Each land use has its own first day for the duty. Grassland falls under it by date alone,
    // arable land only when it is sown as well.
    const bool streifen = gruenland ? tag >= regeln.streifenGruenlandAb : e.bestellt && tag >= regeln.streifenAckerlandAb;
    if (streifen) {
        if (e.technik == Ausbringtechnik::Unbekannt)
            lage.fehlend << QStringLiteral("Ausbringtechnik fehlt");
        else if (e.technik == Ausbringtechnik::Breitverteiler)
            lage.verbote << QStringLiteral("Breitverteiler auf %1 nicht erlaubt: nur streifenförmig aufbringen oder direkt "
                                           "einbringen (§ 6 Abs. 3; Ausnahmen kann die zuständige Stelle genehmigen)")
                                .arg(gruenland ? QStringLiteral("Grünland und mehrschnittigem Feldfutterbau")
                                               : QStringLiteral("bestelltem Ackerland"));
    }
    // Slit machine and injector already put the slurry into the soil, so they need no working in.
    // An unknown technique gets the condition too, since it may be one that leaves slurry on top.
    if (!gruenland && !e.bestellt && e.technik != Ausbringtechnik::Schlitzgeraet && e.technik != Ausbringtechnik::Injektor) {
        // The time allowed changes with the day einarbeitenAb, that day included. One hour has its
        // own sentence because the German wording differs from the plural.
        const int stunden = tag >= regeln.einarbeitenAb ? regeln.einarbeitenStundenAb : regeln.einarbeitenStunden;
        lage.auflagen << (stunden == 1 ? QStringLiteral("einarbeiten innerhalb einer Stunde (§ 6 Abs. 1)")
                                       : QStringLiteral("einarbeiten innerhalb von %1 Stunden (§ 6 Abs. 1)").arg(stunden));
    }
}

} // namespace

// Goes through land use, phosphate, soil, water and slope, then technique, and does not stop at
// the first ban, so the farmer sees the reasons together. What was spread before is copied in, so
// that later steps need the Duengelage and not the settings.
Duengelage duengelage(const Duengeregeln &regeln, const Duengeeinstellungen &e)
{
    const Regelregion &r = regeln.region(e.region);
    const QDate datum = tagDer(e);
    const Tagesdatum tag = Tagesdatum::von(datum);
    Duengelage lage;
    lage.bereitsN = e.bereitsN;
    lage.bereitsNH4 = e.bereitsNH4;
    // Closes the day, but keeps the text of the first reason. The land use is judged before the
    // phosphate period, so where both are closed the land use's text is the one shown.
    const auto schliessen = [&](const QString &text) {
        if (!lage.sperrfrist)
            lage.sperrfristText = text;
        lage.sperrfrist = true;
    };

    if (e.nutzung == Nutzung::Gruenland) {
        // The red area has its own closed period. The autumn window below ends where this one
        // starts, so both must come from the same choice; summenzeitraum repeats it.
        const Zeitraum &sperre = e.rotesGebiet ? r.gruenlandSperrfristRotesGebiet : r.gruenlandSperrfrist;
        if (sperre.enthaelt(tag)) {
            schliessen(gesperrt(e.rotesGebiet ? QStringLiteral("Grünland im roten Gebiet") : QStringLiteral("Grünland"),
                                QStringLiteral("vom ") + sperre.von.text(), sperre.bis));
        } else if (Zeitraum{r.gruenlandHerbstAb, sperre.von.vorher()}.enthaelt(tag)) {
            // From the first autumn day until the closed period begins.
            const QString ab = QStringLiteral("Grünland ab %1").arg(r.gruenlandHerbstAb.text());
            // seit goes into the total's line as the start of the period, so it is set wherever a
            // period cap is set.
            lage.seit = r.gruenlandHerbstAb.text();
            if (e.rotesGebiet)
                grenzeSetzen(lage, r.gruenlandHerbstNRotesGebiet, ab + QStringLiteral(", rotes Gebiet, § 13a Abs. 2 Nr. 6"));
            else
                grenzeSetzen(lage, r.gruenlandHerbstN, ab + QStringLiteral(", § 6 Abs. 11"));
        }
    } else {
        // The autumn window ends on the day before the closed period, and texts name that day as
        // the last one on which spreading may be allowed.
        const Zeitraum &sperre = r.ackerlandSperrfrist;
        const Tagesdatum herbstEnde = sperre.von.vorher();
        const bool geerntet = nachDerErnte(regeln, e);
        // The harvest was entered, but the day lies in the new season. The setting is then passed
        // over for the caps, and this line tells the farmer why.
        if (e.geerntet && !geerntet)
            lage.erlaeuterungen << QStringLiteral("„geerntet“ gilt hier als Ernte des Vorjahres; deren Sperrfrist lief "
                                                  "bis %1")
                                       .arg(sperre.bis.text());
        // Tested before the general period because these crops follow their own: a day inside the
        // arable closed period is judged by gemueseSperrfrist alone. No cap is set for them, since
        // the limit is a need the program does not know.
        if (e.kultur == Kultur::Gemuese) {
            if (r.gemueseSperrfrist.enthaelt(tag))
                schliessen(gesperrt(QStringLiteral("Gemüse, Erdbeeren und Beerenobst"),
                                    QStringLiteral("vom ") + r.gemueseSperrfrist.von.text(), r.gemueseSperrfrist.bis));
            else
                lage.erlaeuterungen << QStringLiteral("Zu Gemüse, Erdbeeren und Beerenobst bis %1 im Rahmen des "
                                                      "N-Düngebedarfs; den kennt Varno nicht.")
                                           .arg(r.gemueseSperrfrist.von.vorher().text());
        } else if (sperre.enthaelt(tag)) {
            // After a harvest the text gives no first day, as the period then began with the
            // harvest; otherwise it names the calendar day. The setting alone counts here, so last
            // season's harvest gets the first wording too.
            schliessen(geerntet || e.geerntet
                           ? QStringLiteral("Sperrfrist für Ackerland nach der Ernte bis %1: Ausbringen nicht erlaubt")
                                 .arg(sperre.bis.text())
                           : gesperrt(QStringLiteral("Ackerland"), QStringLiteral("vom ") + sperre.von.text(), sperre.bis));
        } else if (geerntet) {
            // The closed period begins with the harvest; only the crops the
            // law names may still get slurry, up to the totals.
            const QString warum = kulturGesperrt(e);
            // A crop that may get nothing closes the day like a calendar period. The closing text
            // gives the general rule, and the crop's own reason follows among the explanations.
            if (!warum.isEmpty()) {
                schliessen(QStringLiteral("Sperrfrist für Ackerland nach der Ernte bis %1; bis %2 nur zu den Kulturen "
                                          "des § 6 Abs. 9 erlaubt")
                               .arg(sperre.bis.text(), herbstEnde.text()));
                lage.erlaeuterungen << warum;
            } else {
                // Set before grenzeSetzen, which takes this text as the N cap's reason as well.
                // This is the one case with two caps, and a rate has to keep both.
                lage.anlassNH4 = QStringLiteral("Ackerland nach der Ernte, bis %1, § 6 Abs. 9").arg(herbstEnde.text());
                lage.seit = QStringLiteral("der Ernte");
                grenzeSetzen(lage, r.ackerlandNachErnteN, lage.anlassNH4);
                lage.obergrenzeNH4 = r.ackerlandNachErnteNH4;
                lage.erlaeuterungen << QStringLiteral("Sperrfrist für Ackerland nach der Ernte bis %1; bis %2 zu dieser "
                                                      "Kultur erlaubt, im Rahmen ihres N-Düngebedarfs.")
                                           .arg(sperre.bis.text(), herbstEnde.text());
            }
        } else {
            // No cap does not mean no limit: this line says that the crop's need still applies.
            lage.erlaeuterungen << QStringLiteral("Bis zur Ernte gilt der N-Düngebedarf der Kultur; den kennt "
                                                  "Varno nicht.");
        }
        // Uses the judged geerntet, so last season's harvest does not lift the ban. It goes to
        // verbote and not to the closed period, so the caps are still worked out and listed beside
        // it.
        if (e.rotesGebiet && e.sommerkultur && !geerntet && !e.zwischenfruchtUeberWinter && !e.ausnahmeNr7)
            lage.verbote << QStringLiteral("Im roten Gebiet zu einer Kultur, die nach dem 1.2. gesät oder gepflanzt wird, "
                                           "nur nach einer Zwischenfrucht im Herbst, die nicht vor dem 15.1. umgebrochen "
                                           "wurde: Ausbringen nicht erlaubt (§ 13a Abs. 2 Nr. 7)");
    }
    // Slurry always carries phosphate.
    if (r.phosphatSperrfrist.enthaelt(tag))
        schliessen(gesperrt(QStringLiteral("phosphathaltige Düngemittel"),
                            QStringLiteral("vom ") + r.phosphatSperrfrist.von.text(), r.phosphatSperrfrist.bis)
                   + QStringLiteral(" (§ 6 Abs. 8 Satz 3)"));

    // An unknown soil state is only noted as a flag and not put into fehlend, because gabePruefen
    // asks for it last. Any stated condition other than Aufnahmefaehig is a ban.
    switch (e.boden) {
    case Boden::NichtAngegeben:
        lage.bodenFehlt = true;
        break;
    case Boden::Aufnahmefaehig:
        break;
    default:
        lage.verbote << QStringLiteral("Boden %1: Ausbringen nicht erlaubt (§ 5 Abs. 1)").arg(bodenText(e.boden));
    }
    wasserUndHang(regeln, r, e, lage);
    technik(regeln, e, datum, lage);
    // Water and technique can both miss the same fact, for example an unknown technique close to
    // water on grassland once strip application is due; it should be named once.
    lage.fehlend.removeDuplicates();
    return lage;
}

// Asks duengelage first, so a period is given exactly when that run set a period cap on an open
// day.
std::optional<Summenzeitraum> summenzeitraum(const Duengeregeln &regeln, const Duengeeinstellungen &e)
{
    const Duengelage lage = duengelage(regeln, e);
    // A part dose alone gives no period: it limits a single application and sums over nothing.
    if (lage.sperrfrist || (!lage.obergrenzeN && !lage.obergrenzeNH4))
        return std::nullopt;
    const Regelregion &r = regeln.region(e.region);
    const QDate tag = tagDer(e);
    // The latest such day not after the checked one. A start on 1.9. is this year's when asked on
    // 10.10., but last year's when asked on 5.1.
    const auto imJahr = [&](Tagesdatum t) {
        QDate d(tag.year(), t.monat, t.tag);
        return d > tag ? d.addYears(-1) : d;
    };
    if (e.nutzung == Nutzung::Gruenland) {
        const Zeitraum &sperre = e.rotesGebiet ? r.gruenlandSperrfristRotesGebiet : r.gruenlandSperrfrist;
        const QDate von = imJahr(r.gruenlandHerbstAb);
        // The end is first put into the start's year and moved on by one if that lies before the
        // start, so a window across New Year also comes out in order.
        QDate bis(von.year(), sperre.von.vorher().monat, sperre.von.vorher().tag);
        if (bis < von)
            bis = bis.addYears(1);
        return Summenzeitraum{von, bis, false};
    }
    // The day of the harvest is not known here, so the start stays an empty date and the flag
    // abErnte tells the caller to supply it. Using `von` without checking the flag would mean an
    // invalid date.
    const Tagesdatum ende = r.ackerlandSperrfrist.von.vorher();
    QDate bis(tag.year(), ende.monat, ende.tag);
    if (bis < tag)
        bis = bis.addYears(1);
    return Summenzeitraum{QDate(), bis, true};
}

// Gathers the result lines in a list of their own, because the answer has to stand in front of
// them but is known only after the totals have been checked.
Gabepruefung gabePruefen(const Duengelage &lage, std::optional<Betrag> nJeHa, std::optional<Betrag> nh4JeHa,
                         Gehaltsangaben bekannt)
{
    Gabepruefung p;
    QStringList zeilen;
    // Starts from what is forbidden whatever the rate; the caps below can add to this but never
    // take it back.
    bool verboten = lage.sperrfrist || !lage.verbote.isEmpty();
    if (lage.sperrfrist)
        zeilen << lage.sperrfristText;
    zeilen << lage.verbote;
    // In a closed period the caps are not listed, as they would suggest that some amount is still
    // allowed.
    if (!lage.sperrfrist) {
        if (lage.obergrenzeN) {
            zeilen << summenzeile(*lage.obergrenzeN, lage.bereitsN, QStringLiteral("kg N/ha"), lage.seit, lage.anlass, nJeHa);
            verboten = verboten || (nJeHa && lage.bereitsN + *nJeHa > *lage.obergrenzeN);
        }
        // With an N rate but no NH4-N content this total cannot be judged, so its line is left
        // out; the missing content is reported below. Without a rate the cap is named.
        if (lage.obergrenzeNH4 && (!nJeHa || nh4JeHa)) {
            zeilen << summenzeile(*lage.obergrenzeNH4, lage.bereitsNH4, QStringLiteral("kg NH4-N/ha"), lage.seit,
                                  lage.anlassNH4, nh4JeHa);
            verboten = verboten || (nh4JeHa && lage.bereitsNH4 + *nh4JeHa > *lage.obergrenzeNH4);
        }
        // Measured against the single rate, without what was spread before. With a part dose of 60
        // and 40 already spread, a rate of 50 passes here, though 90 may still break the period's
        // cap.
        if (lage.teilgabeN) {
            const QString grenze = zahl(*lage.teilgabeN);
            if (!nJeHa)
                zeilen << QStringLiteral("Teilgaben höchstens %1 kg N/ha je Gabe (§ 5 Abs. 3)").arg(grenze);
            else if (*nJeHa <= *lage.teilgabeN)
                zeilen << QStringLiteral("Teilgabe %1 kg N/ha, höchstens %2 je Gabe (§ 5 Abs. 3)").arg(zahl(*nJeHa), grenze);
            else
                zeilen << QStringLiteral("Teilgabe %1 kg N/ha überschreitet %2 je Gabe (§ 5 Abs. 3)").arg(zahl(*nJeHa), grenze);
            verboten = verboten || (nJeHa && *nJeHa > *lage.teilgabeN);
        }
        // Reached only on an open day, so that a closed one is never described as having no cap.
        if (!lage.obergrenzeN && !lage.obergrenzeNH4 && !lage.teilgabeN)
            zeilen << QString::fromUtf16(keineObergrenze);
    }
    // What the law wants known before spreading, then what the rules ask.
    if (!bekannt.n)
        p.fehlend << QStringLiteral("N-Gehalt fehlt (§ 3 Abs. 4)");
    if (!bekannt.nh4)
        p.fehlend << QStringLiteral("NH4-N-Gehalt fehlt (§ 3 Abs. 4)");
    if (!bekannt.p2o5)
        p.fehlend << QStringLiteral("Phosphatgehalt fehlt (§ 3 Abs. 4)");
    p.fehlend << lage.fehlend;
    // A ban outweighs missing facts: the answer is no even if a content is unknown. The missing
    // facts stay in p.fehlend, where duengeblock still lists them.
    if (verboten) {
        p.antwort = Antwort::NichtErlaubt;
        p.zeilen << antwortText(p.antwort);
    } else {
        // The soil is asked for last, when it alone stands between the farmer and a yes. It must
        // be added before the answer is chosen below, or the check would allow spreading on soil
        // of unknown state.
        if (p.fehlend.isEmpty() && lage.bodenFehlt) {
            p.fehlend << QStringLiteral("Zustand des Bodens fehlt (§ 5 Abs. 1)");
            zeilen << QStringLiteral("Zustand des Bodens angeben");
        }
        p.antwort = p.fehlend.isEmpty() ? Antwort::Erlaubt : Antwort::NichtPruefbar;
        p.zeilen << (p.fehlend.isEmpty() ? antwortText(p.antwort)
                                         : antwortText(p.antwort) + QStringLiteral(": ") + p.fehlend.join(QStringLiteral(", ")));
        // Conditions are listed for an answer still open as well, but not beside a ban, where they
        // would read like a way round it.
        zeilen << lage.auflagen;
    }
    p.zeilen << zeilen << lage.erlaeuterungen;
    return p;
}

// Looks at the closed period and the caps, not at verbote, so a field banned for frozen soil does
// not mark its cells by that alone. The comparisons must match those in gabePruefen.
bool ueberObergrenze(const Duengelage &lage, Betrag nJeHa, std::optional<Betrag> nh4JeHa)
{
    if (lage.sperrfrist)
        return true;
    // The period caps count what was spread before, the part dose does not. An unknown NH4-N value
    // leaves its cap out of the test instead of counting as over.
    return (lage.obergrenzeN && lage.bereitsN + nJeHa > *lage.obergrenzeN) || (lage.teilgabeN && nJeHa > *lage.teilgabeN)
        || (lage.obergrenzeNH4 && nh4JeHa && lage.bereitsNH4 + *nh4JeHa > *lage.obergrenzeNH4);
}

QSet<QPoint> zellenUeberGrenze(const Tabelle &tabelle, const Duengelage &lage, Betrag nh4Gehalt)
{
    // No shortcut on the caps: a part dose alone (a slope at the water)
    // marks its cells as well.
    QSet<QPoint> ueber;
    // Rows of stickstoffWerte and mengenWerte belong together: the N comes straight from the
    // table, the NH4-N is worked out from the amount at the same place. Both tables need the same
    // rows for this.
    for (qsizetype r = 0; r < tabelle.stickstoffWerte.size(); ++r)
        for (size_t k = 0; k < size_t(anzahlBreiten); ++k) {
            const std::optional<Betrag> nh4
                = nh4Gehalt > 0 ? jeHektar(tabelle.mengenWerte[r][k], nh4Gehalt) : std::nullopt;
            // The table's own indices are shifted to the grid's counting: r = 0, k = 0 becomes the
            // point (2, 1).
            if (ueberObergrenze(lage, tabelle.stickstoffWerte[r][k], nh4))
                ueber.insert(QPoint(int(k) + 2, int(r) + 1));
        }
    return ueber;
}

// With 100 kg N at 60 % the share is 60. An NH4-N of 70 raises the result to 70, one of 50 leaves
// it at 60, and without NH4-N the share stands alone.
std::optional<Betrag> anrechenbarerN(const Duengeregeln &regeln, const Duengeeinstellungen &e, Betrag nJeHa,
                                     std::optional<Betrag> nh4JeHa)
{
    if (e.guelleart == Guelleart::Unbekannt)
        return std::nullopt;
    const int prozent = regeln.wirksamkeit(e.guelleart, e.nutzung == Nutzung::Gruenland, tagDer(e));
    // Multiplied and divided in long double and rounded once at the end, so no fraction is lost in
    // between. If the rounding yields no value, the result is empty too.
    const std::optional<Betrag> wirksam = nint(static_cast<long double>(nJeHa) * prozent / 100.0L);
    if (!wirksam)
        return std::nullopt;
    return nh4JeHa ? std::max(*wirksam, *nh4JeHa) : *wirksam;
}

QStringList hinweiszeilen(const Duengeregeln &regeln)
{
    QStringList zeilen;
    for (const Hinweistext &h : regeln.hinweise)
        zeilen << QStringLiteral("%1 (%2)").arg(h.text, h.vorschrift);
    return zeilen;
}

// A rate is optional: without one the block has the answer and the caps but none of the
// per-hectare lines. A content of 0 means unknown, not a slurry without that nutrient.
Duengeblock duengeblock(const Duengeregeln &regeln, const Duengeeinstellungen &e, std::optional<Betrag> mengeJeHa,
                        Betrag nGehalt, Betrag nh4Gehalt, Betrag p2o5Gehalt)
{
    const Duengelage lage = duengelage(regeln, e);
    const bool ohneGrenze = lage.sperrfrist || (!lage.obergrenzeN && !lage.obergrenzeNH4 && !lage.teilgabeN);
    // A cap that is not set reads "keine Obergrenze" on an open day but stays blank in a closed
    // period, where that wording would mislead.
    const auto wert = [&](std::optional<Betrag> b) {
        return b ? zahl(*b) : lage.sperrfrist ? QString() : QStringLiteral("keine Obergrenze");
    };
    const QString kgJeHa = QStringLiteral("kg/ha");
    const auto jaNein = [](bool b) { return b ? QStringLiteral("ja") : QStringLiteral("nein"); };
    Duengeblock block;
    std::optional<Betrag> n;
    std::optional<Betrag> nh4;
    // n stays empty without a rate, and also when jeHektar gives no value; the check then names
    // the caps only, and the lines per hectare are left out.
    if (mengeJeHa) {
        n = jeHektar(*mengeJeHa, nGehalt);
        if (nh4Gehalt > 0)
            nh4 = jeHektar(*mengeJeHa, nh4Gehalt);
    }
    block.pruefung = gabePruefen(lage, n, nh4, Gehaltsangaben{nGehalt > 0, nh4Gehalt > 0, p2o5Gehalt > 0});
    block.zeilen << Duengezeile{QStringLiteral("Ergebnis"), antwortText(block.pruefung.antwort), QString()};
    if (!block.pruefung.fehlend.isEmpty())
        block.zeilen << Duengezeile{QStringLiteral("Fehlende Angaben"), block.pruefung.fehlend.join(QStringLiteral(", ")),
                                    QString()};
    block.zeilen << Duengezeile{QStringLiteral("Sperrfrist"), jaNein(lage.sperrfrist), QString()}
                 << Duengezeile{QStringLiteral("Obergrenze N"), wert(lage.obergrenzeN), lage.obergrenzeN ? kgJeHa : QString()}
                 << Duengezeile{QStringLiteral("Obergrenze NH4-N"), wert(lage.obergrenzeNH4),
                                lage.obergrenzeNH4 ? kgJeHa : QString()};
    if (n) {
        block.zeilen << Duengezeile{QStringLiteral("N je ha"), zahl(*n), kgJeHa};
        if (nh4)
            block.zeilen << Duengezeile{QStringLiteral("NH4-N je ha"), zahl(*nh4), kgJeHa};
        if (const std::optional<Betrag> anrechenbar = anrechenbarerN(regeln, e, *n, nh4))
            block.zeilen << Duengezeile{QStringLiteral("Anrechenbarer N je ha"), zahl(*anrechenbar), kgJeHa};
        // On a closed day this reads "nein", because ueberObergrenze counts each rate as over
        // then. It speaks of the caps alone: "ja" can stand beside the answer "nicht erlaubt" when
        // something in verbote applies.
        block.zeilen << Duengezeile{QStringLiteral("Obergrenze eingehalten"),
                                    ohneGrenze && !lage.sperrfrist ? QStringLiteral("keine Obergrenze")
                                                                   : jaNein(!ueberObergrenze(lage, *n, nh4)),
                                    QString()};
    }
    block.hinweise = hinweiszeilen(regeln);
    return block;
}

// The order of the tests decides names that fit twice. "Rinderjauche" contains "rind" as well, so
// the kinds of product come before the animals. Case does not matter, and parts of longer words
// count.
Guelleart guelleartAusName(const QString &name)
{
    const QString n = name.toLower();
    if (n.contains(u"jauche"))
        return Guelleart::Jauche;
    if (n.contains(u"gärrest"))
        return Guelleart::Gaerrest;
    if (n.contains(u"schwein") || n.contains(u"sauen"))
        return Guelleart::Schwein;
    if (n.contains(u"rind") || n.contains(u"milchvieh") || n.contains(u"bullen"))
        return Guelleart::Rind;
    return Guelleart::Unbekannt;
}

std::optional<Betrag> gepruefteMenge(const Eingabesatz &e, const std::optional<Feldplan> &plan)
{
    // The plan's amount comes first because it may differ from the wanted one; checking the wish
    // would judge a rate that is not the one shown.
    if (plan && plan->ausbringmenge)
        return plan->ausbringmenge;
    return zielmengeInKubikmetern(e);
}

std::optional<Duengeblock> duengeblockFuer(const Duengeregeln &regeln, const Duengeeinstellungen &d,
                                           const Eingabesatz &e, const std::optional<Feldplan> &plan,
                                           Betrag nh4Gehalt, Betrag p2o5Gehalt)
{
    if (!d.pruefen)
        return std::nullopt;
    return duengeblock(regeln, d, gepruefteMenge(e, plan), e.NGehalt, nh4Gehalt, p2o5Gehalt);
}

// Changes the plan in place and does nothing if the credited N is already there, so a second call
// adds no second line.
void anrechenbarenNEintragen(Feldplan &plan, const Duengeregeln &regeln, const Duengeeinstellungen &e)
{
    if (!e.pruefen || !plan.nJeHektar || plan.anrechenbarerN)
        return;
    const std::optional<Betrag> anrechenbar = anrechenbarerN(regeln, e, *plan.nJeHektar, plan.nh4JeHektar);
    if (!anrechenbar)
        return;
    plan.anrechenbarerN = anrechenbar;
    // Ends up behind the last matching line: with N at index 3 and NH4-N at index 4 it is 5. If
    // neither is found it stays 0 and the new line goes to the top. The labels are compared word
    // for word, so they must equal those in the plan.
    qsizetype hinter = 0;
    for (qsizetype i = 0; i < plan.zeilen.size(); ++i)
        if (plan.zeilen[i].bezeichnung == QStringLiteral("N je ha")
            || plan.zeilen[i].bezeichnung == QStringLiteral("NH4-N je ha"))
            hinter = i + 1;
    plan.zeilen.insert(hinter, Feldplanzeile{QStringLiteral("Anrechenbarer N je ha"), zahl(*anrechenbar),
                                             QStringLiteral("kg/ha")});
}

// Draws what is left of the caps, not the full caps, so that a rate read off the chart already
// allows for what was spread before.
Diagrammgrenzen diagrammgrenzen(const Duengelage &lage, Betrag nGehalt, Betrag nh4Gehalt, Zieleinheit gezeigt)
{
    Diagrammgrenzen g;
    g.sperrfrist = lage.sperrfrist;
    if (lage.sperrfrist)
        return g;
    // The amount passed in is also the one in the label. For 60 kg N at 4 kg per m³ the label
    // reads "Obergrenze: 15,00 m³/ha (60,00 kg N/ha)"; on the kg axis the part in m³ is left out.
    const auto linie = [&](Betrag grenze, Betrag gehalt, const QString &naehrstoff) {
        const QString kg = zahl(grenze) + QStringLiteral(" kg ") + naehrstoff + QStringLiteral("/ha");
        if (gezeigt == Zieleinheit::KgNJeHektar)
            return obergrenzeInEinheit(grenze, gehalt, gezeigt, QStringLiteral("Obergrenze: ") + kg);
        const std::optional<Betrag> m3 = zielmengeUmrechnen(grenze, Zieleinheit::KgNJeHektar, gehalt);
        // An amount that cannot be converted gives no line. The type is spelled out because the
        // returns of the lambda must agree.
        if (!m3)
            return std::optional<Diagrammlinie>();
        return obergrenzeInEinheit(grenze, gehalt, gezeigt,
                                   QStringLiteral("Obergrenze: ") + zahl(*m3) + QStringLiteral(" m³/ha (") + kg + u')');
    };
    // What the period still leaves, and the part dose where that is less.
    std::optional<Betrag> restN;
    // A cap of 80 with 50 spread leaves 30; a part dose of 60 changes nothing then, but one of 20
    // becomes the line. Without a period cap the part dose stands alone.
    if (lage.obergrenzeN)
        restN = *lage.obergrenzeN - lage.bereitsN;
    if (lage.teilgabeN && (!restN || *lage.teilgabeN < *restN))
        restN = lage.teilgabeN;
    // A used-up or exceeded cap leaves 0 or less, and no line is drawn for it.
    if (restN && *restN > 0 && nGehalt > 0)
        if (const std::optional<Diagrammlinie> l = linie(*restN, nGehalt, QStringLiteral("N")))
            g.obergrenzen << *l;
    // The NH4-N line appears on the m³ axis only, since an amount of NH4-N cannot be read on an
    // axis of total N.
    if (lage.obergrenzeNH4 && *lage.obergrenzeNH4 - lage.bereitsNH4 > 0 && nh4Gehalt > 0
        && gezeigt == Zieleinheit::KubikmeterJeHektar)
        if (const std::optional<Diagrammlinie> l
            = linie(*lage.obergrenzeNH4 - lage.bereitsNH4, nh4Gehalt, QStringLiteral("NH4-N")))
            g.obergrenzen << *l;
    return g;
}
