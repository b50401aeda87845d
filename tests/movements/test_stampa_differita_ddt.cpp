/*
 * Checks the deferred printing of oil collection notes, from the choice of a range to the memory
 * of the last one printed. A Scelta is turned by selezione into an ordered list of rowids, and
 * stampa hands each filled document to a callback whose result says whether it was printed. The
 * outcome's last document goes to ricordaUltimo, which writes the INI values that the proposals
 * for the next run read. One test replaces the global printer service to see the run as a print
 * job. The final suite checks the messages for invalid ranges.
 */
#include "ArchivioDDT.h"

#include "foundation/INI_File.h"
#include "movements/StampaDifferitaDDT.h"
#include "printing/StampaDDT.h"
#include "printing/Uscita.h"
#include "support/MessaggiScriptati.h"
#include "support/StampaFinta.h"

#include <gtest/gtest.h>

namespace {

using StampaDifferitaDDT::Scelta;

class StampaDifferitaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Numbers and dates deliberately disagree with the insertion order. November holds 9 on
        // the 2nd, then 5 and 7 on the 3rd, while 12 falls in December.
        archivio.db().execute(QStringLiteral(
            "INSERT INTO DDTSCARICO (ID, NDDT, Data, IDPRODUTTORE, \"Tipo Olio\", OLIO) VALUES "
            "(1, 7, '2024-11-03', '7', 'OLIO', 10), (2, 5, '2024-11-03', '7', 'OLIO', 20), "
            "(3, 9, '2024-11-02', '7', 'OLIO', 30), (4, 12, '2024-12-01', '7', 'OLIO', 40)"));
    }
    static QString ini(const char *chiave)
    {
        return INI_File::LeggiINI(QStringLiteral("VARIE"), QString::fromLatin1(chiave),
                                  QStringLiteral("Config.ini"));
    }

    ArchivioDDT archivio;
};

TEST_F(StampaDifferitaTest, OrdineDiDataENumeroContaSoloIStampati)
{
    Scelta s;
    s.dal = QStringLiteral("01/11/2024");
    s.al = QStringLiteral("30/11/2024");
    const auto documenti = StampaDifferitaDDT::selezione(archivio.db(), s);
    ASSERT_TRUE(documenti);
    QStringList numeri;
    const auto esito =
        StampaDifferitaDDT::stampa(archivio.db(), *documenti, [&](DocumentoStampa &doc) {
            numeri << doc.NDOC;
            // Number 7, the last in order, is reported as not printed, so the last tried and the
            // last printed differ.
            return doc.NDOC != QLatin1String("7");
        });
    EXPECT_EQ(numeri, (QStringList{"9", "5", "7"}));
    EXPECT_EQ(esito.stampati, 2);
    EXPECT_EQ(StampaDifferitaDDT::messaggioConteggio(esito.stampati),
              QStringLiteral("2 ddt sono stati inviati alla stampa"));
    // The last one that printed is kept, not the last one tried.
    ASSERT_TRUE(esito.ultimo);
    StampaDifferitaDDT::ricordaUltimo(archivio.db(), *esito.ultimo);
    EXPECT_EQ(ini("ULTIMO_N_DDTSCARICOOLIO"), QStringLiteral("5"));
    EXPECT_EQ(ini("ULTIMA_DATA_DDTSCARICOOLIO"), QStringLiteral("03/11/2024"));
    // The proposed number is the saved one plus one: 5 gives 6.
    EXPECT_EQ(StampaDifferitaDDT::propostaNumero(), QStringLiteral("6"));
    // The saved date wins over the day passed in, which serves only when nothing is saved.
    EXPECT_EQ(StampaDifferitaDDT::propostaData(QDate(2024, 12, 1)), QStringLiteral("03/11/2024"));

    // When nothing prints there is no last document, so a caller has to test ultimo before passing
    // it to ricordaUltimo.
    const auto nessuno = StampaDifferitaDDT::stampa(archivio.db(), *documenti,
                                                    [](DocumentoStampa &) { return false; });
    EXPECT_EQ(nessuno.stampati, 0);
    EXPECT_EQ(nessuno.ultimo, std::nullopt);
}

// Through the print path the run's documents are one job, named after the run and its numbers:
// a job the printer refuses prints none of them, and the last printed is not moved on.
TEST_F(StampaDifferitaTest, UnLavoroPerLaCorsa)
{
    Scelta s;
    s.dal = QStringLiteral("01/11/2024");
    s.al = QStringLiteral("30/11/2024");
    const auto documenti = StampaDifferitaDDT::selezione(archivio.db(), s);
    ASSERT_TRUE(documenti);
    for (const bool rifiutato : {false, true}) {
        SCOPED_TRACE(rifiutato);
        MessaggiScriptati m;
        // A copy, not a reference: the service table is shared by the whole program and must be
        // put back after the run.
        const Stampa::ServiziStampa originali = Stampa::servizi();
        StampantiFinte stampanti;
        if (rifiutato)
            stampanti.rifiuto = QStringLiteral("carta esaurita");
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostazioniStampa imp;
        imp.StampanteCorrente = QStringLiteral("UFFICIO");
        imp.FileTabulato = archivio.file(QStringLiteral("ddt.txt"));
        const auto esito =
            StampaDifferitaDDT::stampa(archivio.db(), *documenti, [&](DocumentoStampa &doc) {
                return Stampa::StampaDDT(doc, false, imp);
            });
        // Restored before the checks, because a failing ASSERT leaves the test at once and the
        // table would keep pointing to the local stampanti.
        Stampa::servizi() = originali;
        if (rifiutato) {
            EXPECT_TRUE(m.contiene(QStringLiteral("carta esaurita")));
            EXPECT_EQ(esito.stampati, 0);
            EXPECT_EQ(esito.ultimo, std::nullopt);
            EXPECT_TRUE(stampanti.impostazioni.empty());
            continue;
        }
        EXPECT_EQ(esito.stampati, 3);
        EXPECT_EQ(esito.ultimo, std::optional<qint64>(1)); // number 7, the last in order
        ASSERT_EQ(stampanti.impostazioni.size(), 1u);
        // The title gives the lowest and highest number, not the first and last printed: the order
        // is 9, 5, 7 and the name says 5-9.
        EXPECT_EQ(stampanti.impostazioni.front().documento,
                  QStringLiteral("Torchivar - DDT ritiro olio n. 5-9"));
        EXPECT_EQ(stampanti.lavori.size(), 3); // a page each
    }
}

TEST_F(StampaDifferitaTest, PerNumeriEIntervalliNonValidi)
{
    Scelta s;
    s.perData = false;
    s.nDal = QStringLiteral("5");
    s.nAl = QStringLiteral("9");
    // Both ends are included: 5, 7 and 9 are found, whatever their dates.
    EXPECT_EQ(StampaDifferitaDDT::selezione(archivio.db(), s)->size(), 3u);
    s.nAl = QStringLiteral("abc");
    // A range that cannot be read gives no value, whereas a valid one that matches nothing, such
    // as 20 to 30 below, gives an empty list. Callers can tell the two apart.
    EXPECT_EQ(StampaDifferitaDDT::selezione(archivio.db(), s), std::nullopt);
    s.nDal = QStringLiteral("20");
    s.nAl = QStringLiteral("30");
    EXPECT_TRUE(StampaDifferitaDDT::selezione(archivio.db(), s)->empty());
}

TEST_F(StampaDifferitaTest, ProposteSenzaValoriSalvati)
{
    // Holds only while Config.ini lacks the values that ricordaUltimo writes, so this test must
    // not see those saved by another.
    EXPECT_EQ(StampaDifferitaDDT::propostaNumero(), std::nullopt);
    EXPECT_EQ(StampaDifferitaDDT::propostaData(QDate(2024, 11, 15)), QStringLiteral("15/11/2024"));
}

// A null messaggio means that the choice is accepted.
struct CasoControllo
{
    const char *nome;
    Scelta scelta;
    const char *messaggio;
};

class ControlloDifferitaTest : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(ControlloDifferitaTest, Messaggio)
{
    // Stands in for the season check by looking at the year's text alone. It turns down 01/11/2023
    // and also "abc", so both get the message for an invalid date.
    const auto inCampagna = [](const QString &d) {
        return d.endsWith(QLatin1String("2024"));
    };
    const auto e = StampaDifferitaDDT::Controllo(GetParam().scelta, inCampagna);
    if (GetParam().messaggio)
        EXPECT_EQ(e, QString::fromUtf8(GetParam().messaggio));
    else
        EXPECT_EQ(e, std::nullopt);
}

// Leaves perData at its default, which selects by date; numeri below has to switch it off.
Scelta date(const char *dal, const char *al)
{
    Scelta s;
    s.dal = QString::fromLatin1(dal);
    s.al = QString::fromLatin1(al);
    return s;
}
Scelta numeri(const char *dal, const char *al)
{
    Scelta s;
    s.perData = false;
    s.nDal = QString::fromLatin1(dal);
    s.nAl = QString::fromLatin1(al);
    return s;
}

// The single space in PrimoVuoto shows that a blank number is refused like an empty one. Invertite
// uses two dates that are each valid, so only their order can be the reason.
const CasoControllo CasiControllo[] = {
    {"DateValide", date("01/11/2024", "30/11/2024"), nullptr},
    {"PrimaFuoriCampagna", date("01/11/2023", "30/11/2024"), "Data Iniziale non valida!"},
    {"SecondaNonData", date("01/11/2024", "abc"), "Data Finale non Valida!"},
    {"Invertite", date("30/11/2024", "01/11/2024"), "Data Iniziale Maggiore di quella Finale!"},
    {"NumeriValidi", numeri("1", "5"), nullptr},
    {"PrimoVuoto", numeri(" ", "5"), "Numero Iniziale DDT non Valido!"},
    {"SecondoVuoto", numeri("1", ""), "Numero Finale DDT non Valido!"},
};

INSTANTIATE_TEST_SUITE_P(Casi, ControlloDifferitaTest, ::testing::ValuesIn(CasiControllo),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
