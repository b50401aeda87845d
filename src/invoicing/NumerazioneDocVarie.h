#pragma once

#include "foundation/numbering/Progressivi.h"

#include <QString>
#include <optional>

namespace db {
class Database;
}

// The numbering of the miscellaneous documents (`DocVarie`): with
// `Parametri.NumeratoreSeparatoDocVarie` on (or unset) each type and ordered pair of parties
// counts on its own over all dates; otherwise each type numbers with its family
// (`Progressivi::serieDocVarie`: transport documents in the withdrawal documents' series,
// invoices and self-invoices with their family's counter).
namespace NumerazioneDocVarie {

// The family of a type ("AUTOFATTURA", "DDT", "FATTURA", exact text); nothing for another text.
std::optional<Progressivi::Famiglia> famiglia(const QString &tipo);

// The series a document of `tipo` from `mittente` to `destinatario` (party codes such as "P12",
// "C3") is numbered in; nothing for an unknown type.
std::optional<Progressivi::Serie> serie(db::Database &db, const QString &tipo,
                                        const QString &mittente, const QString &destinatario);

// The number proposed for a new document of that series; nothing for an unknown type.
std::optional<qint32> proponi(db::Database &db, const QString &tipo, const QString &mittente,
                              const QString &destinatario);

} // namespace NumerazioneDocVarie
