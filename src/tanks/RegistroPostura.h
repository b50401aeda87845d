#pragma once

#include "printing/Tabulato.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The movement ledger of one tank: every load and unload that the season's documents record for
// it, one row per movement, by date, with a running balance from the tank's opening stock.
//
// A whole ledger's rows are written into `TEMP_MovPostura`, a TEMP table of the connection that
// builds them, created on first use with the fields the archive declares for that table: each
// workstation (each program, with its own connection) sees only its own ledger, and the
// archive's shared table of that name is not written. The listing reads them with plain queries
// (`SqlElenco`, `SqlPeriodo`); the window's grid pages the ledger instead (`Pagine`).
//
// The ledger reads the same documents as the tank content but with conditions of its own for
// some kinds (custody rows only when above 0, every transport-document tank row whatever its
// reason, purchases skipped when their lot is missing), and keeps each movement in whole
// kilograms: its final balance can differ from the content the tank window shows.
namespace RegistroPostura {

// What a build loads: every kind (the chooser's "Movimenti"), or the kind of one caption of the
// tank window.
enum class Genere {
    Tutti,
    AcquistatoProduttori,
    AcquistatoDaTerzi,
    OliveProprie,
    OliveAcquistate,
    CaricatoCDeposito,
    ScaricatoCDeposito,
    Molenda,
    TrasferimentoCarico,
    TrasferimentoScarico,
    Venduto,
};

// One movement of the ledger, as stored in the work table.
struct Movimento
{
    qint32 ID = 0; // order of adding, from 1 (in a page: the row's place in the ledger, from 1)
    QVariant Data; // "yyyy-mm-dd", Null when the source has no date
    QVariant Ora;  // as the source holds it; Null for kinds without a time
    QString TipoMov;
    QString Note;
    QString ProdCliFor;
    QVariant IDProdCliFor;
    QString Lotto;
    QVariant IDMov;
    QVariant IDDocumento;
    QVariant IDPostura;
    qint32 Carico = 0;   // whole kilograms entering (0 on unload rows, stored as Null)
    qint32 Scarico = 0;  // whole kilograms leaving (0 on load rows, stored as Null)
    bool carico = true;  // which side the row is on
    qint64 Quantita = 0; // running balance after the row
};

struct Registro
{
    bool trovata = false;      // false: no tank has the ID asked for, and the ledger is empty
    QString Postura;           // the tank's `Descrizione`
    QString ContenutoIniziale; // its opening stock followed by " Kg"
    qint64 TotaleEntrata = 0;
    qint64 TotaleUscita = 0;
    std::vector<Movimento> movimenti; // in the ledger's order (date, then order of adding)
};

// Builds the ledger of tank `id` for `genere` on `db`'s work table (emptied first) and returns
// it in order, balances and footers computed. Messages for source rows that cannot be tied to
// their lot, producer, supplier or document, and "Errore postura non trovata", go through
// `messaggi`; no message is shown while the archive is being read or written.
Registro Carica(db::Database &db, qint32 id, Genere genere, Messaggi &messaggi);

// The ledger as the window shows it, page by page. Opening it costs what the clerk sees: the
// header, the totals and each day's rows and load less unload come from sums over the tank's
// indexed rows, and the movements are built a day at a time, for the rows on screen, with the
// balance carried in from the days before. Every row, balance and total is the one Carica
// gives; the work table is not written (Scrivi writes it, for the listing).
class Pagine
{
public:
    // Opens the ledger of tank `id` for `genere`. The messages of the source rows that cannot be
    // tied to their lot, producer, supplier or document, and "Errore postura non trovata", go
    // through `messaggi` as Carica shows them.
    static Pagine Apri(db::Database &db, qint32 id, Genere genere, Messaggi &messaggi);

    bool trovata() const { return m_trovata; }
    const QString &Postura() const { return m_postura; }
    const QString &ContenutoIniziale() const { return m_contenutoIniziale; }
    qint64 TotaleEntrata() const { return m_entrata; }
    qint64 TotaleUscita() const { return m_uscita; }
    // The rows of the whole ledger.
    int righe() const { return m_righe; }

    // The movements at places `da` to `da + quante` - 1 of the ledger (from 0), with their
    // balances; fewer at the end of the ledger. The days they fall on are built whole.
    std::vector<Movimento> Leggi(db::Database &db, int da, int quante) const;
    // The places of the rows dated from `dal` to `al`, both included: the first and one past
    // the last (equal when there is none).
    std::pair<int, int> Periodo(const QDate &dal, const QDate &al) const;

    // The statements a page of the day at place `da` runs, with their parameters (for the
    // benchmark's raw side).
    std::vector<std::pair<QString, QVariantList>> IstruzioniPagina(int da) const;

    struct Giorni;

private:
    bool m_trovata = false;
    qint32 m_id = 0;
    Genere m_genere = Genere::Tutti;
    QString m_postura;
    QString m_contenutoIniziale;
    qint64 m_entrata = 0;
    qint64 m_uscita = 0;
    int m_righe = 0;
    std::shared_ptr<const Giorni> m_giorni;
};

// The statements Pagine::Apri runs on `db` for `genere` after reading the tank, each with the
// tank as its one parameter (for the benchmark's raw side).
std::vector<QString> IstruzioniApertura(db::Database &db, Genere genere);

// Builds the whole ledger of tank `id` for `genere`, without messages, and writes it into the
// connection's work table for the listing (SqlElenco, SqlPeriodo).
void Scrivi(db::Database &db, qint32 id, Genere genere);

// The lot code of a kind with a prefix: the prefix and the number with at least six digits
// (OP000042); the prefix alone when there is no number.
QString CodiceLotto(const QString &prefisso, const QVariant &numero);

// The grid's and the listing's query: Data, TipoMov, Note, ProdCliFor, Terreno, Lotto, Carico,
// Scarico, Quantita of every row of the work table, by date (rows without one first) and order
// of adding.
QString SqlElenco();

// The date filter's check of "Applica": "Data Errata!" when a date is not a date within the
// season, "Data Iniziale Maggiore Di Quella Finale!" when the end is before the start; empty
// when the period is good.
QString ControlloPeriodo(const QString &dal, const QString &al, const ContestoParametri &parametri);
// The same query limited to the rows dated from `dal` to `al` (both included). The two dates
// are kept in the connection's one-row TEMP table `TEMP_MovPosturaPeriodo`, which the query
// reads, so that the listing writer can run it as it stands.
QString SqlPeriodo(db::Database &db, const QDate &dal, const QDate &al);

// The listing's columns and totals, and its title.
LayoutTabulato LayoutStampa();
QString TitoloStampa(const QString &postura, const QString &contenutoIniziale);

} // namespace RegistroPostura
