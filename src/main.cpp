// The main program: sets up the application and hands over to the start routine.
#include "foundation/ui/MessaggiBox.h"
#include "shell/ui/AvvioProgramma.h"
#include "shell/ui/FrmAvvio.h"

#include <QApplication>
#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torchivar"));
    MessaggiBox messaggi;
    Messaggi::installa(&messaggi);
    std::unique_ptr<FrmAvvio> login(AvvioProgramma::Main(messaggi));
    if (!login)
        return 1;
    login.release(); // the exit or the hand-over to the main window removes it
    return app.exec();
}
