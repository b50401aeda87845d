#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "registries/Soggetti.h"

#include <QString>

namespace db {
class Database;
}

// The outside customers (`Clienti Esterni`): buyers of oil, olives and pomace, owners of land
// that takes the waste water, addressees of documents. Code 0 is the mill itself.
namespace ClientiEsterni {

inline const QString Tabella = QStringLiteral("Clienti Esterni");

// The customer check, first failure wins: name; fiscal code or VAT number; address; town;
// province; numeric CAP; ISTAT code filled, then 6 numeric characters.
bool Controllo(const Scheda &scheda, QString &MsgErr);

// The fields of other tables that name a customer, and the mill's own row (code 0), which is
// never deleted.
std::vector<Riferimento> Riferimenti();

// The registry as its window uses it.
const DescrizioneSoggetti &Descrizione();

// Makes a supplier of `cliente` as it stands (saved or not): surname the customer's name,
// address, town, province, CAP, VAT number, fiscal code, telephone and fax copied, first name
// empty, self-invoice "NO", destination "IDEM", the accounting code the new code. The code is
// drawn and the row written in one transaction; nothing else is checked, so asking twice makes
// two suppliers. The answer holds the new code, or the database's refusal.
EsitoScheda GeneraFornitore(db::Database &db, const Scheda &cliente);

// "Forntiore 12 generato", as the mill has always read it.
QString MessaggioFornitoreGenerato(qint64 codice);

} // namespace ClientiEsterni
