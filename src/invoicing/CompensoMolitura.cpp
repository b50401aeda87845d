#include "invoicing/CompensoMolitura.h"

#include "foundation/db/Database.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace CompensoMolitura {

QString senzaFattura(const QString &m)
{
    // Empty, "0" or "NO" in any case, spaces round it ignored. Compared without case rather
    // than through UPPER: both fold the same letters (ASCII alone), and the comparison costs no
    // new text per lot, which a month's batch pays for every lot of the month.
    return QStringLiteral("(%1.\"FATTURAMOLITURA\" IS NULL OR TRIM(%1.\"FATTURAMOLITURA\") "
                          "COLLATE NOCASE IN ('', '0', 'NO'))")
        .arg(m);
}

QString senzaRicevuta(const QString &m)
{
    return QStringLiteral("IFNULL(%1.\"IDRicevutaFiscale\", 0) = 0").arg(m);
}

QString aRicevuta(const QString &p)
{
    return QStringLiteral("(IFNULL(%1.\"RicevutaFiscale\", 0) <> 0 OR "
                          "IFNULL(%1.\"Occasionale\", 0) <> 0)")
        .arg(p);
}

bool produttoreARicevuta(db::Database &db, qint64 codice)
{
    return db
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Produttori\" p WHERE "
                               "p.\"Codice\" = ? AND ") +
                    aRicevuta(QStringLiteral("p")) + QStringLiteral(")"),
                {codice})
        .toBool();
}

Stato stato(db::Database &db, qint64 nMovimento)
{
    db::Statement st = db.query(QStringLiteral("SELECT ") + senzaFattura(QStringLiteral("m")) +
                                    QStringLiteral(", ") + senzaRicevuta(QStringLiteral("m")) +
                                    QStringLiteral(" FROM \"Movimenti\" m WHERE "
                                                   "m.\"NMovimento\" = ?"),
                                {nMovimento});
    if (!st.next())
        return Stato::Mancante;
    if (!st.value(0).toBool())
        return Stato::Fatturato;
    if (!st.value(1).toBool())
        return Stato::Ricevuta;
    return Stato::DaAddebitare;
}

QString motivo(db::Database &db, qint64 nMovimento, Stato s)
{
    switch (s) {
    case Stato::DaAddebitare:
        return {};
    case Stato::Mancante:
        return QStringLiteral("il lotto %1 non è più in archivio").arg(nMovimento);
    case Stato::Fatturato: {
        const QVariant numero = db.scalar(
            QStringLiteral("SELECT f.\"NFattura\" FROM \"Movimenti\" m JOIN \"FattureMolitura\" f "
                           "ON f.\"ID\" = m.\"IDFatturaMolitura\" WHERE m.\"NMovimento\" = ? "
                           "ORDER BY f.rowid LIMIT 1"),
            {nMovimento});
        return numero.isNull()
                   ? QStringLiteral("il lotto %1 è già addebitato con una fattura di molitura")
                         .arg(nMovimento)
                   : QStringLiteral("il lotto %1 è già addebitato con la fattura di molitura n. %2")
                         .arg(nMovimento)
                         .arg(numero.toLongLong());
    }
    case Stato::Ricevuta: {
        const QVariant numero = db.scalar(
            QStringLiteral("SELECT r.\"NRicevuta\" FROM \"Movimenti\" m JOIN \"RicevuteFiscali\" r "
                           "ON r.\"ID\" = m.\"IDRicevutaFiscale\" WHERE m.\"NMovimento\" = ? "
                           "ORDER BY r.rowid LIMIT 1"),
            {nMovimento});
        return numero.isNull()
                   ? QStringLiteral("il lotto %1 è già addebitato con una ricevuta fiscale")
                         .arg(nMovimento)
                   : QStringLiteral("il lotto %1 è già addebitato con la ricevuta fiscale n. %2")
                         .arg(nMovimento)
                         .arg(numero.toLongLong());
    }
    }
    return {};
}

namespace {

QString prefisso(const QString &m)
{
    return (m.isEmpty() ? QStringLiteral("\"Movimenti\"") : m) + QLatin1Char('.');
}

// "?, ?, ?" for `n` parameters.
QString segnaposti(std::size_t n)
{
    QStringList s;
    for (std::size_t i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(QStringLiteral(", "));
}

QVariantList parametri(const std::vector<qint64> &lotti)
{
    QVariantList v;
    for (qint64 l : lotti)
        v << l;
    return v;
}

} // namespace

QString cessioneDaPagare(const QString &m)
{
    return QStringLiteral("(%1\"FATTURACESSIONESANSA\" = 'NO' AND "
                          "COALESCE(%1\"IDRICEVUTAPRODUTTORE\", 0) = 0)")
        .arg(prefisso(m));
}

QString sansaCeduta(const QString &m)
{
    return QStringLiteral("(TRIM(COALESCE(%1\"FATTURACESSIONESANSA\", '')) COLLATE NOCASE "
                          "NOT IN ('', 'NO') OR COALESCE(%1\"IDRICEVUTAPRODUTTORE\", 0) <> 0)")
        .arg(prefisso(m));
}

QString sansaAddebitata(const QString &m)
{
    // An invoice's or receipt's pomace row holds the pomace of all its lots left at the mill
    // that no hand-over document had paid when it was stored. A lot on no invoice or receipt
    // (its link empty or 0, as everywhere else) is told at once, without a look-up: a month's
    // lots are mostly such.
    return QStringLiteral("(%1\"Sansa Ritirata\" = 'NO' AND ("
                          "(COALESCE(%1\"IDFatturaMolitura\", 0) <> 0 AND "
                          "EXISTS (SELECT 1 FROM \"FattureMolitura\" fs WHERE fs.\"ID\" = "
                          "%1\"IDFatturaMolitura\" AND COALESCE(fs.\"Quantita4\", 0) <> 0)) OR "
                          "(COALESCE(%1\"IDRicevutaFiscale\", 0) <> 0 AND "
                          "EXISTS (SELECT 1 FROM \"RicevuteFiscali\" rs WHERE rs.\"ID\" = "
                          "%1\"IDRicevutaFiscale\" AND COALESCE(rs.\"Quantita4\", 0) <> 0))))")
        .arg(prefisso(m));
}

QString sansaRestituita(const QString &m)
{
    return QStringLiteral("(COALESCE(%1\"NDDTRITIROSANSA\", 0) NOT IN (0, ''))").arg(prefisso(m));
}

QString sansaLibera(const QString &m)
{
    return QStringLiteral("(%1\"Sansa Ritirata\" = 'NO' AND ").arg(prefisso(m)) +
           cessioneDaPagare(m) + QStringLiteral(" AND NOT ") + sansaAddebitata(m) +
           QStringLiteral(" AND NOT ") + sansaRestituita(m) + QLatin1Char(')');
}

bool sansaGiaAddebitata(db::Database &db, const std::vector<qint64> &lotti)
{
    if (lotti.empty())
        return false;
    // The lots are reached by their numbers: without NOT INDEXED the engine, knowing nothing of
    // how many lots still hold their pomace, may read every one of them through the index on
    // "Sansa Ritirata" for a list of a few lots.
    return db
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Movimenti\" m NOT INDEXED WHERE ") +
                    QStringLiteral("(") + sansaAddebitata(QStringLiteral("m")) +
                    QStringLiteral(" OR COALESCE(m.\"Sansa Ritirata\", '') <> 'NO' OR ") +
                    sansaRestituita(QStringLiteral("m")) +
                    QStringLiteral(") AND m.\"NMovimento\" IN (") + segnaposti(lotti.size()) +
                    QStringLiteral("))"),
                parametri(lotti))
        .toBool();
}

std::set<qint64> lottiDove(db::Database &db, const std::vector<qint64> &lotti,
                           const QString &condizione)
{
    std::set<qint64> trovati;
    constexpr std::size_t Blocco = 500;
    for (std::size_t da = 0; da < lotti.size(); da += Blocco) {
        const std::vector<qint64> blocco(lotti.begin() + qsizetype(da),
                                         lotti.begin() +
                                             qsizetype(std::min(lotti.size(), da + Blocco)));
        // By the lots' numbers, not by an index the engine may prefer for the condition.
        db::Statement st =
            db.query(QStringLiteral("SELECT m.NMovimento FROM Movimenti m NOT INDEXED WHERE "
                                    "m.NMovimento IN (") +
                         segnaposti(blocco.size()) + QStringLiteral(") AND ") + condizione,
                     parametri(blocco));
        while (st.next())
            trovati.insert(st.value(0).toLongLong());
    }
    return trovati;
}

} // namespace CompensoMolitura
