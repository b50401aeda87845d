// Storing numbered documents: the number checked again at save, clashes with another
// workstation, and two processes storing one family at once.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <cstdio>
#include <gtest/gtest.h>

using Progressivi::Famiglia;

namespace {

const QDate kData(2016, 11, 20);

// Writes a milling invoice with the number the store hands over.
auto scriviFattura(db::Database &db, const QDate &data)
{
    return [&db, data](qint32 n) {
        db.execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data) VALUES (?, ?)"),
                   {n, data});
    };
}

qint64 conta(db::Database &db, const QString &sql)
{
    return db.scalar(sql).toLongLong();
}

class Memorizza : public ::testing::Test
{
protected:
    void SetUp() override { a.parametri(QStringLiteral("2016/2017"), false, true); }
    ArchivioNumerazione a;
    Progressivi::Serie fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
};

TEST_F(Memorizza, NumeroLiberoMemorizzatoComeProposto)
{
    const qint32 proposto = Progressivi::ProgressivoFattura(a.db());
    const auto esito = Progressivi::memorizza(a.db(), fatture, kData, proposto, false,
                                              scriviFattura(a.db(), kData));
    EXPECT_TRUE(esito.memorizzato);
    EXPECT_EQ(esito.numero, 1);
    EXPECT_TRUE(esito.messaggio().isEmpty());
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 2);
}

TEST_F(Memorizza, ConflittoSuDocumentoNonStampatoPrendeIlProssimoLibero)
{
    const qint32 proposto = Progressivi::ProgressivoFattura(a.db());
    // Another workstation stores an oil-sale invoice of the same family meanwhile.
    a.documento(QStringLiteral("FattureVenditaOlio"), proposto, kData, QStringLiteral("Fattura"));
    const auto esito = Progressivi::memorizza(a.db(), fatture, kData, proposto, false,
                                              scriviFattura(a.db(), kData));
    EXPECT_TRUE(esito.memorizzato);
    EXPECT_EQ(esito.numero, 2);
    EXPECT_EQ(esito.numeroInConflitto, 1);
    EXPECT_EQ(esito.messaggio(),
              QStringLiteral("Il numero 1 è stato assegnato nel frattempo da un'altra postazione: "
                             "il documento è stato salvato con il numero 2."));
}

TEST_F(Memorizza, ConflittoSuDocumentoStampatoNonMemorizza)
{
    a.documento(QStringLiteral("DocVarie"), 5, kData, QStringLiteral("FATTURA"));
    const auto esito =
        Progressivi::memorizza(a.db(), fatture, kData, 5, true, scriviFattura(a.db(), kData));
    EXPECT_FALSE(esito.memorizzato);
    EXPECT_EQ(esito.numeroInConflitto, 5);
    EXPECT_TRUE(esito.messaggio().contains(QStringLiteral("Il numero 5")));
    EXPECT_TRUE(esito.messaggio().contains(QStringLiteral("non è stato salvato")));
    EXPECT_EQ(conta(a.db(), QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")), 0);
    EXPECT_EQ(conta(a.db(), QStringLiteral("SELECT COUNT(*) FROM NumeriDocumento")), 0);
}

TEST_F(Memorizza, ErroreInScritturaAnnullaTutto)
{
    EXPECT_THROW(Progressivi::memorizza(a.db(), fatture, kData, 1, false,
                                        [](qint32) { throw std::runtime_error("rifiutato"); }),
                 std::runtime_error);
    EXPECT_EQ(conta(a.db(), QStringLiteral("SELECT COUNT(*) FROM NumeriDocumento")), 0);
    EXPECT_FALSE(a.db().inTransaction());
}

TEST_F(Memorizza, NumeroDiUnDocumentoEliminatoSiRiusa)
{
    ASSERT_TRUE(
        Progressivi::memorizza(a.db(), fatture, kData, 7, false, scriviFattura(a.db(), kData))
            .memorizzato);
    a.db().execute(QStringLiteral("DELETE FROM FattureMolitura WHERE NFattura = 7"));
    const auto esito =
        Progressivi::memorizza(a.db(), fatture, kData, 7, true, scriviFattura(a.db(), kData));
    EXPECT_TRUE(esito.memorizzato);
    EXPECT_EQ(esito.numero, 7);
}

TEST_F(Memorizza, StessoNumeroInAnniDiversi)
{
    // A document dated before the numbering year belongs to the earlier year's series.
    a.parametri(QStringLiteral("2016/2017"), true, true);
    a.documento(QStringLiteral("FattureMolitura"), 1, QDate(2016, 12, 15));
    const QDate gennaio(2017, 1, 10);
    const auto esito =
        Progressivi::memorizza(a.db(), fatture, gennaio, 1, true, scriviFattura(a.db(), gennaio));
    EXPECT_TRUE(esito.memorizzato);
    EXPECT_EQ(esito.numero, 1);
    const QDate dicembre(2016, 12, 20);
    const auto vecchio =
        Progressivi::memorizza(a.db(), fatture, dicembre, 1, true, scriviFattura(a.db(), dicembre));
    EXPECT_FALSE(vecchio.memorizzato);
}

TEST_F(Memorizza, SerieSeparateNonSiOstacolano)
{
    a.parametri(QStringLiteral("2016/2017"), false, false);
    const Progressivi::TabellaSerie molitura{"FattureMolitura", "NFattura", "Data", {}};
    const Progressivi::TabellaSerie sansa{"FatturaScaricoSansa", "NFattura", "Data", {}};
    a.documento(QStringLiteral("FatturaScaricoSansa"), 1, kData);
    const auto serie = Progressivi::serieDocumento(a.db(), Famiglia::Fattura, molitura);
    EXPECT_EQ(serie.tabelle.size(), 1u);
    EXPECT_TRUE(Progressivi::memorizza(a.db(), serie, kData, 1, true, scriviFattura(a.db(), kData))
                    .memorizzato);
    const auto serieSansa = Progressivi::serieDocumento(a.db(), Famiglia::Fattura, sansa);
    EXPECT_FALSE(
        Progressivi::memorizza(a.db(), serieSansa, kData, 1, true, [](qint32) {}).memorizzato);
}

// One writer process: stores `quante` milling invoices, each proposed then stored, and prints
// the clashes it met. Runs only when started by the test below.
TEST(NumerazioneConcorrente, Scrittore)
{
    const QString percorso = qEnvironmentVariable("TORCHIVAR_SCRITTORE_DB");
    if (percorso.isEmpty())
        GTEST_SKIP() << "avviato solo dal test a due processi";
    auto db = db::Database::open(percorso);
    const auto serie = Progressivi::serieFamiglia(Famiglia::Fattura);
    int conflitti = 0;
    for (int i = 0; i < 40; ++i) {
        const qint32 proposto = Progressivi::ProgressivoFattura(*db);
        const auto esito =
            Progressivi::memorizza(*db, serie, kData, proposto, false, scriviFattura(*db, kData));
        ASSERT_TRUE(esito.memorizzato);
        if (esito.numeroInConflitto != 0)
            ++conflitti;
    }
    std::printf("CONFLITTI=%d\n", conflitti);
}

TEST(NumerazioneConcorrente, DueProcessiNonMemorizzanoLoStessoNumero)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, true);
    const QString percorso = a.percorso();
    std::vector<std::unique_ptr<QProcess>> processi;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TORCHIVAR_SCRITTORE_DB"), percorso);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=NumerazioneConcorrente.Scrittore")});
        processi.push_back(std::move(p));
    }
    for (auto &p : processi) {
        ASSERT_TRUE(p->waitForFinished(100000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    EXPECT_EQ(conta(a.db(), QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")), 80);
    EXPECT_EQ(conta(a.db(), QStringLiteral("SELECT COUNT(DISTINCT NFattura) FROM FattureMolitura")),
              80);
    EXPECT_EQ(conta(a.db(), QStringLiteral("SELECT MAX(NFattura) FROM FattureMolitura")), 80);
}

} // namespace
