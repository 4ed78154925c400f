#include "dialogs/DU_Meldu.h"

#include "platform/Entwurfsmass.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TF_Meldung *F_Meldung = nullptr;

TF_Meldung::TF_Meldung(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Meldung"));
    setFixedSize(entwurfPx(683), entwurfPx(85));
    Label1 = new QLabel(QStringLiteral("Merulanto 2000 wird geladen!"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->move(entwurfPx(30), entwurfPx(20));
    Label1->adjustSize();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(entwurfPx(110), entwurfPx(60), entwurfPx(461), entwurfPx(13));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(20);
    ProgressBar1->setTextVisible(false);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void Fortschritt(const QString &text, int position)
{
    const QString t = text.left(80);
    if (t.isEmpty()) {
        delete F_Meldung;
        F_Meldung = nullptr;
        return;
    }
    if (!F_Meldung)
        F_Meldung = new TF_Meldung;
    F_Meldung->Label1->setText(t);
    F_Meldung->Label1->adjustSize();
    F_Meldung->ProgressBar1->setValue(position);
    F_Meldung->ProgressBar1->setVisible(position != 0);
    F_Meldung->show();
    F_Meldung->raise();
    // The caller keeps the event loop from running, so paint right now.
    F_Meldung->repaint();
}
