#include "printtools/ProgrammaStampa.h"

#include "consegna/Installazione.h"
#include "consegna/LinguaItaliana.h"
#include "printtools/AvvioStampa.h"
#include "printtools/CartellaReport.h"
#include "printtools/FinestraAnteprima.h"
#include "printtools/FrmDesigner.h"
#include "printtools/FrmStampa.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPrinter>
#include <QPrinterInfo>

namespace printtools {

namespace {

template<class Finestra>
void attendiChiusura(Finestra &finestra)
{
    QEventLoop ciclo;
    QObject::connect(&finestra, &Finestra::chiusa, &ciclo, &QEventLoop::quit);
    finestra.show();
    finestra.raise();
    finestra.activateWindow();
    ciclo.exec();
}

} // namespace

int eseguiProgramma(Strumento strumento, const QStringList &parametri)
{
    // The tools look like the main program: its icon, Qt's dialogs in Italian, its name as
    // the title of their messages.
    QApplication::setWindowIcon(QIcon(Installazione::IconaProgramma));
    LinguaItaliana::installa();
    MessaggiBoxStrumenti messaggi(Installazione::NomeProgramma);
    ServiziStampa servizi;
    servizi.cartellaProgramma = Installazione::cartellaProgrammaPredefinita();
    servizi.messaggi = &messaggi;
    servizi.stampante = []() -> std::unique_ptr<QPrinter> {
        const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
        if (predefinita.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(predefinita, QPrinter::HighResolution);
    };
    servizi.mostraAnteprima = [](FinestraAnteprima &f) {
        attendiChiusura(f);
    };
    servizi.apriDesigner = [&servizi](const QString &percorso, Layout layout,
                                      const DatiReport &dati, Strumento s) {
        apriDesignerLayout(percorso, std::move(layout), dati, s, servizi,
                           attendiChiusura<FrmDesigner>);
    };

    // The window of the tool says a print is running while the pages go out.
    FrmStampa finestra;
    if (parametri.value(0) == QLatin1String("STAMPA"))
        finestra.show();
    avviaStrumento(strumento, parametri, servizi);
    return 0;
}

} // namespace printtools
