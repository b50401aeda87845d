// The register window's input check and month list, and the monthly milling register.
#include "ArchivioRegistri.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "registers/RegistroGiornaliero.h"
#include "registers/RegistroMensile.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace RegistroMensile;

namespace {

// The check returns the text of the first rule broken, and an empty text when the pair is
// accepted, so the expected messages also fix the order: first date, last date, then the two
// compared.
TEST(ControlloRegistro, MessaggiNellOrdine)
{
    ContestoParametri parametri;
    // The campaign decides which years pass: with 2024/2025 the table accepts dates in November
    // 2024 and January 2025 and refuses 01/11/2023 and 01/01/2026.
    parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
    struct Caso
    {
        const char *dal;
        const char *al;
        const char *messaggio;
    };
    // Equal dates are a valid one-day span. 31/02/2025 has an acceptable year but is no real day,
    // and an unfilled mask or an empty text is refused like a wrong date.
    const Caso casi[] = {
        {"01/11/2024", "30/11/2024", ""},
        {"01/11/2024", "01/11/2024", ""},
        {"15/01/2025", "31/01/2025", ""},
        // The first date wins even when the last is wrong too.
        {"01/11/2023", "01/11/2026", "Data Iniziale non valida!"},
        {"__/__/____", "01/11/2024", "Data Iniziale non valida!"},
        {"31/02/2025", "01/03/2025", "Data Iniziale non valida!"},
        {"01/11/2024", "01/01/2026", "Data Finale non Valida!"},
        {"01/11/2024", "", "Data Finale non Valida!"},
        {"02/11/2024", "01/11/2024", "Data Iniziale Maggiore di quella Finale!"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.dal) + " - " + c.al);
        EXPECT_EQ(controllo(QLatin1String(c.dal), QLatin1String(c.al), parametri),
                  QLatin1String(c.messaggio));
    }
}

TEST(MesiCampagna, DodiciMesiUnaVolta)
{
    const QStringList mesi = mesiCampagna(QStringLiteral("2005/2006"));
    // Stops the test on a wrong size, since the indexes below would run past the end of a shorter
    // list.
    ASSERT_EQ(mesi.size(), 12);
    // In the season's order: autumn of the first year, then the second year.
    EXPECT_EQ(mesi.first(), QStringLiteral("SETTEMBRE - 2005"));
    // The year changes between these two entries: index 3 still takes 2005, index 4 takes 2006.
    EXPECT_EQ(mesi[3], QStringLiteral("DICEMBRE - 2005"));
    EXPECT_EQ(mesi[4], QStringLiteral("GENNAIO - 2006"));
    EXPECT_EQ(mesi.last(), QStringLiteral("AGOSTO - 2006"));
    // Without a campaign there are no months to offer, rather than twelve with a blank year.
    EXPECT_TRUE(mesiCampagna(QString()).isEmpty());

    struct Caso
    {
        const char *voce;
        QDate dal;
        QDate al;
    };
    // A list entry turns back into the month's first and last day; February ends on the 29th in
    // 2008, a leap year, and on the 28th in 2006.
    const Caso casi[] = {
        {"NOVEMBRE - 2005", QDate(2005, 11, 1), QDate(2005, 11, 30)},
        {"FEBBRAIO - 2008", QDate(2008, 2, 1), QDate(2008, 2, 29)},
        {"FEBBRAIO - 2006", QDate(2006, 2, 1), QDate(2006, 2, 28)},
        {"DICEMBRE - 2024", QDate(2024, 12, 1), QDate(2024, 12, 31)},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.voce);
        const Mese m = mese(QLatin1String(c.voce));
        EXPECT_EQ(m.dal, c.dal);
        EXPECT_EQ(m.al, c.al);
    }
    EXPECT_EQ(mese(QStringLiteral("NOVEMBRE - 2005")).nome, QStringLiteral("NOVEMBRE"));
    EXPECT_EQ(mese(QStringLiteral("NOVEMBRE - 2005")).anno, QStringLiteral("2005"));
}

// Three milled lots around November 2024, shared by the tests below. Changing a weight, Consumo or
// LINEA here changes both the golden files and the figures checked in FigureDelMese.
class Mensile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Milled the day before the month begins, so its 500 kg must stay out of November's
        // olives.
        a.lotto({{"Data Entrata", "2024-10-31"},
                 {"Data Molitura", "2024-10-31"},
                 {"Kg Olive", 500},
                 {"Stato", "MOLITO"},
                 {"Consumo", 100},
                 {"ClienteID", 2}});
        // Taken in on the 4th and milled on the 5th, on line A, with olives not bought: these 1000
        // kg are the mill's own production in the month's figures.
        a.lotto({{"Data Entrata", "2024-11-04"},
                 {"Data Molitura", "2024-11-05"},
                 {"Kg Olive", 1000},
                 {"Kg Olio", 160.4},
                 {"Molenda", 16},
                 {"Sansa", 450},
                 {"Sansa Ritirata", "NO"},
                 {"Stato", "MOLITO"},
                 {"Consumo", 64},
                 {"ClienteID", 0},
                 {"OliveAcquistate", 0},
                 {"LINEA", "A"}});
        // Bought olives on line B, already SCARICATO: that state counts as milled too, and the 700
        // kg go under the bought olives.
        a.lotto({{"Data Entrata", "2024-11-20"},
                 {"Data Molitura", "2024-11-20"},
                 {"Kg Olive", 700},
                 {"Kg Olio", 100},
                 {"Sansa", 300},
                 {"Sansa Ritirata", "SI"},
                 {"Stato", "SCARICATO"},
                 {"Consumo", 36},
                 {"ClienteID", 0},
                 {"OliveAcquistate", 1},
                 {"LINEA", "B"}});
    }
    ArchivioRegistri a;
};

TEST_F(Mensile, RegistroConESenzaEnte)
{
    struct Caso
    {
        const char *golden;
        QByteArray config;
    };
    const Caso casi[] = {
        {"mensile_con_ente.txt",
         "[PERSONALIZZAZIONI]\r\nREGISTRO_MENSILE_ENTE1=AGENZIA DELLE DOGANE - VIA ROMA 3\r\n"
         "REGISTRO_MENSILE_ENTE2=06100 PERUGIA\r\n"},
        {"mensile_senza_ente.txt", "[PERSONALIZZAZIONI]\r\n"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        // Config.ini is rewritten before each print, so the second case runs with the section
        // present but both ENTE keys absent.
        a.scrivi(QStringLiteral("Config.ini"), c.config);
        ASSERT_TRUE(StampaRegistroMensile(a.db(), QStringLiteral("NOVEMBRE - 2024"),
                                          RegistroGiornaliero::impostazioni(false)));
        confrontaGolden(QStringLiteral("registers/golden/") + QLatin1String(c.golden),
                        a.fileStampa());
    }
    EXPECT_EQ(a.stampanti.lavori.size(), 2);
}

// The month's figures: hours from the month's own lines, readings at its two ends.
TEST_F(Mensile, FigureDelMese)
{
    const Mese m = mese(QStringLiteral("NOVEMBRE - 2024"));
    const auto f =
        FigureMolitura::calcola(a.db(), m.dal, m.al, FigureMolitura::leggiImpostazioni(a.db()))
            .totale;
    // 1000 + 700 from the two November lots; the October lot would have made it 2200.
    EXPECT_EQ(f.oliveMolite, 1700);
    // The quotient is about 2.43, so a part of an hour counts as a whole one.
    EXPECT_EQ(f.ore, 3); // 1700 / (300 + 400)
    EXPECT_EQ(f.produzioneFrantoio, 1000);
    EXPECT_EQ(f.oliveAcquistate, 700);
    // The oil of both lots, 160.4 + 100, less the Molenda of 16 gives 244.4, expected without its
    // decimals.
    EXPECT_EQ(f.olioRestituito, 244); // 260,4 - 16
    // The November lots consume 64 + 36 = 100, which moves the reading by 50 between the two ends,
    // from 1050 to 1100.
    EXPECT_EQ(f.letturaInizio, 1050);
    EXPECT_EQ(f.letturaFine, 1100);
}

TEST_F(Mensile, Rifiuti)
{
    {
        SCOPED_TRACE("nessun mese");
        EXPECT_FALSE(
            StampaRegistroMensile(a.db(), QString(), RegistroGiornaliero::impostazioni(false)));
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Specificare il mese")));
    }
    {
        SCOPED_TRACE("costante K");
        // An empty second value leaves the constant K unset. The month is valid here, so the
        // refusal can come only from the constant.
        a.contatore(QStringLiteral("1000"), QString());
        EXPECT_FALSE(StampaRegistroMensile(a.db(), QStringLiteral("NOVEMBRE - 2024"),
                                           RegistroGiornaliero::impostazioni(false)));
        EXPECT_TRUE(a.messaggi.contiene(FigureMolitura::MessaggioCostanteK));
    }
    // Checked after both refusals: neither may leave a job at the printer.
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
}

// With "GRAFICA" set, the monthly register goes out as text.
TEST_F(Mensile, GraficaStampataComeTesto)
{
    Stampa::ImpostazioniStampa imp = RegistroGiornaliero::impostazioni(false);
    // Only the print type differs from the settings used in the golden test.
    imp.TipoStampa = QStringLiteral("GRAFICA");
    ASSERT_TRUE(StampaRegistroMensile(a.db(), QStringLiteral("NOVEMBRE - 2024"), imp));
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
    EXPECT_TRUE(a.strumento.avvii.isEmpty());
}

} // namespace
