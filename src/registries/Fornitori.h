#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "registries/Soggetti.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The suppliers (`Fornitori`): people and firms that sell olives or oil to the mill, each
// possibly linked to the producer who is the same person.
namespace Fornitori {

inline const QString Tabella = QStringLiteral("Fornitori");

// The supplier check, first failure wins: surname; address; town; province; numeric CAP;
// destination; numeric VAT number or a fiscal code; ISTAT code filled, then 6 numeric
// characters.
bool Controllo(const Scheda &scheda, QString &MsgErr);

// The fields of other tables that name a supplier.
std::vector<Riferimento> Riferimenti();

const DescrizioneSoggetti &Descrizione();

// The producer list of the linked-producer box for what is typed there: every producer by
// surname and name for an empty text; the producer with that code for a number; otherwise the
// surnames that begin with the first word and, when a second word follows, the first names that
// begin with it (further words are ignored). Typed text reaches SQL only as bound values.
StatementoRicerca RicercaProduttore(const QString &testo);

// Takes a new supplier's data over from producer `codice`: surname, first name, address, CAP,
// town, province, ISTAT code, telephone, fax, VAT number and fiscal code (a Null field gives
// empty text), destination "IDEM", and the link. False when the producer is not there.
bool ImportaProduttore(db::Database &db, qint64 codice, Scheda &fornitore);

} // namespace Fornitori
