// One lot, one fee: the milling invoices (the batch and the invoice of one lot) and the fiscal
// receipts never both charge a lot, whichever comes first, on one workstation or two.
#include "ArchivioFatture.h"

#include "invoicing/CompensoMolitura.h"
#include "invoicing/CorsaFatture.h"
#include "invoicing/FatturaLotto.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/RicevuteFiscali.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

namespace {

const QDate kGiornoCompenso(2016, 11, 10);

// Producer 10 with lot 1 milled on kGiornoCompenso, paid in money: both runs of that day would
// charge it, the receipts when he is flagged for them.
class CompensoUnico : public ::testing::Test
{
protected:
    CompensoUnico()
    {
        a.produttore(10, QStringLiteral("ROSSI"), QStringLiteral("111"));
        a.lotto(1, 10, kGiornoCompenso, QStringLiteral("DENARO"), 1000);
    }
    void segnaRicevuta(db::Database &db, bool si)
    {
        db.execute(QStringLiteral("UPDATE Produttori SET RicevutaFiscale = ? WHERE Codice = 10"),
                   {si});
    }
    FatturazioneMoliture::Preparazione preparaFatture(db::Database &db)
    {
        FatturazioneMoliture::Richiesta r;
        r.dal = r.al = r.dataFattura = kGiornoCompenso;
        r.primoNumero = FatturazioneMoliture::proponiNumero(db);
        r.prezzi = FatturazioneMoliture::impostazioni(a.parametri());
        return FatturazioneMoliture::prepara(db, r);
    }
    std::vector<RicevuteFiscali::Ricevuta> preparaRicevute(db::Database &db)
    {
        RicevuteFiscali::ValoriRun v;
        v.dal = v.al = kGiornoCompenso;
        v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0")};
        auto ricevute = RicevuteFiscali::Prepara(db, v, 0, 0);
        qint32 n = RicevuteFiscali::NumeroProposto(db);
        for (auto &r : ricevute)
            r.numero = n++;
        return ricevute;
    }
    FatturaLotto::Esito fatturaLotto()
    {
        return FatturaLotto::emetti(a.db(), 1, a.parametri(), m,
                                    [](DocumentoStampa &) { return true; });
    }
    // No document stored, the lot to charge again.
    void azzera()
    {
        a.db().execute(QStringLiteral("DELETE FROM FattureMolitura"));
        a.db().execute(QStringLiteral("DELETE FROM RicevuteFiscali"));
        if (a.conta(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                   "'NumeriDocumento'")) > 0)
            a.db().execute(QStringLiteral("DELETE FROM NumeriDocumento"));
        a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURAMOLITURA = 'NO', "
                                      "IDFatturaMolitura = NULL, IDRicevutaFiscale = NULL"));
    }
    qint64 fatture() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")); }
    qint64 ricevute() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteFiscali")); }
    // The documents that charge lot 1.
    int addebiti()
    {
        return int(a.conta(QStringLiteral("SELECT (COALESCE(IDFatturaMolitura, 0) <> 0) + "
                                          "(COALESCE(IDRicevutaFiscale, 0) <> 0) FROM Movimenti "
                                          "WHERE NMovimento = 1")));
    }

    ArchivioFatture a;
    MessaggiScriptati m;
};

// Steps: 'F' flags the producer for receipts, 'f' takes the flag away, 'I' the day's invoice
// batch prepared and stored, 'L' the invoice of the lot after its declaration, 'R' the day's
// receipts run prepared and stored.
TEST_F(CompensoUnico, WhicheverRunComesFirstTheLotIsChargedOnce)
{
    struct Caso
    {
        const char *nome;
        const char *passi;
        qint64 fatture, ricevute;
    };
    const Caso casi[] = {
        {"producer flagged for receipts: invoices leave him out", "FIR", 0, 1},
        {"invoice then receipt", "IFR", 1, 0},
        {"receipt then invoice", "FRfI", 0, 1},
        {"receipt then the lot's invoice", "FRfL", 0, 1},
        {"the lot's invoice then receipt", "LFR", 1, 0},
        {"flagged producer: no invoice of the lot either", "FLR", 0, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        azzera();
        segnaRicevuta(a.db(), false);
        for (const char *p = c.passi; *p; ++p) {
            switch (*p) {
            case 'F':
            case 'f':
                segnaRicevuta(a.db(), *p == 'F');
                break;
            case 'I': {
                auto prep = preparaFatture(a.db());
                // A lot left to the receipts is not reported as left to invoice either.
                EXPECT_TRUE(prep.senzaFattura.empty());
                FatturazioneMoliture::riserva(a.db(), prep);
                break;
            }
            case 'L':
                fatturaLotto();
                break;
            case 'R':
                RicevuteFiscali::Memorizza(a.db(), preparaRicevute(a.db()), kGiornoCompenso);
                break;
            }
        }
        EXPECT_EQ(fatture(), c.fatture);
        EXPECT_EQ(ricevute(), c.ricevute);
        EXPECT_EQ(addebiti(), 1);
        // What the invoice of the lot said when it was not issued: the next test.
        m.pulisci();
    }
}

TEST_F(CompensoUnico, TheLotsInvoiceNamesWhatChargedTheLot)
{
    segnaRicevuta(a.db(), true);
    RicevuteFiscali::Memorizza(a.db(), preparaRicevute(a.db()), kGiornoCompenso);
    // A producer paid by receipt: his lot is left to the receipts, nothing asked or said.
    EXPECT_EQ(fatturaLotto().risultato, FatturaLotto::Risultato::GiaAddebitato);
    EXPECT_TRUE(m.testi_mostrati().isEmpty());
    segnaRicevuta(a.db(), false);
    EXPECT_EQ(fatturaLotto().risultato, FatturaLotto::Risultato::GiaAddebitato);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il lotto 1 è già addebitato con la ricevuta fiscale "
                                          "n. 1: la fattura di molitura non è stata emessa.")));
    EXPECT_EQ(fatture(), 0);
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
}

// The batch asked for one producer paid by receipt says so instead of finding nothing.
TEST_F(CompensoUnico, InvoiceBatchOfOneProducerPaidByReceiptSaysWhy)
{
    segnaRicevuta(a.db(), true);
    CorsaFatture::Ingressi in;
    in.dal = in.al = in.dataFattura = QStringLiteral("10/11/2016");
    in.ultimo = QStringLiteral("1");
    in.prezzoA = QStringLiteral("0,12");
    in.unSoloProduttore = true;
    in.produttore = 10;
    const auto r = CorsaFatture::esegui(a.db(), in, a.parametri(), m, {});
    EXPECT_EQ(r.fine, CorsaFatture::Fine::NienteDaFatturare);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il produttore 10 è indicato per le ricevute fiscali: "
                                          "i suoi lotti si addebitano con le Ricevute Fiscali")));
    EXPECT_EQ(fatture(), 0);
}

// Two workstations prepare the day's runs on one lot while the producer's flag changes between
// them; the one that stores second finds the lot charged inside its own transaction, stores
// nothing and says what charged it.
TEST_F(CompensoUnico, TwoWorkstationsCannotChargeOneLotTwice)
{
    for (const bool fatturaPrima : {true, false}) {
        SCOPED_TRACE(fatturaPrima ? "invoice stored first" : "receipt stored first");
        azzera();
        db::DatabasePtr altra = db::Database::open(a.archivioCampagna());

        segnaRicevuta(a.db(), false);
        auto fattureDaSalvare = preparaFatture(a.db());
        ASSERT_EQ(fattureDaSalvare.fatture.size(), 1u);
        segnaRicevuta(*altra, true);
        const auto ricevuteDaSalvare = preparaRicevute(*altra);
        ASSERT_EQ(ricevuteDaSalvare.size(), 1u);

        if (fatturaPrima) {
            EXPECT_EQ(FatturazioneMoliture::riserva(a.db(), fattureDaSalvare).memorizzate.size(),
                      1u);
            const auto e = RicevuteFiscali::Memorizza(*altra, ricevuteDaSalvare, kGiornoCompenso);
            EXPECT_TRUE(e.memorizzate.empty());
            EXPECT_EQ(RicevuteFiscali::MessaggioEsito(e),
                      QStringLiteral("Ricevute non emesse (non vengono stampate):\nproduttore 10: "
                                     "il lotto 1 è già addebitato con la fattura di molitura n. 1"));
        } else {
            EXPECT_EQ(RicevuteFiscali::Memorizza(*altra, ricevuteDaSalvare, kGiornoCompenso)
                          .memorizzate.size(),
                      1u);
            const auto e = FatturazioneMoliture::riserva(a.db(), fattureDaSalvare);
            EXPECT_TRUE(e.memorizzate.empty());
            EXPECT_EQ(e.nonEmesse, QStringLiteral("Produttore 10: il lotto 1 è già addebitato "
                                                  "con la ricevuta fiscale n. 1"));
        }
        EXPECT_EQ(fatture() + ricevute(), 1);
        EXPECT_EQ(addebiti(), 1);
    }
}

} // namespace
