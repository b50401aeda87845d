#pragma once

#include "printtools/ConsegnaStampa.h"
#include "printtools/DatiReport.h"
#include "printtools/ModelloLayout.h"

#include <QString>
#include <QStringList>
#include <vector>

// The tables and fields each print tool reads from the hand-over, under the names its layouts
// use: the designer's field list, the check of the fields a layout names before it is saved,
// and the stand-in data of the preview when nothing was handed over yet.
namespace printtools {

struct TabellaCampi
{
    QString nome;
    QStringList campi;
    // Numeric columns of rows (the detail, the register's days): these offer a sum too.
    QStringList numerici;
};

// The tool's tables in the order it reads them, each with its columns in the order the main
// program writes them.
const std::vector<TabellaCampi> &tabelleStrumento(Strumento strumento);

// A field as a layout's text names it: "[Table.Field]", "[SOMMA(Table.Field)]".
QString testoCampo(const QString &tabella, const QString &campo);
QString testoSomma(const QString &tabella, const QString &campo);

// Every table and field the layout names (texts, barcodes, visibility conditions, the master
// and detail tables and their keys) that the tool does not read, each once, in the order met.
QStringList campiSconosciuti(const Layout &layout, Strumento strumento);

// The data a preview prints: the data read at start, and for every table of the tool that is
// missing or empty one row that holds each field's own name, so that placement can be checked.
DatiReport datiPerAnteprima(const DatiReport &dati, Strumento strumento);

// The shipped layouts ("FATTURA_MOLITURA.frf"...) that belong to the tool: those that name
// only its tables.
QStringList layoutPredefinitiDi(Strumento strumento);
// The shipped layout of a name (without regard to case, ".frf" added when missing); false
// when the tool ships no layout of that name.
bool layoutPredefinito(Strumento strumento, const QString &nome, Layout *layout);

} // namespace printtools
