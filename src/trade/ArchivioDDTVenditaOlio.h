#pragma once

#include "foundation/numbering/Progressivi.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The stored oil transport documents as their archive browses and corrects them: the order,
// the search by number, the check of a correction (an invoiced document keeps what its invoice
// took), the number carried into the series, the tank draws added and removed, and the delete
// that releases the number, each in one transaction.
namespace ArchivioDDTVenditaOlio {

// The documents' `ID`s by date, then number.
std::vector<qint64> elenco(db::Database &db);
// The first document, in that order, with number `numero`.
std::optional<qint64> perNumero(db::Database &db, qint64 numero);

// The shared list of the documents: number, date, reason, buyer, description, quantity and
// notes by date and number; the count and the quantity's sum as footers (columns 0 to 5).
struct Lista
{
    QString sql;
    QStringList piedi;
};
Lista lista(db::Database &db);

// A correction as the boxes show it.
struct Correzione
{
    QString numero, data, causaleScarico, quantita, posturaDestinazione;
    qint32 tipoOlio = -1; // a category id; -1 when none is chosen
    qint32 tipoOlive = 0;
    bool fatturato = false;
};

// The check of a correction of document `id`: number a whole number from 1, a calendar date, one
// of the nine reasons, quantity above 0, an offered oil category, destination tank empty or
// existing; a document marked invoiced keeps its number, date, reason, oil type, olive kind and
// quantity, and its mark changes only when no stored invoice took it; a quantity lowered or a
// destination tank changed after that tank's oil left (controllaCarichi). Empty when it passes,
// else the message.
QString controlla(db::Database &db, qint64 id, const Correzione &c);
// The check of a correction of document `id` that puts `quantita` kilograms in tank
// `posturaDestinazione` (Null or 0: none): every tank the stored document loaded must still hold
// what the correction takes away from it (ElencoPosture::ControllaCarichiTolti, naming the tank,
// what it holds and the later documents to correct first); empty when it does, and always for
// a correction that raises the load or leaves it where it is. Reads inside the caller's
// transaction when there is one.
QString controllaCarichi(db::Database &db, qint64 id, const QVariant &posturaDestinazione,
                         double quantita);
inline const QString MessaggioFatturato =
    QStringLiteral("Documento già fatturato: non modificabile.");

// The invoice that took document `id` (`IDFattura` naming a stored `FattureVenditaOlio` row):
// "n. <number> del <dd/MM/yyyy>"; nothing when none.
std::optional<QString> fatturaCollegata(db::Database &db, qint64 id);

// Inside the caller's BEGIN IMMEDIATE transaction: carries a corrected number or date into the
// series (Progressivi::correggi); `scrivi` writes the row with the number.
Progressivi::Esito registraCorrezione(db::Database &db, const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi);
// The same for a correction of document `id` into `quantita` kilograms loaded into tank
// `posturaDestinazione`: controllaCarichi first, in the same transaction, so that a tank whose
// oil another workstation sold meanwhile refuses the correction (Escluso, `motivo` the refusal)
// with nothing written.
Progressivi::Esito registraCorrezione(db::Database &db, qint64 id,
                                      const QVariant &posturaDestinazione, double quantita,
                                      const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi);

// The kilograms still to draw for a quantity as typed (decimal comma, whole kg half to even)
// with the document's stored draws.
qint64 daPrelevare(db::Database &db, qint64 id, const QString &quantita);

// Adds a draw to a stored document (row `ID` drawn inside the transaction, no lot identifier).
// The draw is checked inside that transaction against the tank's own oil
// (ElencoPosture::ControllaScaricoProprio): above it, or not above 0, nothing is written and the
// refusal is returned; empty when stored.
QString aggiungiPrelievo(db::Database &db, qint64 id, qint32 idPostura, qint32 quantita,
                         const QString &lotto);
void eliminaPrelievo(db::Database &db, qint64 idRiga);

enum class EsitoEliminazione { Eliminato, Mancante, Fatturato, Giacenza };
// Deletes the document with its draws and releases its number, in one transaction; an invoiced
// document is kept. A document that loaded a tank (packaging) whose oil was drawn meanwhile is
// kept too (Giacenza): deleting it would leave the tank below zero or below its producers'
// custody oil; `rifiuto` then receives ElencoPosture::ControllaDopo's refusal.
EsitoEliminazione elimina(db::Database &db, qint64 id, QString *rifiuto = nullptr);
// What elimina would answer now, with nothing written: the check made before the delete's
// question, so that a document that cannot go is refused without asking first.
EsitoEliminazione provaEliminazione(db::Database &db, qint64 id, QString *rifiuto = nullptr);

} // namespace ArchivioDDTVenditaOlio
