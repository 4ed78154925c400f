#pragma once
// The module the table window loads to reach the season's record
// (Buchzugang.h): the record, its window and the booking dialog, with the
// database driver they bring.

#include "Buch.h"
#include "Buchzugang.h"

#include <QObject>

#include <memory>

class Buchmodul : public QObject, public Buchzugang
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID Buchzugang_iid)
    Q_INTERFACES(Buchzugang)

public:
    Buchmodul();
    ~Buchmodul() override;

    void anbinden(const Wirtsnaehte &naehte) override;
    QString standardort() const override;
    QString ortPruefen(const QString &ort) const override;
    QStringList schlaege(const QString &ort, QString &meldung) override;
    std::optional<Schlagvorgabe> schlagvorgabe(const QString &ort, const QString &schlag, const Duengeeinstellungen &e,
                                               const Duengeregeln &regeln, QString &meldung) override;
    std::optional<Auftrag> auftrag(const QString &ort, const QString &schlag, const QString &produkt, Betrag menge,
                                   QString &meldung) override;
    void schlaegeZeigen(QWidget *eltern, const QString &ort) override;
    bool buchungsdialogOeffnen(QWidget *eltern, const QString &ort, const QString &schlag,
                               const Buchungsvorlage &vorlage) override;

private:
    // The record at `ort`, kept open while the place stays the same. Where
    // `anlegen` is false a missing file is not made: null, no message.
    std::shared_ptr<Buch> buch(const QString &ort, bool anlegen, QString &meldung);
    // The field of that name in the record at `ort` (then m_buch), or
    // empty with `meldung`.
    std::optional<Schlag> schlagLesen(const QString &ort, const QString &name, QString &meldung);

    QString m_ort;
    std::shared_ptr<Buch> m_buch;
};
