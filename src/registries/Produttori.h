#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QString>
#include <QVariant>
#include <vector>

class ContestoParametri;

namespace db {
class Database;
}

// The producers' registry (`Produttori`): the input check of a producer, what New proposes, what
// is done to a row before it is written, the statements of the search list and the fields of
// other tables that stop a producer's delete. The producers window calls these; tests call them
// directly.
namespace Produttori {

inline constexpr char Tabella[] = "Produttori";

// Refusal of a new producer whose code is already stored.
QString MessaggioDuplicato();
// Refusal of a delete while consignments name the producer.
QString MessaggioMovimenti();
// Refusal of deleting code 0, the mill's own row.
QString MessaggioFrantoio();

// The registry's archive, keyed by `Codice`.
ArchivioSchede Archivio();

// The input check Save runs: false with the message of the first failed test. Code "0" (the
// mill) may leave its ISTAT code empty and skips the payment and self-invoice tests; any other
// code whose value is 0 ("00") skips only the payment test. The form of the fiscal code and of the
// VAT number is not tested here.
bool Controllo(const Scheda &scheda, QString &MsgErr);
// The same, with the code field's text as typed (the row holds it as a number, where "00" is 0).
bool Controllo(const Scheda &scheda, const QString &codiceDigitato, QString &MsgErr);

// The options of a save: a typed code already held is refused with MessaggioDuplicato, and the
// SIAN code is checked over the four subject tables (`sianProposto` is what New proposed).
ArchivioSchede::Opzioni OpzioniSalvataggio(const QVariant &sianProposto);

// New's proposals on a new row whose code the caller has already set: the next SIAN code,
// payment NATURA when the mill keeps oil as milling fee (Parametri.Percentualemolenda not 0)
// else DENARO, self-invoice SI, delivery IDEM, line NESSUNA, not sent to SIAN, the two
// cold-pressing flags from Parametri.
void Proposte(db::Database &db, const ContestoParametri &parametri, Scheda &scheda);

// What is done to a row just before it is written: an empty given name becomes one blank, a
// blank accounting code (customer or supplier) takes the producer's code.
void PrimaDiScrivere(Scheda &scheda);

// The fields of other tables that name a producer; the consignments come first, with their own
// message.
const std::vector<Riferimento> &Riferimenti();

// False with MessaggioFrantoio for code 0.
bool CodiceEliminabile(qint64 codice, QString &MsgErr);
// Deletes producer `codice` after CodiceEliminabile and the references, in one transaction.
EsitoEliminazione Elimina(db::Database &db, qint64 codice);
// Close's clean-up: deletes producer `codice` when its surname and given name are both blank,
// under the same checks as a delete (never code 0, never a producer something names). True when
// the row was deleted.
bool EliminaSenzaNome(db::Database &db, qint64 codice);

// --- the search list ---

// The list's statements: a number finds the code or the SIAN number, any other text is a prefix
// of the surname alone, an empty text lists every producer by code.
const StatementiRicerca &Ricerca();
// The list's statement when the window opens: every producer by surname and given name.
QString StatementoApertura();
// The statement of a click on the list's heading `colonna` ("Codice", "RagioneSociale",
// "CodiceSoggettoSIAN"); empty for a column that gives no order (the list is only read again).
QString StatementoOrdinamento(const QString &colonna);

// --- the detail's field checks ---

// The preferred line: "NESSUNA" or "A" to "E" (or nothing chosen).
bool LineaValida(const QString &linea);
// How the milling fee is settled: "CORRISPETTIVO", "NATURA" or "DENARO".
bool PagamentoValido(const QString &pagamento);
// "SI" or "NO".
bool AutofatturaValida(const QString &autofattura);

// The checks of the fiscal-code button, in order: given name and surname of at least 3
// characters, a birth date, sex "F" or "M", the town of birth found. False with the message of
// the first that fails.
bool ControlloCodiceFiscale(const QString &nome, const QString &cognome, const QString &dataNascita,
                            const QString &sesso, bool comuneTrovato, QString &MsgErr);

} // namespace Produttori
