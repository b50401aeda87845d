// The counters tab: the program's MostraProgressivi beside the same 23 single-row reads on the
// raw SQLite API.
#include "BenchShell.h"
#include "Confronto.h"

#include "shell/ProgressiviDocumenti.h"

#include <sqlite3.h>

namespace bench::shell {

namespace {

constexpr int Volte = 15;

// Running total that both sides add to. Because it is volatile, each read and write of it must
// really happen, so the compiler cannot treat the results as unused and drop the work being
// measured. The sum itself is not printed or checked.
volatile qint64 pozzo = 0;

// The reads of the tab, as the raw side runs them: every value written in the text, which is
// the cheapest a raw program could do.
const char *const Letture[] = {
    "SELECT NDDT FROM DDTSCARICO ORDER BY Data DESC, NDDT DESC LIMIT 1",
    "SELECT NDDT FROM \"DDT Vendita Olio\" ORDER BY Data DESC, NDDT DESC LIMIT 1",
    "SELECT NDDT FROM DDTScaricoSansa WHERE CausaleScarico IN ('CS', 'CE', 'AU') "
    "ORDER BY Data DESC, NDDT DESC LIMIT 1",
    "SELECT NDDT FROM DDTScaricoSansa WHERE CausaleScarico = 'RP' "
    "ORDER BY Data DESC, NDDT DESC LIMIT 1",
    "SELECT NDDT FROM DDTScaricoAcqueReflue ORDER BY Data DESC, NDDT DESC LIMIT 1",
    "SELECT NFattura FROM FattureMolitura ORDER BY Data DESC, NFattura DESC LIMIT 1",
    "SELECT NFattura FROM FattureVenditaOlio ORDER BY Data DESC, NFattura DESC LIMIT 1",
    "SELECT NFattura FROM FatturaScaricoSansa ORDER BY Data DESC, NFattura DESC LIMIT 1",
    "SELECT NDoc FROM DocVarie WHERE TipoDoc = 'FATTURA' ORDER BY DataDoc DESC, NDoc DESC "
    "LIMIT 1",
    "SELECT NDoc FROM DocVarie WHERE TipoDoc = 'AUTOFATTURA' ORDER BY DataDoc DESC, NDoc DESC "
    "LIMIT 1",
    "SELECT NDoc FROM DocVarie WHERE TipoDoc = 'DDT' ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
    "SELECT NDoc FROM DocAcquistoOlive WHERE TipoDoc = 'AUTOFATTURA' "
    "ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
    "SELECT NDoc FROM DocAcquisto WHERE TipoDoc = 'AUTOFATTURA' "
    "ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
    "SELECT NDoc FROM DocCessioneSansa WHERE TipoDoc = 'AUTOFATTURA' "
    "ORDER BY DataDoc DESC, NDoc DESC LIMIT 1",
    "SELECT NRicevuta FROM RicevuteAcquistoOlive ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
    "SELECT NRicevuta FROM RicevuteAcquistoOlio ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
    "SELECT NRicevuta FROM RicevuteFiscali ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
    "SELECT NRicevuta FROM RICEVUTEPRODUTTORI ORDER BY Data DESC, NRicevuta DESC LIMIT 1",
    "SELECT COUNT(Codice) FROM Produttori",
    "SELECT COUNT(Codice) FROM Sansifici",
    "SELECT COUNT(Codice) FROM \"Clienti Esterni\"",
    "SELECT COUNT(ClienteID) FROM Movimenti",
    "SELECT \"Numero Pesata\" FROM Movimenti ORDER BY \"Data Entrata\" DESC, "
    "\"Numero Pesata\" DESC LIMIT 1",
};

// One raw pass over the whole list. With every table empty, the ordered reads give no row and add
// nothing, while the four COUNT reads still give a row holding 0, which is not null, so the pass
// adds 4. With a non-null value in each read it adds 23.
void grezzo(sqlite3 *raw)
{
    for (const char *sql : Letture) {
        // Built anew for each statement and destroyed at the end of the iteration, so no query
        // object is reused between passes.
        QueryGrezza q(raw, sql);
        // A single step is enough: each statement ends in LIMIT 1 or is a bare COUNT, so there is
        // no second row to fetch.
        if (q.next())
            pozzo = pozzo + (q.value(0).isNull() ? 0 : 1);
    }
}

} // namespace

void Contatori(const db::DatabasePtr &d)
{
    // Borrowed from d, so both sides read through the same connection; it is not closed here. d
    // must not be null.
    sqlite3 *raw = d->handle();
    // Runs once outside the comparison, to print three of the figures for a check by eye.
    const auto cifre = ProgressiviDocumenti::MostraProgressivi(*d);
    std::printf("next milling invoice %s, next fiscal receipt %s, last weighing %s\n",
                qPrintable(cifre.value(QStringLiteral("TxtProgFattureMolitura"))),
                qPrintable(cifre.value(QStringLiteral("TxtProgRicevuteFiscali"))),
                qPrintable(cifre.value(QStringLiteral("TxtProgPesata"))));
    // The program's side comes first, the raw side second. Both lambdas capture by reference, so
    // they are valid only while this function runs. One adds the size of the result and the other
    // a count of non-null values, so equal additions are not expected.
    const auto c = bench::confronta(
        "counters tab: every figure", Volte,
        [&] { pozzo = pozzo + ProgressiviDocumenti::MostraProgressivi(*d).size(); },
        [&] { grezzo(raw); });
    bench::entroObiettivo("counters tab", c);
}

} // namespace bench::shell
