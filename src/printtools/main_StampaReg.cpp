// The register print tool: prints, previews or lets the user redesign a register handed over
// by the main program (the daily milling register, the pomace discharge register).
#include "printtools/ProgrammaStampa.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torchivar_StampaReg"));
    return printtools::eseguiProgramma(printtools::Strumento::Registri,
                                       QApplication::arguments().mid(1));
}
