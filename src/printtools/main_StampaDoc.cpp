// The document print tool: prints, previews or lets the user redesign a document handed over
// by the main program.
#include "printtools/ProgrammaStampa.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torchivar_StampaDoc"));
    return printtools::eseguiProgramma(printtools::Strumento::Documenti,
                                       QApplication::arguments().mid(1));
}
