#pragma once

#include "printing/ImpostazioniStampa.h"
#include "registers/DatiRegistri.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;

// The provisional register of a span of days: the three-section layout of types "RC" and "CZ"
// (olives in, milling, products out) and the one-line-per-lot layout of type "CS"; provisional
// (heading on the first page) or definitive (room left for the pre-printed heading sheet, order
// numbers continuing from the stored counter `Progressivi.RegistroProvvisorio`).
namespace RegistroProvvisorio {

inline const QString CodiceStampa = QStringLiteral("CAT2:REGISTRO_PROVVISORIO");

enum class Tipo { RC, CZ, CS };
// "RC", "CZ" or "CS" in any case; nothing for any other text.
std::optional<Tipo> tipoDi(const QString &testo);

// Rows per page from the text of Config.ini's GENERALE/RIGHEPAGINE: empty, 0 or not a whole
// number gives 50; a negative value never breaks the page.
int righePagine(const QString &testo);

// Called over the rows being laid out; false stops the work.
using Avanzamento = std::function<bool(qint64 fatti, qint64 totale)>;

// --- RC/CZ ---

struct Ingresso
{
    QVariant dataEntrata;
    QString pesata; // the weighing number as text
    double kgOlive = 0;
    QString nome;   // empty when the producer is not found
    QString cfPiva; // the VAT number unless empty or zero, else the fiscal code
};

struct Molito
{
    QVariant dataMolitura;
    double kgOlive = 0;
    double kgOlio = 0;
    double sansa = 0;
};

struct Documento
{
    QVariant data;
    QString numero;
    double quantita = 0;
    QString nome;      // the recipient; empty when not found
    QString indirizzo; // the recipient's address
};

struct DatiRC
{
    std::vector<Ingresso> ingressi;
    std::vector<Molito> moliture;
    std::vector<Documento> olio;
    std::vector<Documento> sansa;
    bool vuoti() const
    {
        return ingressi.empty() && moliture.empty() && olio.empty() && sansa.empty();
    }
};

// The four selections of the days from `dal` to `al`, each read once with its subjects joined:
// the intakes and the milled lots by intake date and weighing number, the oil and pomace
// transport documents by date and number.
DatiRC leggiRC(db::Database &db, const QDate &dal, const QDate &al);

struct Opzioni
{
    bool definitiva = false;
    qint64 primo = 1;
    int righePagine = 50;
    QString foglio; // printed after "| PAGINA N. " (heading sheets only)
};

// The twelve heading lines of the RC/CZ layout.
QStringList intestazioneRC(const DatiRegistri::Frantoio &frantoio, const QString &foglio = {});
// The heading lines of the CS layout; with a sheet number, the heading sheet's third line.
QStringList intestazioneCS(const DatiRegistri::Frantoio &frantoio, const QString &foglio = {});

struct Composizione
{
    QStringList righe;
    qint64 prossimo = 0; // the number after the last row printed
};

// The RC/CZ register: first page, the rows, page breaks every `righePagine` rows, the totals.
// Nothing when `avanzamento` stops it.
std::optional<Composizione> componiRC(const DatiRC &dati, const DatiRegistri::Frantoio &frantoio,
                                      const Opzioni &opzioni, const Avanzamento &avanzamento = {});

// --- CS ---

struct Lotto
{
    bool produttoreTrovato = false;
    QString nomeProduttore; // the first 25 characters of the surname, a blank, the name
    QString cfProduttore;
    QString provProduttore;
    QString prov; // the province where the olives were produced
    bool oliveAcquistate = false;
    bool venditoreTrovato = false;
    QString nomeVenditore;
    QString cfVenditore;
    QVariant dataEntrata;
    QVariant dataMolitura;
    double kgOlive = 0;
    double kgOlio = 0;
    double olioAcquistato = 0;
    double sansa = 0;
    bool sansaRitirata = false;
};

// The lots milled ("MOLITO" or "SCARICATO") from `dal` to `al`, by intake date and weighing
// number, producer and seller joined.
std::vector<Lotto> leggiCS(db::Database &db, const QDate &dal, const QDate &al);

// Quintals of a quantity: its whole kilograms / 100, two decimals, "###,###,##0.00".
QString quintali(double kg);

std::optional<Composizione> componiCS(const std::vector<Lotto> &lotti,
                                      const DatiRegistri::Frantoio &frantoio,
                                      const Opzioni &opzioni, const Avanzamento &avanzamento = {});

// --- The print file ---

struct Scrittura
{
    enum class Stato { Vuoto, Annullata, NonScritto, Scritta };
    Stato stato = Stato::Annullata;
    qint64 prossimo = 0; // the number after the last row printed
};

// Reads the days from `dal` to `al` a row at a time, lays the register out and writes each line
// into the job's print file as it is made, so that memory does not grow with the period. An
// empty period writes nothing; a run stopped by `avanzamento`, or a file that cannot be written
// (the user has been told why), leaves the old print file as it was.
Scrittura scrivi(db::Database &db, Tipo tipo, const QDate &dal, const QDate &al,
                 const Opzioni &opzioni, const Stampa::ImpostazioniStampa &impostazioni,
                 const Avanzamento &avanzamento = {});

// --- The print ---

struct Scelte
{
    Tipo tipo = Tipo::RC;
    QString dal; // as typed, "dd/mm/yyyy"
    QString al;
    QString numeroOrdine;
    bool definitiva = false;
    int righePagine = 50;
};

struct Esito
{
    enum class Stato { Rifiutata, Vuota, Annullata, NonInviata, Inviata };
    Stato stato = Stato::Rifiutata;
    qint64 primo = 0;
    qint64 prossimo = 0; // the number after the last row printed
};

// The job's settings: the register's print code over the program's print state.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);

// Checks the input ("Data non valida", "Numero d'ordine non valido"), reads, lays out, writes
// the print file and sends it. Every refusal is told to the user; a stopped run sends nothing.
Esito stampa(db::Database &db, const Scelte &scelte, const ContestoParametri &parametri,
             const Stampa::ImpostazioniStampa &impostazioni, const Avanzamento &avanzamento = {});

// --- The counter ---

// The stored counter: nothing when `Progressivi` has no row.
std::optional<qint64> contatore(db::Database &db);
// The start number the window proposes: the counter, "1" when it is 0, not a number or missing.
QString numeroProposto(db::Database &db);

// The question asked after a definitive print that went out.
QString domandaMemorizza(qint64 prossimo);

struct Memorizzazione
{
    bool memorizzato = false;
    QString messaggio; // why nothing was stored
};

// Stores `prossimo` as the counter in one write transaction, inserting the row when missing,
// only when the counter is still `letto` (what it held when the print started) and `prossimo`
// is above it; another workstation's number is named in the message.
Memorizzazione memorizza(db::Database &db, std::optional<qint64> letto, qint64 prossimo);

} // namespace RegistroProvvisorio
