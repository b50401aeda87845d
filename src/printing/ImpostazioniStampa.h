#pragma once

#include "foundation/Globali.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The print settings of each print code, from Stampanti.ini, as the settings of one print job.
namespace Stampa {

// The settings file of the installation, in the program folder.
inline const QString FileImpostazioni = QStringLiteral("Stampanti.ini");

// The settings of one print job: what ImpostaStampa reads for a print code, what the printing
// window decides (preview or print, a forced orientation) and the program's print file and
// lines per page. Passed by value through every print call, so that a job, or a batch of
// documents, keeps its settings whatever else is printed meanwhile.
struct ImpostazioniStampa
{
    QString StampanteCorrente;
    QString TipoStampa = QStringLiteral("TESTO"); // "DIRETTA", "TESTO" or "GRAFICA"
    QString FontStampa = QStringLiteral("Courier New");
    QString DimensioneFont = QStringLiteral("11,50");
    QString OrientamentoStampa = QStringLiteral("V");
    QString CopieStampa = QStringLiteral("1");
    QString IntestazioneStampa;
    QString FileStampaGrafica;
    int CopieStampaDiretta = 1;
    QString RighePerPagina = QStringLiteral("50");
    bool ModoAnteprima = false;
    // Every page closed by a form feed prints on one sheet, shrunk to fit it whatever its
    // length (a register whose pages are counted); otherwise only pages up to
    // RighePaginaAdattata lines are, and longer ones run on over as many sheets as they need.
    bool PaginaPerFoglio = false;
    QString FileTabulato; // the print file; empty for tabulato.txt in the program folder
    QString Documento;    // the print code the settings were read for; names the print job
    // The name of the print job when it is not the document's (a run of documents printed as
    // one job, LavoroUnico.h); empty: NomeLavoro(Documento).
    QString NomeLavoro;
};

// The program's print state (its start values, the current printer, preview and print file) as
// the settings of a job. No print writes its own settings there.
ImpostazioniStampa ImpostazioniCorrenti(const GLOBALI::StatoLavoro &stato = GLOBALI::stato());

// The copies of a print job ("NCOPIE"), where they are typed and where they are read.
inline constexpr int CopieMassime = 99;
// The point size of a text print ("FONTSIZE"): below it pages come out blank, above it a line
// no longer fits.
inline constexpr double DimensioneFontMinima = 4;
inline constexpr double DimensioneFontMassima = 72;
inline const QString DimensioneFontPredefinita = QStringLiteral("11,50");

// The copies an "NCOPIE" text gives: a whole number from 1 to CopieMassime; nothing for any
// other text, empty included.
std::optional<int> LeggiCopie(const QString &testo);
// The point size a "FONTSIZE" text gives ("11,50"): a number from DimensioneFontMinima to
// DimensioneFontMassima; nothing for any other text, empty included.
std::optional<double> LeggiDimensioneFont(const QString &testo);
// The messages for a typed value outside those ranges.
QString MessaggioCopie();
QString MessaggioDimensioneFont();

// The settings of the print code `codice` ("CAT0:FATTURA_MOLITURA", or a bare category "CAT3"):
// printer, print way, font, size, orientation, copies, heading, layout file, read over the
// program's start values. A key left empty by the document section takes the category's value;
// one left empty by both keeps the start value. The printer falls back to the program's current
// printer, the print way to "TESTO". Nothing is left in the print state: each print takes its
// settings from its own code, whatever was printed before it. A stored "NCOPIE" or "FONTSIZE"
// outside its range is reported (Messaggi) and read as one copy, or as DimensioneFontPredefinita.
ImpostazioniStampa ImpostaStampa(const QString &codice);
// The same over the print's own values (`proprie`: the start values with, say, the size and
// orientation the print takes when its sections say nothing), with the program's current printer.
ImpostazioniStampa ImpostaStampa(const QString &codice, ImpostazioniStampa proprie);
// The same over explicit settings, with the program's current printer given; no state changes.
ImpostazioniStampa ImpostaStampa(const QString &codice, ImpostazioniStampa base,
                                 const QString &stampanteProgramma);

// The copies of raw prints from the season's settings (Parametri.NCOPIEStampa; 0, empty or
// more than CopieMassime means 1) into CopieStampaDiretta.
void LeggiCopieStampaDiretta(GLOBALI::StatoLavoro &stato = GLOBALI::stato());
int CopieStampaDiretta(db::Database &archivio);

// Writes the default printer into each category section "CAT0" to "CAT4" whose "STAMPANTE"
// names no installed printer (the main window does it at start-up). False when Stampanti.ini
// could not be written: the user has been told.
bool VerificaStampantiCategorie(const QStringList &installate, const QString &predefinita);

} // namespace Stampa
