/*
 * Checks what deleting a lot does to a SQLite archive: which documents block it, which related
 * rows go or are reduced with it, and that a refused, declined or failed deletion changes nothing.
 * Each test first writes its rows through the fixture's helpers. Tests of the whole operation then
 * build the desk's context on lot 1, queue the answer to the question and call Esegui, while
 * others call DocumentiFiscali or Elimina directly. The outcome is read back with SQL on the same
 * connection that the deletion used, next to the messages recorded by the scripted message object.
 */
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "movements/EliminazioneLotto.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Producer 12 with lots 1 (to delete), 2 and 3; withdrawal documents and olive purchase
// documents around lot 1.
class EliminazioneLottoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        // Several tests count whole tables without a WHERE, so these must hold nothing but the
        // rows a test adds. A table name cannot be a bound parameter, hence the concatenation.
        for (const char *t : {"Movimenti", "Movimenti_Carico", "Movimenti_Scarico", "DDTSCARICO",
                              "RicevuteAcquistoOlive", "DocAcquistoOlive"})
            db->execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        db->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 12"));
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) "
                                   "VALUES (12, 'ROSSI', 'MARIO')"));
        // The lot number doubles as its weighing number. Date and state are the same for the three
        // lots, so only the number tells them apart.
        for (int n = 1; n <= 3; ++n)
            db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                       "\"Numero Pesata\", \"Data Entrata\", Stato) "
                                       "VALUES (?, 12, ?, '2024-11-10', 'MOLITO')"),
                        {n, n});
        parametri.carica(*db);
    }

    // The text follows FROM directly, so it can be a bare table name or a table with a WHERE
    // clause whose placeholders are filled from p.
    int conta(const QString &sql, const QVariantList &p = {})
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM ") + sql, p).toInt();
    }

    // The oil is the document's total and is not derived from the withdrawal rows: a test must
    // pass a figure that fits the rows it adds with ritiro. The number may repeat between
    // documents, the id identifies one.
    void ddt(qint64 id, int numero, const char *data, double olio)
    {
        db->execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data, OLIO) "
                                   "VALUES (?, ?, ?, ?)"),
                    {id, numero, QString::fromUtf8(data), olio});
    }
    // A row drawn by withdrawal document `documento`.
    void ritiro(qint64 lotto, int numero, qint64 documento, double olio)
    {
        // The type 'DDT' is all that sets this row apart from one written by acquisto, which fills
        // the same columns.
        db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, NDDT, "
                                   "DocumentoID, Olio, TipoDocumento) VALUES (?, ?, ?, ?, 'DDT')"),
                    {lotto, numero, documento, olio});
    }
    // A row of an oil purchase (its number and identifier are the purchase document's).
    void acquisto(qint64 lotto, int numero, qint64 documento, double olio)
    {
        db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, NDDT, "
                                   "DocumentoID, Olio, TipoDocumento) "
                                   "VALUES (?, ?, ?, ?, 'RICEVUTA')"),
                    {lotto, numero, documento, olio});
    }
    // With the defaults this is a weighing without a purchase document: type and date are stored
    // as NULL, number and supplier as 0. To link a document, type, number, date and supplier must
    // all match its row.
    void pesata(qint64 lotto, int npesata, const QString &tipo = {}, int numero = 0,
                const char *data = nullptr, int fornitore = 0)
    {
        db->execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                                   "OliveAcquistate_TipoDoc, OliveAcquistate_NumeroDoc, "
                                   "OliveAcquistate_DataDoc, OliveAcquistate_CodiceFornitore) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {lotto, npesata, tipo.isEmpty() ? QVariant() : QVariant(tipo), numero,
                     data ? QVariant(QString::fromUtf8(data)) : QVariant(), fornitore});
    }

    // The desk's list of producer 12 standing on lot 1.
    std::unique_ptr<ContestoLotto> contesto()
    {
        // The producer is chosen before the lot is looked up. Tests call this once their rows are
        // in place, so that the context is built on the final data.
        auto c = std::make_unique<ContestoLotto>(db, parametri);
        c->scegliProduttore(12);
        c->trova(1);
        return c;
    }

    // Declared first and therefore destroyed last: the fixture's database handle is released
    // before the archive object goes.
    ArchivioProva archivio;
    db::DatabasePtr db;
    ContestoParametri parametri;
};

// One value put in one column of the lot's row, with the name of the document that must then block
// the deletion.
struct CasoDocumento
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char *nome;
    const char *campo;
    // A variant because some of the columns are given text and others a number.
    QVariant valore;
    const char *documento; // nullptr: no refusal
};

class GuardiaDocumenti : public EliminazioneLottoTest,
                         public ::testing::WithParamInterface<CasoDocumento>
{
};

// Runs each case in both directions: a value that stands for a document must block the deletion,
// one that stands for none must let it through.
TEST_P(GuardiaDocumenti, RefusesNamingTheDocumentAndDeletesNothing)
{
    const auto &c = GetParam();
    db->execute(QStringLiteral("UPDATE Movimenti SET ") + QString::fromUtf8(c.campo) +
                    QStringLiteral(" = ? WHERE NMovimento = 1"),
                {c.valore});
    // This weighing is there to be counted after a refusal: it would be missing if rows of the lot
    // were removed before the documents were checked.
    pesata(1, 1);
    MessaggiScriptati m;
    auto ctx = contesto();
    // Only this branch queues an answer, because a refusal comes without the question being asked.
    if (!c.documento) {
        m.rispondiSi();
        EXPECT_TRUE(EliminazioneLotto::Esegui(*ctx, m));
        EXPECT_EQ(conta(QStringLiteral("Movimenti WHERE NMovimento = 1")), 0);
        EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare il movimento selezionato?")));
        return;
    }
    EXPECT_FALSE(EliminazioneLotto::Esegui(*ctx, m));
    // The refusal must be the only message. The check is fatal because the lines below read
    // element 0.
    ASSERT_EQ(m.messaggi.size(), 1u);
    EXPECT_EQ(m.messaggi[0].testo,
              QStringLiteral("Impossibile eliminare il movimento: sono presenti documenti "
                             "fiscali collegati (") +
                  QString::fromUtf8(c.documento) +
                  QStringLiteral("). Eliminare prima i documenti dai rispettivi archivi."));
    EXPECT_EQ(m.messaggi[0].titolo, QStringLiteral("Eliminazione Movimento"));
    EXPECT_EQ(m.messaggi[0].icona, Messaggi::Icona::Esclamazione);
    m.pulisci();
    EXPECT_EQ(conta(QStringLiteral("Movimenti WHERE NMovimento = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Carico")), 1);
}

// The milling invoice column is text: "15" and "SI" both mean an invoice exists, while "NO" and
// "0" mean none. For the oil purchase receipt number, 3 blocks and 0 does not.
INSTANTIATE_TEST_SUITE_P(
    Casi, GuardiaDocumenti,
    ::testing::Values(
        CasoDocumento{"MillingInvoiceNumber", "FATTURAMOLITURA", QStringLiteral("15"),
                      "fattura di molitura"},
        CasoDocumento{"MillingInvoicePrinted", "FATTURAMOLITURA", QStringLiteral("SI"),
                      "fattura di molitura"},
        CasoDocumento{"MillingInvoiceNo", "FATTURAMOLITURA", QStringLiteral("NO"), nullptr},
        CasoDocumento{"MillingInvoiceZero", "FATTURAMOLITURA", QStringLiteral("0"), nullptr},
        CasoDocumento{"PomaceInvoice", "FATTURACESSIONESANSA", QStringLiteral("7"),
                      "fattura/autofattura cessione sansa"},
        CasoDocumento{"FiscalReceipt", "IDRicevutaFiscale", 4, "ricevuta fiscale"},
        CasoDocumento{"ProducerReceipt", "IDRICEVUTAPRODUTTORE", 9, "ricevuta produttore"},
        CasoDocumento{"OilPurchaseReceipt", "NRicevutaAcquistoOlio", 3, "ricevuta acquisto olio"},
        CasoDocumento{"OilPurchaseReceiptZero", "NRicevutaAcquistoOlio", 0, nullptr}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(EliminazioneLottoTest, SeveralDocumentsNamedTogetherInOrder)
{
    // The columns are set with the oil purchase receipt first, yet the list must start with the
    // milling invoice: the order is fixed by DocumentiFiscali.
    db->execute(
        QStringLiteral("UPDATE Movimenti SET NRicevutaAcquistoOlio = 2, "
                       "FATTURAMOLITURA = '3', IDRicevutaFiscale = 5 WHERE NMovimento = 1"));
    EXPECT_EQ(
        EliminazioneLotto::DocumentiFiscali(*db, 1),
        (QStringList{QStringLiteral("fattura di molitura"), QStringLiteral("ricevuta fiscale"),
                     QStringLiteral("ricevuta acquisto olio")}));
}

// A lot bought by self-invoice or invoice has no receipt number: the document stops its
// deletion by naming the lot.
TEST_F(EliminazioneLottoTest, LotBoughtBySelfInvoiceOrInvoiceIsRefused)
{
    // SetUp does not empty this table, so it is done here. The empty list that follows shows that
    // lot 1 has no blocking document of its own.
    db->execute(QStringLiteral("DELETE FROM DocAcquisto"));
    EXPECT_EQ(EliminazioneLotto::DocumentiFiscali(*db, 1), QStringList());
    // Lot 2's invoice has number 0 and must still block: here the existence of a row for the lot
    // counts, not its number. Both types give the same label.
    db->execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, IDMovimento) VALUES "
                               "(1, 'FATTURA', 0, 2), (2, 'AUTOFATTURA', 4, 1)"));
    EXPECT_EQ(EliminazioneLotto::DocumentiFiscali(*db, 1),
              QStringList{QStringLiteral("autofattura/fattura acquisto olio")});
    EXPECT_EQ(EliminazioneLotto::DocumentiFiscali(*db, 2),
              QStringList{QStringLiteral("autofattura/fattura acquisto olio")});
}

TEST_F(EliminazioneLottoTest, DocumentAppearingBeforeTheWriteStillRefuses)
{
    // Elimina works inside a transaction opened by its caller. The update below plays a document
    // that turns up after the first check, so Elimina has to look again itself and return the
    // names in its result instead of showing a message.
    db::Transaction tx(*db);
    db->execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = 1 "
                               "WHERE NMovimento = 1"));
    const auto esito = EliminazioneLotto::Elimina(tx, 1);
    EXPECT_FALSE(esito.eliminato);
    EXPECT_EQ(esito.documenti, QStringList{QStringLiteral("ricevuta produttore")});
    EXPECT_EQ(conta(QStringLiteral("Movimenti WHERE NMovimento = 1")), 1);
}

TEST_F(EliminazioneLottoTest, WithdrawalDocumentsReducedExactlyPurchaseUntouched)
{
    // Document 100 (n. 5) drew 100 of its 150,5 kg from lot 1 and the rest from lot 2; document
    // 101 (n. 6) all of its 80 kg from lot 1; document 102 of the other year has number 5 too.
    ddt(100, 5, "2024-11-20", 150.5);
    ddt(101, 6, "2024-11-21", 80);
    ddt(102, 5, "2023-11-20", 40);
    ritiro(1, 5, 100, 100);
    ritiro(2, 5, 100, 50.5);
    ritiro(1, 6, 101, 80);
    // An oil purchase numbered 5 whose identifier is withdrawal document 100's.
    acquisto(1, 5, 100, 20);
    MessaggiScriptati m;
    m.rispondiSi();
    auto ctx = contesto();
    ASSERT_TRUE(EliminazioneLotto::Esegui(*ctx, m));
    m.pulisci();
    // 150.5 - 100 = 50.5, exactly what lot 2's remaining row accounts for. Had the purchase row's
    // 20 been subtracted as well, 30.5 would be left.
    EXPECT_DOUBLE_EQ(
        db->scalar(QStringLiteral("SELECT OLIO FROM DDTSCARICO WHERE ID = 100")).toDouble(), 50.5);
    // 80 - 80 = 0: a document left without oil is deleted, not kept at zero.
    EXPECT_EQ(conta(QStringLiteral("DDTSCARICO WHERE ID = 101")), 0);
    // Documents are matched by identifier. Matching by number 5 would have taken oil from this one
    // too.
    EXPECT_DOUBLE_EQ(
        db->scalar(QStringLiteral("SELECT OLIO FROM DDTSCARICO WHERE ID = 102")).toDouble(), 40);
    // The purchase row goes with the lot like the two withdrawals, although it reduced no
    // document.
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Scarico WHERE NMovimento = 1")), 0);
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Scarico WHERE NMovimento = 2")), 1);
}

TEST_F(EliminazioneLottoTest, LotGoesWholeWithWeighingsAndPurchaseDocuments)
{
    pesata(1, 1, QStringLiteral("RICEVUTA"), 4, "2024-11-10", 30);
    pesata(1, 2, QStringLiteral("FATTURA"), 8, "2024-11-11", 31);
    pesata(1, 3, QStringLiteral("Fattura"), 9, "2024-11-11", 31); // mixed case: nothing
    pesata(2, 1, QStringLiteral("RICEVUTA"), 5, "2024-11-10", 30);
    // Receipt 5 has the same date and supplier as receipt 4 but is tied to lot 2's weighing, so it
    // must survive.
    db->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, CodFornitore) "
                               "VALUES (4, '2024-11-10', 30), (5, '2024-11-10', 30)"));
    db->execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                               "IDPRODUTTORE) VALUES ('FATTURA', 8, '2024-11-11', 31), "
                               "('FATTURA', 9, '2024-11-11', 31)"));
    MessaggiScriptati m;
    m.rispondiSi();
    auto ctx = contesto();
    // Attached after the context is built, so that signals sent while choosing the producer and
    // lot are not counted.
    QSignalSpy totali(ctx.get(), &ContestoLotto::totaliRichiesti);
    ASSERT_TRUE(EliminazioneLotto::Esegui(*ctx, m));
    m.pulisci();
    EXPECT_EQ(conta(QStringLiteral("Movimenti WHERE NMovimento = 1")), 0);
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Carico WHERE Nmovimento = 1")), 0);
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Carico WHERE Nmovimento = 2")), 1);
    EXPECT_EQ(conta(QStringLiteral("RicevuteAcquistoOlive")), 1);
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlive WHERE NDoc = 8")), 0);
    // The 'Fattura' weighing itself is deleted with its lot, but the type is compared with its
    // exact case, so invoice 9 stays.
    EXPECT_EQ(conta(QStringLiteral("DocAcquistoOlive WHERE NDoc = 9")), 1);
    // The last lot of the list is current and the totals were asked for.
    EXPECT_EQ(ctx->nMovimento(), 3);
    EXPECT_EQ(totali.count(), 1);
}

TEST_F(EliminazioneLottoTest, MissingPurchaseDocumentsToldAfterTheCommit)
{
    // Neither document is ever inserted, and SetUp has emptied both purchase tables.
    pesata(1, 1, QStringLiteral("RICEVUTA"), 4, "2024-11-10", 30);
    pesata(1, 2, QStringLiteral("AUTOFATTURA"), 8, "2024-11-11", 31);
    MessaggiScriptati m;
    m.rispondiSi();
    auto ctx = contesto();
    ASSERT_TRUE(EliminazioneLotto::Esegui(*ctx, m));
    // The question comes first, then one warning for each missing document in the order of the
    // weighings: 1 + 2 = 3. A missing document does not stop the deletion, so Esegui still returns
    // true.
    ASSERT_EQ(m.messaggi.size(), 3u);
    EXPECT_EQ(m.messaggi[1].testo, QStringLiteral("Attenzione ricevuta di acquisto olive "
                                                  "collegata al movimento eliminato non trovata."));
    EXPECT_EQ(m.messaggi[2].testo, QStringLiteral("Attenzione autofattura di acquisto olive "
                                                  "collegata al movimento eliminato non trovata."));
    EXPECT_EQ(m.messaggi[2].icona, Messaggi::Icona::Critico);
    m.pulisci();
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Carico")), 0);
}

// Three ways for Esegui to return false, one per block. The counts at the end cover them all, so
// none of the blocks may change a row.
TEST_F(EliminazioneLottoTest, NoLotNoAnswerAndFailureLeaveEverything)
{
    pesata(1, 1, QStringLiteral("RICEVUTA"), 4, "2024-11-10", 30);
    db->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, CodFornitore) "
                               "VALUES (4, '2024-11-10', 30)"));
    ddt(100, 5, "2024-11-20", 100);
    ritiro(1, 5, 100, 100);
    {
        MessaggiScriptati m;
        ContestoLotto vuoto(db, parametri);
        // This search leaves the context without a current lot. Esegui must say so and return
        // before asking, which is why no answer is queued.
        vuoto.ricercaProduttore(QStringLiteral("*"));
        EXPECT_FALSE(EliminazioneLotto::Esegui(vuoto, m));
        EXPECT_TRUE(m.contiene(QStringLiteral("Nessun movimento da eliminare!")));
    }
    {
        MessaggiScriptati m;
        m.rispondiNo();
        auto ctx = contesto();
        EXPECT_FALSE(EliminazioneLotto::Esegui(*ctx, m));
        m.pulisci();
    }
    {
        // The lot's own row cannot go: everything before it is rolled back.
        db->execute(QStringLiteral("CREATE TEMP TRIGGER blocca BEFORE DELETE ON Movimenti "
                                   "BEGIN SELECT RAISE(ABORT, 'bloccato'); END"));
        MessaggiScriptati m;
        m.rispondiSi();
        auto ctx = contesto();
        // The trigger guards Movimenti alone, so deletions in the other tables can succeed first
        // and only the rollback brings them back. Being temporary, it exists just on this
        // connection, which the context shares. Its text must reach the user in the message.
        EXPECT_FALSE(EliminazioneLotto::Esegui(*ctx, m));
        EXPECT_TRUE(m.contiene(QStringLiteral("bloccato")));
        m.pulisci();
    }
    EXPECT_EQ(conta(QStringLiteral("Movimenti")), 3);
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Carico")), 1);
    EXPECT_EQ(conta(QStringLiteral("RicevuteAcquistoOlive")), 1);
    EXPECT_EQ(conta(QStringLiteral("Movimenti_Scarico")), 1);
    // Lot 1 drew all 100 of this document, so a deletion that went through would have removed it
    // (100 - 100 = 0). Finding it with its full oil shows that the reduction was undone too.
    EXPECT_EQ(conta(QStringLiteral("DDTSCARICO WHERE OLIO = 100")), 1);
}

} // namespace
