// The table window's saved calculations: kept apart from the window's
// computing, since they only move inputs in and out.

#include "VA_Tabelle.h"

#include "dateien/Berechnungsdatei.h"
#include "Dateiwahl.h"
#include "basis/Hinweisbox.h"
#include "Rueckfrage.h"
#include "dateien/VA_Eingabedatei.h"
#include "Eingabeteil.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

const QString fenstertitel = QStringLiteral("Tabelle für die Güllefasseinstellung");

QString dateifilter()
{
    return QStringLiteral("Varno-Berechnungen (*%1);;Alle Dateien (*)").arg(QString::fromUtf16(berechnungsEndung));
}

} // namespace

void TF_Tabelle::titelSetzen()
{
    setWindowTitle(m_datei.isEmpty() ? fenstertitel : fenstertitel + QStringLiteral(" – ") + berechnungsname(m_datei));
}

bool TF_Tabelle::aenderungenKlaeren(bool beimSchliessen)
{
    aufbauen();
    if (m_datei.isEmpty() || eingabenGezeigt() == m_dateiStand)
        return true;
    const QString frage = QStringLiteral("Änderungen an „%1“ speichern?").arg(berechnungsname(m_datei));
    switch (Rueckfrage::fragen(this, frage)) {
    case Rueckfrage::Antwort::Nein:
        // The changes go: the next opening of the window shows what the
        // file holds, and asks nothing. Opening another file replaces them
        // anyway; until it does, they stay on screen.
        if (beimSchliessen)
            eingabenZeigen(m_dateiSatz);
        return true;
    case Rueckfrage::Antwort::Abbrechen:
        return false;
    case Rueckfrage::Antwort::Ja:
        break;
    }
    // A save that failed has said why; the inputs stay on screen, so
    // nothing is lost.
    return dateiSpeichern(m_datei);
}

bool TF_Tabelle::dateiSpeichern(const QString &pfad)
{
    if (!m_stand.sichern(eingabenLesen(), [&pfad](const Eingabesatz &e, const Eingabesatz *gelesen) {
            return berechnungSpeichern(pfad, e, gelesen);
        }))
        return false;
    m_datei = pfad;
    m_dateiSatz = m_stand.stand();
    titelSetzen();
    m_dateiStand = eingabenGezeigt();
    return true;
}

void TF_Tabelle::berechnungOeffnen()
{
    aufbauen();
    if (!aenderungenKlaeren())
        return;
    berechnungsordnerAnlegen();
    const QString ordner = m_datei.isEmpty() ? berechnungsordner() : QFileInfo(m_datei).absolutePath();
    const QString pfad = Dateiwahl::oeffnen(this, QStringLiteral("Berechnung öffnen"), ordner, dateifilter());
    if (pfad.isEmpty())
        return;
    Eingabesatz e;
    // A file that cannot be read, or is no calculation, has been reported;
    // the window keeps what it shows, and the file open before stays open.
    if (!eingabenLadenAus(pfad, e, true))
        return;
    eingabenZeigen(e);
    m_datei = pfad;
    m_dateiSatz = e;
    titelSetzen();
    BitBtn4Click();
    m_dateiStand = eingabenGezeigt();
}

void TF_Tabelle::berechnungSpeichernUnter()
{
    aufbauen();
    berechnungsordnerAnlegen();
    QString vorschlag = m_datei;
    // Named after the calculation, unless it still bears the name of the
    // file open.
    const QString berechnungsname = m_ui->eingabeteil->nameFeld()->text();
    if (vorschlag.isEmpty() || berechnungsname != m_dateiStand.Name) {
        // A "/" in the name would name a folder.
        QString name = berechnungsname.trimmed().replace(u'/', u'-');
        if (name.isEmpty() || name.startsWith(u'.'))
            name.prepend(QStringLiteral("Berechnung"));
        const QString ordner = m_datei.isEmpty() ? berechnungsordner() : QFileInfo(m_datei).absolutePath();
        vorschlag = QDir(ordner).filePath(name + QString::fromUtf16(berechnungsEndung));
    }
    QString pfad = Dateiwahl::speichernUnter(this, QStringLiteral("Berechnung speichern unter"), vorschlag, dateifilter());
    if (pfad.isEmpty())
        return;
    // Without its ending the file would not show in the dialog's list.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += pfad.endsWith(u'.') ? QStringLiteral("varno") : QString::fromUtf16(berechnungsEndung);
    dateiSpeichern(pfad);
}
