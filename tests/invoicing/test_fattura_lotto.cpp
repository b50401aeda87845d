// The milling invoice of one declared lot: when it is issued, its number and date, the
// question for an invoice without amounts, and the one transaction of invoice, mark and link.
#include "ArchivioFatture.h"

#include "invoicing/FatturaLotto.h"
#include "invoicing/FatturazioneMoliture.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

using FatturaLotto::Risultato;

namespace {

const QDate kMolitura(2016, 11, 10);

class PerLotto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(10, QStringLiteral("ROSSI"), QStringLiteral("111"));
        a.lotto(1, 10, kMolitura, QStringLiteral("DENARO"), 1000);
    }
    FatturaLotto::Esito emetti(qint64 lotto = 1)
    {
        return FatturaLotto::emetti(a.db(), lotto, a.parametri(), m, [this](DocumentoStampa &d) {
            stampate << d.NDOC;
            return true;
        });
    }
    ArchivioFatture a;
    MessaggiScriptati m;
    QStringList stampate;
};

struct CasoDecisione
{
    const char *nome;
    const char *impostazione;
    int risposta; // -1 none asked, 0 No, 1 Yes
    bool emessa;
};

class DecisioneFatturaLotto : public ::testing::TestWithParam<CasoDecisione>
{
};

TEST_P(DecisioneFatturaLotto, SecondoImpostazione)
{
    const auto &c = GetParam();
    ArchivioFatture a;
    a.produttore(10, QStringLiteral("ROSSI"));
    a.lotto(1, 10, kMolitura, QStringLiteral("DENARO"), 1000);
    a.imposta(QStringLiteral("FM_dopo_ModelloF"), QString::fromLatin1(c.impostazione));
    MessaggiScriptati m;
    if (c.risposta >= 0)
        m.rispondi(c.risposta ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
    const auto e =
        FatturaLotto::emetti(a.db(), 1, a.parametri(), m, [](DocumentoStampa &) { return true; });
    EXPECT_EQ(e.risultato == Risultato::Emessa, c.emessa);
    if (c.risposta >= 0) {
        EXPECT_TRUE(m.contiene(QStringLiteral("Stampare la Fattura di Molitura?")));
    }
    EXPECT_EQ(a.marca(1), c.emessa ? QStringLiteral("1") : QStringLiteral("NO"));
}

INSTANTIATE_TEST_SUITE_P(PerLotto, DecisioneFatturaLotto,
                         ::testing::Values(CasoDecisione{"Si", "SI", -1, true},
                                           CasoDecisione{"Vuota", "", -1, false},
                                           CasoDecisione{"Altro", "NO", -1, false},
                                           CasoDecisione{"RichiestaSi", "RICHIESTA", 1, true},
                                           CasoDecisione{"RichiestaNo", "RICHIESTA", 0, false}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Stored, marked with its number and linked, then printed; the olives at the decimal rate.
TEST_F(PerLotto, MemorizzaMarcaCollegaEStampa)
{
    a.imposta(QStringLiteral("IVA Olive"), QStringLiteral("4,5"));
    const auto e = emetti();
    ASSERT_EQ(e.risultato, Risultato::Emessa);
    EXPECT_TRUE(e.stampata);
    EXPECT_EQ(stampate, QStringList{QStringLiteral("1")});
    EXPECT_EQ(a.marca(1), QStringLiteral("1"));
    const qint64 id = a.conta(QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\""));
    EXPECT_EQ(a.collegamento(1), id);
    EXPECT_DOUBLE_EQ(
        a.db().scalar(QStringLiteral("SELECT \"Aliquota1\" FROM \"FattureMolitura\"")).toDouble(),
        4.5);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT \"Note\" FROM \"FattureMolitura\"")).toString(),
              QStringLiteral("Rif. Campagna olearia 2016/2017"));
}

// With unified numbering the number follows the invoice family; without it, the milling
// invoices alone.
TEST_F(PerLotto, NumerazioneUnificata)
{
    a.imposta(QStringLiteral("NumeratoreUnico"), 1);
    a.db().execute(QStringLiteral("INSERT INTO \"FatturaScaricoSansa\" (\"NFattura\", \"Data\") "
                                  "VALUES (5, ?)"),
                   {QDate(2016, 11, 2)});
    EXPECT_EQ(emetti().numero, 6);
    a.imposta(QStringLiteral("NumeratoreUnico"), 0);
    a.lotto(2, 10, kMolitura, QStringLiteral("DENARO"), 100);
    a.db().execute(QStringLiteral("UPDATE \"FatturaScaricoSansa\" SET \"NFattura\" = 9"));
    EXPECT_EQ(emetti(2).numero, 7);
}

TEST_F(PerLotto, MolituraAnterioreAllUltimaFattura)
{
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                  "VALUES (4, ?)"),
                   {QDate(2016, 11, 20)});
    EXPECT_EQ(emetti().risultato, Risultato::DataAnteriore);
    EXPECT_TRUE(m.contiene(QStringLiteral("la data di molitura 10/11/2016 è anteriore al "
                                          "20/11/2016, data della fattura n. 4")));
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
    EXPECT_TRUE(stampate.isEmpty());
}

TEST_F(PerLotto, SenzaImportiChiedePrima)
{
    a.imposta(QStringLiteral("PrezzoMolituraOliveA"), 0);
    m.rispondiNo();
    EXPECT_EQ(emetti().risultato, Risultato::SenzaImporti);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il lotto 1 non ha importi da fatturare. Emettere "
                                          "comunque la fattura?")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 0);
    m.rispondiSi();
    EXPECT_EQ(emetti().risultato, Risultato::Emessa);
    m.pulisci();
    EXPECT_DOUBLE_EQ(
        a.db().scalar(QStringLiteral("SELECT \"TotDoc\" FROM \"FattureMolitura\"")).toDouble(), 0);
}

// A lot milled outside the open season (2016/2017) gets its invoice only after the user agrees.
TEST_F(PerLotto, DataFuoriCampagnaChiedePrima)
{
    a.lotto(2, 10, QDate(2015, 12, 15), QStringLiteral("DENARO"), 1000);
    m.rispondiNo();
    EXPECT_EQ(emetti(2).risultato, Risultato::NonRichiesta);
    EXPECT_TRUE(m.contiene(QStringLiteral(
        "La data del documento, 15/12/2015, è fuori dalla campagna olearia aperta 2016/2017: "
        "salvare comunque il documento?")));
    EXPECT_EQ(m.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 0);
    EXPECT_EQ(a.marca(2), QStringLiteral("NO"));
    EXPECT_TRUE(stampate.isEmpty());

    m.rispondiSi();
    EXPECT_EQ(emetti(2).risultato, Risultato::Emessa);
    EXPECT_TRUE(m.contiene(QStringLiteral("fuori dalla campagna olearia aperta 2016/2017")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 1);
    // A lot milled within the season asks nothing.
    EXPECT_EQ(emetti(1).risultato, Risultato::Emessa);
}

// A print that does not go out leaves the invoice stored, marked and linked, to be reprinted
// from the archive.
// A print that failed (the print engine told why) printed nothing: the invoice is taken back,
// its number released and its lot left to invoice, and the clerk told so; when another
// workstation issued a later number meanwhile, the invoice stays, to reprint from the archive.
TEST_F(PerLotto, StampaFallitaRitiraLaFattura)
{
    for (const bool successivo : {false, true}) {
        SCOPED_TRACE(successivo ? "numero successivo" : "niente dopo");
        a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                      "\"IDFatturaMolitura\" = NULL"));
        const auto e = FatturaLotto::emetti(a.db(), 1, a.parametri(), m, [&](DocumentoStampa &) {
            if (successivo)
                a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", "
                                              "\"Data\") VALUES (2, ?)"),
                               {QDate(2016, 11, 10)});
            return false;
        });
        EXPECT_FALSE(e.stampata);
        if (!successivo) {
            EXPECT_EQ(e.risultato, Risultato::NonStampata);
            EXPECT_TRUE(m.contiene(QStringLiteral(
                "La stampa non è riuscita: la fattura di molitura n. 1 del lotto 1 non è stata "
                "stampata ed è stata tolta dall'archivio; il lotto resta da fatturare.")));
            EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 0);
            EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
            EXPECT_EQ(FatturazioneMoliture::proponiNumero(a.db()), 1);
        } else {
            EXPECT_EQ(e.risultato, Risultato::Emessa);
            EXPECT_TRUE(m.contiene(QStringLiteral("è rimasta in archivio, perché un'altra "
                                                  "postazione ha già emesso numeri successivi")));
            EXPECT_EQ(a.marca(1), QStringLiteral("1"));
        }
        m.pulisci();
    }
}

// The lot cannot be written: neither invoice nor mark stays, and the user is told.
TEST_F(PerLotto, ScritturaFallitaNonLasciaNulla)
{
    a.db().execute(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON \"Movimenti\" BEGIN "
                                  "SELECT RAISE(ABORT, 'lotto bloccato'); END"));
    EXPECT_EQ(emetti().risultato, Risultato::ErroreScrittura);
    EXPECT_TRUE(m.contiene(QStringLiteral("non è stata salvata e il lotto resta da fatturare")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 0);
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
    EXPECT_TRUE(stampate.isEmpty());
}

} // namespace
