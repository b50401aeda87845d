// The record of a run in progress: gone when the run ends, kept when an exception leaves it,
// named once and only to the workstation that ran it.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/CorseInCorso.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QDate kData(2016, 11, 20);

TEST(CorseInCorso, RecordFinoAllaFineDellaCorsa)
{
    ArchivioNumerazione a;
    {
        const CorseInCorso::Registrazione r(
            a.db(), QStringLiteral("2"), QStringLiteral("Ricevute fiscali"),
            QStringLiteral("archivio delle ricevute fiscali"), {4, 5, 6, 9}, kData);
        EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM CorseInCorso")), 1);
    }
    EXPECT_EQ(CorseInCorso::interrotte(a.db(), QStringLiteral("2")), QString());

    // An exception out of the run leaves its documents as they stand: the record stays.
    EXPECT_THROW(
        {
            const CorseInCorso::Registrazione r(
                a.db(), QStringLiteral("2"), QStringLiteral("Ricevute fiscali"),
                QStringLiteral("archivio delle ricevute fiscali"), {4, 5, 6, 9}, kData);
            throw std::runtime_error("stampa interrotta");
        },
        std::runtime_error);
    // Another workstation's start says nothing of it.
    EXPECT_EQ(CorseInCorso::interrotte(a.db(), QStringLiteral("1")), QString());
    const QString testo = CorseInCorso::interrotte(a.db(), QStringLiteral("2"));
    EXPECT_TRUE(testo.startsWith(QStringLiteral("Ricevute fiscali n. 4-6, 9 del 20/11/2016: "
                                                "salvate in archivio da una stampa iniziata il ")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("Controllarle nell'archivio delle ricevute fiscali "
                                              "e ristamparle o annullarle.")));
    EXPECT_EQ(CorseInCorso::interrotte(a.db(), QStringLiteral("2")), QString());
}

} // namespace
