#pragma once

#include "invoicing/FatturaMolitura.h"

#include <QHash>
#include <atomic>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Database;
class Statement;
} // namespace db
class ContestoParametri;

// Reading what a milling invoice needs from the season archive: lots with their producer and
// supplier, the mill, the settings.
namespace LettureFattura {

// "SELECT <lot, producer and supplier fields> FROM Movimenti m LEFT JOIN Produttori p ... LEFT
// JOIN Fornitori f ..." to be followed by the caller's WHERE.
QString selezioneLotti();
// The fields of a lot a reader may go without; those left out are read as NULL, so that `lotto`
// reads the same positions.
struct CampiFacoltativi
{
    bool prov = true;
    bool fornitore = true; // "CodVenditoreOlive"
    bool dataMolitura = true;
    bool bolla = true; // intake note and its date
    bool ddt = true;   // withdrawal document and its date
};
// The lot's fields of `selezioneLotti`, in its order ("m" the lots' table), for a caller that
// reads the lots without their producer and supplier.
QString campiLotto(const CampiFacoltativi &campi = {});
// The lot, producer (nothing when the lot's producer is not in the registry) and supplier
// (nothing when not found) of a row of `selezioneLotti`.
FatturaMolitura::Lotto lotto(const db::Statement &st);
// The same for a statement of `campiLotto(campi)`: the fields it leaves out are left empty, not
// read.
FatturaMolitura::Lotto lotto(const db::Statement &st, const CampiFacoltativi &campi);
std::optional<FatturaMolitura::Produttore> produttore(const db::Statement &st);
std::optional<FatturaMolitura::Fornitore> fornitore(const db::Statement &st);
// The pomace a milling invoice of `lotti` charges as the archive holds the lots now
// (`FatturaMolitura::sansaLasciata` of the lots read again): read inside the storing
// transaction, it tells whether a hand-over document paid some of it since the run read them.
double sansaDaAddebitare(db::Database &db, const std::vector<qint64> &lotti);
// "SELECT <producer fields> FROM Produttori p", to be followed by the caller's WHERE.
QString selezioneProduttori();
// A producer by code; nothing when missing. Of two registry rows with one code, the first
// entered.
std::optional<FatturaMolitura::Produttore> produttore(db::Database &db, qint64 codice);
// The producers of `codici` in code order, each once and as the call above reads it, a few
// statements for the whole list (more than ProduttoriPerCodice codes: one pass through the
// registry); a code not in the registry is left out.
constexpr std::size_t ProduttoriPerCodice = 256;
std::vector<std::pair<qint64, FatturaMolitura::Produttore>>
produttoriInOrdine(db::Database &db, const std::vector<qint64> &codici);
// The same by code.
QHash<qint64, FatturaMolitura::Produttore> produttori(db::Database &db,
                                                      const std::vector<qint64> &codici);

// The registry read ahead, on a connection of its own and in another thread, while the caller
// reads the lots that name the producers: a month's batch names most of a large registry, and
// reading it after the lots would add its whole time to the wait. Started only where a second
// connection sees what this one sees (an archive file, no transaction open on `db`) and the
// registry is larger than ProduttoriPerCodice. Stopped and waited for when destroyed.
class RegistroInAnticipo
{
public:
    explicit RegistroInAnticipo(db::Database &db);
    ~RegistroInAnticipo();
    RegistroInAnticipo(const RegistroInAnticipo &) = delete;
    RegistroInAnticipo &operator=(const RegistroInAnticipo &) = delete;

    // The producers of `codici` as produttoriInOrdine reads them on `db`: from the registry
    // read ahead when there are more than ProduttoriPerCodice (a code it does not hold looked
    // up on `db`), otherwise looked up on `db` with the read ahead stopped. Called once.
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>>
    produttori(db::Database &db, const std::vector<qint64> &codici);

private:
    void ferma();

    std::atomic_bool m_fermo = false;
    std::future<std::vector<std::pair<qint64, FatturaMolitura::Produttore>>> m_lettura;
};

// Prices, descriptions, rates as decimal numbers, flags, season and series from the settings.
FatturaMolitura::Impostazioni impostazioni(const ContestoParametri &parametri);
// A VAT rate of the settings: nothing when its field is empty or holds no number.
FatturaMolitura::Aliquota aliquota(const ContestoParametri &parametri, const QString &campo);

} // namespace LettureFattura
