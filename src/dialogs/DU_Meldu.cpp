#include "dialogs/DU_Meldu.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TF_Meldung *F_Meldung = nullptr;

namespace {
// Design sizes are at 120 pixels per inch, Qt's logical pixels at 96.
int px(int design)
{
    return qRound(design * 0.8);
}
}

TF_Meldung::TF_Meldung(QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Meldung"));
    setFixedSize(px(683), px(85));
    Label1 = new QLabel(QStringLiteral("Merulanto 2000 wird geladen!"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->move(px(30), px(20));
    Label1->adjustSize();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(px(110), px(60), px(461), px(13));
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
