// The main program: sets up the application and hands over to the start routine.
#include "foundation/ui/ApplicazioneProtetta.h"
#include "foundation/ui/AttesaControllo.h"
#include "foundation/ui/MessaggiBox.h"
#include "foundation/ui/TraduzioniQt.h"
#include "shell/ui/AvvioProgramma.h"

int main(int argc, char **argv)
{
    ApplicazioneProtetta app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torchivar"));
    TraduzioniQt::installa();
    MessaggiBox messaggi;
    Messaggi::installa(&messaggi);
    AttesaControllo::installa();
    // The login window removes itself when the main window takes over or the program ends.
    if (!AvvioProgramma::Main(messaggi))
        return 1;
    return app.exec();
}
