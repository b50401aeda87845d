#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The unloading rows of `Movimenti_Scarico`. The table holds the rows of the oil withdrawal
// documents (`DDTSCARICO`) and those of the purchases of custody oil alike, and a purchase
// document's number and identifier may equal a withdrawal document's. Rows written from now on
// carry their kind in `TipoDocumento` ("DDT" for a withdrawal); a row written before has none
// and is a withdrawal row when a withdrawal document has the row's `DocumentoID` as its `ID` and
// the row's `NDDT` as its number (or, for a document stored before documents had an `ID`, has
// no `ID` either and the row's number). Every reader that needs a document's rows, or the kind
// of a lot's rows, asks here.
namespace RigheScarico {

// The kind a withdrawal document writes on its rows.
inline constexpr char TipoDDT[] = "DDT";

// Adds `Movimenti_Scarico.TipoDocumento` to an archive that lacks it (one ALTER TABLE). Run it
// outside any transaction, before the first read of the kinds; true when the column was added.
// An archive opened through the upgrade already has it.
bool assicuraTipoDocumento(db::Database &db);

// An SQL condition, true for a withdrawal row of `Movimenti_Scarico` seen under `alias`.
// Spliced into the readers' own statements: it holds no value.
QString condizioneRigaDDT(const QString &alias);

struct Riga
{
    qint64 rowid = 0;
    qint64 nMovimento = 0;
    double olio = 0;
    qint64 olive = 0;
    qint32 nddt = 0;
    std::optional<qint64> documentoID;
    QDate dataScarico; // invalid for rows stored without it
    QString ora;       // "HH:MM:SS"
    bool ritiroImmediato = false;
    int qualitaOliveID = 0;
    QString tipoDocumento; // as stored: "DDT", a purchase's kind, or empty for older rows
    bool ddt = false;      // a withdrawal row (told apart as above)
};

// Which withdrawal document: its `ID` when it has one, else its number and date.
struct Documento
{
    std::optional<qint64> id;
    qint32 numero = 0;
    QDate data;
};

// The withdrawal document's own rows, in table order: by `DocumentoID` and kind; for a
// document without `ID`, the rows without one that carry its number (and its date, when a row
// has one). Purchase rows that share the identifier or the number are never among them.
std::vector<Riga> righeDocumento(db::Database &db, const Documento &documento);

// Every unloading row of lot `nMovimento` (withdrawals and purchases), in table order, each
// with its kind told.
std::vector<Riga> righeLotto(db::Database &db, qint64 nMovimento);

// The withdrawal document a lot's row belongs to, by the row's `rowid`: the document with the
// row's `DocumentoID` as `ID` for a withdrawal row that has one; for a row stored before
// documents had an `ID`, the first document without `ID` (by date) with the row's number whose
// rows (`righeDocumento`) hold it. Nothing for a purchase row, a missing row or a document no
// longer stored.
std::optional<Documento> documentoDellaRiga(db::Database &db, qint64 rowid);

// The oil-out row of a custody oil purchase: the row of lot `nMovimento` carrying kind `tipo`
// ("RICEVUTA", "AUTOFATTURA" or "FATTURA") and the document's own `documentoID`; for a purchase
// stored before rows had a kind, the lot's first row without kind whose number is the
// document's `numero` and that is no withdrawal row. Nothing when the lot has no such row.
std::optional<Riga> rigaAcquisto(db::Database &db, qint64 nMovimento, const QString &tipo,
                                 qint64 documentoID, qint32 numero);

} // namespace RigheScarico
