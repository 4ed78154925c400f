#pragma once
// "Als ausgebracht buchen": the plan of the Feldplan page booked into the
// season's record as what was really spread. The farmer corrects the day,
// the field, the amount and the contents; "Buchen" runs the law's check
// for that day inside the booking, with what the field got earlier in the
// period. Only "erlaubt" books at once: otherwise the check's reasons are
// shown, nothing is booked, and only "Trotzdem buchen" books it, marked
// so in the record.
//
// The header names the record only by a forward declaration, so the table
// window can fill the template (Buchungsvorlage.h) next to its
// calculation.

#include "berechnung/Buchungsvorlage.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class Buch;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class tinputCur;

class Buchungsdialog : public QDialog
{
    Q_OBJECT

public:
    // `schlag` is the field chosen on the page (0: none chosen yet).
    Buchungsdialog(std::shared_ptr<Buch> buch, qint64 schlag, const Buchungsvorlage &vorlage, QWidget *eltern = nullptr);
    ~Buchungsdialog() override;

    // The booking's id once it is in the record.
    std::optional<qint64> buchung() const { return m_gebucht; }

signals:
    void gebucht(qint64 id);

public slots:
    void buchen();
    void trotzdemBuchen();

private:
    void buchenMit(bool trotzdem);
    // Loads typed alone give the m³ by the tank, m³ typed alone the loads;
    // once both were typed, each stays as typed.
    void faesserAbgleichen();
    void mengeAbgleichen();
    // A changed input is no longer what the check refused.
    void ablehnungVergessen();

    std::shared_ptr<Buch> m_buch;
    Buchungsvorlage m_vorlage;
    Duengeregeln m_regeln;
    std::optional<qint64> m_gebucht;
    bool m_mengeGetippt = false;
    bool m_faesserGetippt = false;

    QDateEdit *m_datum = nullptr;
    QComboBox *m_schlag = nullptr;
    tinputCur *m_menge = nullptr;
    tinputCur *m_faesser = nullptr;
    tinputCur *m_n = nullptr;
    tinputCur *m_nh4 = nullptr;
    tinputCur *m_p2o5 = nullptr;
    tinputCur *m_k2o = nullptr;
    QComboBox *m_herkunft = nullptr;
    QComboBox *m_technik = nullptr;
    QComboBox *m_boden = nullptr;
    QCheckBox *m_mineralisch = nullptr;
    QLineEdit *m_notiz = nullptr;
    QLabel *m_ablehnung = nullptr;
    QPushButton *m_buchenKnopf = nullptr;
    QPushButton *m_trotzdemKnopf = nullptr;
};
