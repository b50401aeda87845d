/*
 * Reads the unloading rows of Movimenti_Scarico and works out which document each belongs to.
 * Every query goes through leggi, which relies on the fixed column list plus one last expression
 * saying whether the row belongs to a withdrawal document. condizioneRigaDDT holds that rule in
 * SQL, and documentoDellaRiga goes from a row back to its document, using righeDocumento where
 * only number and date can tell. The queries name TipoDocumento, so an archive without that field
 * needs assicuraTipoDocumento first.
 */
#include "movements/RigheScarico.h"

#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"

namespace RigheScarico {

namespace {

// leggi reads these by position, so the order must match it. The trailing comma is deliberate:
// each caller adds a twelfth expression, which becomes `ddt`.
const QString Colonne = QStringLiteral(
    "s.rowid, s.NMovimento, s.Olio, s.Olive, s.NDDT, s.DocumentoID, s.DataScarico, s.Ora, "
    "s.RITIROIMMEDIATO, s.QualitaOliveID, s.TipoDocumento, ");

std::vector<Riga> leggi(db::Database &db, const QString &sql, const QVariantList &parametri)
{
    std::vector<Riga> righe;
    auto st = db.query(sql, parametri);
    while (st.next()) {
        Riga r;
        r.rowid = st.value(0).toLongLong();
        r.nMovimento = st.value(1).toLongLong();
        r.olio = st.value(2).toDouble();
        r.olive = st.value(3).toLongLong();
        r.nddt = static_cast<qint32>(st.value(4).toLongLong());
        // A missing identifier stays empty and does not become 0, because it selects the matching
        // by number and date.
        if (!st.value(5).isNull())
            r.documentoID = st.value(5).toLongLong();
        r.dataScarico = QDate::fromString(st.value(6).toString().left(10), Qt::ISODate);
        const QString ora = st.value(7).toString();
        // When a date precedes the time, the last eight characters keep just "hh:mm:ss"; a shorter
        // text is kept whole.
        r.ora = ora.size() > 8 ? ora.right(8) : ora;
        r.ritiroImmediato = st.value(8).toLongLong() != 0;
        r.qualitaOliveID = st.value(9).toInt();
        r.tipoDocumento = st.value(10).toString();
        // A NULL condition converts to 0 and so counts as false, which condizioneRigaDDT relies
        // on.
        r.ddt = st.value(11).toLongLong() != 0;
        righe.push_back(r);
    }
    return righe;
}

} // namespace

// Can be called repeatedly: the field is added once, and the result is true only for the call that
// added it.
bool assicuraTipoDocumento(db::Database &db)
{
    if (db::Schema::fieldExists(db, QStringLiteral("Movimenti_Scarico"),
                                QStringLiteral("TipoDocumento")))
        return false;
    db::FieldDef campo;
    campo.name = QStringLiteral("TipoDocumento");
    campo.type = db::FieldType::Text;
    campo.size = 20;
    db::Schema::addField(db, QStringLiteral("Movimenti_Scarico"), campo);
    return true;
}

// `a` is the alias of the outer table and must differ from "d", used inside the subqueries. A row
// without a kind needs both identifier and number to agree: identifier 7 with number 12 does not
// match document 7 if that has number 15. When TipoDocumento is NULL and nothing matches, the
// result is NULL and not 0, because NULL OR 0 is NULL in SQL; code that negates it must use
// COALESCE first.
QString condizioneRigaDDT(const QString &a)
{
    // A kind written wins; a row without one is matched to a withdrawal document by identifier
    // and number (both absent for documents stored before identifiers existed).
    return QStringLiteral("(%1.TipoDocumento = 'DDT' OR (COALESCE(%1.TipoDocumento, '') = '' AND ("
                          "(%1.DocumentoID IS NOT NULL AND EXISTS (SELECT 1 FROM DDTSCARICO d "
                          "WHERE d.ID = %1.DocumentoID AND d.NDDT = %1.NDDT)) OR "
                          "(%1.DocumentoID IS NULL AND EXISTS (SELECT 1 FROM DDTSCARICO d "
                          "WHERE d.ID IS NULL AND d.NDDT = %1.NDDT)))))")
        .arg(a);
}

std::vector<Riga> righeDocumento(db::Database &db, const Documento &documento)
{
    // With an identifier the date plays no part, and the number is checked only on rows that carry
    // no kind.
    if (documento.id) {
        return leggi(db,
                     QStringLiteral("SELECT ") + Colonne +
                         QStringLiteral("1 FROM Movimenti_Scarico s WHERE s.DocumentoID = ? AND "
                                        "(s.TipoDocumento = 'DDT' OR (COALESCE(s.TipoDocumento, "
                                        "'') = '' AND s.NDDT = ?)) ORDER BY s.rowid"),
                     {*documento.id, documento.numero});
    }
    // Without an identifier the number alone may fit several documents, so the date must agree
    // too. A row without a date is accepted for any document of that number.
    return leggi(db,
                 QStringLiteral("SELECT ") + Colonne +
                     QStringLiteral("1 FROM Movimenti_Scarico s WHERE s.NDDT = ? AND "
                                    "s.DocumentoID IS NULL AND COALESCE(s.TipoDocumento, '') IN "
                                    "('', 'DDT') AND (s.DataScarico IS NULL OR "
                                    "substr(s.DataScarico, 1, 10) = ?) ORDER BY s.rowid"),
                 {documento.numero, documento.data});
}

// Returns the lot's rows of every kind and leaves it to `ddt` to tell withdrawals from the others.
std::vector<Riga> righeLotto(db::Database &db, qint64 nMovimento)
{
    return leggi(db,
                 QStringLiteral("SELECT ") + Colonne + condizioneRigaDDT(QStringLiteral("s")) +
                     QStringLiteral(" FROM Movimenti_Scarico s WHERE s.NMovimento = ? "
                                    "ORDER BY s.rowid"),
                 {nMovimento});
}

std::optional<Documento> documentoDellaRiga(db::Database &db, qint64 rowid)
{
    const auto righe =
        leggi(db,
              QStringLiteral("SELECT ") + Colonne + condizioneRigaDDT(QStringLiteral("s")) +
                  QStringLiteral(" FROM Movimenti_Scarico s WHERE s.rowid = ?"),
              {rowid});
    // Stops both for a row that does not exist and for one that belongs to another kind of
    // document.
    if (righe.empty() || !righe.front().ddt)
        return std::nullopt;
    const Riga &riga = righe.front();
    const auto data = [](const QVariant &v) {
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    };
    if (riga.documentoID) {
        auto st = db.query(QStringLiteral("SELECT NDDT, Data FROM DDTSCARICO WHERE ID = ? "
                                          "LIMIT 1"),
                           {*riga.documentoID});
        // A row marked 'DDT' can outlive its document, so the lookup by identifier may find
        // nothing.
        if (!st.next())
            return std::nullopt;
        // Number and date come from the document itself, not from the row.
        return Documento{riga.documentoID, static_cast<qint32>(st.value(0).toLongLong()),
                         data(st.value(1))};
    }
    // A document of the same number may stand in several years: the one whose rows hold this
    // row.
    auto st = db.query(QStringLiteral("SELECT Data FROM DDTSCARICO WHERE ID IS NULL AND NDDT = ? "
                                      "ORDER BY Data, rowid"),
                       {riga.nddt});
    // Documents are tried from the earliest date, each with its own query. An undated row fits
    // them all, so it goes to the first; the rowid in the ordering keeps that choice stable when
    // dates are equal.
    while (st.next()) {
        const Documento candidato{std::nullopt, riga.nddt, data(st.value(0))};
        for (const Riga &r : righeDocumento(db, candidato))
            if (r.rowid == rowid)
                return candidato;
    }
    return std::nullopt;
}

std::optional<Riga> rigaAcquisto(db::Database &db, qint64 nMovimento, const QString &tipo,
                                 qint64 documentoID, qint32 numero)
{
    // The exact match comes first: kind and identifier both written on the row. If several rows
    // fit, the earliest stored is taken.
    auto righe = leggi(db,
                       QStringLiteral("SELECT ") + Colonne +
                           QStringLiteral("0 FROM Movimenti_Scarico s WHERE s.NMovimento = ? AND "
                                          "s.TipoDocumento = ? AND s.DocumentoID = ? "
                                          "ORDER BY s.rowid LIMIT 1"),
                       {nMovimento, tipo, documentoID});
    // The fallback takes a row without a kind by its number alone, leaving out those claimed by a
    // withdrawal document of the same number. COALESCE is essential: for an unmatched row whose
    // kind is NULL the condition is NULL, NOT NULL is still NULL, and the very row sought would be
    // dropped.
    if (righe.empty())
        righe = leggi(db,
                      QStringLiteral("SELECT ") + Colonne +
                          QStringLiteral("0 FROM Movimenti_Scarico s WHERE s.NMovimento = ? AND "
                                         "COALESCE(s.TipoDocumento, '') = '' AND s.NDDT = ? AND "
                                         "NOT COALESCE(") +
                          condizioneRigaDDT(QStringLiteral("s")) +
                          QStringLiteral(", 0) ORDER BY s.rowid LIMIT 1"),
                      {nMovimento, numero});
    if (righe.empty())
        return std::nullopt;
    return righe.front();
}

} // namespace RigheScarico
