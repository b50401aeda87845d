// The main program: sets up the application and hands over to the start routine.
#include "foundation/Ambiente.h"
#include "foundation/ui/MessaggiBox.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torchivar"));
    MessaggiBox messaggi;
    Messaggi::installa(&messaggi);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Torchivar"));
    w.show();
    return app.exec();
}
