#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "registries/Soggetti.h"

#include <QString>

// The pomace plants (`Sansifici`): the companies that take the mill's pomace on transport
// documents of reason "CS" and on the pomace invoices.
namespace Sansifici {

inline const QString Tabella = QStringLiteral("Sansifici");

// The plant check: a company name that is not blank ("Ragione Sociale Non Valida!").
bool Controllo(const Scheda &scheda, QString &MsgErr);

// The pomace documents and invoices of reason "CS" that name a plant: it is not deleted while
// one does.
std::vector<Riferimento> Riferimenti();

// The registry as its window uses it: searched by code or SIAN number, or by the start of the
// company name.
const DescrizioneSoggetti &Descrizione();

} // namespace Sansifici
