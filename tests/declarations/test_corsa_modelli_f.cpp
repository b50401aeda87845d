// The declarations' run: the period, the selection, and the print step with its questions,
// the number recorded once, the counter, and the follow-ups after a stored declaration.
#include "declarations/CorsaModelliF.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace CorsaModelliF;

namespace {

// Gives each test a season archive with three milled lots still COMPILATO and the counter at 41.
// Printing, questions and invoices are replaced by a counter, scripted answers and a log, so a
// test can check what a step did and also what it left undone.
class CorsaDichiarazioni : public ::testing::Test
{
protected:
    CorsaDichiarazioni()
    {
        m_db = db::Database::open(a.archivioCampagna());
        db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2016/2017', "
                                    "MODELLOF = '000000041'"));
        // Comes after the UPDATE, so that the campaign it loads is 2016/2017.
        parametri.carica(db());
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES "
                                    "(0, 'FRANTOIO', ''), (7, 'ROSSI', 'MARIO')"));
        // Lots 1 and 2 share the milling day, and lots 1 and 3 the intake day. Between 1 and 3 the
        // weighing number decides, and as text "20" comes before "3", the reverse of the numeric
        // order.
        lotto(1, 7, QDate(2016, 11, 10), QDate(2016, 11, 9), 20);
        lotto(2, 7, QDate(2016, 11, 10), QDate(2016, 11, 8), 100);
        lotto(3, 0, QDate(2016, 11, 12), QDate(2016, 11, 9), 3);
    }
    db::Database &db() { return *m_db; }
    void lotto(qint64 n, qint64 cliente, QDate molitura, QDate entrata, int pesata)
    {
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                    "\"Data Molitura\", \"Data Entrata\", \"Numero Pesata\", "
                                    "Stato, ModelloF) VALUES (?, ?, ?, ?, ?, 'MOLITO', "
                                    "'COMPILATO')"),
                     {n, cliente, molitura, entrata, pesata});
    }
    // The lot must exist. A Null number reads as 0 and a Null list as an empty string, so a lot
    // never numbered compares equal to COMPILATO, 0 and no text.
    QVariantList stato(qint64 n)
    {
        db::Statement st = db().query(QStringLiteral("SELECT ModelloF, NmodelloF, "
                                                     "ModelliF_Annullati FROM Movimenti WHERE "
                                                     "NMovimento = ?"),
                                      {n});
        st.next();
        return {st.value(0).toString(), st.value(1).toLongLong(), st.value(2).toString()};
    }
    // Read from the table and not from parametri, so it shows what the step stored, leading zeros
    // included.
    QString contatore()
    {
        return db().scalar(QStringLiteral("SELECT MODELLOF FROM Parametri")).toString();
    }
    // Runs one lot through eseguiPasso, which checks the number, prints, asks, stores and then
    // calls the follow-ups. The defaults are the ordinary case: a producer, a text print that is
    // not suppressed and comes out well. Answers must be queued before the call.
    Esito passo(qint64 lotto, const QString &numero, std::optional<qint64> produttore = 7,
                bool soppressa = false, bool grafica = false, bool stampaRiesce = true)
    {
        Passo p{lotto, numero, produttore, soppressa, grafica};
        return eseguiPasso(
            db(), p, m,
            [&] {
                // Counted before the result is returned, so a failed print counts as an attempt
                // too.
                ++stampe;
                return stampaRiesce;
            },
            seguiti);
    }
    // Answers are used in the order given: the first is for whether the print came out well, the
    // second, needed only after a No, for whether the number is voided.
    void rispondi(std::initializer_list<bool> risposte)
    {
        for (bool r : risposte)
            r ? m.rispondiSi() : m.rispondiNo();
    }

    // Declared before the connection and so destroyed after it: the archive outlives m_db.
    ArchivioProva a;
    db::DatabasePtr m_db;
    ContestoParametri parametri;
    MessaggiScriptati m;
    int stampe = 0;
    QStringList chiamate;
    // Each callback logs its name and lot in chiamate, which therefore shows both which follow-ups
    // ran and in what order.
    Seguiti seguiti{
        [this](db::Database &d, qint64 n) {
            // The declaration is already stored when the invoice runs.
            chiamate << QStringLiteral("fattura %1 %2")
                            .arg(n)
                            .arg(d.scalar(QStringLiteral("SELECT ModelloF FROM Movimenti WHERE "
                                                         "NMovimento = ?"),
                                          {n})
                                     .toString());
        },
        [this](db::Database &, qint64 n) {
            chiamate << QStringLiteral("autofattura %1").arg(n);
        }};
};

const QString kDomanda =
    QStringLiteral("Il modello F è stato stampato correttamente, aggiorno il progressivo?");

} // namespace

TEST_F(CorsaDichiarazioni, PeriodoESelezione)
{
    // The same end date passes the campaign check in the next call, so what is refused here is the
    // start, a year too early.
    EXPECT_EQ(
        controllaPeriodo(QStringLiteral("01/11/2015"), QStringLiteral("30/11/2016"), parametri),
        QStringLiteral("Data Errata!"));
    EXPECT_EQ(
        controllaPeriodo(QStringLiteral("30/11/2016"), QStringLiteral("01/11/2016"), parametri),
        QStringLiteral("Data Iniziale Maggiore Di Quella Finale!"));
    EXPECT_TRUE(
        controllaPeriodo(QStringLiteral("10/11/2016"), QStringLiteral("10/11/2016"), parametri)
            .isEmpty());
    // By intake date, then by weighing number as text ("100" before "20").
    EXPECT_EQ(selezione(db(), QDate(2016, 11, 10), QDate(2016, 11, 12)),
              (std::vector<qint64>{2, 1, 3}));
    // Both ends of the period are included. Lot 3 drops out because the filter looks at the
    // milling date, the 12th, and not at its intake on the 9th.
    EXPECT_EQ(selezione(db(), QDate(2016, 11, 10), QDate(2016, 11, 10)),
              (std::vector<qint64>{2, 1}));
    EXPECT_TRUE(selezione(db(), QDate(2016, 12, 1), QDate(2016, 12, 31)).empty());
}

// The same lot is printed three times: 41 and 42 are voided, 43 is confirmed. Voided numbers pile
// up on the lot, while the follow-ups wait for the confirmation.
TEST_F(CorsaDichiarazioni, AnnullaDueVolteEConferma)
{
    rispondi({false, true});
    EXPECT_EQ(passo(1, QStringLiteral("000000041")), Esito::Annullato);
    EXPECT_TRUE(m.contiene(QStringLiteral("Modello 'F' annullato ?")));
    // Voiding takes an explicit Yes, since the last question's default is No.
    EXPECT_EQ(m.messaggi.back().predefinita, Messaggi::Risposta::No);
    rispondi({false, true});
    EXPECT_EQ(passo(1, QStringLiteral("000000042")), Esito::Annullato);
    rispondi({true});
    EXPECT_EQ(passo(1, QStringLiteral("000000043")), Esito::Confermato);
    EXPECT_TRUE(m.contiene(kDomanda));
    // The voided numbers are kept in nine digits, separated by one blank, in the order they were
    // voided.
    EXPECT_EQ(stato(1), (QVariantList{QStringLiteral("STAMPATO"), 43,
                                      QStringLiteral("000000041 000000042")}));
    EXPECT_EQ(contatore(), QStringLiteral("000000044"));
    // One pair of calls for three prints: a voided number starts no invoice.
    EXPECT_EQ(chiamate,
              (QStringList{QStringLiteral("fattura 1 STAMPATO"), QStringLiteral("autofattura 1")}));
    EXPECT_EQ(stampe, 3);
    EXPECT_TRUE(m.contiene(QStringLiteral("Modello 'F' annullato ?")));
}

// Neither confirmed nor voided, the number stays free and the counter still offers it.
TEST_F(CorsaDichiarazioni, NoENoNonScriveNiente)
{
    rispondi({false, false});
    EXPECT_EQ(passo(1, QStringLiteral("000000041")), Esito::Nessuno);
    m.pulisci();
    EXPECT_EQ(stato(1), (QVariantList{QStringLiteral("COMPILATO"), 0, QString()}));
    EXPECT_EQ(contatore(), QStringLiteral("000000041"));
}

// The counter follows the number used, not its own old value: from 41, a typed 100 takes it to 101
// and not to 42.
TEST_F(CorsaDichiarazioni, NumeroDigitatoSpostaIlContatore)
{
    rispondi({true});
    EXPECT_EQ(passo(1, QStringLiteral("000000100")), Esito::Confermato);
    m.pulisci();
    EXPECT_EQ(contatore(), QStringLiteral("000000101"));
    EXPECT_EQ(stato(1)[1], 100);
}

TEST_F(CorsaDichiarazioni, StampaSoppressa)
{
    // Text: nothing printed, nothing asked, numbered.
    EXPECT_EQ(passo(1, QStringLiteral("000000041"), 7, true, false), Esito::Confermato);
    EXPECT_EQ(stampe, 0);
    // Graphic: the image still prints, nothing asked.
    EXPECT_EQ(passo(2, QStringLiteral("000000042"), 7, true, true), Esito::Confermato);
    EXPECT_EQ(stampe, 1);
    // No answer was queued for either pass, and none was needed.
    EXPECT_TRUE(m.messaggi.empty());
    EXPECT_EQ(contatore(), QStringLiteral("000000043"));

    parametri.imposta(QStringLiteral("StampaSoppressaModelloF"), QStringLiteral("SI"));
    EXPECT_TRUE(stampaSoppressa(parametri));
    // Only SI turns suppression on; an unset value, NO and a number of another type all leave it
    // off.
    for (const QVariant &v : {QVariant(), QVariant(QStringLiteral("NO")), QVariant(5)}) {
        parametri.imposta(QStringLiteral("StampaSoppressaModelloF"), v);
        EXPECT_FALSE(stampaSoppressa(parametri));
    }
}

TEST_F(CorsaDichiarazioni, CasellaNonValidaNonStampa)
{
    // Empty, not a number, zero, and ten digits where the stored form has nine.
    for (const char *testo : {"", "ABC", "0", "1234567890"}) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(passo(1, QString::fromLatin1(testo)), Esito::Rifiutato);
        EXPECT_TRUE(m.contiene(QStringLiteral("Numero modello F non valido")));
    }
    EXPECT_EQ(stampe, 0);
    EXPECT_EQ(stato(1)[0], QStringLiteral("COMPILATO"));
    EXPECT_EQ(contatore(), QStringLiteral("000000041"));
}

TEST_F(CorsaDichiarazioni, NumeroGiaUsatoRifiutatoPrimaDiStampare)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET NmodelloF = 41 WHERE NMovimento = 2"));
    // One voided number is padded and the other is not, while the boxes below are typed the other
    // way round: "50" must find 000000050 and "000000051" must find 51, so the comparison is by
    // value.
    db().execute(QStringLiteral("UPDATE Movimenti SET ModelliF_Annullati = '000000050 51' WHERE "
                                "NMovimento = 3"));
    for (const auto &[numero, lotto] :
         std::vector<std::pair<const char *, int>>{{"000000041", 2}, {"50", 3}, {"000000051", 3}}) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(passo(1, QString::fromLatin1(numero)), Esito::Rifiutato);
        EXPECT_TRUE(m.contiene(QStringLiteral("è già stato usato (lotto %1).").arg(lotto)));
    }
    // The refusal comes before the print callback is reached.
    EXPECT_EQ(stampe, 0);
    EXPECT_EQ(stato(1)[0], QStringLiteral("COMPILATO"));
}

// A voided number is a whole token of a lot's list, whatever its leading zeros or blanks; a
// number that only appears inside another token is free; of two lots the lower is named.
TEST_F(CorsaDichiarazioni, NumeriAnnullatiCercatiPerNumeroIntero)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET ModelliF_Annullati = CASE NMovimento "
                                "WHEN 1 THEN ' 0000007  x12 ' WHEN 2 THEN '51\t000000151' "
                                "ELSE '7 -0' END"));
    // 7 is in lots 1 and 3, so lot 1 is named; the tab separates 51 from 151 in lot 2; -0 reads as
    // 0 in lot 3. 15, 1 and 5 occur only inside other tokens, and 12 only in x12, which is no
    // number.
    const std::vector<std::pair<qint64, std::optional<qint64>>> casi{{7, 1},
                                                                     {51, 2},
                                                                     {151, 2},
                                                                     {0, 3},
                                                                     {15, std::nullopt},
                                                                     {12, std::nullopt},
                                                                     {1, std::nullopt},
                                                                     {5, std::nullopt}};
    for (const auto &[numero, lotto] : casi) {
        SCOPED_TRACE(numero);
        EXPECT_EQ(lottoConNumero(db(), numero), lotto);
    }
    // A declared number is named before any voided one.
    db().execute(QStringLiteral("UPDATE Movimenti SET NmodelloF = 51 WHERE NMovimento = 3"));
    // Lot 2 still lists 51 as voided and is the lower lot, yet lot 3 is named because it declares
    // the number.
    EXPECT_EQ(lottoConNumero(db(), 51), 3);
}

TEST_F(CorsaDichiarazioni, NumeroPresoDaUnAltraPostazioneTraStampaERisposta)
{
    auto altra = db::Database::open(a.archivioCampagna());
    Passo p{1, QStringLiteral("000000041"), 7, false, false};
    m.rispondiSi();
    // The other connection writes while the print is under way. SQLite allows one writer at a
    // time, so this works only if the step holds no write lock while printing, and the number must
    // be checked again when it is stored.
    const Esito e = eseguiPasso(
        db(), p, m,
        [&] {
            altra->execute(
                QStringLiteral("UPDATE Movimenti SET NmodelloF = 41 WHERE NMovimento = 3"));
            return true;
        },
        seguiti);
    // Refused although the operator answered Yes: nothing is stored for lot 1, the counter stays
    // and no follow-up runs.
    EXPECT_EQ(e, Esito::Rifiutato);
    EXPECT_TRUE(m.contiene(kDomanda));
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero di modello F 000000041 è già stato usato "
                                          "(lotto 3).")));
    EXPECT_EQ(stato(1)[0], QStringLiteral("COMPILATO"));
    EXPECT_EQ(contatore(), QStringLiteral("000000041"));
    EXPECT_TRUE(chiamate.isEmpty());
}

// Declaring a lot again moves its old number, 12, to the end of the voided list, after 11, so no
// used number is lost.
TEST_F(CorsaDichiarazioni, LottoGiaDichiaratoConservaIlVecchioNumero)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET ModelloF = 'STAMPATO', NmodelloF = 12, "
                                "ModelliF_Annullati = '000000011' WHERE NMovimento = 1"));
    m.rispondiSi();
    EXPECT_EQ(passo(1, QStringLiteral("000000041")), Esito::Confermato);
    m.pulisci();
    EXPECT_EQ(stato(1), (QVariantList{QStringLiteral("STAMPATO"), 41,
                                      QStringLiteral("000000011 000000012")}));
}

// A producer of 0 and no producer at all are treated alike: the declaration is stored without
// invoices.
TEST_F(CorsaDichiarazioni, SenzaProduttoreNessunSeguito)
{
    for (const std::optional<qint64> &produttore :
         {std::optional<qint64>(0), std::optional<qint64>()}) {
        m.rispondiSi();
        // The number is taken from the counter on each pass, 41 and then 42, because the first
        // pass has already used its own.
        EXPECT_EQ(passo(3, ModelloF::formatoNumero(ModelloF::contatore(db())), produttore),
                  Esito::Confermato);
    }
    m.pulisci();
    EXPECT_TRUE(chiamate.isEmpty());
    EXPECT_EQ(stato(3)[0], QStringLiteral("STAMPATO"));
}

// An exception from a follow-up becomes a message and does not undo the declaration or the
// counter, both stored before it ran. The second follow-up still runs after the first has failed.
TEST_F(CorsaDichiarazioni, SeguitoFallitoLasciaLaDichiarazione)
{
    seguiti.fattura = [](db::Database &, qint64) {
        throw std::runtime_error("guasto");
    };
    m.rispondiSi();
    EXPECT_EQ(passo(1, QStringLiteral("000000041")), Esito::Confermato);
    EXPECT_TRUE(m.contiene(QStringLiteral("è stato registrato, ma la fattura di molitura non è "
                                          "riuscita")));
    m.pulisci();
    EXPECT_EQ(stato(1)[0], QStringLiteral("STAMPATO"));
    EXPECT_EQ(contatore(), QStringLiteral("000000042"));
    EXPECT_EQ(chiamate, QStringList{QStringLiteral("autofattura 1")});
}

// When the print callback reports failure the step ends there: no question is asked and the number
// stays available.
TEST_F(CorsaDichiarazioni, StampaNonUscitaNonChiede)
{
    EXPECT_EQ(passo(1, QStringLiteral("000000041"), 7, false, false, false), Esito::NonStampato);
    EXPECT_TRUE(m.messaggi.empty());
    EXPECT_EQ(stato(1)[0], QStringLiteral("COMPILATO"));
    EXPECT_EQ(contatore(), QStringLiteral("000000041"));
}

// Positions count from 1. On the last lot avanti returns false, and ricomincia goes back to the
// first.
TEST(CorsaPosizione, AvantiEUltimo)
{
    CorsaModelliF::Corsa c({5, 6});
    EXPECT_EQ(c.testoPosizione(), QStringLiteral("MODELLO 'F' : 1/2"));
    EXPECT_TRUE(c.avanti());
    EXPECT_EQ(c.lottoCorrente(), 6);
    EXPECT_FALSE(c.avanti());
    c.ricomincia();
    EXPECT_EQ(c.posizione(), 1);
}
