// Several documents of one series stored in one transaction: each gets its number or its clash.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"

#include <gtest/gtest.h>

using Progressivi::Esito;
using Progressivi::Famiglia;

namespace {

const QDate kData(2016, 11, 20);

class Lotto : public ::testing::Test
{
protected:
    void SetUp() override { a.parametri(QStringLiteral("2016/2017"), false, true); }

    // Stores milling invoices numbered `numeri` (proposed or typed, printed or not).
    std::vector<Esito> memorizza(const std::vector<qint32> &numeri, bool proposti, bool stampati)
    {
        std::vector<Progressivi::Documento> documenti;
        for (qint32 n : numeri)
            documenti.push_back({kData, n, proposti, stampati});
        return Progressivi::memorizzaLotto(
            a.db(), fatture, documenti, [this](std::size_t indice, qint32 n) {
                scritti.push_back(indice);
                a.documento(QStringLiteral("FattureMolitura"), n, kData);
            });
    }
    std::vector<qint64> numeriMolitura()
    {
        std::vector<qint64> n;
        db::Statement st = a.db().query(
            QStringLiteral("SELECT \"NFattura\" FROM \"FattureMolitura\" ORDER BY \"NFattura\""));
        while (st.next())
            n.push_back(st.value(0).toLongLong());
        return n;
    }

    ArchivioNumerazione a;
    Progressivi::Serie fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
    std::vector<std::size_t> scritti;
};

// Deferred prints: documents already printed keep their numbers; the one whose number another
// document took is left out and says which document holds it; the others are stored.
TEST_F(Lotto, StampatiConUnConflittoNelMezzo)
{
    a.documento(QStringLiteral("FatturaScaricoSansa"), 2, QDate(2016, 11, 19));
    const auto esiti = memorizza({1, 2, 3}, false, true);
    ASSERT_EQ(esiti.size(), 3u);
    EXPECT_TRUE(esiti[0].memorizzato());
    EXPECT_EQ(esiti[0].numero, 1);
    EXPECT_EQ(esiti[1].stato, Esito::Stato::NumeroOccupato);
    ASSERT_TRUE(esiti[1].occupante.has_value());
    EXPECT_EQ(esiti[1].occupante->descrizione, QStringLiteral("Fatture scarico sansa"));
    EXPECT_EQ(esiti[1].messaggio(),
              QStringLiteral("Il numero 2 è già usato dal documento del 19/11/2016 (Fatture "
                             "scarico sansa): il documento già stampato non è stato salvato. "
                             "Ristampare il documento con un nuovo numero."));
    EXPECT_TRUE(esiti[2].memorizzato());
    EXPECT_EQ(esiti[2].numero, 3);
    EXPECT_EQ(scritti, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(numeriMolitura(), (std::vector<qint64>{1, 3}));
}

// Documents not yet printed with proposed numbers: the one whose number another workstation
// took moves to the next free number, and those after it move on in turn; only the first was
// taken by another workstation, the next ones by this batch.
TEST_F(Lotto, NonStampatiSiSpostanoOltreIlConflitto)
{
    a.documento(QStringLiteral("FatturaScaricoSansa"), 2, kData);
    const auto esiti = memorizza({1, 2, 3}, true, false);
    ASSERT_EQ(esiti.size(), 3u);
    EXPECT_EQ(esiti[0].numero, 1);
    EXPECT_EQ(esiti[0].numeroInConflitto, 0);
    EXPECT_EQ(esiti[1].numero, 3);
    EXPECT_TRUE(esiti[1].altraPostazione);
    EXPECT_EQ(esiti[2].numero, 4);
    EXPECT_EQ(esiti[2].numeroInConflitto, 3);
    EXPECT_FALSE(esiti[2].altraPostazione);
    EXPECT_EQ(esiti[2].messaggio(),
              QStringLiteral("Il numero 3 è già usato dal documento del 20/11/2016 (Fatture di "
                             "molitura): il documento è stato salvato con il numero 4."));
    EXPECT_EQ(numeriMolitura(), (std::vector<qint64>{1, 3, 4}));
}

// A batch whose proposed numbers were all taken meanwhile: each document moves past the
// series' highest of its year, counting the ones this batch stored before it; a higher number
// of an earlier year or of another kind of document does not count.
TEST_F(Lotto, TuttiOccupatiSiSpostanoOltreIlPiuAltoDellAnno)
{
    for (qint32 n : {1, 2, 3})
        a.documento(QStringLiteral("FatturaScaricoSansa"), n, kData);
    a.documento(QStringLiteral("DocVarie"), 7, kData, QStringLiteral("Fattura"));
    a.documento(QStringLiteral("DocVarie"), 20, kData, QStringLiteral("DDT"));
    a.documento(QStringLiteral("DocVarie"), 50, QDate(2015, 6, 1), QStringLiteral("FATTURA"));
    const auto esiti = memorizza({1, 2, 3}, true, false);
    ASSERT_EQ(esiti.size(), 3u);
    std::vector<qint32> numeri;
    for (const Esito &e : esiti) {
        EXPECT_TRUE(e.memorizzato());
        numeri.push_back(e.numero);
    }
    EXPECT_EQ(numeri, (std::vector<qint32>{8, 9, 10}));
    EXPECT_EQ(numeriMolitura(), (std::vector<qint64>{8, 9, 10}));
}

TEST_F(Lotto, ErroreSuUnDocumentoAnnullaTuttoIlLotto)
{
    std::vector<Progressivi::Documento> documenti{{kData, 1, true, false}, {kData, 2, true, false}};
    EXPECT_THROW(Progressivi::memorizzaLotto(a.db(), fatture, documenti,
                                             [this](std::size_t indice, qint32 n) {
                                                 if (indice == 1)
                                                     throw std::runtime_error("stampa fallita");
                                                 a.documento(QStringLiteral("FattureMolitura"), n,
                                                             kData);
                                             }),
                 std::runtime_error);
    EXPECT_TRUE(numeriMolitura().empty());
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\"")), 0);
    EXPECT_FALSE(a.db().inTransaction());
}

TEST_F(Lotto, NellaTransazioneDelChiamante)
{
    a.db().begin(db::Database::TransactionMode::Immediate);
    const auto esiti = memorizza({1, 2}, true, false);
    EXPECT_TRUE(esiti[0].memorizzato() && esiti[1].memorizzato());
    ASSERT_TRUE(a.db().inTransaction());
    a.db().rollback();
    EXPECT_TRUE(numeriMolitura().empty());
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 1);
}

TEST_F(Lotto, DataAnterioreRifiutataSoloPerQuelDocumento)
{
    std::vector<Progressivi::Documento> documenti{{QDate(2016, 11, 20), 1, true, false},
                                                  {QDate(2016, 11, 19), 2, true, false},
                                                  {QDate(2016, 11, 21), 3, true, false}};
    const auto esiti = Progressivi::memorizzaLotto(
        a.db(), fatture, documenti, [this, &documenti](std::size_t i, qint32 n) {
            a.documento(QStringLiteral("FattureMolitura"), n, documenti[i].data);
        });
    EXPECT_TRUE(esiti[0].memorizzato());
    EXPECT_EQ(esiti[1].stato, Esito::Stato::DataAnteriore);
    EXPECT_EQ(esiti[1].dataUltimoDocumento, QDate(2016, 11, 20));
    // The document after it comes down to the number the refused one leaves, so that the
    // series keeps no hole.
    ASSERT_TRUE(esiti[2].memorizzato());
    EXPECT_EQ(esiti[2].numero, 2);
    EXPECT_TRUE(esiti[2].abbassato);
    EXPECT_EQ(numeriMolitura(), (std::vector<qint64>{1, 2}));
}

} // namespace
