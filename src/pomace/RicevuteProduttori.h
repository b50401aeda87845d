#pragma once

#include "invoicing/CorsaStampa.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The producers' receipts: an occasional producer declares that he hands the mill the pomace he
// left and the oil he paid as milling fee, at the run's prices raised by the goods' VAT rate
// (he is outside VAT: every row at rate 0). One numbered receipt per occasional producer of a
// code range with something to be paid over a period of milling dates, computed once, stored
// with exactly the lots it counted linked before anything prints, printed as stored, and taken
// back when the run is undone. One lot's pomace, one document: the pomace a milling invoice or
// fiscal receipt charged on its pomace row is not counted again here.
namespace RicevuteProduttori {

inline const QString CodiceStampa = QStringLiteral("CAT0:RICEVUTE_PRODUTTORI");

// The window's inputs as typed; the producer boxes as shown ("<code> <surname> <name>", 0 for
// an open end).
struct Ingressi
{
    QString dal, al, data, ultimo;
    // `ultimo` still holds the number the window proposed (not one the user typed).
    bool ultimoProposto = false;
    QString dalProduttore = QStringLiteral("0"), alProduttore = QStringLiteral("0");
    QString descrizioneSansa = QStringLiteral("SANSA VERGINE DI OLIVA");
    QString prezzoSansa;
    QString descrizioneMolenda = QStringLiteral("OLIO DI OLIVE CORRISP. IN NATURA");
    QString prezzoMolenda;
    bool stampaNumero = true;
};

// The first number to propose: the next of the producers' receipts' series.
QString primoNumero(db::Database &db);

enum class Campo { Nessuno, DataDal, DataAl, Data, Ultimo, DalProduttore, Prezzi };

struct EsitoControllo
{
    bool ok = true;
    QString messaggio;
    Campo campo = Campo::Nessuno;
};

// Why a run over `in` finds no receipt to print, for its message: no occasional producer in
// the code range, none of their lots milled in the period, or every such lot's pomace and oil
// already on another document (a milling invoice, a fiscal receipt, an earlier receipt) or
// left at a price of "0".
QString MotivoNessunaRicevuta(db::Database &db, const Ingressi &in);

// The checks before anything is read: the period dates, the producer range, the receipt date
// (a date of the season), the first number and the prices.
EsitoControllo controllo(const Ingressi &in, const ContestoParametri &parametri);

// One receipt as printed and stored.
struct Riga
{
    qint64 quantita = 0;
    QString descrizione;
    double prezzo = 0; // price raised by the goods' VAT rate, not rounded
};
struct Ricevuta
{
    qint64 produttore = 0;
    QString denominazione, indirizzo, cap, citta, provProduzione, cf, piva;
    qint32 numero = 0;
    QDate data;
    std::optional<Riga> sansa, olio;
    std::vector<qint64> lotti;      // the lots whose pomace or oil it counts
    std::vector<qint64> lottiSansa; // those whose pomace it counts
};

// The kilograms a receipt counts: the sum rounded to 2 decimals, then to whole kilograms (half
// to even).
qint64 chili(double somma);
// p + r x p / 100.
double prezzoUnitario(double prezzo, double aliquota);

// Reads the selected occasional producers' unpaid lots once and computes every receipt;
// producers with nothing to be paid get none. A lot whose pomace is on the pomace row of its
// milling invoice or fiscal receipt counts only its oil. Numbers from the first one typed, in
// code order.
std::vector<Ricevuta> prepara(db::Database &db, const Ingressi &in, const ContestoParametri &p);

// The print record: the producer sends, the mill receives; rows 1 (pomace) and 2 (oil) at rate 0.
DocumentoStampa documento(db::Database &db, const Ricevuta &r);

// What storing a run's receipts before printing did.
struct Riserva
{
    // The places in the run's receipts of those stored, in order, with their `ID`s: exactly
    // these are printed, and a run undone takes exactly these back.
    std::vector<std::size_t> riservate;
    std::vector<qint64> id;
    // One line per receipt left out (a lot paid meanwhile, its pomace charged meanwhile on a
    // milling invoice or fiscal receipt, the series refused).
    QStringList nonEmesse;
    // When another workstation took or released the proposed numbers meanwhile, the numbers the
    // receipts got (Progressivi::avvisoNumeriSpostati); "" otherwise.
    QString spostate;
};

// Stores the receipts before anything is printed, in one short BEGIN IMMEDIATE transaction:
// each `ID` past every stored one and every lot's link, drawn inside it; exactly its lots
// linked, so that a run started meanwhile on another workstation finds them paid. A receipt one
// of whose lots is no longer unpaid, or whose pomace a milling invoice or fiscal receipt charged
// meanwhile, is left out with its lots as they are. The receipts stored are numbered one by one
// from the run's first number (a number taken meanwhile moves them on), and `ricevute` is given
// the numbers stored, which are the numbers printed.
Riserva riserva(db::Database &db, std::vector<Ricevuta> &ricevute, bool vuotoAmmesso = false);

// Takes back the stored receipts from place `da` up to, not including, `a` of
// Riserva::riservate, of a run undone, in one BEGIN IMMEDIATE transaction: from the highest
// number down while nothing of the series stands above it (Progressivi::ritira), each receipt
// deleted with its lots left unpaid again; a receipt below a later number stays stored, so that
// the series has no hole.
CorsaStampa::Ritiro ritira(db::Database &db, const std::vector<Ricevuta> &ricevute,
                           const Riserva &riserva, std::size_t da, std::size_t a);

enum class Fine { Rifiutata, Annullata, NessunaStampata, NonConfermata, Memorizzata };

struct Risultato
{
    Fine fine = Fine::Rifiutata;
    Campo campo = Campo::Nessuno;
    int stampate = 0;
    QStringList nonMemorizzate; // the receipts left out before printing, one line each
    // The number the first number's box is given after a refusal of the numbering (0: none).
    qint32 inizio = 0;
};

struct Osservatore : CorsaStampa::Avanzamento
{
    std::function<bool(DocumentoStampa &, bool stampaNumero)> stampa;
};

Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &parametri,
                 Messaggi &messaggi, const Osservatore &osservatore);

} // namespace RicevuteProduttori
