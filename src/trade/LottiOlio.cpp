/*
 * Gathers maxima from the two tables that share the lot sequence, merges in the rows still in
 * memory, and lets regolaIDLotto choose the identifier. That rule does no reads, so it also works
 * on values already at hand. Nothing is written or reserved here.
 */
#include "trade/LottiOlio.h"

#include "foundation/db/Database.h"

#include <algorithm>

namespace LottiOlio {

namespace {

// MAX over no rows is Null and becomes 0, so with both tables empty the first identifier is 1.
qint32 intero(const QVariant &v)
{
    return v.isNull() ? 0 : static_cast<qint32>(v.toLongLong());
}

} // namespace

qint32 regolaIDLotto(qint32 maxDocumentoPostura, qint32 maxTabella, qint32 maxAltra)
{
    // With maxima 7 (document), 12 (own table) and 5 (other), the result is max(7, 6) = 7, the
    // earlier row's lot again; with 9 in the other table it is 10.
    const qint32 a = maxDocumentoPostura > 0 ? maxDocumentoPostura : maxTabella + 1;
    const qint32 b = maxAltra + 1;
    return std::max(a, b);
}

qint32 nuovoIDLotto(db::Transaction &tx, Tabella tabella, qint32 idPostura, qint32 idDocumento,
                    const std::vector<RigaInSospeso> &inSospeso)
{
    db::Database &db = tx.database();
    db.requireWriteTransaction(QStringLiteral("LottiOlio::nuovoIDLotto"));
    const bool ddt = tabella == Tabella::PrelieviDDT;
    const QString propria =
        ddt ? QStringLiteral("DDTVenditaOlioPosture") : QStringLiteral("FattureVenditaOlio_Tab");
    const QString altra =
        ddt ? QStringLiteral("FattureVenditaOlio_Tab") : QStringLiteral("DDTVenditaOlioPosture");
    const QString documento = ddt ? QStringLiteral("IDDDT") : QStringLiteral("IDFattura");

    qint32 maxDoc = 0;
    if (idDocumento > 0)
        maxDoc = intero(db.scalar(QStringLiteral("SELECT MAX(IDLotto) FROM %1"
                                                 " WHERE IDPostura = ? AND %2 = ?")
                                      .arg(propria, documento),
                                  {idPostura, idDocumento}));
    qint32 maxTab = intero(db.scalar(QStringLiteral("SELECT MAX(IDLotto) FROM %1").arg(propria)));
    // Without the pending rows, two new rows from different tanks would get the same number.
    for (const RigaInSospeso &r : inSospeso) {
        maxTab = std::max(maxTab, r.idLotto);
        if (r.idPostura == idPostura)
            maxDoc = std::max(maxDoc, r.idLotto);
    }
    const qint32 maxAltra =
        intero(db.scalar(QStringLiteral("SELECT MAX(IDLotto) FROM %1").arg(altra)));
    return regolaIDLotto(maxDoc, maxTab, maxAltra);
}

QString codiceLotto(qint32 idLotto)
{
    return QStringLiteral("ST") + QStringLiteral("%1").arg(idLotto, 6, 10, QLatin1Char('0'));
}

} // namespace LottiOlio
