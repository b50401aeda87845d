#pragma once

#include "printtools/ConsegnaStampa.h"
#include "printtools/MessaggiStrumenti.h"
#include "printtools/MotoreReport.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

// The start logic that both print tools share: the command line (mode, layout name), the
// hand-over claimed (or only read, for the designer), the layout loaded from the Report folder,
// then print, preview or designer by the mode. The programs' main only builds the services and
// calls it.
namespace printtools {

class FinestraAnteprima;

inline const QString MessaggioAvvioAutonomo = QStringLiteral(
    "Modulo Stampe Grafiche Torchivar - Impossibile avviare il programma in modalità autonoma");
inline const QString MessaggioErrorePreparazione = QStringLiteral(
    "Impossibile preparare la stampa: controllare il modulo di stampa nella cartella Report.");
inline const QString MessaggioNienteInAttesa =
    QStringLiteral("Nessuna stampa in attesa: non è stato stampato nulla.");

struct ServiziStampa
{
    QString cartellaProgramma;
    MessaggiStrumenti *messaggi = nullptr;
    // The printer a print goes to: the system's default printer in the programs, a PDF file in
    // tests; nullptr when there is none.
    std::function<std::unique_ptr<QPrinter>()> stampante;
    // Shows the preview until the user closes it; tests look at the window and return.
    std::function<void(FinestraAnteprima &)> mostraAnteprima;
    // Opens the designer of the tool on a layout (its file inside Report) until the user
    // closes it; `dati` are the last hand-over's, empty when there is none.
    std::function<void(const QString &percorso, Layout layout, const DatiReport &dati,
                       Strumento strumento)>
        apriDesigner;
};

enum class EsitoAvvio {
    Stampato,       // every page went to the printer
    Anteprima,      // the preview was shown
    Designer,       // the designer was opened
    ModoRifiutato,  // no mode, or not one of the three: the message for an autonomous start
    NienteInAttesa, // a print or preview found no hand-over waiting: nothing was printed
    Errore          // a message said why nothing was printed
};

// Runs one start of a tool. `parametri` are the command-line arguments after the program's
// path: the mode ("STAMPA", "ANTEPRIMA", "PERSONALIZZA", compared exactly), the layout name and,
// optionally, the name of the print job (the main program's name of the document); further
// ones are ignored.
EsitoAvvio avviaStrumento(Strumento strumento, const QStringList &parametri,
                          ServiziStampa &servizi);

// Prints a prepared report on the services' printer, every page once (the preview's print
// button goes through here too). False, with the reason shown, when it cannot.
bool stampaSuStampante(const ReportPreparato &report, ServiziStampa &servizi);

} // namespace printtools
