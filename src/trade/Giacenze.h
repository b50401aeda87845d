#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <stdexcept>

namespace db {
class Database;
}

// The mill's oil stock by account, computed whenever asked from the season archive: nothing of
// it is stored. Accounts: the producers' custody oil (C/DEPOSITO), the mill's own oil
// (C/PROPRIO) with the four sources that feed it, and their sum (TOTALE GENERALE).
//
// Arguments: `tipoOlio` is -1 (every oil type) or an oil category id (`CategorieOlio.Id`, the
// code the lots, documents and tank operations write); `tipoOlive` is -1 (both olive kinds), 0
// or 1. The own initial stocks of `TipoOlio` are kept by position 0-5, position p standing for
// category p; a category without a position counts in the all-types figures only.
//
// Sources, each table read once with conditional sums (a sum over no rows or Null values is 0):
//   A  Movimenti.QuantitaBollettaCDeposito, NMovimento > 0 (the total: NMovimento <> 0)
//   B  Movimenti.OlioAcquistato + OlioRitirato, NBollettaCDeposito <> 0
//   C  Movimenti."Kg Olio", ClienteID = 0 (C1 own olives, C2 bought olives)
//   D  Movimenti.OlioAcquistato, NMovimento > 0
//   E  Movimenti.Molenda, NMovimento > 0
//   F  DocAcquistoOlioTerzi_Tab.Qta
//   G  TrasferimentoOlio.Quantita into the type (one type asked only)
//   H  "DDT Vendita Olio".Quantita, reason T9, CE or A, NDDT > 0
//   I  FattureVenditaOlio_Tab.Qta, Immediata = 'SI'
//   J  TrasferimentoOlio.Quantita out of the type (one type asked only)
namespace Giacenze {

// An oil-type argument that is neither -1 nor a whole number from 0: nothing is computed; the
// caller keeps the figure it showed.
class TipoOlioNonValido : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The oil-type argument read from a box or a field: -1 or a whole number from 0. Throws
// TipoOlioNonValido for any other text (empty included).
int leggiTipoOlio(const QString &testo);

enum Conto {
    CDeposito = 0,
    CProprio = 1,
    OliveProprie = 2,
    OliveAcquistate = 3,
    OlioAcquistato = 4,
    Molenda = 5,
    Totale = 6
};

// One account's figures, unrounded.
struct Cifre
{
    double esistenzaI = 0;
    double carico = 0;
    double scarico = 0;
    double giacenza() const { return esistenzaI + carico - scarico; }
    // The stock in whole kilograms, half to even.
    qint32 giacenzaKg() const;
    bool operator==(const Cifre &) const = default;
};

// The whole kilograms of a figure, half to even (1234,5 -> 1234; 1235,5 -> 1236).
qint32 kgInteri(double valore);

// Each throws TipoOlioNonValido for a refused oil type, db::DbError when a read fails.
Cifre GiacenzaCDeposito(db::Database &db, int tipoOlio, int tipoOlive);
Cifre GiacenzaCProprio(db::Database &db, int tipoOlio, int tipoOlive);
double GiacenzaDaOliveProprie(db::Database &db, int tipoOlio, int tipoOlive);
double GiacenzaDaOliveAcquistate(db::Database &db, int tipoOlio, int tipoOlive);
double GiacenzaOlioAcquistato(db::Database &db, int tipoOlio, int tipoOlive);
double GiacenzaMolenda(db::Database &db, int tipoOlio, int tipoOlive);
Cifre GiacenzaTotale(db::Database &db, int tipoOlio, int tipoOlive);

// Every summary figure of the warehouse for one olive kind, all oil types.
struct Generali
{
    Cifre cDeposito;
    Cifre cProprio;
    double oliveProprie = 0;
    double oliveAcquistate = 0;
    double olioAcquistato = 0;
    double molenda = 0;
    Cifre totale;
};
Generali CalcolaGiacenzaGenerali(db::Database &db, int tipoOlive);

// The producers' opening custody (`Produttori.Olio_EsistenzaI`, which has no oil type), counted
// once and placed in the categories where it can be known. The custody a season close carried
// tank by tank (CustodiaRiportata) is placed first, in the category each carried row holds now.
// For the rest, a season close leaves each tank with its stock as opening stock
// (`Posture.EsistenzaI`) and the mill's own part of it in the own opening stocks of the
// category's position: what a category's tanks opened with beyond those and the carried rows is
// producers' custody. The categories, in id order, take that share until the producers' total is
// placed; what is left (custody typed by hand that no tank opened with) has no category and
// counts only in the figures over every oil type.
struct EsistenzaCDeposito
{
    double totale = 0;                     // over every producer
    std::map<qint64, double> perCategoria; // category id -> kg placed there
    double diCategoria(qint64 categoria) const;
    double senzaCategoria() const;
};
EsistenzaCDeposito EsistenzaCDepositoPerCategoria(db::Database &db);

// One account split by oil-type position 0-5 (position p is category p).
struct Dettaglio
{
    Conto conto = CDeposito;
    QString titolo;                     // the detail frame's caption
    // The producers' opening custody placed in each column: part of the C/DEPOSITO and TOTALE
    // GENERALE stock of the type (EsistenzaCDepositoPerCategoria), zero for the other accounts.
    std::array<double, 6> esistenzaCDeposito{};
    std::array<double, 6> carico{};     // C/DEPOSITO, C/PROPRIO, TOTALE GENERALE
    std::array<double, 6> scarico{};    // likewise
    std::array<double, 6> soloCarico{}; // the four sources of the own account
    bool soloCaricoMostrato() const { return conto >= OliveProprie && conto <= Molenda; }
    bool conEsistenza() const { return conto == CProprio || conto == Totale; }
};

// The caption of an account's detail.
QString titoloDettaglio(Conto conto);

// The detail of `conto` for olive kind `tipoOlive` (-1, 0, 1): one grouped read per table.
// The C/DEPOSITO detail takes only lots with a custody note; a transport document counts
// whatever its number. Stocks follow from the initial stocks shown (see Ricalcolo).
Dettaglio DettagliMagazzino(db::Database &db, Conto conto, int tipoOlive);

// The own initial stocks as the warehouse shows them while they are kept or edited, and every
// figure that follows from them: a pure computation, run on each keystroke.
struct Ricalcolo
{
    // Inputs.
    int tipoOlive = -1;             // the kind shown: -1 both, 0, 1
    std::array<double, 6> olive0{}; // the kind-0 boxes
    std::array<double, 6> olive1{}; // the kind-1 boxes
    std::array<double, 6> carico{}; // the detail's load and unload as last computed
    std::array<double, 6> scarico{};
    double cProprioCarico = 0;
    double cProprioScarico = 0;
    double cDepositoEsistenzaI = 0;
    std::array<double, 6> cDepositoEsistenzaTipo{}; // the detail's custody opening per type
    double totaleCarico = 0;
    double totaleScarico = 0;

    // Outputs.
    std::array<double, 6> esistenzaTipo{}; // kind 0 + kind 1 per type
    std::array<double, 6> giacenza{};      // per type, the custody opening of the type included
    double cProprioEsistenzaI = 0;
    double cProprioGiacenza = 0;
    double totaleEsistenzaI = 0;
    double totaleGiacenza = 0;
};
// Fills the outputs of `r` from its inputs, in the order the warehouse shows them: per-type
// totals of both kinds, the own initial stock, the per-type stocks, the own stock, the grand
// total's initial stock and stock.
void ricalcola(Ricalcolo &r);

} // namespace Giacenze
