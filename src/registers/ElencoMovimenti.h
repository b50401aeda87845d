#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class ContestoParametri;

namespace db {
class Database;
}

// The lists of olive lots of a period in three layouts (standard, reduced, traceability), as
// one listing or producer by producer with each producer's totals.
namespace ElencoMovimenti {

inline const QString CodiceStampa = QStringLiteral("CAT1:MOVIMENTI");

enum class Tracciato { Standard, Ridotta, Tracciabilita };
enum class DataRiferimento { Molitura, Entrata };

// The orders offered, in list order; the first is the default.
const QStringList &ordinamenti();

// The window's choices.
struct Scelta
{
    QString dal; // "dd/mm/yyyy"
    QString al;
    DataRiferimento data = DataRiferimento::Molitura;
    QString codiceDa;                        // first producer: a code, or "*"/empty for the first
    QString codiceA;                         // last producer: a code, or "*"/empty for the highest
    QString provincia = QStringLiteral("*"); // "*" any characters, "?" one
    bool soloBio = false;
    bool soloFreddo = false; // the standard layout only
    QString ordine = QStringLiteral("Produttore");
    Tracciato tracciato = Tracciato::Standard;
    bool totaliProduttore = false;
    bool saltoPagina = false;
    bool sansificio = false; // pomace-plant headings
};

// The choices of the daily sheet's movement list: the lots of `giorno`, every producer, by
// weighing number, standard layout, on the milling date (the intake date in pomace-plant mode).
Scelta sceltaGiornaliera(const QString &giorno, bool sansificio);

// The check before a print: empty when the choices pass, else the message ("Data Errata!",
// "Data Iniziale Maggiore Di Quella Finale!", "Codice Produttore Non Valido!").
QString controllo(const Scelta &s, const ContestoParametri &parametri);

// A query with its bound values.
struct Interrogazione
{
    QString sql;
    QVariantList parametri;
};

// The layout's query with the selection pieces (period, province, producer range, organic,
// cold milling for the standard layout) and the order. `codiceMassimo` is the highest producer
// code, the end of an open range.
Interrogazione interrogazione(const Scelta &s, qint64 codiceMassimo);
// The producer-by-producer print's one read: the same fields and pieces, then the producer's
// code as a last field; only lots of an existing producer, in producer order (surname, name,
// code) and each producer's lots in the listing's order.
Interrogazione interrogazionePerProduttore(const Scelta &s, qint64 codiceMassimo);
LayoutTabulato layout(const Scelta &s);
QString titolo(const Scelta &s);

// The producers of a producer-by-producer print in order (surname, name, code), within the
// range.
QList<qint64> produttori(db::Database &db, const Scelta &s, qint64 codiceMassimo);
qint64 codiceMassimo(db::Database &db);
// The name box of a producer code field: one blank, surname, blank, name of the producer whose
// code the text is; nothing when the text is no code or no producer has it.
std::optional<QString> nomeProduttore(db::Database &db, const QString &codice);
// The search list of the producer code fields: a code, a surname prefix, or a surname and a
// name prefix, in surname and name order; "*" and "?" typed are wildcards (any characters, one
// character), so "*" lists every producer.
StatementiRicerca ricercaProduttori();

// How far a producer-by-producer run has gone (done of total); false stops it.
using Avanzamento = std::function<bool(int fatti, int totale)>;

// Prints the list as chosen (the check is the caller's): one listing, or one table per producer
// appended to the print file and sent once at the end. A run stopped through `avanzamento`
// sends nothing. True when the print went out.
bool stampa(db::Database &db, const Scelta &s, const Stampa::ImpostazioniStampa &impostazioni,
            const Avanzamento &avanzamento = {});

Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima);

// The print as the movement list window and the daily sheet run it: the check (on a refusal
// its message is shown and nothing printed), then `avvio` when set (the window shows its
// progress), the print, and after a print that went to the printer (not a preview) "Stampa
// movimenti effettuata correttamente". True when the print went out.
bool controllaEStampa(db::Database &db, const Scelta &s, const ContestoParametri &parametri,
                      const Stampa::ImpostazioniStampa &impostazioni,
                      const Avanzamento &avanzamento = {}, const std::function<void()> &avvio = {});

} // namespace ElencoMovimenti
