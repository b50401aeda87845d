// The milling certificates: which producers and invoices a run prints, the quantities summed
// from the lots linked to each invoice, the layout byte for byte, the certificate text file
// read and written, and the run's refusals.
#include "ArchivioRegistri.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "registers/AttestatoMolitura.h"
#include "support/Golden.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class AttestatoMolituraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(3, QStringLiteral("VERDI"), QStringLiteral("ANNA"));
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.produttore(9, QStringLiteral("BIANCHI"), QStringLiteral("LUCA"));
        // Producer 5: two invoices of the period listed by date then number, the later one
        // stored with a time; one invoice outside the period.
        fattura(11, 8, QStringLiteral("2024-11-20 10:30:00"), 5);
        fattura(10, 4, QStringLiteral("2024-11-12"), 5);
        fattura(12, 2, QStringLiteral("2024-11-12"), 5);
        fattura(13, 1, QStringLiteral("2024-12-01"), 5);
        // Producer 9: one invoice whose lots were never linked to it.
        fattura(20, 6, QStringLiteral("2024-11-15"), 9);
        // Producer 3 has no invoice and gets no certificate.
        a.lotto({{"ClienteID", 5},
                 {"Kg Olive", 1234567.891},
                 {"Kg Olio", 123.456},
                 {"Sansa", 500},
                 {"IDFatturaMolitura", 10}});
        a.lotto({{"ClienteID", 5},
                 {"Kg Olive", 100},
                 {"Kg Olio", 14.5},
                 {"Sansa", 40.25},
                 {"IDFatturaMolitura", 10}});
        a.lotto({{"ClienteID", 5},
                 {"Kg Olive", 300},
                 {"Kg Olio", 45},
                 {"Sansa", 120},
                 {"IDFatturaMolitura", 11}});
        a.lotto({{"ClienteID", 5},
                 {"Kg Olive", 700},
                 {"Kg Olio", 90},
                 {"Sansa", 250},
                 {"IDFatturaMolitura", 13}});
        a.lotto({{"ClienteID", 9}, {"Kg Olive", 800}, {"Kg Olio", 100}});
    }

    void fattura(qint64 id, qint64 numero, const QString &data, qint64 produttore)
    {
        a.db().execute(QStringLiteral("INSERT INTO FattureMolitura (ID, NFattura, Data,"
                                      " ProduttoreID) VALUES (?, ?, ?, ?)"),
                       {id, numero, data, produttore});
    }

    static AttestatoMolitura::Scelta scelta(qint64 da, qint64 al)
    {
        return {QStringLiteral("01/11/2024"), QStringLiteral("30/11/2024"), da, al};
    }

    static QStringList produttoriStampati(const QStringList &righe)
    {
        QStringList p;
        for (const QString &r : righe)
            if (r.startsWith(QLatin1String("PRODUTTORE ")))
                p << r.mid(12);
        return p;
    }

    ArchivioRegistri a;
};

// A certificate with a three-line text, linked lots summed per invoice in single precision,
// an invoice without linked lots at 0, and the run's settings.
TEST_F(AttestatoMolituraTest, StampaComeGolden)
{
    a.scrivi(AttestatoMolitura::NomeFile, "Si attesta che il frantoio ha molito\r\n"
                                          "le olive del produttore\r\n"
                                          "qui sotto elencate.\r\n");
    Stampa::ImpostazioniStampa rimasta;
    rimasta.ModoAnteprima = true;
    const Stampa::ImpostazioniStampa imp =
        AttestatoMolitura::impostazioni(rimasta, QString(), false);
    EXPECT_EQ(imp.DimensioneFont, QStringLiteral("7"));
    EXPECT_EQ(imp.OrientamentoStampa, QStringLiteral("V"));
    ASSERT_TRUE(AttestatoMolitura::stampa(a.db(), scelta(5, 5), a.percorso(), imp));
    confrontaGolden(QStringLiteral("registers/golden/attestato_molitura.txt"), a.fileStampa());
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
    EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
}

// The producer range: 0 is no bound on either side; producers without invoices in the period
// print nothing; an invoice with no linked lot shows 0.
TEST_F(AttestatoMolituraTest, IntervalloProduttori)
{
    const struct
    {
        qint64 da, al;
        QStringList attesi;
    } casi[] = {
        {0, 0, {"ROSSI MARIO", "BIANCHI LUCA"}},
        {5, 0, {"ROSSI MARIO", "BIANCHI LUCA"}},
        {0, 5, {"ROSSI MARIO"}},
        {6, 0, {"BIANCHI LUCA"}},
        {3, 4, {}},
        {9, 5, {}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.da).arg(c.al).toStdString());
        const QStringList righe = AttestatoMolitura::righe(a.db(), scelta(c.da, c.al), {});
        EXPECT_EQ(produttoriStampati(righe), c.attesi);
        EXPECT_EQ(righe.count(QString(QChar(12))), c.attesi.size());
    }
    const QStringList bianchi = AttestatoMolitura::righe(a.db(), scelta(9, 9), {});
    EXPECT_TRUE(bianchi.contains(QStringLiteral("|15/11/2024   | 6       |            0 |"
                                                "            0 |            0 |")));
    // An empty text still opens with its empty line.
    const qsizetype produttore = bianchi.indexOf(QStringLiteral("PRODUTTORE  BIANCHI LUCA"));
    EXPECT_EQ(bianchi.mid(produttore + 1, 5), (QStringList{{}, {}, {}, {}, {}}));
    EXPECT_EQ(bianchi.value(produttore + 6), QStringLiteral("FATTURE DI MOLITURA"));
}

// What a producer field's text counts as: the number before the first blank, else no bound.
TEST_F(AttestatoMolituraTest, CodiceDelCampo)
{
    const std::pair<const char *, qint64> casi[] = {
        {"12 ROSSI MARIO", 12}, {"12", 12}, {" 7 ", 7},       {"0 Primo produttore", 0},
        {"ROSSI", 0},           {"", 0},    {"1,5 ROSSI", 0}, {"3000000000", 3000000000},
    };
    for (const auto &[testo, codice] : casi) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(AttestatoMolitura::codiceCampo(QString::fromUtf8(testo)), codice);
    }
    EXPECT_EQ(AttestatoMolitura::testoProduttore(a.db(), 5), QStringLiteral("5 ROSSI MARIO"));
    EXPECT_FALSE(AttestatoMolitura::testoProduttore(a.db(), 77));
}

// The period's check: each message in its order.
TEST_F(AttestatoMolituraTest, Controllo)
{
    const struct
    {
        const char *dal, *al, *messaggio;
    } casi[] = {
        {"01/11/2024", "30/11/2024", ""},
        {"31/11/2024", "30/11/2024", "Data Errata!"},
        {"01/11/2024", "__/__/____", "Data Errata!"},
        {"01/11/2023", "30/11/2024", "Data Errata!"},
        {"30/11/2024", "01/11/2024", "Data Iniziale Maggiore Di Quella Finale!"},
        {"01/02/2025", "01/02/2025", ""},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.dal + std::string(" ") + c.al);
        EXPECT_EQ(AttestatoMolitura::controllo(QString::fromUtf8(c.dal), QString::fromUtf8(c.al),
                                               ContestoParametri::corrente()),
                  QString::fromUtf8(c.messaggio));
    }
}

// The text file: missing, empty, any line break, Windows-1252; saving writes CR LF lines and
// reads back the same.
TEST_F(AttestatoMolituraTest, FileDelTesto)
{
    EXPECT_FALSE(AttestatoMolitura::leggiTesto(a.percorso()));
    a.scrivi(AttestatoMolitura::NomeFile, QByteArray());
    EXPECT_EQ(AttestatoMolitura::leggiTesto(a.percorso()), QStringList());
    a.scrivi(AttestatoMolitura::NomeFile, "uno\r\ndue\nqualit\xe0\r\n\r\ncinque");
    EXPECT_EQ(AttestatoMolitura::leggiTesto(a.percorso()),
              (QStringList{"uno", "due", QStringLiteral("qualità"), "", "cinque"}));

    QString errore;
    ASSERT_TRUE(
        AttestatoMolitura::salvaTesto(a.percorso(), QStringLiteral("Attesto\nqualità"), errore));
    EXPECT_EQ(a.leggi(AttestatoMolitura::NomeFile), QByteArray("Attesto\r\nqualit\xe0\r\n"));
    EXPECT_EQ(AttestatoMolitura::leggiTesto(a.percorso()),
              (QStringList{"Attesto", QStringLiteral("qualità")}));

    // A folder that cannot take the file: the reason is given.
    EXPECT_FALSE(AttestatoMolitura::salvaTesto(a.file(QStringLiteral("manca/dentro")),
                                               QStringLiteral("x"), errore));
    EXPECT_FALSE(errore.isEmpty());
}

// Without the text file nothing is written and the earlier print file stays; a period without
// invoices still sends an empty print file.
TEST_F(AttestatoMolituraTest, FileMancanteEPeriodoVuoto)
{
    a.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    const Stampa::ImpostazioniStampa imp = AttestatoMolitura::impostazioni({}, QString(), false);
    EXPECT_FALSE(AttestatoMolitura::stampa(a.db(), scelta(0, 0), a.percorso(), imp));
    EXPECT_TRUE(a.messaggi.contiene(AttestatoMolitura::FileMancante));
    EXPECT_EQ(a.fileStampa(), QByteArray("precedente\r\n"));

    a.scrivi(AttestatoMolitura::NomeFile, "testo\r\n");
    AttestatoMolitura::Scelta vuoto = scelta(0, 0);
    vuoto.dal = vuoto.al = QStringLiteral("01/02/2025");
    EXPECT_TRUE(AttestatoMolitura::stampa(a.db(), vuoto, a.percorso(), imp));
    EXPECT_EQ(a.fileStampa(), QByteArray());
}

} // namespace
