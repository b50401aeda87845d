/*
 * Removes the milling and pomace documents of one date and marks the lots of a milling period as
 * to invoice again, after a count that can be put to the user as a question. The count and the
 * removal share the LottiMolitura rule and the two helpers that build the date bounds, so a change
 * to these reaches both. The removal runs the count again inside its own transaction and returns
 * that fresh result. Its order matters: lots are reset while their invoices still exist, and
 * numbers are read before the rows go and released after.
 */
#include "invoicing/AnnullaFatturazione.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturazioneMoliture.h"

#include <QVariant>
#include <vector>

namespace AnnullaFatturazione {

namespace {

// Lots milled in the period (both days included) that no remaining milling invoice covers once
// the invoices of the document date are gone: no link, a link to an invoice of that date, or a
// link to an invoice no longer present.
const QString LottiMolitura = QStringLiteral(
    " FROM \"Movimenti\" m WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ? AND "
    "(COALESCE(m.\"IDFatturaMolitura\", 0) = 0 OR NOT EXISTS (SELECT 1 FROM \"FattureMolitura\" "
    "f WHERE f.\"ID\" = m.\"IDFatturaMolitura\" AND NOT (f.\"Data\" >= ? AND f.\"Data\" < ?)))");

// Two placeholders, filled by periodo alone, where LottiMolitura needs periodo and then giorno.
// The reset in esegui spells out the same bounds itself, so a change here must be made there too.
const QString LottiSansa = QStringLiteral(
    " FROM \"Movimenti\" m WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?");

// Gives a half-open range: 1 to 30 November becomes >= 1 November and < 1 December, so a lot
// stored with a time on the last day still counts.
QVariantList periodo(const Richiesta &r)
{
    return {r.dal, r.al.addDays(1)};
}

QVariantList giorno(const Richiesta &r)
{
    return {r.dataDocumenti, r.dataDocumenti.addDays(1)};
}

} // namespace

Conteggio conta(db::Database &db, const Richiesta &r)
{
    Conteggio c;
    if (r.fattureMolitura)
        c.documenti += db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\" WHERE "
                                                "\"Data\" >= ? AND \"Data\" < ?"),
                                 giorno(r))
                           .toInt();
    if (r.autofattureSansa)
        c.documenti += db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"DocCessioneSansa\" WHERE "
                                                "\"DATADOC\" >= ? AND \"DATADOC\" < ?"),
                                 giorno(r))
                           .toInt();
    // Each part must append its own values together with its text, because the placeholders are
    // bound by position across the joined query.
    QStringList parti;
    QVariantList params;
    if (r.fattureMolitura) {
        parti << QStringLiteral("SELECT m.\"NMovimento\"") + LottiMolitura +
                     QStringLiteral(" AND COALESCE(TRIM(m.\"FATTURAMOLITURA\"), '') NOT IN "
                                    "('', '0', 'NO')");
        params << periodo(r) << giorno(r);
    }
    if (r.autofattureSansa) {
        parti << QStringLiteral("SELECT m.\"NMovimento\"") + LottiSansa +
                     QStringLiteral(" AND COALESCE(TRIM(m.\"FATTURACESSIONESANSA\"), '') <> 'NO'");
        params << periodo(r);
    }
    // UNION drops duplicates, so a lot due for reset on both the milling and the pomace side
    // counts once. With neither kind requested there is no query to build and lotti stays 0.
    if (!parti.isEmpty())
        c.lotti = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") +
                                parti.join(QStringLiteral(" UNION ")) + QStringLiteral(")"),
                            params)
                      .toInt();
    return c;
}

QString domanda(const Richiesta &r, const Conteggio &c)
{
    return QStringLiteral("Verranno eliminati %1 documenti del %2 e tornano da fatturare %3 lotti. "
                          "Continuare?")
        .arg(c.documenti)
        .arg(Formato::data(r.dataDocumenti))
        .arg(c.lotti);
}

Conteggio esegui(db::Database &db, const Richiesta &r)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Counted before the changes: afterwards the documents are gone and the lots already read
    // 'NO', so the result would be 0.
    const Conteggio c = conta(db, r);
    if (r.fattureMolitura) {
        // The lots first: the rule reads the invoices about to be deleted.
        db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                  "\"IDFatturaMolitura\" = NULL WHERE \"NMovimento\" IN "
                                  "(SELECT m.\"NMovimento\"") +
                       LottiMolitura + QStringLiteral(")"),
                   periodo(r) + giorno(r));
        const Progressivi::Serie serie = FatturazioneMoliture::serie(db);
        std::vector<std::pair<qint64, QDate>> numeri;
        // Numbers and dates are collected before the delete, as the release needs both and the
        // rows no longer exist by then.
        db::Statement st = db.query(QStringLiteral("SELECT \"NFattura\", \"Data\" FROM "
                                                   "\"FattureMolitura\" WHERE \"Data\" >= ? AND "
                                                   "\"Data\" < ?"),
                                    giorno(r));
        while (st.next())
            numeri.emplace_back(st.value(0).toLongLong(),
                                QDate::fromString(st.value(1).toString().left(10), Qt::ISODate));
        db.execute(QStringLiteral("DELETE FROM \"FattureMolitura\" WHERE \"Data\" >= ? AND "
                                  "\"Data\" < ?"),
                   giorno(r));
        for (const auto &[numero, data] : numeri)
            Progressivi::libera(db, serie, data, static_cast<qint32>(numero));
    }
    if (r.autofattureSansa) {
        // Pomace documents carry no link to their lots: the lots are reset by period.
        db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURACESSIONESANSA\" = 'NO' WHERE "
                                  "\"Data Molitura\" >= ? AND \"Data Molitura\" < ?"),
                   periodo(r));
        db.execute(QStringLiteral("DELETE FROM \"DocCessioneSansa\" WHERE \"DATADOC\" >= ? AND "
                                  "\"DATADOC\" < ?"),
                   giorno(r));
    }
    tx.commit();
    return c;
}

} // namespace AnnullaFatturazione
