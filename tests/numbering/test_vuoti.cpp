// No hole in a series: a number proposed before another workstation took a run back and stored
// after it comes down to the series' next number, and a number typed above the next one is
// stored only with the user's consent, for every family of documents and two workstations.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "support/MessaggiScriptati.h"

#include <algorithm>
#include <gtest/gtest.h>

using Progressivi::Esito;
using Progressivi::Famiglia;

namespace {

const QDate kData(2016, 11, 20);

// One family: the table a batch run stores in and the table a single-document window of
// another workstation stores in (the same one, or another table of a unified series), each
// with the kind it writes, and the statement that reads every number of the series.
struct CasoFamiglia
{
    const char *nome;
    Famiglia famiglia;
    bool unico;
    const char *tabellaCorsa, *tipoCorsa;
    const char *tabellaFinestra, *tipoFinestra;
    const char *numeri;
};

class VuotiNellaSerie : public ::testing::TestWithParam<CasoFamiglia>
{
protected:
    void SetUp() override
    {
        const CasoFamiglia &c = GetParam();
        a.parametri(QStringLiteral("2016/2017"), false, c.unico);
        b = db::Database::open(a.percorso());
        senzaVirgoletteDoppie(*b);
        serieCorsa =
            Progressivi::serieDocumento(a.db(), c.famiglia, QString::fromLatin1(c.tabellaCorsa));
        serieFinestra =
            Progressivi::serieDocumento(*b, c.famiglia, QString::fromLatin1(c.tabellaFinestra));
    }

    // Writes a document of the run (workstation A) or of the window (workstation B) with the
    // number the store hands over.
    std::function<void(qint32)> scriviCorsa()
    {
        return [this](qint32 n) {
            a.documento(QString::fromLatin1(GetParam().tabellaCorsa), n, kData,
                        QString::fromLatin1(GetParam().tipoCorsa));
        };
    }
    Esito salvaFinestra(const Progressivi::Documento &d)
    {
        return Progressivi::memorizza(*b, serieFinestra, d, [this](qint32 n) {
            b->execute(QStringLiteral("INSERT INTO %1 (%2, %3%4) VALUES (?, ?%5)")
                           .arg(db::Database::quoteIdentifier(
                                    QString::fromLatin1(GetParam().tabellaFinestra)),
                                numeroFinestra(), dataFinestra(),
                                tipoFinestra().isEmpty() ? QString()
                                                         : QStringLiteral(", ") + tipoFinestra(),
                                tipoFinestra().isEmpty() ? QString() : QStringLiteral(", ?")),
                       tipoFinestra().isEmpty()
                           ? QVariantList{n, kData}
                           : QVariantList{n, kData, QString::fromLatin1(GetParam().tipoFinestra)});
        });
    }
    // The window's table as the family describes it.
    const Progressivi::TabellaSerie &tabellaFinestra() const
    {
        return Progressivi::tabellaFamiglia(GetParam().famiglia,
                                            QString::fromLatin1(GetParam().tabellaFinestra));
    }
    QString numeroFinestra() const { return tabellaFinestra().campoNumero; }
    QString dataFinestra() const { return tabellaFinestra().campoData; }
    QString tipoFinestra() const
    {
        return *GetParam().tipoFinestra ? tabellaFinestra().campoTipo : QString();
    }

    // Every number of the series, in order, duplicates kept.
    std::vector<qint32> numeri()
    {
        std::vector<qint32> n;
        db::Statement st = a.db().query(QString::fromLatin1(GetParam().numeri));
        while (st.next())
            n.push_back(st.value(0).toInt());
        std::sort(n.begin(), n.end());
        return n;
    }
    static std::vector<qint32> daUnoA(qint32 n)
    {
        std::vector<qint32> v;
        for (qint32 i = 1; i <= n; ++i)
            v.push_back(i);
        return v;
    }

    ArchivioNumerazione a;
    db::DatabasePtr b;
    Progressivi::Serie serieCorsa, serieFinestra;
};

// Workstation A stores 1-2, then a run of 3-5 before printing it; workstation B opens a window
// meanwhile and is proposed 6; A's clerk answers No and the run is taken back; B stores its
// proposal after that: it comes down to 3, and B's clerk is told before the print.
TEST_P(VuotiNellaSerie, PropostoPrimaDelRitiroSalvatoDopo)
{
    for (qint32 n : {1, 2})
        ASSERT_TRUE(
            Progressivi::memorizza(a.db(), serieCorsa, {kData, n, true, false}, scriviCorsa())
                .memorizzato());
    std::vector<Progressivi::Documento> corsa{
        {kData, 3, true, false}, {kData, 4, true, false}, {kData, 5, true, false}};
    const auto riservate = Progressivi::memorizzaLotto(
        a.db(), serieCorsa, corsa, [&](std::size_t, qint32 n) { scriviCorsa()(n); });
    ASSERT_EQ(riservate.size(), 3u);

    const qint32 proposto = Progressivi::proponi(*b, serieFinestra);
    EXPECT_EQ(proposto, 6);

    for (auto &d : corsa)
        d.stampato = true;
    const auto tenuti = Progressivi::ritira(a.db(), serieCorsa, corsa, [&](std::size_t i) {
        const Progressivi::TabellaSerie &t = Progressivi::tabellaFamiglia(
            GetParam().famiglia, QString::fromLatin1(GetParam().tabellaCorsa));
        a.db().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                           .arg(db::Database::quoteIdentifier(t.tabella),
                                db::Database::quoteIdentifier(t.campoNumero)),
                       {corsa[i].numero});
    });
    EXPECT_TRUE(tenuti.empty());

    const Esito e = salvaFinestra({kData, proposto, true, false});
    ASSERT_TRUE(e.memorizzato());
    EXPECT_EQ(e.numero, 3);
    EXPECT_TRUE(e.abbassato);
    EXPECT_EQ(e.messaggio(), QStringLiteral("I numeri dal 3 sono stati liberati nel frattempo da "
                                            "un'altra postazione: il documento è stato salvato "
                                            "con il numero 3 invece del 6, perché la numerazione "
                                            "resti senza vuoti."));
    EXPECT_EQ(numeri(), daUnoA(3));
    // A run that follows goes on from there.
    EXPECT_EQ(Progressivi::proponi(a.db(), serieCorsa), 4);
}

// A number the clerk typed above the next one is asked about (default No) before the store,
// naming the hole. A run whose proposal a take-back left above the next number moves down as a
// whole, each number once; a proposal the clerk agreed to leave above it stays.
TEST_P(VuotiNellaSerie, NumeroDigitatoOltreIlProssimo)
{
    for (qint32 n : {1, 2})
        ASSERT_TRUE(salvaFinestra({kData, n, true, false}).memorizzato());

    {
        MessaggiScriptati m;
        m.rispondiNo();
        EXPECT_EQ(Progressivi::chiediVuoto(*b, serieFinestra, kData, 9, m),
                  Progressivi::Vuoto::Rifiutato);
        ASSERT_EQ(m.messaggi.size(), 1u);
        EXPECT_EQ(m.messaggi[0].testo, QStringLiteral("Il prossimo numero è 3: iniziando da 9 i "
                                                      "numeri 3–8 restano senza documento. "
                                                      "Continuare?"));
        EXPECT_EQ(m.messaggi[0].predefinita, Messaggi::Risposta::No);
        EXPECT_TRUE(m.contiene(QStringLiteral("Continuare?")));
        // The next number and the one after it leave no hole: nothing asked.
        EXPECT_EQ(Progressivi::chiediVuoto(*b, serieFinestra, kData, 3, m),
                  Progressivi::Vuoto::Nessuno);
        EXPECT_EQ(Progressivi::chiediVuoto(*b, serieFinestra, kData, 2, m),
                  Progressivi::Vuoto::Nessuno);
    }

    // A run whose proposal, 7-9, stands above the next number (the numbers before it were
    // taken back meanwhile) comes down to 3-5, each number once, and says so.
    const auto esiti = Progressivi::memorizzaLotto(
        a.db(), serieCorsa,
        {{kData, 7, true, false}, {kData, 8, true, false}, {kData, 9, true, false}},
        [&](std::size_t, qint32 n) { scriviCorsa()(n); });
    ASSERT_EQ(esiti.size(), 3u);
    EXPECT_EQ(esiti[0].numero, 3);
    EXPECT_EQ(esiti[2].numero, 5);
    EXPECT_EQ(Progressivi::avvisoNumeriSpostati(esiti, QStringLiteral("fatture")),
              QStringLiteral("I numeri dal 3 sono stati liberati nel frattempo da un'altra "
                             "postazione: le fatture sono numerate 3-5 invece che dal 7, perché "
                             "la numerazione resti senza vuoti."));
    EXPECT_EQ(numeri(), daUnoA(5));

    // With the clerk's consent (a mill starting mid-year) a run's first number stays where he
    // put it.
    Progressivi::Documento consenso{kData, 9, true, false};
    consenso.vuotoAmmesso = true;
    const Esito ammesso = salvaFinestra(consenso);
    ASSERT_TRUE(ammesso.memorizzato());
    EXPECT_EQ(ammesso.numero, 9);
    EXPECT_TRUE(ammesso.messaggio().isEmpty());
}

// A number typed and found used names the next free number, the one that continues the series.
TEST_P(VuotiNellaSerie, NumeroUsatoIndicaIlProssimo)
{
    for (qint32 n : {1, 2, 3})
        ASSERT_TRUE(salvaFinestra({kData, n, true, false}).memorizzato());
    const Esito e =
        Progressivi::memorizza(a.db(), serieCorsa, {kData, 2, false, false}, scriviCorsa());
    EXPECT_EQ(e.stato, Esito::Stato::NumeroOccupato);
    EXPECT_EQ(e.prossimo, 4);
    EXPECT_TRUE(e.messaggio().endsWith(
        QStringLiteral(": il documento non è stato salvato. Il prossimo numero libero è 4.")))
        << e.messaggio().toStdString();
    EXPECT_EQ(numeri(), daUnoA(3));
}

INSTANTIATE_TEST_SUITE_P(
    Famiglie, VuotiNellaSerie,
    ::testing::Values(
        CasoFamiglia{"FattureMolitura", Famiglia::Fattura, false, "FattureMolitura", "",
                     "FattureMolitura", "", "SELECT NFattura FROM FattureMolitura"},
        CasoFamiglia{"FattureSansaEVenditaOlioUnificate", Famiglia::Fattura, true,
                     "FatturaScaricoSansa", "", "FattureVenditaOlio", "Fattura",
                     "SELECT NFattura FROM FatturaScaricoSansa UNION ALL "
                     "SELECT NFattura FROM FattureVenditaOlio"},
        CasoFamiglia{"RicevuteFiscali", Famiglia::Ricevuta, false, "RicevuteFiscali", "",
                     "RicevuteFiscali", "", "SELECT NRicevuta FROM RicevuteFiscali"},
        CasoFamiglia{"RicevuteFiscaliEVenditaOlioUnificate", Famiglia::Ricevuta, true,
                     "RicevuteFiscali", "", "FattureVenditaOlio", "Ricevuta",
                     "SELECT NRicevuta FROM RicevuteFiscali UNION ALL "
                     "SELECT NFattura FROM FattureVenditaOlio"},
        CasoFamiglia{"AutofattureSansaEOliveUnificate", Famiglia::Autofattura, true,
                     "DocCessioneSansa", "AUTOFATTURA", "DocAcquistoOlive", "AUTOFATTURA",
                     "SELECT NDoc FROM DocCessioneSansa UNION ALL "
                     "SELECT NDoc FROM DocAcquistoOlive"},
        CasoFamiglia{"RicevuteProduttori", Famiglia::RicevutaAcquisto, false, "RicevuteProduttori",
                     "", "RicevuteProduttori", "", "SELECT NRicevuta FROM RicevuteProduttori"},
        CasoFamiglia{"DDTOlioESansaUnificati", Famiglia::DDT, true, "DdtScarico", "",
                     "DdtScaricoSansa", "CS",
                     "SELECT NDDT FROM DdtScarico UNION ALL SELECT NDDT FROM DdtScaricoSansa"}),
    [](const ::testing::TestParamInfo<CasoFamiglia> &i) { return std::string(i.param.nome); });

} // namespace
