// Series limited to fixed field values and counted over all dates, corrections inside the
// caller's transaction, runs with a check of the caller's, and two connections on one archive.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"
#include "invoicing/NumerazioneDocVarie.h"
#include "movements/DDTRitiro.h"

#include <gtest/gtest.h>

using Progressivi::Esito;
using Progressivi::Famiglia;

namespace {

const QDate kData(2016, 11, 20);

// Miscellaneous documents between two parties, as the separate numbering counts them.
class SeriePerCoppia : public ::testing::Test
{
protected:
    void SetUp() override { a.parametri(QStringLiteral("2016/2017"), false, true); }

    Progressivi::Serie serie(const QString &tipo, const QString &mittente,
                             const QString &destinatario)
    {
        const auto &tabella = Progressivi::tabellaFamiglia(
            tipo == QLatin1String("DDT")           ? Famiglia::DDT
            : tipo == QLatin1String("AUTOFATTURA") ? Famiglia::Autofattura
                                                   : Famiglia::Fattura,
            QStringLiteral("DocVarie"));
        return Progressivi::serieValoriFissi(tabella,
                                             {{QStringLiteral("CodMittente"), mittente},
                                              {QStringLiteral("CodDestinatario"), destinatario}});
    }
    // Stores the next document of the pair and returns its number.
    qint32 emetti(const QString &tipo, const QString &mittente, const QString &destinatario,
                  const QDate &data = kData)
    {
        const auto s = serie(tipo, mittente, destinatario);
        const qint32 proposto =
            Progressivi::prossimoNumero(a.db(), s, Progressivi::inizioNumerazione(a.db()));
        const Esito e =
            Progressivi::memorizza(a.db(), s, {data, proposto, true, false}, [&](qint32 n) {
                a.db().execute(QStringLiteral("INSERT INTO \"DocVarie\" (\"NDOC\", "
                                              "\"TipoDOC\", \"CodMittente\", "
                                              "\"CodDestinatario\", \"DataDoc\") "
                                              "VALUES (?, ?, ?, ?, ?)"),
                               {n, tipo, mittente, destinatario, data});
            });
        EXPECT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
        return e.numero;
    }
    ArchivioNumerazione a;
};

// Oil withdrawal documents and miscellaneous transport documents not numbered apart share one
// series, with unified numbering or without: an ordinary sequence of both never issues a number
// twice. Without unified numbering the series is the withdrawal documents' own, so the pomace
// documents' numbers do not move it.
class DueDocumentiDiTrasporto : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        a.parametri(QStringLiteral("2016/2017"), false, GetParam());
        a.db().execute(
            QStringLiteral("UPDATE \"Parametri\" SET \"NumeratoreSeparatoDocVarie\" = 0"));
        a.documento(QStringLiteral("DdtScaricoSansa"), 40, kData, QStringLiteral("CS"));
    }
    Esito ritiro(qint32 numero, bool proposto = true)
    {
        return Progressivi::memorizza(
            a.db(),
            Progressivi::serieDocumento(a.db(), Famiglia::DDT, QStringLiteral("DDTSCARICO")),
            {kData, numero, proposto, false}, [&](qint32 n) {
                a.db().execute(QStringLiteral("INSERT INTO \"DDTSCARICO\" (\"NDDT\", "
                                              "\"Data\") VALUES (?, ?)"),
                               {n, kData});
            });
    }
    Esito vario(qint32 numero)
    {
        const auto s = NumerazioneDocVarie::serie(a.db(), QStringLiteral("DDT"),
                                                  QStringLiteral("C3"), QStringLiteral("P12"));
        return Progressivi::memorizza(a.db(), *s, {kData, numero, true, false}, [&](qint32 n) {
            a.db().execute(QStringLiteral("INSERT INTO \"DocVarie\" (\"NDOC\", \"TipoDOC\", "
                                          "\"CodMittente\", \"CodDestinatario\", "
                                          "\"DataDoc\") VALUES (?, 'DDT', 'C3', 'P12', ?)"),
                           {n, kData});
        });
    }
    ArchivioNumerazione a;
};

TEST_P(DueDocumentiDiTrasporto, NessunNumeroDueVolte)
{
    const qint32 primo = GetParam() ? 41 : 1;
    QList<qint32> emessi;
    for (const char tipo : {'R', 'V', 'R', 'V', 'V', 'R'}) {
        SCOPED_TRACE(tipo);
        const bool diRitiro = tipo == 'R';
        const qint32 proposto =
            diRitiro ? DDTRitiro::proponiNumero(a.db())
                     : *NumerazioneDocVarie::proponi(a.db(), QStringLiteral("DDT"),
                                                     QStringLiteral("C3"), QStringLiteral("P12"));
        const Esito e = diRitiro ? ritiro(proposto) : vario(proposto);
        ASSERT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
        EXPECT_EQ(e.numero, proposto);
        emessi << e.numero;
    }
    QList<qint32> attesi;
    for (qint32 n = primo; n < primo + 6; ++n)
        attesi << n;
    EXPECT_EQ(emessi, attesi);
    // A number typed on a withdrawal document that a miscellaneous one holds is refused.
    const Esito doppio = ritiro(primo + 1, false);
    EXPECT_EQ(doppio.stato, Esito::Stato::NumeroOccupato);
    EXPECT_EQ(doppio.occupante->tabella, QStringLiteral("DocVarie"));
}

INSTANTIATE_TEST_SUITE_P(Numerazione, DueDocumentiDiTrasporto, ::testing::Values(false, true),
                         [](const auto &caso) {
                             return std::string(caso.param ? "Unica" : "PerTabella");
                         });

// Invoices from C3 to P12 count 1, 2; a self-invoice between them starts again; the same pair
// with the roles swapped is another series.
TEST_F(SeriePerCoppia, SeparataPerTipoECoppiaOrdinata)
{
    EXPECT_EQ(emetti(QStringLiteral("FATTURA"), QStringLiteral("C3"), QStringLiteral("P12")), 1);
    EXPECT_EQ(emetti(QStringLiteral("FATTURA"), QStringLiteral("C3"), QStringLiteral("P12")), 2);
    EXPECT_EQ(emetti(QStringLiteral("AUTOFATTURA"), QStringLiteral("C3"), QStringLiteral("P12")),
              1);
    EXPECT_EQ(emetti(QStringLiteral("FATTURA"), QStringLiteral("P12"), QStringLiteral("C3")), 1);
    // The family counter is not touched by the pair's own numbers... but sees the rows.
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 3);
}

// Counted over all dates: a document of an earlier numbering year still holds its number, and a
// date before the pair's latest document is refused.
TEST_F(SeriePerCoppia, ContataSuTutteLeDate)
{
    emetti(QStringLiteral("DDT"), QStringLiteral("C3"), QStringLiteral("P12"), QDate(2014, 3, 1));
    const auto s = serie(QStringLiteral("DDT"), QStringLiteral("C3"), QStringLiteral("P12"));
    EXPECT_EQ(Progressivi::prossimoNumero(a.db(), s, Progressivi::inizioNumerazione(a.db())), 2);
    ASSERT_TRUE(Progressivi::documentoConNumero(a.db(), s, kData, 1).has_value());
    EXPECT_EQ(Progressivi::dataUltimoDocumento(a.db(), s, kData), QDate(2014, 3, 1));
    const Esito e =
        Progressivi::memorizza(a.db(), s, {QDate(2014, 2, 1), 2, true, false}, [](qint32) {});
    EXPECT_EQ(e.stato, Esito::Stato::DataAnteriore);
}

// The parties are bound values: a code holding quotes or wildcards matches only itself.
TEST_F(SeriePerCoppia, CodiciConCaratteriSpecialiSonoValori)
{
    emetti(QStringLiteral("FATTURA"), QStringLiteral("C'3"), QStringLiteral("P%"));
    const auto s = serie(QStringLiteral("FATTURA"), QStringLiteral("C'3"), QStringLiteral("P12"));
    EXPECT_EQ(Progressivi::prossimoNumero(a.db(), s, Progressivi::inizioNumerazione(a.db())), 1);
}

class Correzione : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.parametri(QStringLiteral("2016/2017"), false, true);
        for (qint32 n : {1, 2})
            Progressivi::memorizza(a.db(), fatture, {kData, n, true, false}, [&](qint32 numero) {
                a.documento(QStringLiteral("FattureMolitura"), numero, kData);
            });
    }
    Esito correggi(qint32 da, qint32 a_, const QDate &data = kData)
    {
        a.db().begin(db::Database::TransactionMode::Immediate);
        const Esito e =
            Progressivi::correggi(a.db(), fatture, {kData, da, data, a_}, [&](qint32 n) {
                a.db().execute(QStringLiteral("UPDATE \"FattureMolitura\" SET \"NFattura\" = ?, "
                                              "\"Data\" = ? WHERE \"NFattura\" = ?"),
                               {n, data, da});
            });
        a.db().commit();
        return e;
    }
    qint64 registrato(qint32 n)
    {
        return a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\" WHERE "
                                      "\"Numero\" = %1")
                           .arg(n));
    }
    ArchivioNumerazione a;
    Progressivi::Serie fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
};

TEST_F(Correzione, NumeroLiberoRilasciaIlVecchioERegistraIlNuovo)
{
    const Esito e = correggi(2, 7);
    ASSERT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
    EXPECT_EQ(registrato(2), 0);
    EXPECT_EQ(registrato(7), 1);
    EXPECT_FALSE(Progressivi::documentoConNumero(a.db(), fatture, kData, 2).has_value());
}

TEST_F(Correzione, NumeroOccupatoNonCambiaNulla)
{
    a.documento(QStringLiteral("FatturaScaricoSansa"), 5, kData);
    const Esito e = correggi(2, 5);
    EXPECT_EQ(e.stato, Esito::Stato::NumeroOccupato);
    EXPECT_EQ(e.messaggio(), QStringLiteral("Il numero 5 è già usato dal documento del "
                                            "20/11/2016 (Fatture scarico sansa): il documento "
                                            "non è stato salvato. Indicare un altro numero."));
    EXPECT_EQ(registrato(2), 1);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\" WHERE "
                                     "\"NFattura\" = 2")),
              1);
}

// A date moved within the numbering year keeps the number, even an earlier date: the document
// already stands in the series.
TEST_F(Correzione, SoloLaDataTieneIlNumero)
{
    const Esito e = correggi(1, 1, QDate(2016, 11, 2));
    ASSERT_TRUE(e.memorizzato());
    EXPECT_EQ(registrato(1), 1);
}

TEST_F(Correzione, SenzaTransazioneDelChiamanteRifiutata)
{
    EXPECT_THROW(Progressivi::correggi(a.db(), fatture, {kData, 1, kData, 9}, [](qint32) {}),
                 std::logic_error);
}

// A number stored by a second connection after this one proposed it: the correction sees it in
// its own transaction.
TEST_F(Correzione, NumeroPresoDaUnaSecondaConnessione)
{
    auto altra = db::Database::open(a.percorso());
    Progressivi::memorizza(*altra, fatture, {kData, 3, true, false}, [&](qint32 n) {
        altra->execute(
            QStringLiteral(
                "INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") VALUES (?, ?)"),
            {n, kData});
    });
    EXPECT_EQ(correggi(2, 3).stato, Esito::Stato::NumeroOccupato);
}

// A run printed with the numbers proposed on one connection while a second connection stored
// one of them, and a document the caller's check holds back: both left unstored, reported by
// number, the others stored in the one transaction.
TEST(LottoConVerifica, SecondaConnessioneEControlloDelChiamante)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, true);
    const auto fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
    const qint32 primo = Progressivi::ProgressivoFattura(a.db());
    ASSERT_EQ(primo, 1);

    auto altra = db::Database::open(a.percorso());
    // Number 2 typed there: it stays where it was typed.
    Progressivi::memorizza(*altra, fatture, {kData, 2, false, false}, [&](qint32 n) {
        altra->execute(
            QStringLiteral("INSERT INTO \"FatturaScaricoSansa\" (\"NFattura\", \"Data\") "
                           "VALUES (?, ?)"),
            {n, kData});
    });

    std::vector<Progressivi::Documento> stampati;
    for (qint32 n : {1, 2, 3, 4})
        stampati.push_back({kData, n, true, true});
    std::vector<qint32> scritti;
    const auto esiti = Progressivi::memorizzaLotto(
        a.db(), fatture, stampati,
        [](std::size_t i) {
            return i == 2 ? QStringLiteral("Il lotto 12 è stato fatturato nel frattempo.")
                          : QString();
        },
        [&](std::size_t, qint32 n) {
            scritti.push_back(n);
            a.documento(QStringLiteral("FattureMolitura"), n, kData);
        });
    ASSERT_EQ(esiti.size(), 4u);
    EXPECT_EQ(scritti, (std::vector<qint32>{1, 4}));
    EXPECT_EQ(esiti[1].stato, Esito::Stato::NumeroOccupato);
    EXPECT_TRUE(esiti[1].altraPostazione);
    EXPECT_EQ(esiti[2].stato, Esito::Stato::Escluso);
    EXPECT_EQ(Progressivi::rapportoNonMemorizzati(esiti),
              QStringLiteral("Documento n. 2: il numero 2 è stato assegnato nel frattempo da "
                             "un'altra postazione: il documento già stampato non è stato "
                             "salvato. Ristampare il documento con un nuovo numero.\n"
                             "Documento n. 3: il lotto 12 è stato fatturato nel frattempo."));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\" WHERE "
                                     "\"Numero\" = 3")),
              0);
}

} // namespace

namespace {

// The latest document of a series names its table, number and date, across the family's
// tables; documents of another numbering year do not count.
TEST(UltimoDocumento, PiuRecenteDellaSerieNellAnno)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, true);
    const auto fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
    EXPECT_FALSE(Progressivi::ultimoDocumento(a.db(), fatture, kData).has_value());
    a.documento(QStringLiteral("FattureMolitura"), 4, QDate(2016, 11, 18));
    a.documento(QStringLiteral("FatturaScaricoSansa"), 6, QDate(2016, 11, 19));
    a.documento(QStringLiteral("FattureMolitura"), 5, QDate(2016, 11, 19));
    a.documento(QStringLiteral("FattureMolitura"), 9, QDate(2015, 12, 30));
    const auto u = Progressivi::ultimoDocumento(a.db(), fatture, kData);
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->numero, 6);
    EXPECT_EQ(u->data, QDate(2016, 11, 19));
    EXPECT_EQ(u->descrizione, QStringLiteral("Fatture scarico sansa"));
}

} // namespace
