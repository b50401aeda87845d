#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace db {
class Transaction;
class Database;
} // namespace db

// Lot identifiers of the oil leaving the tanks. The tank draws of transport documents
// (`DDTVenditaOlioPosture`) and the rows of sale documents (`FattureVenditaOlio_Tab`) share one
// sequence in `IDLotto`; a new row's lot code is proposed as "ST" and the identifier.
namespace LottiOlio {

enum class Tabella { PrelieviDDT, RigheFattura };

// A row of the document being stored that is not in the archive yet.
struct RigaInSospeso
{
    qint32 idPostura = 0;
    qint32 idLotto = 0;
};

// The lot identifier of a new row of `tabella` drawing from tank `idPostura` for the document
// `idDocumento` (`IDDDT` or `IDFattura`; 0 for a document not stored yet), with `inSospeso`
// the document's rows not yet stored, counted as rows of `tabella` of that document:
//   a = the identifier of the document's earlier row from the same tank, when there is one
//       (the highest), else the highest of `tabella` plus one;
//   b = the highest of the other table plus one;
// the larger of the two. Run inside the storing transaction, so that the highest read is still
// the highest when the row is written.
qint32 nuovoIDLotto(db::Transaction &tx, Tabella tabella, qint32 idPostura, qint32 idDocumento,
                    const std::vector<RigaInSospeso> &inSospeso);

// The same rule on values already read: the document's highest identifier from the tank (0 for
// none), the highest of its own table and of the other one (0 for none).
qint32 regolaIDLotto(qint32 maxDocumentoPostura, qint32 maxTabella, qint32 maxAltra);

// "ST" and the identifier in at least six digits (42 -> "ST000042").
QString codiceLotto(qint32 idLotto);

} // namespace LottiOlio
