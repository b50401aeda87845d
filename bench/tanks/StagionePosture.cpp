/*
 * Gives the tank benchmarks their season archive and two queries over it. One list of table and
 * column pairs drives both queries, so a pair added there reaches the search for the most-named
 * tank and the printed counts alike.
 */
#include "StagionePosture.h"

#include "Stagione.h"

#include "foundation/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace bench {

namespace {

// Every field that names a tank.
const char *const Campi[][2] = {
    {"Movimenti", "IDPostura"},
    {"Movimenti", "IDPosturaScarico"},
    {"Movimenti", "IDPosturaMolenda"},
    {"DocAcquisto", "IDPostura"},
    {"RicevuteAcquistoOlio", "IDPostura"},
    {"DocAcquistoOlioTerzi_Tab", "IDPostura"},
    {"DDTVenditaOlioPosture", "IDPostura"},
    {"DDT Vendita Olio", "IDPosturaDest"},
    {"FattureVenditaOlio_Tab", "IDPostura"},
    {"TrasferimentoOlio", "IDPosturaC"},
    {"TrasferimentoOlio", "IDPosturaS"},
};

} // namespace

QString StagionePosture(const QString &cartella, int lotti)
{
    return stagioneInCartella(cartella, "posture", lotti);
}

qint32 PosturaPiuPiena(db::Database &db)
{
    QStringList parti;
    // Quoting is needed because a name such as DDT Vendita Olio contains spaces.
    for (const auto &c : Campi)
        parti << QStringLiteral("SELECT %1 AS p FROM %2")
                     .arg(db::Database::quoteIdentifier(QString::fromLatin1(c[1])),
                          db::Database::quoteIdentifier(QString::fromLatin1(c[0])));
    // UNION ALL keeps repeats, so a Movimenti row with one tank in both IDPostura and
    // IDPosturaScarico counts twice. The IN filter drops nulls and ids absent from Posture; ties
    // have no fixed winner.
    const QVariant id =
        db.scalar(QStringLiteral("SELECT p FROM (%1) WHERE p IN (SELECT ID FROM Posture)"
                                 " GROUP BY p ORDER BY COUNT(*) DESC LIMIT 1")
                      .arg(parti.join(QStringLiteral(" UNION ALL "))));
    // When no row names an existing tank, the result falls back to id 1.
    return id.isNull() ? 1 : qint32(id.toLongLong());
}

void DescriviStagionePosture(db::Database &db)
{
    std::printf("Posture: %lld\n",
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM Posture")).toLongLong());
    for (const auto &c : Campi) {
        const QString tabella = QString::fromLatin1(c[0]);
        const QString campo = QString::fromLatin1(c[1]);
        // Unlike PosturaPiuPiena, this also counts ids absent from Posture.
        std::printf("  %-26s %-18s %8lld righe\n", c[0], c[1],
                    db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL")
                                  .arg(db::Database::quoteIdentifier(tabella),
                                       db::Database::quoteIdentifier(campo)))
                        .toLongLong());
    }
}

} // namespace bench
