// The fiscal receipts window: the run with scripted answers.
#include "ArchivioRicevute.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "invoicing/RicevuteFiscali.h"
#include "invoicing/ui/FrmRicevuteFiscali.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RunRicevute : public ::testing::Test
{
protected:
    RunRicevute()
    {
        a.produttore(1, "ROSSI", true);
        a.produttore(2, "BIANCHI", true, true);
        a.produttore(3, "VERDI", true);
        a.lotto(1, "2024-11-05", "MOLITO", "DENARO", 0, 1000);
        a.lotto(2, "2024-11-06", "MOLITO", "DENARO", 1, 400);
        a.lotto(3, "2024-10-06", "MOLITO", "DENARO", 1, 400);
    }
    // A window as the menu opens it, its proposals made, the period of November.
    std::unique_ptr<FrmRicevuteFiscali> finestra()
    {
        auto f = std::make_unique<FrmRicevuteFiscali>();
        f->Proposte();
        f->TxtDataFrom()->setText("01/11/2024");
        f->TxtDataTo()->setText("30/11/2024");
        return f;
    }
    int ricevute() { return a.db().scalar("SELECT COUNT(*) FROM RicevuteFiscali").toInt(); }
    QString alProduttore2() { return INI_File::LeggiINI("VARIE", "AL_PRODUTTORE2", "Config.ini"); }
    const QString Domanda = QStringLiteral(
        "Le Ricevute fiscali sono state inviate alla stampa, salvare in archivio ? ");

    ArchivioRicevute a;
};

TEST_F(RunRicevute, ProposteAllApertura)
{
    {
        // The period and the receipts' date open on the working date.
        FrmRicevuteFiscali aperta;
        const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
        EXPECT_EQ(aperta.TxtDataFrom()->text(), oggi);
        EXPECT_EQ(aperta.TxtDataTo()->text(), oggi);
        EXPECT_EQ(aperta.TxtData()->text(), oggi);
    }
    auto f = finestra();
    EXPECT_EQ(f->TxtUltimo()->text(), QStringLiteral("1"));
    // The kinds' whole names, in capitals, as the invoices describe them.
    EXPECT_EQ(f->descrizione(0)->text(), QStringLiteral("PER MOLITURA OLIVE ALTA VS/CONTO "));
    EXPECT_EQ(f->descrizione(1)->text(), QStringLiteral("PER MOLITURA OLIVE BASSA VS/CONTO "));
    EXPECT_EQ(f->descrizione(2)->text(), QStringLiteral("OLIO DI OLIVE CORRISP.IN NATURA"));
    EXPECT_EQ(f->prezzo(0)->text(), QStringLiteral("0,12"));
    EXPECT_EQ(f->txtDalProduttore()->text(), QStringLiteral("0 Primo produttore"));
    EXPECT_EQ(f->txtAlProduttore()->text(), QStringLiteral("0 Ultimo produttore"));
}

// Two producers printed, Yes: rows equal the printed receipts, their lots stamped, the bound
// remembered, and the next opening continues after it.
TEST_F(RunRicevute, DueProduttoriSi)
{
    auto f = finestra();
    f->TxtUltimo()->setText("15");
    f->txtAlProduttore()->setText("2");
    // 15 typed on an empty series: asked about, and agreed to (a mill starting mid-year).
    a.messaggi.rispondiSi();
    a.messaggi.rispondiSi();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 15 i "
                                                   "numeri 1–14 restano senza documento. "
                                                   "Continuare?")));
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    // One job of both receipts, named after the run.
    ASSERT_EQ(a.stampanti.impostazioni.size(), 1u);
    EXPECT_EQ(a.stampanti.impostazioni.front().documento,
              QStringLiteral("Torchivar - Ricevute fiscali n. 15-16"));
    EXPECT_EQ(a.stampanti.lavori.size(), 2);
    EXPECT_EQ(ricevute(), 2);
    EXPECT_EQ(
        a.db().scalar("SELECT NRicevuta FROM RicevuteFiscali WHERE CodProduttore = 2").toInt(), 16);
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM Movimenti WHERE IDRicevutaFiscale > 0").toInt(),
              2);
    EXPECT_EQ(alProduttore2(), QStringLiteral("2"));

    FrmRicevuteFiscali dopo;
    dopo.Proposte();
    EXPECT_EQ(dopo.txtDalProduttore()->text(), QStringLiteral("3 VERDI ANNA"));
    EXPECT_EQ(dopo.TxtUltimo()->text(), QStringLiteral("17"));
}

TEST_F(RunRicevute, NoLasciaLArchivioEScriveIlLimite)
{
    auto f = finestra();
    a.messaggi.rispondiNo();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_TRUE(a.messaggi.contiene("distruggere le copie stampate"));
    EXPECT_EQ(ricevute(), 0);
    EXPECT_EQ(alProduttore2(), QStringLiteral("0"));
    EXPECT_FALSE(f->inCorso());
}

TEST_F(RunRicevute, NienteDaStampareNonScriveConfig)
{
    auto f = finestra();
    f->TxtDataFrom()->setText("01/12/2024");
    f->TxtDataTo()->setText("31/12/2024");
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene("Nessuna ricevuta da stampare"));
    EXPECT_EQ(alProduttore2(), QString());
}

// Annulla: Yes stops without storing or remembering; the flag stays set, so the next run asks
// at its first producer; No lets the run finish.
TEST_F(RunRicevute, Annulla)
{
    auto f = finestra();
    f->CmdAnnulla_Click();
    a.messaggi.rispondiSi();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene("Annullare l'operazione di stampa delle ricevute?"));
    EXPECT_EQ(a.stampanti.lavori.size(), 0);
    EXPECT_EQ(alProduttore2(), QString());

    // The cancel asked for was answered: the next run starts without asking again.
    a.messaggi.pulisci();
    a.messaggi.rispondiNo();
    f->CmdStampa_Click();
    EXPECT_FALSE(a.messaggi.contiene("Annullare l'operazione di stampa delle ricevute?"));
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_TRUE(a.messaggi.contiene("distruggere le copie stampate"));
    a.stampanti.lavori.clear();

    // Cancel asked for and answered No: the run goes on.
    f->CmdAnnulla_Click();
    a.messaggi.rispondiNo();
    a.messaggi.rispondiNo();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene("Annullare l'operazione di stampa delle ricevute?"));
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_TRUE(a.messaggi.contiene("distruggere le copie stampate"));
    EXPECT_EQ(a.stampanti.lavori.size(), 2);
    EXPECT_EQ(ricevute(), 0);
}

// While the run waits on the printer (its receipts are one job) nothing starts it again or closes
// the window: Stampa, F12, Chiudi and the title bar are all refused, and the run ends with its two
// receipts stored once.
TEST_F(RunRicevute, NonRientraDuranteLaCorsa)
{
    auto f = finestra();
    auto *stampa = f->findChild<QPushButton *>(QStringLiteral("CmdStampa"));
    auto *chiudi = f->findChild<QPushButton *>(QStringLiteral("CmdChiudi"));
    int durante = 0;
    a.stampanti.durante = [&] {
        ++durante;
        EXPECT_FALSE(stampa->isEnabled());
        EXPECT_FALSE(chiudi->isEnabled());
        f->CmdStampa_Click();
        QTest::keyClick(f.get(), Qt::Key_F12);
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_FALSE(f->close());
    };
    a.messaggi.rispondiSi();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_EQ(durante, 1);
    EXPECT_EQ(a.stampanti.lavori.size(), 2);
    EXPECT_EQ(ricevute(), 2);
    EXPECT_TRUE(stampa->isEnabled());
    EXPECT_TRUE(chiudi->isEnabled());
}

// The receipts are one job: a job the printer refuses prints none, and the run takes them all
// back without asking.
TEST_F(RunRicevute, LavoroRifiutatoRitiraTutte)
{
    auto f = finestra();
    a.stampanti.rifiuto = QStringLiteral("carta esaurita");
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("carta esaurita")));
    EXPECT_TRUE(a.messaggi.contiene(
        QStringLiteral("La stampa non è riuscita: non è stato stampato nessun documento.")));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Ricevute non stampate, n. 1-2: tolte "
                                                   "dall'archivio.")));
    EXPECT_FALSE(a.messaggi.contiene(Domanda));
    EXPECT_EQ(ricevute(), 0);
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM Movimenti WHERE IDRicevutaFiscale > 0").toInt(),
              0);
    EXPECT_FALSE(f->inCorso());
}

// The receipts of the archive by number.
std::vector<qint32> numeriRicevute(db::Database &db)
{
    std::vector<qint32> v;
    db::Statement st = db.query("SELECT NRicevuta FROM RicevuteFiscali ORDER BY 1");
    while (st.next())
        v.push_back(st.value(0).toInt());
    return v;
}

// A second workstation's run over the same period while A prints: its own connection, the
// period's receipts prepared and stored with its window's proposal.
RicevuteFiscali::Esito corsaAltraPostazione(db::Database &altra, const QDate &data)
{
    RicevuteFiscali::ValoriRun v;
    v.dal = QDate(2024, 11, 1);
    v.al = QDate(2024, 11, 30);
    v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0,12"), QString(), QString()};
    auto ricevute = RicevuteFiscali::Prepara(altra, v, 0, 0);
    qint32 n = RicevuteFiscali::NumeroProposto(altra);
    for (auto &r : ricevute)
        r.numero = n++;
    return RicevuteFiscali::Memorizza(altra, ricevute, data);
}

// A stores receipts 1 and 2 before printing them. While they print, a second workstation
// finds nothing left to charge in the period; a lot milled meanwhile gets its receipt there
// with the next number, 3, and a run still holding the number proposed before A's (1) is told
// it is used. A answers Yes: the series reads 1 to 3.
TEST_F(RunRicevute, SecondaPostazioneDuranteLaStampaTrovaLottiENumeriPresi)
{
    auto f = finestra();
    const QDate data = Formato::leggiData(f->TxtData()->text());
    auto altra = db::Database::open(a.archivioCampagna());
    std::vector<RicevuteFiscali::Esito> corse;
    a.stampanti.durante = [&] {
        EXPECT_EQ(numeriRicevute(*altra), (std::vector<qint32>{1, 2}));
        corse.push_back(corsaAltraPostazione(*altra, data));
        a.lotto(3, "2024-11-07", "MOLITO", "DENARO", 0, 500);
        EXPECT_TRUE(
            RicevuteFiscali::ControllaNumeri(*altra, data, 1, 1).startsWith("Il numero 1 è già"));
        corse.push_back(corsaAltraPostazione(*altra, data));
    };
    a.messaggi.rispondiSi();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    ASSERT_EQ(corse.size(), 2u);
    EXPECT_TRUE(corse[0].memorizzate.empty());
    EXPECT_EQ(corse[1].memorizzate, std::vector<qint32>{3});
    EXPECT_EQ(a.stampanti.lavori.size(), 2);
    EXPECT_EQ(numeriRicevute(a.db()), (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(a.db().scalar("SELECT COUNT(DISTINCT IDRicevutaFiscale) FROM Movimenti WHERE "
                            "IDRicevutaFiscale IN (SELECT ID FROM RicevuteFiscali)")
                  .toInt(),
              3);
}

// Both workstations prepared the period; B stores producer 2's receipt as number 1 first. A's
// store, before its print, leaves producer 2 out, says so, and numbers producer 1's receipt 2.
TEST_F(RunRicevute, LottiENumeriPresiPrimaDellaRiservaRestanoFuori)
{
    auto altra = db::Database::open(a.archivioCampagna());
    const QDate data(2024, 11, 20);
    RicevuteFiscali::ValoriRun v;
    v.dal = QDate(2024, 11, 1);
    v.al = QDate(2024, 11, 30);
    v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0,12"), QString(), QString()};
    auto corsaA = RicevuteFiscali::Prepara(a.db(), v, 0, 0);
    auto corsaB = RicevuteFiscali::Prepara(*altra, v, 2, 2);
    ASSERT_EQ(corsaA.size(), 2u);
    ASSERT_EQ(corsaB.size(), 1u);
    corsaA[0].numero = 1;
    corsaA[1].numero = 2;
    corsaB[0].numero = 1;
    EXPECT_EQ(RicevuteFiscali::Memorizza(*altra, corsaB, data).memorizzate,
              std::vector<qint32>{1});
    const auto e = RicevuteFiscali::Memorizza(a.db(), corsaA, data);
    EXPECT_EQ(e.riservate, std::vector<std::size_t>{0});
    EXPECT_EQ(e.numeri, std::vector<qint32>{2});
    EXPECT_EQ(RicevuteFiscali::MessaggioEsito(e),
              QStringLiteral("Ricevute non emesse (non vengono stampate):\n"
                             "produttore 2: il lotto 2 è già addebitato con la ricevuta fiscale "
                             "n. 1\n"
                             "Il numero 1 è stato assegnato nel frattempo da un'altra postazione: "
                             "le ricevute sono numerate 2."));
    EXPECT_EQ(numeriRicevute(a.db()), (std::vector<qint32>{1, 2}));
}

// No takes the printed receipts back and says which papers to destroy; when another
// workstation issued a later number meanwhile they stay in the archive, and the message says so.
TEST_F(RunRicevute, NoRitiraLeRicevuteSeNienteSegue)
{
    struct Caso
    {
        const char *nome;
        bool numeroSuccessivo;
        const char *messaggio;
        std::vector<qint32> numeri;
    };
    const Caso casi[] = {
        {"niente dopo",
         false,
         "Ricevute stampate e non salvate in archivio, n. 1-2: distruggere le copie stampate, "
         "perché questi documenti non sono in archivio e i loro numeri possono essere "
         "assegnati ad altri documenti.",
         {}},
        {"numero successivo",
         true,
         "Ricevute rimaste in archivio, n. 1-2: un'altra postazione ha già emesso numeri "
         "successivi, e toglierle lascerebbe un vuoto nella numerazione. Se non sono state "
         "stampate correttamente, ristamparle dall'archivio delle ricevute fiscali.",
         {1, 2, 3}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        auto f = finestra();
        const QDate data = Formato::leggiData(f->TxtData()->text());
        auto altra = db::Database::open(a.archivioCampagna());
        a.stampanti.lavori.clear();
        a.stampanti.durante = [&] {
            if (!c.numeroSuccessivo || a.stampanti.lavori.size() != 2)
                return;
            a.lotto(3, "2024-11-07", "MOLITO", "DENARO", 0, 500);
            corsaAltraPostazione(*altra, data);
        };
        a.messaggi.rispondiNo();
        f->CmdStampa_Click();
        EXPECT_EQ(a.stampanti.lavori.size(), 2);
        EXPECT_TRUE(a.messaggi.contiene(QString::fromUtf8(c.messaggio)))
            << a.messaggi.testi_mostrati().join("|").toStdString();
        EXPECT_EQ(numeriRicevute(a.db()), c.numeri);
        EXPECT_EQ(RicevuteFiscali::NumeroProposto(a.db()), qint32(c.numeri.size() + 1));
        a.messaggi.pulisci();
    }
}

// A cancel after the first receipt was handed to the print: the first prints alone, the second,
// never printed, is taken back; the first is asked about and kept on Yes.
TEST_F(RunRicevute, AnnullaDopoLaPrimaStampaTieneQuantoStampato)
{
    auto f = finestra();
    // The progress reaches the second receipt: the user asks to stop there.
    auto *barra = f->findChild<QProgressBar *>();
    ASSERT_NE(barra, nullptr);
    QObject::connect(barra, &QProgressBar::valueChanged, [&](int valore) {
        if (valore == 2)
            f->CmdAnnulla_Click();
    });
    a.messaggi.rispondiSi(); // cancel
    a.messaggi.rispondiSi(); // store what printed
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene("Annullare l'operazione di stampa delle ricevute?"));
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
    EXPECT_EQ(numeriRicevute(a.db()), std::vector<qint32>{1});
    EXPECT_EQ(RicevuteFiscali::NumeroProposto(a.db()), 2);
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM Movimenti WHERE IDRicevutaFiscale > 0").toInt(),
              1);
}

struct CasoRifiuto
{
    const char *nome;
    QString dal, al, data, ultimo, dalProduttore, alProduttore;
    QString messaggio;
};

class RifiutiRun : public RunRicevute, public ::testing::WithParamInterface<CasoRifiuto>
{
};

// Refused before anything prints.
TEST_P(RifiutiRun, PrimaDiStampare)
{
    a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore) VALUES "
                   "(1, 5, '2024-11-10', 9)");
    const CasoRifiuto &c = GetParam();
    auto f = finestra();
    f->TxtDataFrom()->setText(c.dal);
    f->TxtDataTo()->setText(c.al);
    f->TxtData()->setText(c.data);
    f->TxtUltimo()->setText(c.ultimo);
    f->txtDalProduttore()->setText(c.dalProduttore);
    f->txtAlProduttore()->setText(c.alProduttore);
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(c.messaggio))
        << a.messaggi.testi_mostrati().join("|").toStdString();
    EXPECT_EQ(a.stampanti.lavori.size(), 0);
    EXPECT_EQ(ricevute(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Controlli, RifiutiRun,
    ::testing::Values(
        CasoRifiuto{"DataInizialeNonValida", "32/11/2024", "30/11/2024", "20/11/2024", "6", "0",
                    "0",
                    "Data non valida: inserire in \"dalla data\" una data nel "
                    "formato gg/mm/aaaa."},
        // An empty date is named by its box.
        CasoRifiuto{"DataFinaleVuota", "01/11/2024", "", "20/11/2024", "6", "0", "0",
                    "Data non valida: inserire in \"alla data\" una data nel "
                    "formato gg/mm/aaaa."},
        CasoRifiuto{"DataRicevutaVuota", "01/11/2024", "30/11/2024", "", "6", "0", "0",
                    "Data non valida: inserire in \"Data Ricevuta Fiscale\" una "
                    "data nel formato gg/mm/aaaa."},
        CasoRifiuto{"PeriodoInvertito", "30/11/2024", "01/11/2024", "20/11/2024", "6", "0", "0",
                    "Data Iniziale Maggiore Di Quella Finale!"},
        CasoRifiuto{"DataFuoriCampagna", "01/11/2024", "30/11/2024", "20/11/2023", "6", "0", "0",
                    "Data non valida: la \"Data Ricevuta Fiscale\" deve cadere "
                    "nella campagna aperta."},
        CasoRifiuto{"ProduttoriInvertiti", "01/11/2024", "30/11/2024", "20/11/2024", "6", "3", "1",
                    "Errore produttore iniziale maggiore di quello finale"},
        CasoRifiuto{"NumeroUsato", "01/11/2024", "30/11/2024", "20/11/2024", "4", "0", "0",
                    "Il numero 5"},
        CasoRifiuto{"DataPrimaDellUltima", "01/11/2024", "30/11/2024", "09/11/2024", "6", "0", "0",
                    "anteriore"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A remembered bound whose next producer does not exist: the message at opening, the bare
// number kept.
TEST_F(RunRicevute, LimiteRicordatoInesistente)
{
    INI_File::ScriviINI("VARIE", "AL_PRODUTTORE2", "76", "Config.ini");
    FrmRicevuteFiscali f;
    f.Proposte();
    EXPECT_TRUE(a.messaggi.contiene("Codice produttore inesistente!"));
    EXPECT_EQ(f.txtDalProduttore()->text(), QStringLiteral("77"));
}

TEST_F(RunRicevute, PreimpostazioniDalDocumentoDiRitiro)
{
    std::unique_ptr<QWidget> w(FrmRicevuteFiscali::Crea(nullptr, "DDT|2|06/11/2024"));
    auto *f = static_cast<FrmRicevuteFiscali *>(w.get());
    f->Proposte();
    EXPECT_EQ(f->TxtDataFrom()->text(), QStringLiteral("06/11/2024"));
    EXPECT_EQ(f->TxtData()->text(), QStringLiteral("06/11/2024"));
    EXPECT_EQ(f->txtDalProduttore()->text(), QStringLiteral("2 BIANCHI ANNA"));
    EXPECT_EQ(f->txtAlProduttore()->text(), QStringLiteral("2 BIANCHI ANNA"));
    a.messaggi.rispondiSi();
    f->CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(Domanda));
    EXPECT_EQ(ricevute(), 1);
}

} // namespace
