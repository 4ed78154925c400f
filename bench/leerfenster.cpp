// The yardstick for Varno's start-up: the least a Qt Widgets program can
// show, an empty main window with a menu bar, at the main window's size.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Leerfenster"));
    fenster.resize(435, 300);
    fenster.menuBar()->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Beenden"), &app,
                                                                   &QApplication::quit);
    fenster.show();
    return QApplication::exec();
}
