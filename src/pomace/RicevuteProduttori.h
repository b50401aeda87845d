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
// code range with something to be paid over a period of milling dates, computed once, printed,
// and after the user's Yes stored exactly as printed with exactly the lots it counted linked.
namespace RicevuteProduttori {

inline const QString CodiceStampa = QStringLiteral("CAT0:RICEVUTE_PRODUTTORI");

// The window's inputs as typed; the producer boxes as shown ("<code> <surname> <name>", 0 for
// an open end).
struct Ingressi
{
    QString dal, al, data, ultimo;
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
    std::vector<qint64> lotti; // the lots whose pomace or oil it counts
};

// The kilograms a receipt counts: the sum rounded to 2 decimals, then to whole kilograms (half
// to even).
qint64 chili(double somma);
// p + r x p / 100.
double prezzoUnitario(double prezzo, double aliquota);

// Reads the selected occasional producers' unpaid lots once and computes every receipt;
// producers with nothing to be paid get none. Numbers from the first one typed, in code order.
std::vector<Ricevuta> prepara(db::Database &db, const Ingressi &in, const ContestoParametri &p);

// The print record: the producer sends, the mill receives; rows 1 (pomace) and 2 (oil) at rate 0.
DocumentoStampa documento(db::Database &db, const Ricevuta &r);

// Stores the receipts in one immediate transaction: each `ID` past every stored one and every
// lot's link, drawn inside it; the number registered in its series; exactly its lots linked. A
// receipt one of whose lots was paid meanwhile, or whose number was taken, is not stored and
// is named in the result, one line each.
QStringList memorizza(db::Database &db, std::vector<Ricevuta> &ricevute);

enum class Fine { Rifiutata, Annullata, NessunaStampata, NonConfermata, Memorizzata };

struct Risultato
{
    Fine fine = Fine::Rifiutata;
    Campo campo = Campo::Nessuno;
    int stampate = 0;
    QStringList nonMemorizzate;
};

struct Osservatore : CorsaStampa::Avanzamento
{
    std::function<bool(DocumentoStampa &, bool stampaNumero)> stampa;
};

Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &parametri,
                 Messaggi &messaggi, const Osservatore &osservatore);

} // namespace RicevuteProduttori
