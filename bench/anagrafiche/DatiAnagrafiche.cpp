/*
 * Fills out a synthetic season already in the database with the registry data a benchmark needs:
 * believable names, more customers and suppliers, land parcels, and links from lots and
 * waste-water documents to those parcels. Values are computed from codes and ids by remainders,
 * with nothing random, so the same season gives the same data. Parcels get consecutive ids in a
 * fixed order, and the later updates work out a parcel's id from its owner's code instead of
 * looking it up, so the two must change together. The counts and chosen codes go back to the
 * caller.
 */
#include "DatiAnagrafiche.h"

#include "Inseritore.h"

#include "foundation/db/Database.h"

#include <QStringList>
#include <iterator>

namespace bench {

namespace {

// Common surnames of southern and central Italy; a producer takes one by his code, so each is
// borne by about one producer in seventy.
const char *const Cognomi[] = {
    "ROSSI",     "RUSSO",   "FERRARI",   "ESPOSITO",   "BIANCHI",    "ROMANO",     "COLOMBO",
    "RICCI",     "MARINO",  "GRECO",     "BRUNO",      "GALLO",      "CONTI",      "DE LUCA",
    "MANCINI",   "COSTA",   "GIORDANO",  "RIZZO",      "LOMBARDI",   "MORETTI",    "BARBIERI",
    "FONTANA",   "SANTORO", "MARIANI",   "RINALDI",    "CARUSO",     "FERRARA",    "GALLI",
    "MARTINI",   "LEONE",   "LONGO",     "GENTILE",    "MARTINELLI", "VITALE",     "LOMBARDO",
    "SERRA",     "COPPOLA", "DE SANTIS", "D'ANGELO",   "MARCHETTI",  "PARISI",     "VILLA",
    "CONTE",     "FERRARO", "FERRI",     "FABBRI",     "BIANCO",     "MARINI",     "GRASSO",
    "VALENTINI", "MESSINA", "SALA",      "DE ANGELIS", "GATTI",      "PELLEGRINI", "PALUMBO",
    "SANNA",     "FARINA",  "RIVA",      "MONTI",      "CATTANEO",   "MORELLI",    "AMATO",
    "SILVESTRI", "MAZZA",   "TESTA",     "GRASSI",     "PELLEGRINO", "CARBONE",    "GIULIANI",
};
constexpr int NumeroCognomi = int(std::size(Cognomi));

const char *const Nomi[] = {"GIUSEPPE", "MARIA",     "ANTONIO",  "ANNA",    "GIOVANNI",
                            "ROSA",     "FRANCESCO", "ANGELA",   "MICHELE", "TERESA",
                            "NICOLA",   "LUCIA",     "VINCENZO", "CARMELA", "DOMENICO"};
// The 70 surnames and 15 names are picked by separate remainders of the same code, so a producer's
// full name comes back only every 210 codes, their least common multiple.
constexpr int NumeroNomi = int(std::size(Nomi));

const char *const Comuni[] = {"ANDRIA", "BITONTO", "CORATO", "TRANI", "MOLFETTA", "RUVO DI PUGLIA"};
constexpr int NumeroComuni = int(std::size(Comuni));

// One customer in this many owns waste-water land, three parcels each.
constexpr int ClientiPerTerreno = 5;

} // namespace

// The options must be those the season was built with: the counts taken from them decide where the
// new codes start and which parcel ids belong to whom.
AnagraficheAggiunte completaAnagrafiche(db::Database &db, const OpzioniStagione &opzioni)
{
    AnagraficheAggiunte a;
    a.produttori = opzioni.produttori();
    a.clienti = a.produttori;
    a.fornitori = a.produttori;

    // One transaction covers all the writes; outside it SQLite would commit each of these many
    // statements on its own, which is far slower.
    db::Transaction tr(db);

    // Surnames and names as people bear them, so that a search by prefix finds what it would
    // find in a real registry.
    {
        // The codes are collected before any update, because SQLite does not define whether a row
        // changed during an open read of the same table is met again.
        auto nome = db.query(QStringLiteral("SELECT Codice FROM Produttori WHERE Codice > 0"));
        std::vector<qint64> codici;
        while (nome.next())
            codici.push_back(nome.value(0).toLongLong());
        // 7919 leaves 9 when divided by 70 and shares no factor with it, so consecutive codes jump
        // about the list yet reach every surname. Producer 1 takes index 9 and name index 1,
        // becoming GRECO MARIA. A multiplier sharing a factor with 70 would leave some surnames
        // unused.
        for (qint64 p : codici)
            db.execute(
                QStringLiteral("UPDATE Produttori SET Cognome = ?, Nome = ? WHERE Codice = ?"),
                {QString::fromUtf8(Cognomi[(p * 7919) % NumeroCognomi]),
                 QString::fromUtf8(Nomi[(p * 31) % NumeroNomi]), p});
    }

    // The customers and suppliers the season lacks, up to as many as the producers.
    const int clientiStagione = opzioni.clienti();
    const int fornitoriStagione = opzioni.fornitori();
    {
        Inseritore clienti(db, QStringLiteral("Clienti Esterni"));
        // Starts just after the season's last customer code, so no existing row is touched; when
        // the season already has as many customers as producers, the loop adds none.
        for (int c = clientiStagione + 1; c <= a.clienti; ++c) {
            const int k = c % NumeroComuni;
            // The PIVA keeps eleven digits, as in 03000000012 for customer 12; the base exceeds a
            // 32-bit int, hence the LL suffix. Customers start from 3000000000 and suppliers from
            // 2000000000, so the two never share a number.
            clienti({{"Codice", c},
                     {"RagioneS",
                      QStringLiteral("%1 %2").arg(QString::fromUtf8(Cognomi[c % NumeroCognomi]),
                                                  QString::fromUtf8(Nomi[c % NumeroNomi]))},
                     {"Indirizzo", QStringLiteral("VIA ROMA %1").arg(c % 300 + 1)},
                     {"Citta", QString::fromUtf8(Comuni[k])},
                     {"Prov", QStringLiteral("BA")},
                     {"Cap", QStringLiteral("70%1").arg(k, 3, 10, QLatin1Char('0'))},
                     {"PIVA", QStringLiteral("0%1").arg(3000000000LL + c)},
                     {"TrasmessoSIAN", false},
                     {"CodiceSoggettoSIAN", 200000 + c}});
        }
        Inseritore fornitori(db, QStringLiteral("Fornitori"));
        for (int f = fornitoriStagione + 1; f <= a.fornitori; ++f) {
            const int k = f % NumeroComuni;
            fornitori({{"Codice", f},
                       {"Cognome", QString::fromUtf8(Cognomi[(f * 13) % NumeroCognomi])},
                       {"Nome", QString::fromUtf8(Nomi[f % NumeroNomi])},
                       {"Indirizzo", QStringLiteral("CONTRADA %1").arg(f)},
                       {"Citta", QString::fromUtf8(Comuni[k])},
                       {"Prov", QStringLiteral("BA")},
                       {"PIVA", QStringLiteral("0%1").arg(2000000000 + f)},
                       {"ProvProduzione", QStringLiteral("BA")},
                       {"Autofattura", QStringLiteral("SI")},
                       {"TrasmessoSIAN", false},
                       {"CodiceSoggettoSIAN", 100000 + f}});
        }
    }

    // Parcels: two for each producer (IDs 2p - 1 and 2p), one for each supplier, three for one
    // customer in five.
    {
        Inseritore terreni(db, QStringLiteral("Catasto"));
        int id = 0;
        // Parcel ids come from this counter, not from the table, so the order of the three loops
        // below fixes who owns which id.
        auto terreno = [&](int tipo, int proprietario, double superficie, double capacita) {
            ++id;
            terreni({{"ID", id},
                     {"TipoProprietario", tipo},
                     {"IDProprietario", proprietario},
                     {"Comune", QString::fromUtf8(Comuni[id % NumeroComuni])},
                     {"Prov", QStringLiteral("BA")},
                     {"Localita", QStringLiteral("CONTRADA %1").arg(id % 400)},
                     {"Alias", QStringLiteral("TERRENO %1").arg(id)},
                     {"Foglio", QString::number(id % 90 + 1)},
                     {"Particella", QString::number(id % 900 + 1)},
                     {"Superficie", superficie},
                     {"CapAssorbimento", capacita},
                     {"AnniSpargimento", 1},
                     {"CapacitaTotale", superficie * capacita},
                     {"StoricoAcqueReflue", 0.0},
                     {"ATTIVO", true}});
        };
        // Both calls must stay together and come first: the lots' update relies on ids 2p - 1 and
        // 2p. Lot 7 of producer 3 gets parcel 3 * 2 - 1 = 5, and lot 8 gets parcel 6.
        for (int p = 1; p <= a.produttori; ++p) {
            terreno(1, p, 1.5 + p % 7, 0.0);
            terreno(1, p, 0.8 + p % 3, 0.0);
        }
        for (int f = 1; f <= a.fornitori; ++f)
            terreno(2, f, 2.0 + f % 5, 0.0);
        // Only these parcels have a non-zero absorption capacity; a customer's three total 240,
        // 360 and 500.
        for (int c = ClientiPerTerreno; c <= a.clienti; c += ClientiPerTerreno)
            for (int k = 0; k < 3; ++k)
                terreno(3, c, 3.0 + k, 80.0 + 10 * k);
        a.terreni = id;
    }
    // The first id after the producers' and suppliers' parcels. With 20 of each it is 2 * 20 + 20
    // + 1 = 61.
    const int primoTerrenoClienti = 2 * a.produttori + a.fornitori + 1;
    const int clientiConTerreni = a.clienti / ClientiPerTerreno;
    a.clienteConTerreni = ClientiPerTerreno;

    // Each lot comes from one of its producer's two parcels; each waste-water document goes to
    // one of the parcels of a customer that owns land.
    db.execute(QStringLiteral("UPDATE Movimenti SET IDTerreno = ClienteID * 2 - NMovimento % 2 "
                              "WHERE ClienteID > 0"));
    // Customer and parcel both derive from ID % clientiConTerreni, so the parcel always belongs to
    // the customer named. With 20 customers, 4 own land: document 7 gives remainder 3, so customer
    // 5 * (1 + 3) = 20 and parcel 61 + 9 + 1 = 71, one of his 70 to 72. With no owners the
    // remainder by zero would be NULL in SQLite and blank both columns, hence the guard.
    if (clientiConTerreni > 0)
        db.execute(QStringLiteral("UPDATE DDTScaricoAcqueReflue SET IdClienteEsterno = ? * (1 + "
                                  "ID % ?), IDTERRENO = ? + 3 * (ID % ?) + ID % 3"),
                   {ClientiPerTerreno, clientiConTerreni, primoTerrenoClienti, clientiConTerreni});

    // A producer nothing names: the highest code, so New proposes the one after it.
    a.produttoreLibero = a.produttori + 1;
    // Inserted after the renaming, the parcels and the lots' update, so he keeps the name NUOVO
    // and owns no parcel.
    db.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Citta, "
                              "Prov, Cap, ISTAT, CF, Pagamento, Autofattura, CodiceSoggettoSIAN, "
                              "Occasionale, RicevutaFiscale, TrasmessoSIAN, PSF, MF, Privacy) "
                              "VALUES (?, 'NUOVO', 'PRODUTTORE', 'VIA NUOVA 1', 'ANDRIA', 'BT', "
                              "'76123', '110001', 'NVOPDT80A01A285X', 'DENARO', 'NO', ?, 0, 0, 0, "
                              "0, 0, 1)"),
               {a.produttoreLibero, 400000 + a.produttoreLibero});

    // The movements window's busiest producer, and the supplier whose sales it lists beside his
    // milled lots.
    a.produttoreMovimenti =
        db.scalar(QStringLiteral("SELECT ClienteID FROM Movimenti WHERE Stato <> 'CARICATO' AND "
                                 "ClienteID > 0 GROUP BY ClienteID ORDER BY COUNT(*) DESC, "
                                 "ClienteID LIMIT 1"))
            .toLongLong();
    // The seller's code is cast because Movimenti holds it as text. If no lot has a seller the
    // subquery yields NULL, which equals no code, and no supplier is linked.
    db.execute(QStringLiteral("UPDATE Fornitori SET CodProdCollegato = ? WHERE Codice = (SELECT "
                              "CAST(CodVenditoreOlive AS INTEGER) FROM Movimenti WHERE "
                              "CodVenditoreOlive <> '0' GROUP BY CodVenditoreOlive ORDER BY "
                              "COUNT(*) DESC, CodVenditoreOlive LIMIT 1)"),
               {QString::number(a.produttoreMovimenti)});
    // Equal counts are settled by the lowest id, so the choice is repeatable.
    a.sansificio = db.scalar(QStringLiteral("SELECT IdSansificio FROM DDTScaricoSansa WHERE "
                                            "CausaleScarico = 'CS' GROUP BY IdSansificio ORDER BY "
                                            "COUNT(*) DESC, IdSansificio LIMIT 1"))
                       .toLongLong();
    tr.commit();
    return a;
}

} // namespace bench
