// The batch run of the milling invoices: its checks and messages in order, the print pass, the
// final question and the storing of what was printed.
#include "ArchivioFatture.h"

#include "consegna/LetturaConsegna.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/numbering/CorseInCorso.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/CorsaFatture.h"
#include "invoicing/FatturaMolitura.h"
#include "invoicing/FatturazioneMoliture.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/LayoutDocumenti.h"
#include "printing/StampaFattura.h"
#include "printing/Uscita.h"
#include "support/MessaggiScriptati.h"
#include "support/StampaFinta.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

using CorsaFatture::Campo;
using CorsaFatture::Fine;

namespace {

const QDate kNovembre(2016, 11, 10);

CorsaFatture::Ingressi ingressi()
{
    CorsaFatture::Ingressi in;
    in.dal = QStringLiteral("01/11/2016");
    in.al = QStringLiteral("30/11/2016");
    in.dataFattura = QStringLiteral("30/11/2016");
    in.ultimo = QStringLiteral("1");
    in.prezzoA = QStringLiteral("0,12");
    in.prezzoB = QStringLiteral("0");
    in.prezzoOlio = QStringLiteral("4");
    in.prezzoOlioBio = QStringLiteral("4");
    in.prezzoSansa = QStringLiteral("0");
    in.descrizioneA = QStringLiteral("PER MOLITURA OLIVE Comun VS/CONTO ");
    in.descrizioneMolenda = QStringLiteral("OLIO CORR. IN NATURA");
    in.descrizioneSansa = QStringLiteral("SANSA VERGINE DI OLIVA");
    return in;
}

class Corsa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Producer 10: a kind A lot paid in money (invoiced) and a kind B one whose price is
        // empty (nothing to charge). Producer 20: a lot paid in oil. Producer 30 is not in the
        // registry.
        a.produttore(10, QStringLiteral("ROSSI"), QStringLiteral("111"));
        a.produttore(20, QStringLiteral("VERDI"), QStringLiteral("222"));
        a.lotto(1, 10, kNovembre, QStringLiteral("DENARO"), 1000, 0);
        a.lotto(2, 10, kNovembre, QStringLiteral("DENARO"), 500, 1);
        a.lotto(3, 20, kNovembre, QStringLiteral("NATURA"), 800, 0, 30);
        a.lotto(4, 30, kNovembre, QStringLiteral("DENARO"), 700, 0);
        osservatore.stampa = [this](DocumentoStampa &d) {
            stampate << d.NDOC + QLatin1Char(':') + d.Destinatario_Riga1;
            if (dopoStampa)
                dopoStampa();
            return true;
        };
    }
    CorsaFatture::Risultato esegui(const CorsaFatture::Ingressi &in = ingressi())
    {
        return CorsaFatture::esegui(a.db(), in, a.parametri(), m, osservatore);
    }
    qint64 fatture() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")); }

    ArchivioFatture a;
    MessaggiScriptati m;
    CorsaFatture::Osservatore osservatore;
    QStringList stampate;
    std::function<void()> dopoStampa;
};

struct CasoControllo
{
    const char *nome;
    const char *dal, *al, *ultimo, *dataFattura, *prezzoA, *prezzoOlio;
    const char *messaggio;
    Campo campo;
};

class ControlloCorsa : public ::testing::TestWithParam<CasoControllo>
{
};

// The first wrong input wins, in the window's order.
TEST_P(ControlloCorsa, PrimoErrore)
{
    const auto &c = GetParam();
    ArchivioFatture a;
    CorsaFatture::Ingressi in = ingressi();
    in.dal = QString::fromLatin1(c.dal);
    in.al = QString::fromLatin1(c.al);
    in.ultimo = QString::fromLatin1(c.ultimo);
    in.dataFattura = QString::fromLatin1(c.dataFattura);
    in.prezzoA = QString::fromLatin1(c.prezzoA);
    in.prezzoB.clear();
    in.prezzoOlio = QString::fromLatin1(c.prezzoOlio);
    in.prezzoSansa.clear();
    const auto e = CorsaFatture::controllo(in, a.parametri());
    EXPECT_EQ(e.ok, QString::fromLatin1(c.messaggio).isEmpty());
    EXPECT_EQ(e.messaggio, QString::fromLatin1(c.messaggio));
    EXPECT_EQ(e.campo, c.campo);
}

INSTANTIATE_TEST_SUITE_P(
    Corsa, ControlloCorsa,
    ::testing::Values(CasoControllo{"Valido", "01/11/2016", "30/11/2016", "1", "30/11/2016", "0,12",
                                    "", "", Campo::Nessuno},
                      CasoControllo{"DalNonData", "31/11/2016", "x", "x", "x", "", "",
                                    "Data Errata!", Campo::DataDal},
                      CasoControllo{"DalFuoriCampagna", "01/11/2015", "30/11/2016", "1",
                                    "30/11/2016", "1", "", "Data Errata!", Campo::DataDal},
                      CasoControllo{"AlErrato", "01/11/2016", "", "x", "x", "", "", "Data Errata!",
                                    Campo::DataAl},
                      CasoControllo{"DateInvertite", "02/11/2016", "01/11/2016", "x", "x", "", "",
                                    "Data Iniziale Maggiore Di Quella Finale!", Campo::DataDal},
                      CasoControllo{"UltimoNonNumero", "01/11/2016", "30/11/2016", "a", "x", "", "",
                                    "Inizio Numerazione Errato!", Campo::Ultimo},
                      CasoControllo{"UltimoZero", "01/11/2016", "30/11/2016", "0", "x", "", "",
                                    "Inizio Numerazione Errato!", Campo::Ultimo},
                      CasoControllo{"UltimoDecimale", "01/11/2016", "30/11/2016", "2,5", "x", "",
                                    "", "Inizio Numerazione Errato!", Campo::Ultimo},
                      CasoControllo{"UltimoOltreIlLimite", "01/11/2016", "30/11/2016",
                                    "99999999999", "x", "", "",
                                    "Il numero 99999999999 supera il limite di 2147483647 dei "
                                    "numeri dei documenti: indicare un numero da 1 a 2147483647.",
                                    Campo::Ultimo},
                      CasoControllo{"DataFattura", "01/11/2016", "30/11/2016", "3", "01/01/2018",
                                    "", "", "Data Fattura Errata!", Campo::DataFattura},
                      CasoControllo{"NessunPrezzo", "01/11/2016", "30/11/2016", "3", "30/11/2016",
                                    "x", "", "dati Non Validi!", Campo::Prezzi},
                      CasoControllo{"SoloMolenda", "01/11/2016", "30/11/2016", "3", "30/11/2016",
                                    "", "4", "", Campo::Nessuno}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Corsa, ControlloFallitoMostraIlMessaggio)
{
    CorsaFatture::Ingressi in = ingressi();
    in.ultimo = QStringLiteral("x");
    const auto r = esegui(in);
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Inizio Numerazione Errato!")));
    EXPECT_TRUE(stampate.isEmpty());
}

TEST_F(Corsa, UnSoloProduttoreSenzaScelta)
{
    CorsaFatture::Ingressi in = ingressi();
    in.unSoloProduttore = true;
    const auto r = esegui(in);
    EXPECT_EQ(r.campo, Campo::Produttore);
    EXPECT_TRUE(m.contiene(QStringLiteral("Specificare il produttore")));
}

TEST_F(Corsa, NienteDaFatturare)
{
    CorsaFatture::Ingressi in = ingressi();
    in.dal = in.al = QStringLiteral("01/12/2016");
    EXPECT_EQ(esegui(in).fine, Fine::NienteDaFatturare);
    EXPECT_TRUE(
        m.contiene(QStringLiteral("Non ci sono movimenti da fatturare nella data indicata!")));
}

// A run of one kind of milling that finds nothing names the period's lots still to invoice
// under the other kinds, so the clerk knows which kind to choose.
TEST_F(Corsa, NienteDaFatturareNominaILottiDegliAltriTipi)
{
    a.db().execute(QStringLiteral("UPDATE Movimenti SET MolituraFreddo = 1 WHERE NMovimento IN "
                                  "(1, 3)"));
    a.db().execute(QStringLiteral("UPDATE Movimenti SET PSF = 1 WHERE NMovimento = 4"));
    a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURAMOLITURA = 'SI' WHERE "
                                  "NMovimento = 2"));
    CorsaFatture::Ingressi in = ingressi();
    EXPECT_EQ(esegui(in).fine, Fine::NienteDaFatturare);
    EXPECT_TRUE(m.contiene(
        QStringLiteral("Non ci sono movimenti da fatturare nella data indicata!\n"
                       "Restano da fatturare, scegliendo un altro Tipo Moliture, i lotti del "
                       "periodo di:\n"
                       "- \"Prima spremitura a freddo\": 1 lotto (4)\n"
                       "- \"Estratto a freddo\": 2 lotti (1, 3)")))
        << m.testi_mostrati().join('|').toStdString();
}

// Only groups with something to charge print; producer 30 (missing) and the kind B lot of 10
// give none. Yes stores exactly the two invoices printed, marks and links only their lots and
// reports the others by producer.
TEST_F(Corsa, SiMemorizzaQuantoStampato)
{
    m.rispondiSi();
    const auto r = esegui();
    ASSERT_EQ(r.fine, Fine::Memorizzata);
    EXPECT_EQ(stampate,
              (QStringList{QStringLiteral("1:10 ROSSI A"), QStringLiteral("2:20 VERDI A")}));
    EXPECT_TRUE(m.contiene(QStringLiteral("La stampa delle fatture di molitura è avvenuta "
                                          "correttamente?")));
    EXPECT_TRUE(m.contiene(QStringLiteral("Lotti rimasti da fatturare:\nProduttore 10: lotti 2\n"
                                          "Produttore 30: lotti 4")));
    EXPECT_EQ(fatture(), 2);
    EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
    EXPECT_EQ(a.marca(3), QStringLiteral("SI"));
    EXPECT_EQ(a.marca(2), QStringLiteral("NO"));
    EXPECT_EQ(a.marca(4), QStringLiteral("NO"));
    EXPECT_EQ(
        a.collegamento(1),
        a.conta(QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\" WHERE \"NFattura\" = 1")));
    EXPECT_NE(a.collegamento(1), a.collegamento(3));
    // The stored totals are the printed ones: 1000 kg at 0,12 and 22 %.
    EXPECT_DOUBLE_EQ(a.db()
                         .scalar(QStringLiteral("SELECT \"TotDoc\" FROM \"FattureMolitura\" "
                                                "WHERE \"NFattura\" = 1"))
                         .toDouble(),
                     146.4);
}

// In graphic mode the run's invoices are one hand-over, one start of the print tool, one job
// named after the run; the run then stores both as usual.
TEST_F(Corsa, GraficaUnaConsegnaPerLaCorsa)
{
    a.scrivi(QStringLiteral("Stampanti.ini"), "[CAT0:FATTURA_MOLITURA]\r\nTIPOSTAMPA=GRAFICA\r\n"
                                              "FILE_STAMPA_GRAFICA=FATTURA.FRF\r\n");
    const Stampa::ServiziStampa originali = Stampa::servizi();
    StrumentoCheLegge strumento;
    Stampa::servizi().avvio = &strumento;
    osservatore.stampa = nullptr;
    m.rispondiSi();
    const auto r = esegui();
    Stampa::servizi() = originali;
    EXPECT_EQ(r.fine, Fine::Memorizzata);
    EXPECT_EQ(strumento.valori(QStringLiteral("NDOC")), QStringList{QStringLiteral("1,2")});
    ASSERT_EQ(strumento.avvii.size(), 1);
    EXPECT_TRUE(strumento.avvii.front().endsWith(
        QStringLiteral(" Torchivar - Fatture di molitura n. 1-2")));
    EXPECT_EQ(fatture(), 2);
    EXPECT_TRUE(m.contiene(QStringLiteral("avvenuta correttamente?")));
    m.contiene(QStringLiteral("Lotti rimasti da fatturare"));
}

TEST_F(Corsa, NoNonMemorizzaEIlNumeroResta)
{
    m.rispondiNo();
    const auto r = esegui();
    EXPECT_EQ(r.fine, Fine::NonConfermata);
    EXPECT_TRUE(m.contiene(QStringLiteral("avvenuta correttamente?")));
    EXPECT_TRUE(m.contiene(QStringLiteral("distruggere le copie stampate")));
    EXPECT_EQ(fatture(), 0);
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
    EXPECT_EQ(FatturazioneMoliture::proponiNumero(a.db()), 1);
}

TEST_F(Corsa, AnnullaSiONo)
{
    bool richiesto = true;
    osservatore.annullaRichiesto = [&] {
        return richiesto;
    };
    osservatore.ritiraAnnulla = [&] {
        richiesto = false;
    };
    m.rispondiSi();
    EXPECT_EQ(esegui().fine, Fine::Annullata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Annullare l'operazione di stampa delle fatture di "
                                          "molitura?")));
    EXPECT_TRUE(stampate.isEmpty());

    richiesto = true;
    m.rispondiNo(); // go on
    m.rispondiNo(); // the final question
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_EQ(stampate.size(), 2);
    m.pulisci();
    EXPECT_EQ(fatture(), 0);
}

// The numbers of the milling invoices in the archive, in order.
std::vector<qint32> numeriFatture(db::Database &db)
{
    std::vector<qint32> v;
    db::Statement st =
        db.query(QStringLiteral("SELECT \"NFattura\" FROM \"FattureMolitura\" ORDER BY 1"));
    while (st.next())
        v.push_back(st.value(0).toInt());
    return v;
}

std::vector<qint32> daUnoA(qint32 n)
{
    std::vector<qint32> v;
    for (qint32 i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

// A stores invoices 1 and 2 before printing them. While they print, a second workstation (its
// own connection, its own window's run) invoices producer 10 alone and finds his lot taken; with
// the number it had proposed before A's run (1) it is told the number is used; with a fresh
// proposal it stores a new lot's invoice as 3. A answers Yes: 1, 2 and 3 are in the archive,
// each lot charged once.
TEST_F(Corsa, SecondaPostazioneDuranteLaStampaTrovaLottiENumeriPresi)
{
    auto altra = db::Database::open(a.archivioCampagna());
    MessaggiScriptati mB;
    CorsaFatture::Osservatore oB;
    QStringList stampateB;
    oB.stampa = [&](DocumentoStampa &d) {
        stampateB << d.NDOC;
        return true;
    };
    std::vector<CorsaFatture::Risultato> corseB;
    dopoStampa = [&] {
        if (stampate.size() != 1)
            return;
        // The stored invoices are in the archive while A still prints them.
        EXPECT_EQ(numeriFatture(*altra), (std::vector<qint32>{1, 2}));
        CorsaFatture::Ingressi in = ingressi();
        in.unSoloProduttore = true;
        in.produttore = 10;
        corseB.push_back(CorsaFatture::esegui(*altra, in, a.parametri(), mB, oB));
        a.produttore(40, QStringLiteral("NERI"), QStringLiteral("444"));
        a.lotto(6, 40, kNovembre, QStringLiteral("DENARO"), 200, 0);
        in.produttore = 40;
        corseB.push_back(CorsaFatture::esegui(*altra, in, a.parametri(), mB, oB));
        in.ultimo = QString::number(FatturazioneMoliture::proponiNumero(*altra));
        mB.rispondiSi();
        corseB.push_back(CorsaFatture::esegui(*altra, in, a.parametri(), mB, oB));
    };
    m.rispondiSi();
    const auto r = esegui();
    ASSERT_EQ(r.fine, Fine::Memorizzata);
    ASSERT_EQ(corseB.size(), 3u);
    // Producer 10's lot 1 is A's: only the kind B lot without price is left to him.
    EXPECT_EQ(corseB[0].fine, Fine::NessunaStampata);
    EXPECT_EQ(corseB[1].fine, Fine::Rifiutata);
    EXPECT_EQ(corseB[1].campo, Campo::Ultimo);
    EXPECT_TRUE(mB.contiene(QStringLiteral("Il numero 1 è già usato dal documento del 30/11/2016")));
    EXPECT_EQ(corseB[2].fine, Fine::Memorizzata);
    EXPECT_EQ(stampateB, QStringList{QStringLiteral("3")});
    EXPECT_EQ(stampate,
              (QStringList{QStringLiteral("1:10 ROSSI A"), QStringLiteral("2:20 VERDI A")}));
    EXPECT_EQ(numeriFatture(a.db()), daUnoA(3));
    EXPECT_EQ(a.collegamento(1), a.conta(QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\" "
                                                        "WHERE \"NFattura\" = 1")));
    EXPECT_EQ(a.collegamento(6), a.conta(QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\" "
                                                        "WHERE \"NFattura\" = 3")));
    EXPECT_FALSE(m.contiene(QStringLiteral("distruggere")));
    mB.pulisci();
    m.pulisci();
}

// Two workstations prepared runs over the same lots; B takes lot 3 and number 1 first. A's run
// then leaves out the invoice of lot 3 before printing it, names it, and numbers its other
// invoice 2, right after B's.
TEST_F(Corsa, LottiENumeriPresiPrimaDellaRiservaRestanoFuori)
{
    auto altra = db::Database::open(a.archivioCampagna());
    FatturazioneMoliture::Richiesta r = CorsaFatture::richiesta(ingressi(), a.parametri());
    FatturazioneMoliture::Preparazione corsaA = FatturazioneMoliture::prepara(a.db(), r);
    r.produttore = 20;
    FatturazioneMoliture::Preparazione corsaB = FatturazioneMoliture::prepara(*altra, r);
    ASSERT_EQ(corsaA.fatture.size(), 2u);
    ASSERT_EQ(corsaB.fatture.size(), 1u);

    const auto b = FatturazioneMoliture::riserva(*altra, corsaB);
    EXPECT_EQ(b.memorizzate, std::vector<qint32>{1});
    const auto e = FatturazioneMoliture::riserva(a.db(), corsaA);
    EXPECT_EQ(e.memorizzate, std::vector<qint32>{2});
    EXPECT_EQ(e.riservate, std::vector<std::size_t>{0});
    EXPECT_EQ(corsaA.fatture[0].fattura.numero, 2); // the number printed
    EXPECT_EQ(corsaA.documento(0).NDOC, QStringLiteral("2"));
    EXPECT_EQ(e.avvisoPrimaDellaStampa(),
              QStringLiteral("Fatture non emesse (non vengono stampate):\n"
                             "Produttore 20: il lotto 3 è già addebitato con la fattura di "
                             "molitura n. 1\n"
                             "Il numero 1 è stato assegnato nel frattempo da un'altra "
                             "postazione: le fatture sono numerate 2."));
    EXPECT_EQ(numeriFatture(a.db()), daUnoA(2));
    EXPECT_EQ(a.collegamento(3), a.conta(QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\" "
                                                        "WHERE \"NFattura\" = 1")));
}

// The clerk's No takes the printed invoices back (numbers released, lots to invoice again) and
// says which papers to destroy; when another workstation issued a later number meanwhile, the
// invoices stay in the archive instead, and the message says so.
TEST_F(Corsa, NoRitiraLeFattureSeNienteSegue)
{
    struct Caso
    {
        const char *nome;
        bool numeroSuccessivo;
        const char *messaggio;
        std::vector<qint32> numeri;
        const char *marca;
    };
    const Caso casi[] = {
        {"niente dopo",
         false,
         "Fatture stampate e non salvate in archivio, n. 1-2: distruggere le copie stampate, "
         "perché questi documenti non sono in archivio e i loro numeri possono essere assegnati ad "
         "altri documenti.",
         {},
         "NO"},
        {"numero successivo",
         true,
         "Fatture rimaste in archivio, n. 1-2: un'altra postazione ha già emesso numeri "
         "successivi, e toglierle lascerebbe un vuoto nella numerazione. Se non sono state "
         "stampate correttamente, ristamparle dall'archivio delle fatture di molitura.",
         {1, 2, 3},
         "SI"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                      "\"IDFatturaMolitura\" = NULL"));
        stampate.clear();
        auto altra = db::Database::open(a.archivioCampagna());
        dopoStampa = [&] {
            if (!c.numeroSuccessivo || stampate.size() != 2)
                return;
            Progressivi::memorizza(*altra, FatturazioneMoliture::serie(*altra),
                                   {QDate(2016, 11, 30), 3, true, false}, [&](qint32 n) {
                                       altra->execute(QStringLiteral(
                                                          "INSERT INTO \"FattureMolitura\" "
                                                          "(\"NFattura\", \"Data\") VALUES (?, ?)"),
                                                      {n, QDate(2016, 11, 30)});
                                   });
        };
        m.rispondiNo();
        EXPECT_EQ(esegui().fine, Fine::NonConfermata);
        EXPECT_EQ(stampate.size(), 2);
        EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)));
        EXPECT_EQ(numeriFatture(a.db()), c.numeri);
        EXPECT_EQ(a.marca(1), QString::fromLatin1(c.marca));
        EXPECT_EQ(a.marca(3), QString::fromLatin1(c.marca));
        EXPECT_EQ(FatturazioneMoliture::proponiNumero(a.db()), qint32(c.numeri.size() + 1));
        m.pulisci();
    }
}

// A cancel after the first invoice printed: the second, not printed, is taken back; the first
// is asked about and, on Yes, kept. A failed print ends the pass the same way.
TEST_F(Corsa, AnnullaDopoLaPrimaStampaTieneQuantoStampato)
{
    for (const bool guasto : {false, true}) {
        SCOPED_TRACE(guasto ? "stampa fallita" : "annullata");
        a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                      "\"IDFatturaMolitura\" = NULL"));
        stampate.clear();
        bool richiesto = false;
        osservatore.annullaRichiesto = [&] {
            return richiesto;
        };
        osservatore.ritiraAnnulla = [&] {
            richiesto = false;
        };
        osservatore.stampa = [&](DocumentoStampa &d) {
            if (guasto && !stampate.isEmpty())
                return false;
            stampate << d.NDOC;
            richiesto = !guasto;
            return true;
        };
        if (!guasto)
            m.rispondiSi(); // cancel
        m.rispondiSi();     // the print went well
        const auto r = esegui();
        EXPECT_EQ(r.fine, Fine::Memorizzata);
        EXPECT_EQ(stampate, QStringList{QStringLiteral("1")});
        EXPECT_TRUE(m.contiene(QStringLiteral("avvenuta correttamente?")));
        EXPECT_EQ(numeriFatture(a.db()), std::vector<qint32>{1});
        EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
        EXPECT_EQ(a.marca(3), QStringLiteral("NO"));
        EXPECT_EQ(FatturazioneMoliture::proponiNumero(a.db()), 2);
        m.pulisci();
    }
}

// Ten days, each invoiced by A for every producer while B, on its own connection, invoices a
// producer of the same day alone during A's print: the series reads 1 to 30 without a hole and
// every lot is charged once, by the invoice that printed it.
TEST_F(Corsa, CorseIntrecciateSenzaVuoti)
{
    a.db().execute(QStringLiteral("DELETE FROM \"Movimenti\""));
    a.produttore(50, QStringLiteral("GIALLI"), QStringLiteral("555"));
    auto altra = db::Database::open(a.archivioCampagna());
    MessaggiScriptati mB;
    CorsaFatture::Osservatore oB;
    oB.stampa = [](DocumentoStampa &) {
        return true;
    };
    qint64 lotto = 100;
    for (int giorno = 1; giorno <= 10; ++giorno) {
        SCOPED_TRACE(giorno);
        const QDate d(2016, 11, giorno);
        a.lotto(++lotto, 10, d, QStringLiteral("DENARO"), 1000, 0);
        a.lotto(++lotto, 20, d, QStringLiteral("DENARO"), 800, 0);
        CorsaFatture::Ingressi in = ingressi();
        in.dal = in.al = in.dataFattura = Formato::data(d);
        in.ultimo = QString::number(FatturazioneMoliture::proponiNumero(a.db()));
        // B's producer brings his olives after A's run read the day, and B's window proposes
        // its number after A stored its invoices.
        dopoStampa = [&] {
            if (stampate.size() != 1)
                return;
            a.lotto(++lotto, 50, d, QStringLiteral("DENARO"), 500, 0);
            CorsaFatture::Ingressi inB = in;
            inB.unSoloProduttore = true;
            inB.produttore = 50;
            inB.ultimo = QString::number(FatturazioneMoliture::proponiNumero(*altra));
            mB.rispondiSi();
            EXPECT_EQ(CorsaFatture::esegui(*altra, inB, a.parametri(), mB, oB).fine,
                      Fine::Memorizzata);
        };
        stampate.clear();
        m.rispondiSi();
        ASSERT_EQ(esegui(in).fine, Fine::Memorizzata);
        mB.pulisci();
        m.pulisci();
    }
    EXPECT_EQ(numeriFatture(a.db()), daUnoA(30));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"Movimenti\" WHERE "
                                     "\"FATTURAMOLITURA\" = 'SI' AND \"IDFatturaMolitura\" IN "
                                     "(SELECT \"ID\" FROM \"FattureMolitura\")")),
              30);
}

// With a rate the run's rows need left empty (or not a number) in the settings, the run stops
// before printing, names the boxes to fill and stores nothing; a rate no row needs stops
// nothing.
TEST_F(Corsa, AliquotaMancanteRifiutataPrimaDiStampare)
{
    struct Caso
    {
        const char *nome;
        QVariant ivaMolitura, ivaOlio, ivaSansa;
        const char *messaggio; // "" when the run goes on
    };
    const Caso casi[] = {
        {"MolituraNulla", QVariant(), "4", "22",
         "Manca l'aliquota IVA \"IVA MOLITURA\" delle fatture di molitura: indicarla nella "
         "scheda \"Aliquote IVA\" dei Parametri di base prima di stampare le fatture."},
        {"OlioNonNumero", "22", "quattro", "22",
         "Manca l'aliquota IVA \"IVA OLIO\" delle fatture di molitura: indicarla nella scheda "
         "\"Aliquote IVA\" dei Parametri di base prima di stampare le fatture."},
        {"Entrambe", "", " ", "22",
         "Mancano le aliquote IVA \"IVA MOLITURA\" e \"IVA OLIO\" delle fatture di molitura: "
         "indicarle nella scheda \"Aliquote IVA\" dei Parametri di base prima di stampare le "
         "fatture."},
        {"SansaNonServe", "22", "4", QVariant(), ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.imposta(QStringLiteral("Iva Normale"), c.ivaMolitura);
        a.imposta(QStringLiteral("IVA Olio"), c.ivaOlio);
        a.imposta(QStringLiteral("Iva sansa normale"), c.ivaSansa);
        stampate.clear();
        const bool rifiutata = *c.messaggio != 0;
        if (!rifiutata)
            m.rispondiNo();
        const auto r = esegui();
        if (rifiutata) {
            EXPECT_EQ(r.fine, Fine::Rifiutata);
            EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)));
            EXPECT_TRUE(stampate.isEmpty());
            EXPECT_FALSE(m.contiene(QStringLiteral("avvenuta correttamente?")));
        } else {
            EXPECT_EQ(r.fine, Fine::NonConfermata);
            EXPECT_EQ(stampate.size(), 2);
        }
        EXPECT_EQ(fatture(), 0);
        EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
        m.pulisci();
    }
}

// The milling is a service: its invoice prints an empty row where an invoice of goods sold
// prints " PRODOTTO DI ORIGINE ITALIANA", and keeps the page's length.
TEST_F(Corsa, FatturaDiMolituraSenzaRigaDiOrigine)
{
    const Stampa::ServiziStampa originali = Stampa::servizi();
    AnteprimaFinta anteprima;
    Stampa::servizi().anteprima = &anteprima;
    Stampa::ImpostazioniStampa imp;
    imp.ModoAnteprima = true;
    imp.FileTabulato = a.file(QStringLiteral("tabulato.txt"));
    DocumentoStampa d;
    d.NDOC = QStringLiteral("1");
    d.DataDoc = QStringLiteral("30/11/2016");
    d.Quantita[1] = QStringLiteral("1000");
    d.DESCRIZIONE[1] = QStringLiteral("PER MOLITURA OLIVE Comun VS/CONTO");
    d.PrezzoU[1] = QStringLiteral("0,12");
    d.Aliquota[1] = QStringLiteral("22");
    const bool stampata = FatturaMolitura::stampa(d, imp);
    Stampa::servizi() = originali;
    ASSERT_TRUE(stampata);
    EXPECT_EQ(anteprima.mostrati, QStringList{imp.FileTabulato});

    const QStringList molitura = Stampa::RigheFile(a.leggi(QStringLiteral("tabulato.txt")));
    const QStringList vendita = Stampa::LayoutFattura(d, Stampa::IntestazioneAttiva(imp));
    ASSERT_EQ(molitura.size(), vendita.size());
    int diverse = 0;
    for (qsizetype i = 0; i < vendita.size(); ++i) {
        if (molitura[i] == vendita[i])
            continue;
        ++diverse;
        EXPECT_TRUE(vendita[i].contains(QStringLiteral("PRODOTTO DI ORIGINE ITALIANA")));
        EXPECT_EQ(molitura[i], vendita[i - 1]); // the empty row above it
    }
    EXPECT_EQ(diverse, 1);
}

TEST_F(Corsa, DataAnterioreRifiutataPrimaDiStampare)
{
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                  "VALUES (7, ?)"),
                   {QDate(2016, 12, 5)});
    const auto r = esegui();
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_EQ(r.campo, Campo::DataFattura);
    EXPECT_TRUE(m.contiene(QStringLiteral("La data fattura non può essere anteriore al "
                                          "05/12/2016: la fattura n. 7 (Fatture di molitura)")));
    EXPECT_TRUE(stampate.isEmpty());
}

TEST_F(Corsa, PrimoNumeroGiaUsatoRifiutatoPrimaDiStampare)
{
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                  "VALUES (2, ?)"),
                   {QDate(2016, 11, 1)});
    const auto r = esegui();
    EXPECT_EQ(r.campo, Campo::Ultimo);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 2 è già usato dal documento del 01/11/2016")));
    EXPECT_TRUE(stampate.isEmpty());
}

// The run's two invoices must both hold numbers up to the limit: checked before anything
// prints, so nothing wraps round to a negative number and nothing is stored.
TEST_F(Corsa, NumeriAlLimiteControllatiPrimaDiStampare)
{
    struct Caso
    {
        const char *ultimo;
        bool stampa;
    };
    for (const Caso &c :
         {Caso{"2147483646", true}, Caso{"2147483647", false}, Caso{"99999999999", false}}) {
        SCOPED_TRACE(c.ultimo);
        stampate.clear();
        if (c.stampa) {
            m.rispondiSi(); // to the numbers 1 to 2147483645 left without a document
            m.rispondiNo();
        }
        CorsaFatture::Ingressi in = ingressi();
        in.ultimo = QString::fromLatin1(c.ultimo);
        const auto r = esegui(in);
        if (c.stampa) {
            EXPECT_EQ(stampate, (QStringList{QStringLiteral("2147483646:10 ROSSI A"),
                                             QStringLiteral("2147483647:20 VERDI A")}));
            EXPECT_EQ(r.fine, Fine::NonConfermata);
            EXPECT_TRUE(m.contiene(QStringLiteral("i numeri 1–2147483645 restano senza "
                                                  "documento. Continuare?")));
        } else {
            EXPECT_TRUE(stampate.isEmpty());
            EXPECT_EQ(r.campo, Campo::Ultimo);
            EXPECT_TRUE(m.contiene(QStringLiteral("limite di 2147483647")));
        }
        EXPECT_EQ(fatture(), 0);
        m.pulisci();
    }
    EXPECT_FALSE(
        FatturazioneMoliture::controllaNumerazione(a.db(), QDate(2016, 11, 30), 2147483647, 2)
            .isEmpty());
    EXPECT_TRUE(
        FatturazioneMoliture::controllaNumerazione(a.db(), QDate(2016, 11, 30), 2147483647, 1)
            .isEmpty());
}

// Prices each a valid number whose totals are no finite number: refused before printing.
TEST_F(Corsa, ImportiNonFinitiRifiutatiPrimaDiStampare)
{
    CorsaFatture::Ingressi in = ingressi();
    in.prezzoA = QString(308, QLatin1Char('9'));
    const auto r = esegui(in);
    EXPECT_EQ(r.campo, Campo::Prezzi);
    EXPECT_TRUE(m.contiene(QStringLiteral("Gli importi delle fatture sono troppo grandi")));
    EXPECT_TRUE(stampate.isEmpty());
    EXPECT_EQ(fatture(), 0);
}

// A run whose groups charge nothing: the lots are read but no invoice prints.
TEST_F(Corsa, NessunaFatturaDaStampare)
{
    CorsaFatture::Ingressi in = ingressi();
    in.prezzoA = QStringLiteral("0");
    in.prezzoOlio = QStringLiteral("");
    in.prezzoSansa = QStringLiteral("1");
    EXPECT_EQ(esegui(in).fine, Fine::NessunaStampata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna Fattura da stampare")));
}

// One producer: only his lots, never the mill's own (code 0).
TEST_F(Corsa, UnSoloProduttore)
{
    CorsaFatture::Ingressi in = ingressi();
    in.unSoloProduttore = true;
    in.produttore = 20;
    m.rispondiSi();
    EXPECT_EQ(esegui(in).fine, Fine::Memorizzata);
    EXPECT_EQ(stampate, QStringList{QStringLiteral("1:20 VERDI A")});
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
    m.pulisci();
}

// Workstation A's run reserves 1-2 and is answered No; meanwhile the one-producer run of
// workstation B was proposed 3. Stored after A's take-back, B's proposal comes down to 1 and the
// clerk is told before the print; a 3 B's clerk typed instead is asked about (No: nothing stored
// and the box offered 1; Yes: stored as typed).
TEST_F(Corsa, NumeroPropostoPrimaDelRitiroDiUnAltraPostazione)
{
    struct Caso
    {
        const char *nome;
        bool proposto;
        std::optional<bool> risposta; // to the question on the hole, when asked
        std::vector<qint32> numeri;
        qint32 inizio;
    };
    const Caso casi[] = {
        {"proposto", true, std::nullopt, {1}, 0},
        {"digitato, No", false, false, {}, 1},
        {"digitato, Sì", false, true, {3}, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                      "\"IDFatturaMolitura\" = NULL"));
        stampate.clear();
        auto altra = db::Database::open(a.archivioCampagna());
        CorsaFatture::Ingressi inB = ingressi();
        inB.unSoloProduttore = true;
        inB.produttore = 20;
        dopoStampa = [&] {
            if (stampate.size() == 2)
                inB.ultimo = QString::number(FatturazioneMoliture::proponiNumero(*altra));
        };
        m.rispondiNo();
        ASSERT_EQ(esegui().fine, Fine::NonConfermata);
        EXPECT_TRUE(m.contiene(QStringLiteral("distruggere le copie stampate")));
        ASSERT_EQ(inB.ultimo, QStringLiteral("3"));
        dopoStampa = nullptr;

        inB.ultimoProposto = c.proposto;
        if (c.risposta)
            m.rispondi(*c.risposta ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        if (c.numeri.size() == 1)
            m.rispondiSi();
        const auto r = CorsaFatture::esegui(*altra, inB, a.parametri(), m, osservatore);
        if (c.risposta) {
            EXPECT_TRUE(m.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 3 i "
                                                  "numeri 1–2 restano senza documento. "
                                                  "Continuare?")));
        }
        if (c.proposto) {
            EXPECT_TRUE(m.contiene(QStringLiteral(
                "I numeri dal 1 sono stati liberati nel frattempo da un'altra postazione: le "
                "fatture sono numerate 1 invece che dal 3, perché la numerazione resti senza "
                "vuoti.")));
        }
        EXPECT_EQ(numeriFatture(a.db()), c.numeri);
        EXPECT_EQ(r.inizio, c.inizio);
        if (c.inizio != 0) {
            EXPECT_EQ(r.campo, Campo::Ultimo);
        }
        m.contiene(QStringLiteral("avvenuta correttamente?"));
        m.contiene(QStringLiteral("Lotti rimasti"));
        m.pulisci();
    }
}

// A start number found used names the number that continues the series, which the window's
// box is given.
TEST_F(Corsa, NumeroGiaUsatoIndicaIlProssimoLibero)
{
    for (qint32 n : {1, 2, 3})
        a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                      "VALUES (?, ?)"),
                       {n, QDate(2016, 11, 1)});
    CorsaFatture::Ingressi in = ingressi();
    in.ultimo = QStringLiteral("2");
    const auto r = esegui(in);
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_EQ(r.campo, Campo::Ultimo);
    EXPECT_EQ(r.inizio, 4);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 2 è già usato dal documento del 01/11/2016 "
                                          "(Fatture di molitura): il prossimo numero libero è "
                                          "4.")));
    EXPECT_TRUE(stampate.isEmpty());
}

// A print that failed is never taken for a printed one: the print tool that prints nothing (a
// damaged layout) and a job the printer refuses both end the run with every invoice taken
// back, no question asked, and a message that says nothing was printed.
TEST_F(Corsa, StampaNonRiuscitaRitiraLeFatture)
{
    struct Caso
    {
        const char *nome;
        const char *ini;
        const char *causa; // the print engine's message
    };
    const Caso casi[] = {
        {"programma di stampa grafica",
         "[CAT0:FATTURA_MOLITURA]\r\nTIPOSTAMPA=GRAFICA\r\nFILE_STAMPA_GRAFICA=FATTURA.FRF\r\n",
         "Il programma di stampa grafica non ha stampato: la stampa non è stata eseguita"},
        {"lavoro rifiutato dalla stampante", "[CAT0:FATTURA_MOLITURA]\r\nTIPOSTAMPA=TESTO\r\n",
         "Stampa non riuscita sulla stampante UFFICIO: lavoro rifiutato"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.scrivi(QStringLiteral("Stampanti.ini"), c.ini);
        const Stampa::ServiziStampa originali = Stampa::servizi();
        StrumentoCheLegge strumento;
        strumento.rifiuto = QStringLiteral("Modulo di stampa FATTURA.FRF non valido");
        StampantiFinte stampanti;
        stampanti.rifiuto = QStringLiteral("lavoro rifiutato");
        Stampa::servizi().avvio = &strumento;
        Stampa::servizi().stampanti = &stampanti;
        osservatore.stampa = nullptr;
        const auto r = esegui();
        Stampa::servizi() = originali;
        EXPECT_EQ(r.fine, Fine::Annullata);
        EXPECT_EQ(r.stampate, 0);
        EXPECT_TRUE(m.contiene(QString::fromUtf8(c.causa)));
        EXPECT_TRUE(m.contiene(QStringLiteral("La stampa non è riuscita: non è stato stampato "
                                              "nessun documento.\nFatture non stampate, n. 1-2: "
                                              "tolte dall'archivio.")));
        EXPECT_FALSE(m.contiene(QStringLiteral("avvenuta correttamente?")));
        EXPECT_EQ(fatture(), 0);
        EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
        EXPECT_EQ(a.marca(3), QStringLiteral("NO"));
        EXPECT_EQ(FatturazioneMoliture::proponiNumero(a.db()), 1);
        m.pulisci();
    }
}

// The run of a workstation killed during its print: started again from here as another process,
// which stores its invoices, prints the first one and is killed while printing. The next start
// of that workstation names the invoices stored and perhaps never printed, once.
TEST(CorsaInterrotta, Corsa)
{
    const QString percorso = qEnvironmentVariable("TORCHIVAR_CORSA_INTERROTTA");
    if (percorso.isEmpty())
        GTEST_SKIP() << "avviata solo dal test della corsa interrotta";
    auto db = db::Database::open(percorso);
    ContestoParametri parametri;
    parametri.carica(*db);
    GLOBALI::stato().NumeroTerminale = QStringLiteral("4");
    MessaggiScriptati m;
    CorsaFatture::Osservatore o;
    o.stampa = [](DocumentoStampa &) {
        std::printf("STAMPA\n");
        std::fflush(stdout);
        QThread::sleep(600);
        return true;
    };
    CorsaFatture::esegui(*db, ingressi(), parametri, m, o);
}

TEST_F(Corsa, CorsaInterrottaNominataAllAvvioSuccessivo)
{
    QProcess corsa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TORCHIVAR_CORSA_INTERROTTA"), a.archivioCampagna());
    corsa.setProcessEnvironment(env);
    corsa.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CorsaInterrotta.Corsa")});
    ASSERT_TRUE(corsa.waitForStarted(10000));
    QByteArray uscita;
    while (!uscita.contains("STAMPA") && corsa.waitForReadyRead(60000))
        uscita += corsa.readAllStandardOutput();
    ASSERT_TRUE(uscita.contains("STAMPA")) << uscita.toStdString();
    corsa.kill();
    corsa.waitForFinished(10000);

    EXPECT_EQ(numeriFatture(a.db()), daUnoA(2));
    EXPECT_EQ(CorseInCorso::interrotte(a.db(), QStringLiteral("3")), QString());
    const QString testo = CorseInCorso::interrotte(a.db(), QStringLiteral("4"));
    EXPECT_TRUE(testo.startsWith(QStringLiteral(
        "Fatture di molitura n. 1-2 del 30/11/2016: salvate in archivio da una stampa iniziata "
        "il ")))
        << testo.toStdString();
    EXPECT_TRUE(testo.endsWith(QStringLiteral(" e mai conclusa, potrebbero non essere state "
                                              "stampate. Controllarle nell'archivio delle fatture "
                                              "di molitura e ristamparle o annullarle.")))
        << testo.toStdString();
    // Told once.
    EXPECT_EQ(CorseInCorso::interrotte(a.db(), QStringLiteral("4")), QString());

    // A run that ends, whatever its end, leaves no record.
    GLOBALI::stato().NumeroTerminale = QStringLiteral("4");
    a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
    a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                  "\"IDFatturaMolitura\" = NULL"));
    m.rispondiNo();
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    m.pulisci();
    EXPECT_EQ(CorseInCorso::interrotte(a.db(), QStringLiteral("4")), QString());
}

} // namespace
