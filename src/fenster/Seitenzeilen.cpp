#include "Seitenzeilen.h"

#include "ausgaben/Ausgaben.h"
#include "berechnung/Berechnung.h"
#include "duengung/Duengepruefung.h"
#include "Entwurfsmass.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QStyle>

QLabel *seitenzeile(QWidget *seite, const QString &text)
{
    auto *l = new QLabel(text, seite);
    // The lines show texts from data files (a user's copy among them),
    // which must not be read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setContentsMargins(entwurfPx(8), entwurfPx(2), 0, entwurfPx(2));
    l->hide();
    return l;
}

void auswahlGanzZeigen(QComboBox *wahl, int hoechstens)
{
    wahl->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    wahl->setMaximumWidth(entwurfPx(hoechstens));
    // The style drops the list down only as wide as the closed box and
    // cuts what is longer; the list's own width hint counts every entry.
    const auto anpassen = [wahl] {
        QAbstractItemView *liste = wahl->view();
        int breite = liste->sizeHintForColumn(0) + 2 * liste->frameWidth();
        if (wahl->count() > wahl->maxVisibleItems())
            breite += liste->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        liste->setMinimumWidth(breite);
    };
    anpassen();
    QObject::connect(wahl->model(), &QAbstractItemModel::rowsInserted, wahl, anpassen);
    QObject::connect(wahl->model(), &QAbstractItemModel::rowsRemoved, wahl, anpassen);
    QObject::connect(wahl->model(), &QAbstractItemModel::dataChanged, wahl, anpassen);
}

QLabel *veraltetHinweis(QWidget *seite)
{
    return seitenzeile(seite, QStringLiteral("Die Eingaben wurden geändert – bitte „Tabelle neu berechnen“ klicken."));
}

QLabel *duengeErgebniszeile(QWidget *seite)
{
    QLabel *l = seitenzeile(seite, QString());
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLabel *ohneGewaehrZeile(QWidget *seite)
{
    return seitenzeile(seite, QString::fromUtf16(ohneGewaehr));
}

void duengeErgebnisZeigen(QLabel *ergebnis, QLabel *hinweis, const QStringList &zeilen)
{
    ergebnis->setText(zeilen.join(u'\n'));
    ergebnis->setVisible(!zeilen.isEmpty());
    hinweis->setVisible(!zeilen.isEmpty());
}

QStringList pruefzeilen(Berechnung &berechnung, bool plan)
{
    const std::optional<Duengeergebnis> p = berechnung.duengeergebnis();
    return p ? (plan ? p->plan : p->ziel).ergebniszeilen() : QStringList();
}

QString grenzLegendeFuer(Berechnung &berechnung)
{
    const std::optional<Duengeergebnis> p = berechnung.duengeergebnis();
    return p ? grenzLegende(p->lage) : QString();
}
