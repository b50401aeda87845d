// The daily activity sheet: the day's aggregate (milled lots only, a stored time on its day),
// the sheet byte for byte with and without electricity, the day check, and the day's movement
// list through the movement list's own print.
#include "ArchivioRegistri.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"
#include "registers/TrasmissioneGiornaliera.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace {

class TrasmissioneGiornalieraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        // Counted: two milled lots, one with a time of day.
        molito("2024-11-20", 1000, 180.5, 400, 6.25);
        molito("2024-11-20 16:40:00", 250.5, 40, 110, 6.25);
        // Not counted: a lot still to mill with that date, and the day after.
        a.lotto({{QStringLiteral("ClienteID"), 5},
                 {QStringLiteral("Data Molitura"), QStringLiteral("2024-11-20")},
                 {QStringLiteral("Stato"), QStringLiteral("CARICATO")},
                 {QStringLiteral("Prov"), QStringLiteral("PG")},
                 {QStringLiteral("Kg Olive"), 9999},
                 {QStringLiteral("Consumo"), 99}});
        molito("2024-11-21", 7, 1, 2, 3);
    }

    void molito(const QString &data, double olive, double olio, double sansa, double consumo)
    {
        a.lotto({{QStringLiteral("ClienteID"), 5},
                 {QStringLiteral("Data Molitura"), data},
                 {QStringLiteral("Data Entrata"), data.left(10)},
                 {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                 {QStringLiteral("Prov"), QStringLiteral("PG")},
                 {QStringLiteral("Kg Olive"), olive},
                 {QStringLiteral("Kg Olio"), olio},
                 {QStringLiteral("Sansa"), sansa},
                 {QStringLiteral("Consumo"), consumo}});
    }

    Stampa::ImpostazioniStampa imp(bool anteprima = false)
    {
        const Stampa::ImpostazioniStampa c = Stampa::ImpostazioniCorrenti();
        return TrasmissioneGiornaliera::impostazioni(c, c.StampanteCorrente, anteprima);
    }

    ArchivioRegistri a;
};

TEST_F(TrasmissioneGiornalieraTest, SommeDelGiorno)
{
    const auto d = TrasmissioneGiornaliera::leggi(a.db(), QStringLiteral("20/11/2024"));
    EXPECT_EQ(d.olive, QStringLiteral("1250,5"));
    EXPECT_EQ(d.olio, QStringLiteral("220,5"));
    EXPECT_EQ(d.sansa, QStringLiteral("510"));
    EXPECT_EQ(d.consumo, QStringLiteral("12")); // 12,5 to the even whole number
    EXPECT_EQ(d.codice, QStringLiteral("F123"));

    molito("2024-11-20", 0, 0, 0, 1); // 13,5
    EXPECT_EQ(TrasmissioneGiornaliera::leggi(a.db(), QStringLiteral("20/11/2024")).consumo,
              QStringLiteral("14"));

    // A day without milled lots, and a mill field left empty.
    a.db().execute(QStringLiteral("UPDATE InfoFrantoio SET Prov = NULL, Sede = ''"));
    const auto vuoto = TrasmissioneGiornaliera::leggi(a.db(), QStringLiteral("19/11/2024"));
    for (const QString &v :
         {vuoto.olive, vuoto.olio, vuoto.sansa, vuoto.consumo, vuoto.prov, vuoto.sede})
        EXPECT_EQ(v, QStringLiteral("0"));
}

TEST_F(TrasmissioneGiornalieraTest, FoglioComeGolden)
{
    const std::pair<bool, const char *> casi[] = {
        {true, "registers/golden/giornata_con_consumo.txt"},
        {false, "registers/golden/giornata_senza_consumo.txt"},
    };
    for (const auto &[consumo, golden] : casi) {
        SCOPED_TRACE(golden);
        ASSERT_TRUE(
            TrasmissioneGiornaliera::stampa(a.db(), QStringLiteral("20/11/2024"), consumo, imp()));
        confrontaGolden(QString::fromLatin1(golden), a.fileStampa());
    }
    ASSERT_EQ(a.stampanti.impostazioni.size(), 2u);
    EXPECT_EQ(a.stampanti.impostazioni[0].dimensione, 11.5);
    EXPECT_EQ(a.stampanti.impostazioni[0].orientamento, 2); // landscape
}

TEST_F(TrasmissioneGiornalieraTest, GiornoNonValido)
{
    for (const char *giorno : {"31/02/2024", "20/11/____", "__/__/____", "", "20-11-2024"}) {
        SCOPED_TRACE(giorno);
        EXPECT_EQ(TrasmissioneGiornaliera::controllo(QString::fromLatin1(giorno)),
                  QStringLiteral("Data non valida"));
    }
    EXPECT_TRUE(TrasmissioneGiornaliera::controllo(QStringLiteral("20/11/2024")).isEmpty());
}

// The day's list is the movement list of that day; outside the season it answers with the
// movement list's own message and prints nothing.
TEST_F(TrasmissioneGiornalieraTest, ElencoMovimentiDelGiorno)
{
    const Stampa::ImpostazioniStampa c = Stampa::ImpostazioniCorrenti();
    EXPECT_FALSE(TrasmissioneGiornaliera::stampaMovimenti(a.db(), QStringLiteral("20/11/2023"),
                                                          ContestoParametri::corrente(), c));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data Errata!")));
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());

    ASSERT_TRUE(TrasmissioneGiornaliera::stampaMovimenti(a.db(), QStringLiteral("20/11/2024"),
                                                         ContestoParametri::corrente(), c));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Stampa movimenti effettuata correttamente")));
    ASSERT_FALSE(a.stampanti.lavori.isEmpty());
    QString testo;
    for (const QStringList &lavoro : std::as_const(a.stampanti.lavori))
        testo += lavoro.join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(QStringLiteral("   1000 |20/11/2024"))) << qPrintable(testo);
    EXPECT_TRUE(testo.contains(QStringLiteral("  250,5 |20/11/2024"))) << qPrintable(testo);
    EXPECT_FALSE(testo.contains(QStringLiteral("21/11/2024"))) << qPrintable(testo);
    EXPECT_TRUE(
        testo.contains(QStringLiteral("Movimenti dalla data 20/11/2024 alla data 20/11/2024")));
}

} // namespace
