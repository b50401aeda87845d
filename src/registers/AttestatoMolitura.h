#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>
#include <optional>

class ContestoParametri;
namespace db {
class Database;
}

// The milling certificates: for each producer of a code range with at least one milling
// invoice in a period, one page with the mill's heading, the mill's own text (the file
// `AttestatoMolitura.txt` in the program folder, Windows-1252, CR LF) and the producer's
// invoices with the olives, oil and pomace of the lots each covers and their totals.
//
// One read of the range's producers, one of the period's invoices and one grouped sum of the
// lots by `Movimenti.IDFatturaMolitura`; the run writes nothing to the archive.
namespace AttestatoMolitura {

inline const QString CodiceStampa = QStringLiteral("CAT4:ATTESTATO_MOLITURA");
inline const QString NomeFile = QStringLiteral("AttestatoMolitura.txt");
// No text written yet: the user is told where it is written.
inline const QString FileMancante = QStringLiteral(
    "Il file AttestatoMolitura.txt non esiste. Impossibile continuare.\n"
    "Scrivere il testo dell'attestato nel menu Parametri -> Parametri di base, pulsante "
    "\"Param. FT Molitura\".");
// What the text window says of the text: where it is printed and that it takes no
// placeholders (it is printed as it stands).
inline const QString SpiegazioneTesto = QStringLiteral(
    "Questo testo viene stampato in ogni attestato di molitura, dopo l'intestazione (frantoio, "
    "campagna e produttore) e prima dell'elenco delle fatture di molitura del produttore.\n"
    "Il testo viene stampato così come è scritto, riga per riga: non accetta segnaposto o campi "
    "da sostituire. Il frantoio, la campagna, il produttore, le fatture e i totali di olive, "
    "olio e sansa sono stampati dal programma.");
inline const QString PrimoProduttore = QStringLiteral("0 Primo produttore");
inline const QString UltimoProduttore = QStringLiteral("0 Ultimo produttore");

// The certificate text file of the program folder `cartella`.
QString percorsoTesto(const QString &cartella);

// The file's lines (line breaks CR LF, CR or LF), nothing when it cannot be read. An empty
// file gives no line.
std::optional<QStringList> leggiTesto(const QString &cartella);

// Writes the text edited by the user whole into the file, Windows-1252, every line ending with
// CR LF (the last one too), through a
// temporary file: a failed save keeps the old file and gives the reason in `errore`.
bool salvaTesto(const QString &cartella, const QString &testo, QString &errore);

// The code a producer field holds: the number before its first blank; 0 (no bound) when that
// part is no whole number.
qint64 codiceCampo(const QString &testo);

// What a producer field shows for `codice`: "code Cognome Nome"; nothing when no producer has
// that code.
std::optional<QString> testoProduttore(db::Database &db, qint64 codice);

// The check of the period: "Data Errata!" when a date is not a valid date of the season
// (`FUNZIONI::DataInCampagna`), "Data Iniziale Maggiore Di Quella Finale!" when the last is
// before the first; empty text when it passes.
QString controllo(const QString &dal, const QString &al, const ContestoParametri &parametri);

struct Scelta
{
    QString dal; // "dd/mm/yyyy", both days included
    QString al;
    qint64 daProduttore = 0; // 0: no lower bound
    qint64 aProduttore = 0;  // 0: no upper bound
};

// The lines of the certificates of the range, in code order, each closed by a form feed line;
// no line when no producer of the range has an invoice in the period. `testo` is the file's
// lines.
QStringList righe(db::Database &db, const Scelta &scelta, const QStringList &testo);

// The job's settings: font size 7 and portrait, then the print code's settings over them.
Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima);

// Reads the text from `cartella` (missing: FileMancante, nothing written, false), writes the
// certificates into the job's print file (an empty one when there is none) and sends it. True
// when it was handed to the printer or the preview.
bool stampa(db::Database &db, const Scelta &scelta, const QString &cartella,
            const Stampa::ImpostazioniStampa &impostazioni);

} // namespace AttestatoMolitura
