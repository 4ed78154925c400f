#pragma once
// The loading window start-up shows while it creates the other windows. It
// never blocks its caller: Fortschritt paints it at once and returns.

#include <QWidget>

class QLabel;
class QProgressBar;

class TF_Meldung : public QWidget
{
    Q_OBJECT
public:
    explicit TF_Meldung(QWidget *parent = nullptr);
    QLabel *Label1;
    QProgressBar *ProgressBar1;
};

// Null while the window does not exist.
extern TF_Meldung *F_Meldung;

// Shows the first 80 characters of text with the bar at position (0 hides
// it); an empty text closes the window at once and frees it when the event
// loop next runs. The next text creates it again.
void Fortschritt(const QString &text, int position);
