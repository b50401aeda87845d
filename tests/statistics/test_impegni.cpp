// The appointments listing of a period, byte for byte.
#include "registers/ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "statistics/StampaImpegni.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace {

class ImpegniProva : public ::testing::Test
{
protected:
    void impegno(const QString &data, const QString &ora, qint64 produttore, const QVariant &kg)
    {
        a.db().execute(QStringLiteral("INSERT INTO Impegni (Data, Ora, IdProduttore, Quantita)"
                                      " VALUES (?, ?, ?, ?)"),
                       {data, ora, produttore, kg});
    }
    ArchivioRegistri a;
};

// Days in date order and one day's appointments in time order, both ends of the period
// included; a producer without a registry row, one without a name, a name cut to 25; 1.500
// ending on column 65; a zero quantity printing no digit; an empty period with only the
// heading and the total. A time stored with a date before it (a blank or a 'T' between)
// prints its hours and minutes only.
TEST_F(ImpegniProva, Golden)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.produttore(6, QStringLiteral("BIANCHI"), QString());
    a.produttore(7, QStringLiteral("DELLA ROVERE CASTIGLIONI"), QStringLiteral("MARIA LUISA"));
    impegno(QStringLiteral("2024-11-21"), QStringLiteral("1899-12-30 08:30:00"), 5, 1500);
    impegno(QStringLiteral("2024-11-20"), QStringLiteral("15:00:00"), 6, 0);
    impegno(QStringLiteral("2024-11-20"), QStringLiteral("09:15:00"), 99, 250);
    impegno(QStringLiteral("2024-11-25 00:00:00"), QStringLiteral("1899-12-30T10:00:00"), 7, 12000);
    impegno(QStringLiteral("2024-11-26"), QStringLiteral("10:00:00"), 5, 999);
    impegno(QStringLiteral("2024-11-19"), QStringLiteral("10:00:00"), 5, 999);
    struct Caso
    {
        const char *dal;
        const char *al;
        const char *golden;
    };
    const Caso casi[] = {
        {"20/11/2024", "25/11/2024", "impegni.txt"},
        {"01/12/2024", "31/12/2024", "impegni_vuoto.txt"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        ASSERT_TRUE(StampaImpegni::stampa(a.db(), QString::fromLatin1(c.dal),
                                          QString::fromLatin1(c.al),
                                          StampaImpegni::impostazioni(false)));
        confrontaGolden(QStringLiteral("statistics/golden/") + QString::fromLatin1(c.golden),
                        a.fileStampa());
    }
    EXPECT_EQ(a.stampanti.lavori.size(), 2u);
    EXPECT_EQ(a.stampanti.impostazioni.front().dimensione, 7.2);
    EXPECT_EQ(a.stampanti.impostazioni.front().orientamento, 1);
}

// An invalid start is named before an invalid end; nothing is written or sent.
TEST_F(ImpegniProva, DateNonValide)
{
    struct Caso
    {
        const char *dal;
        const char *al;
        const char *atteso;
    };
    const Caso casi[] = {
        {"__/__/____", "31/02/2024", "Data iniziale non valida!"},
        {"01/11/2024", "31/02/2024", "Data finale non valida!"},
        {"01/11/2024", "__/__/____", "Data finale non valida!"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.atteso);
        a.messaggi.pulisci();
        EXPECT_FALSE(StampaImpegni::stampa(a.db(), QString::fromLatin1(c.dal),
                                           QString::fromLatin1(c.al),
                                           StampaImpegni::impostazioni(false)));
        EXPECT_EQ(a.messaggi.testi_mostrati(), QStringList{QString::fromLatin1(c.atteso)});
        a.messaggi.pulisci();
    }
    EXPECT_TRUE(a.stampanti.lavori.empty());
}

} // namespace
