// Series limited to fixed field values and counted over all dates, corrections inside the
// caller's transaction, runs with a check of the caller's, and two connections on one archive.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"
#include "invoicing/NumerazioneDocVarie.h"
#include "movements/DDTRitiro.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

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
    Esito correggi(qint32 da, qint32 a_, const QDate &data = kData,
                   std::optional<Progressivi::NumeriVuoti> ammesso = std::nullopt)
    {
        a.db().begin(db::Database::TransactionMode::Immediate);
        const Esito e = Progressivi::correggi(
            a.db(), fatture, {kData, da, data, a_, std::move(ammesso)}, [&](qint32 n) {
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
    // The last invoice moved to 7 leaves 2–6 without a document: refused until agreed to.
    Esito e = correggi(2, 7);
    ASSERT_EQ(e.stato, Esito::Stato::Vuoto);
    EXPECT_EQ(e.vuoti, (Progressivi::NumeriVuoti{{2, 6}}));
    EXPECT_EQ(registrato(2), 1);
    e = correggi(2, 7, kData, e.vuoti);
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

// A document moved from the calendar year before the numbering year into it: the number it
// frees is counted in its old year, the new number in the new one.
TEST_F(Correzione, DaUnAnnoAllAltro)
{
    const QDate dicembre(2015, 12, 10);
    for (qint32 n = 1; n <= 4; ++n)
        a.documento(QStringLiteral("FattureMolitura"), n, dicembre);
    auto sposta = [&](qint32 da, const QDate &data, qint32 numero,
                      std::optional<Progressivi::NumeriVuoti> ammesso = std::nullopt) {
        db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
        const Esito e = Progressivi::correggi(
            a.db(), fatture, {dicembre, da, data, numero, std::move(ammesso)}, [&](qint32 n) {
                a.db().execute(QStringLiteral("UPDATE \"FattureMolitura\" SET \"NFattura\" = ?, "
                                              "\"Data\" = ? WHERE \"NFattura\" = ? AND "
                                              "\"Data\" = ?"),
                               {n, data, da, dicembre});
            });
        if (e.memorizzato())
            tx.commit();
        return e;
    };
    // 3 leaves 2015 with 4 above it; in 2016 it continues the series.
    Esito e = sposta(3, QDate(2016, 1, 2), 3);
    ASSERT_EQ(e.stato, Esito::Stato::Vuoto);
    EXPECT_EQ(e.vuoti, (Progressivi::NumeriVuoti{{3, 3}}));
    EXPECT_EQ(Progressivi::domandaVuoto(e),
              QStringLiteral("Correggendo la data del numero 3 in 02/01/2016 il numero 3 resta "
                             "senza documento. Continuare?"));
    // The last of 2015 moved to 2016's next number leaves no hole in either year.
    e = sposta(4, QDate(2016, 1, 2), 3);
    EXPECT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
}

// A stored invoice's number corrected through the question about the numbers it would leave
// without a document: the invoices of the series before, the correction, the question (none
// when nothing is left empty) and the answer, the invoices after.
struct CasoCorrezioneVuoto
{
    const char *nome;
    std::vector<qint32> prima;
    qint32 da, a;
    const char *domanda; // nullptr: no question
    bool si;
    std::vector<qint32> dopo;
};

std::vector<qint32> daA(qint32 primo, qint32 ultimo, std::vector<qint32> altri = {})
{
    std::vector<qint32> v;
    for (qint32 n = primo; n <= ultimo; ++n)
        v.push_back(n);
    v.insert(v.end(), altri.begin(), altri.end());
    std::sort(v.begin(), v.end());
    return v;
}

class CorrezioneConVuoti : public ::testing::TestWithParam<CasoCorrezioneVuoto>
{
protected:
    void SetUp() override
    {
        a.parametri(QStringLiteral("2016/2017"), false, true);
        for (qint32 n : GetParam().prima)
            a.documento(QStringLiteral("FattureMolitura"), n, kData);
    }
    // The correction as a window runs it: each try in a transaction of its own, `primaDi(i)`
    // run before try `i` (another workstation storing meanwhile).
    Esito correggi(qint32 da, qint32 a_, const std::function<void(int)> &primaDi = {})
    {
        int tentativo = 0;
        return *Progressivi::correggiChiedendo(
            m, [&](const std::optional<Progressivi::VuotiSerie> &ammesso) {
                if (primaDi)
                    primaDi(tentativo);
                ++tentativo;
                db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
                const Esito e = Progressivi::correggi(
                    a.db(), fatture, {kData, da, kData, a_, ammesso}, [&](qint32 n) {
                        a.db().execute(QStringLiteral("UPDATE \"FattureMolitura\" SET "
                                                      "\"NFattura\" = ? WHERE \"NFattura\" = ?"),
                                       {n, da});
                    });
                if (e.memorizzato())
                    tx.commit();
                return e;
            });
    }
    std::vector<qint32> numeri()
    {
        std::vector<qint32> v;
        db::Statement st =
            a.db().query(QStringLiteral("SELECT \"NFattura\" FROM \"FattureMolitura\" ORDER BY 1"));
        while (st.next())
            v.push_back(qint32(st.value(0).toLongLong()));
        return v;
    }
    ArchivioNumerazione a;
    MessaggiScriptati m;
    Progressivi::Serie fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
};

TEST_P(CorrezioneConVuoti, ChiedeDeiNumeriSenzaDocumento)
{
    const CasoCorrezioneVuoto &c = GetParam();
    if (c.domanda)
        m.rispondi(c.si ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
    const Esito e = correggi(c.da, c.a);
    if (c.domanda) {
        ASSERT_EQ(m.messaggi.size(), 1u);
        EXPECT_EQ(m.messaggi[0].testo, QString::fromUtf8(c.domanda));
        EXPECT_EQ(m.messaggi[0].predefinita, Messaggi::Risposta::No);
        m.pulisci();
    } else {
        EXPECT_TRUE(m.messaggi.empty()) << m.testi_mostrati().join('\n').toStdString();
    }
    EXPECT_EQ(e.memorizzato(), !c.domanda || c.si) << e.messaggio().toStdString();
    if (!e.memorizzato()) {
        EXPECT_TRUE(e.rinuncia);
        EXPECT_EQ(e.messaggio(), QString());
    }
    EXPECT_EQ(numeri(), c.dopo);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CorrezioneConVuoti,
    ::testing::Values(
        CasoCorrezioneVuoto{"UltimoOltreIlProssimo", daA(1, 22), 22, 30,
                            "Correggendo il numero 22 in 30 i numeri 22–29 restano senza "
                            "documento. Continuare?",
                            true, daA(1, 21, {30})},
        CasoCorrezioneVuoto{"UltimoOltreIlProssimoNo", daA(1, 22), 22, 30,
                            "Correggendo il numero 22 in 30 i numeri 22–29 restano senza "
                            "documento. Continuare?",
                            false, daA(1, 22)},
        CasoCorrezioneVuoto{"UltimoAlProssimo", daA(1, 22), 22, 23,
                            "Correggendo il numero 22 in 23 il numero 22 resta senza documento. "
                            "Continuare?",
                            true, daA(1, 21, {23})},
        CasoCorrezioneVuoto{"MedioInFondo", daA(1, 10), 5, 11,
                            "Correggendo il numero 5 in 11 il numero 5 resta senza documento. "
                            "Continuare?",
                            true, daA(1, 4, {6, 7, 8, 9, 10, 11})},
        CasoCorrezioneVuoto{"MedioOltreIlProssimo", daA(1, 10), 5, 14,
                            "Correggendo il numero 5 in 14 i numeri 5, 11–13 restano senza "
                            "documento. Continuare?",
                            false, daA(1, 10)},
        // Into a number freed earlier: the hole closes, nothing to ask.
        CasoCorrezioneVuoto{"UltimoNelVuoto", daA(1, 4, {6, 7, 8, 9, 10}), 10, 5, nullptr, true,
                            daA(1, 9)},
        // Into the hole from the middle: the hole moves to the old number.
        CasoCorrezioneVuoto{"MedioNelVuoto", daA(1, 4, {6, 7, 8, 9, 10}), 8, 5,
                            "Correggendo il numero 8 in 5 il numero 8 resta senza documento. "
                            "Continuare?",
                            true, daA(1, 7, {9, 10})},
        // A hole the series already had (a start at 20) is not the correction's.
        CasoCorrezioneVuoto{"VuotoPrecedenteNonNominato", daA(1, 10, {20}), 20, 25,
                            "Correggendo il numero 20 in 25 i numeri 20–24 restano senza "
                            "documento. Continuare?",
                            true, daA(1, 10, {25})},
        CasoCorrezioneVuoto{"StessoNumero", daA(1, 10), 7, 7, nullptr, true, daA(1, 10)}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Between the question and the correction another workstation stores 23: the hole agreed to
// (22–29) is not the one the correction would now leave, so it is refused with a message to
// retry, and nothing changes; the retry asks about the hole as it stands.
TEST_F(Correzione, VuotoCambiatoDaUnaSecondaConnessione)
{
    for (qint32 n = 3; n <= 22; ++n)
        a.documento(QStringLiteral("FattureMolitura"), n, kData);
    MessaggiScriptati m;
    auto altra = db::Database::open(a.percorso());
    auto correggiChiedendo = [&](const std::function<void(int)> &primaDi) {
        int tentativo = 0;
        return *Progressivi::correggiChiedendo(
            m, [&](const std::optional<Progressivi::VuotiSerie> &ammesso) {
                primaDi(tentativo++);
                db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
                const Esito e = Progressivi::correggi(
                    a.db(), fatture, {kData, 22, kData, 30, ammesso}, [&](qint32 n) {
                        a.db().execute(QStringLiteral("UPDATE \"FattureMolitura\" SET "
                                                      "\"NFattura\" = ? WHERE \"NFattura\" = 22"),
                                       {n});
                    });
                if (e.memorizzato())
                    tx.commit();
                return e;
            });
    };
    m.rispondiSi();
    Esito e = correggiChiedendo([&](int tentativo) {
        if (tentativo == 1)
            Progressivi::memorizza(*altra, fatture, {kData, 23, false, false}, [&](qint32 n) {
                altra->execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", "
                                              "\"Data\") VALUES (?, ?)"),
                               {n, kData});
            });
    });
    EXPECT_TRUE(m.contiene(QStringLiteral("i numeri 22–29 restano")));
    ASSERT_EQ(e.stato, Esito::Stato::Vuoto);
    EXPECT_TRUE(e.vuotoCambiato);
    EXPECT_EQ(e.messaggio(),
              QStringLiteral("Un'altra postazione ha cambiato nel frattempo la numerazione. "
                             "Correggendo il numero 22 in 30 i numeri 22, 24–29 restano senza "
                             "documento: la correzione non è stata salvata. Riprovare."));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\" WHERE "
                                     "\"NFattura\" = 22")),
              1);

    m.rispondiSi();
    e = correggiChiedendo([](int) {});
    EXPECT_TRUE(m.contiene(QStringLiteral("Correggendo il numero 22 in 30 i numeri 22, 24–29 "
                                          "restano senza documento. Continuare?")));
    ASSERT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
    EXPECT_TRUE(Progressivi::documentoConNumero(*altra, fatture, kData, 30).has_value());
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
