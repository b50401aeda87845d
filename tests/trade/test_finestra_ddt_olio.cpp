// The oil transport document entry offscreen: from the warehouse (F5) through one draw to a
// printed, stored document and the warehouse refreshed; the reason table; the draws refused;
// nothing written when the window closes.
#include "tanks/ArchivioPosture.h"

#include "trade/ui/FrmArchivioDDTVenditaOlio.h"
#include "trade/ui/FrmCommercio.h"
#include "trade/ui/FrmDDTVenditaOlio.h"

#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "invoicing/ui/SceltaCliente.h"
#include "printing/Uscita.h"
#include "support/AttesaModale.h"
#include "support/MessaggiConAttesa.h"
#include "support/Scatti.h"
#include "support/SchermoUfficio.h"
#include "support/StampaFinta.h"
#include "tanks/ContenutoPostura.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tank chooser as a script: each call takes the next answer (tank and quantity confirmed)
// and records its mode, quantity and the pending kilograms of tank 1.
class SelettoreDDTScriptato : public SelettorePostura
{
public:
    // The quantity is a reference used both ways: it arrives as the kilograms proposed and leaves
    // as the kilograms confirmed. The return value is the tank number as text, with -1 standing
    // for a cancelled choice.
    QString seleziona(qint32 &quantita, qint32 modalita, const QString &titolo,
                      const PrelieviInSospeso &inSospeso) override
    {
        const auto s = inSospeso.find(1);
        // Recorded before an answer overwrites the quantity, so the log holds what the window
        // proposed. "1|400||0" reads as mode 1, 400 kg proposed, an empty title and nothing
        // pending on tank 1.
        chiamate << QStringLiteral("%1|%2|%3|%4")
                        .arg(modalita)
                        .arg(quantita)
                        .arg(titolo)
                        .arg(s == inSospeso.end() ? 0 : s->second);
        // A script that has run out answers like a cancelled chooser. The call is already in the
        // log, so an unexpected extra request still shows up there.
        if (risposte.empty())
            return QStringLiteral("-1");
        // The pair is copied, not referenced, because the erase on the next line would leave a
        // reference pointing at the following answer or past the end.
        const auto [postura, kg] = risposte.front();
        risposte.erase(risposte.begin());
        // With 0 the caller's variable is left alone, so {1, 0} accepts tank 1 for the whole
        // proposal while {1, 300} draws 300 kg from it.
        if (kg > 0)
            quantita = kg;
        return QString::number(postura);
    }
    // Answers are consumed from the front, in the order of the calls. A tank of -1 plays the
    // cancelled choice.
    std::vector<std::pair<qint32, qint32>> risposte; // tank, quantity (0 keeps the proposal)
    QStringList chiamate;
};

// Two customers, 1000 kg of own stock in category 2 and two tanks of 1000 kg each, with a fake
// printer and a scripted chooser in place of the real ones. The windows are locals of the tests,
// so they are gone before the members they point to.
class FinestraDDTOlio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        // Customer 1 has no delivery address of its own, which is why a new document shows IDEM as
        // destination; customer 2 has one, used to check that choosing a customer replaces it.
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 1},
                     {QStringLiteral("RagioneS"), QStringLiteral("OLEIFICIO ROSSI SRL")},
                     {QStringLiteral("Citta"), QStringLiteral("SPOLETO")}});
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 2},
                     {QStringLiteral("RagioneS"), QStringLiteral("BOTTEGA VERDI")},
                     {QStringLiteral("Destinazione Merci"), QStringLiteral("VIA DEL PORTO 3")}});
        // A fresh archive's oil types: the default is Extravergine, category 2.
        a.db().execute(QStringLiteral("UPDATE TipoOlio SET EsistenzaI_Olive0_CProprio2 = 1000"));
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025'"));
        // The season goes into both the table and the running context so that the two agree.
        // November 2024 falls inside it and November 2026 outside, which the tests on the date
        // question rely on.
        ContestoParametri::corrente().imposta(QStringLiteral("CampagnaOlearia"),
                                              QStringLiteral("2024/2025"));
        a.postura(1, 5000, 1000);
        a.postura(2, 5000, 1000);
        // The print service keeps a plain pointer to a member of the fixture, so TearDown has to
        // clear it before the fixture is destroyed, or a later test could print through a dangling
        // pointer.
        Stampa::servizi().stampanti = &stampanti;
    }
    void TearDown() override { Stampa::servizi().stampanti = nullptr; }

    // Returns the single integer the query yields, whatever it is: the tests pass it counts and,
    // in one case, a stored quantity.
    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }

    ArchivioPosture a;
    StampantiFinte stampanti;
    SelettoreDDTScriptato selettore;
};

} // namespace

TEST_F(FinestraDDTOlio, DalMagazzinoUnPrelievoStampatoESalvato)
{
    // F5 in the warehouse finds the document window through this registry, so registering a
    // creator here is how the scripted chooser gets into a window the test does not build itself.
    // The lambda captures the fixture, hence the removal at the end of the test.
    ComandiFinestre::registraFinestra(
        QStringLiteral("FrmDDTVenditaOlio"),
        [this](QWidget *p, const QString &arg) {
            auto *w = static_cast<FrmDDTVenditaOlio *>(FrmDDTVenditaOlio::Crea(p, arg));
            w->impostaSelettore(&selettore);
            return w;
        },
        ComandiFinestre::Modo::Modale);
    FrmCommercio magazzino;
    magazzino.show();
    EXPECT_EQ(magazzino.LblTotaleGiacenza->text(), QStringLiteral("1000"));
    selettore.risposte = {{1, 0}};
    // The lot is queued before F5 because the key press does not return while the modal window is
    // open; an answer queued after it would come too late.
    a.messaggi.digita(QStringLiteral("ST000001"));
    // The callback has to be in place before F5 for the same reason: it runs inside the modal
    // window's event loop, and everything the clerk does there happens in it.
    auto attesa = AttesaModale::su<FrmDDTVenditaOlio>([&](FrmDDTVenditaOlio *f) {
        fotografa(f, QStringLiteral("FrmDDTVenditaOlio"));
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        EXPECT_EQ(f->TxtNddt->text(), QStringLiteral("1"));
        EXPECT_EQ(f->Txtdata->text(), QStringLiteral("15/11/2024"));
        EXPECT_EQ(f->TxtDestinazioneMerci->text(), QStringLiteral("IDEM"));
        EXPECT_EQ(f->CmbDescrizione->currentText(), QStringLiteral("Extravergine"));
        EXPECT_EQ(f->Cliente->TxtRagioneS()->text().trimmed(),
                  QStringLiteral("OLEIFICIO ROSSI SRL"));
        // The quantity is set before the tank is added because the chooser is offered what is
        // still to be drawn, here all 400 kg.
        f->TxtQta->setText(QStringLiteral("400"));
        f->CmdAggiungiPostura->click();
        EXPECT_EQ(f->GridPosture->rowCount(), 1);
        // F12 both stores and prints: the rows and the single print job checked further down come
        // from this one key.
        QTest::keyClick(f, Qt::Key_F12);
    });
    QTest::keyClick(&magazzino, Qt::Key_F5);
    // Without this check the test could pass over the callback's expectations when the window had
    // not opened at all.
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Lotto:")));
    EXPECT_EQ(selettore.chiamate, (QStringList{QStringLiteral("1|400||0")}));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE NDDT = 1"
                                   " AND Quantita = 400")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture WHERE IDDDT = 1"
                                   " AND IDPostura = 1 AND Quantita = 400 AND Lotto = 'ST000001'")),
              1);
    // Fatal on failure, since taking the front of an empty list is undefined.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(stampanti.lavori.front()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("OLIO EXTRAVERGINE")));
    // The 1000 kg of opening stock less the 400 kg sold. The warehouse window was open all along,
    // so this also shows that it recomputes when the document window closes.
    EXPECT_EQ(magazzino.LblTotaleGiacenza->text(), QStringLiteral("600"));
    ComandiFinestre::rimuovi(QStringLiteral("FrmDDTVenditaOlio"));
}

TEST_F(FinestraDDTOlio, CausaliMostranoDestinatarioELitri)
{
    FrmDDTVenditaOlio f;
    f.Nuovo();
    f.show();
    EXPECT_FALSE(f.CmdConvertiLitriToKg->isVisible()); // until the reason is first left
    struct Caso
    {
        const char *codice;
        const char *titolo;
        bool destinatario, litri;
    };
    // The two flags are independent: A shows neither part, T9 and CE both, S4 the recipient
    // without the litre conversion. The cases share one window, so their order also checks that a
    // part hidden by one reason comes back with the next.
    const Caso casi[] = {
        {"A", "Nuovo DDT di Scarico : AUTOCONSUMO", false, false},
        {"T9", "Nuovo DDT di Scarico : RESTITUZIONE A TERZI DI OLIO CONFEZIONATO", true, true},
        {"S4",
         "Nuovo DDT di Scarico : SCARICO DI OLIO PER TRASFERIMENTO DI PRODOTTO VERSO ALTRO "
         "STABILIMENTO",
         true, false},
        {"CE", "Nuovo DDT di Scarico : CESSIONE A TERZI", true, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        f.TxtCausaleScarico->setText(QString::fromLatin1(c.codice));
        // Setting the text from code does not count as leaving the box, so the validation is
        // called by hand.
        f.CausaleScarico_Validate();
        EXPECT_EQ(f.windowTitle(), QString::fromLatin1(c.titolo));
        EXPECT_EQ(f.FrameDestinatario->isVisible(), c.destinatario);
        EXPECT_EQ(f.CmdConvertiLitriToKg->isVisible(), c.litri);
    }
    f.TxtCausaleScarico->setText(QStringLiteral("ZZ"));
    f.CausaleScarico_Validate();
    // An unknown code leaves the caption without a description instead of keeping that of the
    // previous reason, CESSIONE A TERZI.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nuovo DDT di Scarico : "));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Causale specificata non valida")));

    // A chosen customer's own destination replaces the document's.
    f.Cliente->imposta(2);
    f.Cliente->conferma();
    EXPECT_EQ(f.TxtDestinazioneMerci->text(), QStringLiteral("VIA DEL PORTO 3"));
    f.TxtQta->setText(QStringLiteral("1000"));
    f.CmdConvertiLitriToKg_Click();
    // The box holds litres before the conversion and kilograms after it: 1000 litres at 0.916 kg a
    // litre give 916 kg.
    EXPECT_EQ(f.TxtQta->text(), QStringLiteral("916"));
    f.CmdChiudi_Click();
}

TEST_F(FinestraDDTOlio, PrelieviRifiutatiENienteScrittoAllaChiusura)
{
    FrmDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.Nuovo();
    f.show();
    f.TxtQta->setText(QStringLiteral("500"));
    // The document's oil is category 2, so moving tank 2 to category 0 makes it unfit for this
    // draw.
    a.db().execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = 0 WHERE ID = 2"));
    // Chooser cancelled; a tank of another category; an empty lot: nothing added.
    selettore.risposte = {{-1, 0}, {2, 0}, {1, 0}};
    f.CmdAggiungiPostura_Click();
    f.CmdAggiungiPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Tipo olio postura non valido")));
    // One lot answer serves three attempts: the cancelled choice and the wrong category both stop
    // before the lot is asked, and this empty text is for the third.
    a.messaggi.digita(QString());
    f.CmdAggiungiPostura_Click();
    EXPECT_EQ(f.GridPosture->rowCount(), 0);
    // Two draws; the second sees the first as pending on tank 1.
    selettore.risposte = {{1, 300}, {1, 0}};
    // One answer for each of the two draws. The same lot on the same tank is accepted twice and
    // gives two rows, not one row summed.
    a.messaggi.digita(QStringLiteral("ST000001"));
    a.messaggi.digita(QStringLiteral("ST000001"));
    f.CmdAggiungiPostura_Click();
    f.CmdAggiungiPostura_Click();
    EXPECT_EQ(f.GridPosture->rowCount(), 2);
    // The first three calls belong to the refused attempts and are skipped. Of the 500 kg, 300 are
    // drawn first, so the second call proposes the remaining 200 and reports 300 pending on tank
    // 1.
    EXPECT_EQ(selettore.chiamate.mid(3),
              (QStringList{QStringLiteral("1|500||0"), QStringLiteral("1|200||300")}));
    // The draws now add up to 300 + 200 = 500 kg, the whole quantity, so there is nothing left to
    // draw.
    f.CmdAggiungiPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Olio già scaricato")));
    // A draw deleted after its question.
    f.GridPosture->setCurrentCell(1, 0);
    // The confirmation is queued before the click, because the question is answered while the
    // handler is still running.
    a.messaggi.rispondiSi();
    f.CmdEliminaPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Eliminare?")));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Lotto:")));
    EXPECT_EQ(f.GridPosture->rowCount(), 1);
    f.close();
    // One draw was still in the grid at the close. Draws stay in the window until the document is
    // saved, so neither table has a row.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")), 0);
}

// A draw above its tank's stock, less the draft's earlier draws, is refused naming the tank
// before its lot is asked; the stock beside the quantity is what the document's oil tanks hold
// less the draws not stored.
TEST_F(FinestraDDTOlio, PrelievoOltreLaGiacenzaDellaPostura)
{
    // Tank 1 keeps its 1000 kg, so the two tanks of the document's oil hold 1088 kg together.
    a.db().execute(QStringLiteral("UPDATE Posture SET EsistenzaI = 88 WHERE ID = 2"));
    FrmDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.Nuovo();
    f.show();
    f.TxtQta->setFocus();
    // The stock label is filled when the quantity box receives the focus, and the events must be
    // processed for that to happen before the label is read.
    QApplication::processEvents();
    EXPECT_EQ(f.LblGiacenza->text(), QStringLiteral("1088"));
    f.TxtQta->setText(QStringLiteral("150"));
    // Three attempts on tank 2, which holds 88 kg: the whole 150 is too much, 60 fits, and then 30
    // is too much because 88 - 60 leaves 28.
    selettore.risposte = {{2, 0}, {2, 60}, {2, 30}};
    f.CmdAggiungiPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 88 "
                                                   "kg: non se ne possono scaricare 150 kg.")));
    EXPECT_EQ(f.GridPosture->rowCount(), 0);
    // Queued after the first refusal, which therefore had no lot to take. It serves the 60 kg
    // draw, and the refused 30 kg one leaves the lot unasked as well.
    a.messaggi.digita(QStringLiteral("ST000001"));
    f.CmdAggiungiPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Lotto:")));
    EXPECT_EQ(f.GridPosture->rowCount(), 1);
    f.CmdAggiungiPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("ha una giacenza di 28 kg, tolte le righe non "
                                                   "ancora salvate: non se ne possono scaricare "
                                                   "30 kg.")));
    EXPECT_EQ(f.GridPosture->rowCount(), 1);
    f.TxtNddt->setFocus(); // the stock is read as the quantity box takes the focus again
    QApplication::processEvents();
    f.TxtQta->setFocus();
    QApplication::processEvents();
    // 1088 less the 60 kg drawn but not yet saved.
    EXPECT_EQ(f.LblGiacenza->text(), QStringLiteral("1028"));
    fotografa(&f, QStringLiteral("FrmDDTVenditaOlio_giacenza"));
    f.CmdChiudi_Click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")), 0);
}

TEST_F(FinestraDDTOlio, ConfezionamentoChiedeLaPosturaFinoAllaScelta)
{
    FrmDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.Nuovo();
    f.show();
    f.TxtCausaleScarico->setText(QStringLiteral("L"));
    f.CausaleScarico_Validate();
    f.TxtQta->setText(QStringLiteral("120"));
    // The first choice is cancelled, and the save asks again instead of giving up or storing the
    // document without a tank.
    selettore.risposte = {{-1, 0}, {2, 0}};
    a.messaggi.digita(QStringLiteral("LOTTO-CONF"));
    ASSERT_TRUE(f.cmdSalva_Click());
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Lotto:")));
    // Mode 0 asks for a tank to fill, unlike the mode 1 of the draws. Both calls propose the full
    // 120 kg: cancelling changes nothing in the request.
    EXPECT_EQ(selettore.chiamate,
              (QStringList{QStringLiteral("0|120|Seleziona postura per confezionamento|0"),
                           QStringLiteral("0|120|Seleziona postura per confezionamento|0")}));
    auto st = a.db().query(QStringLiteral("SELECT IdClienteEsterno, IDPOSTURADEST, LOTTO, "
                                          "CausaleScarico FROM \"DDT Vendita Olio\""));
    ASSERT_TRUE(st.next());
    // Packaging has no recipient, so the customer is stored as -1. The tank filled and its lot are
    // kept on the document's own row.
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("-1"));
    EXPECT_EQ(st.value(1).toInt(), 2);
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("LOTTO-CONF"));
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("L"));
}

TEST_F(FinestraDDTOlio, StampaFallitaTieneIlDocumento)
{
    FrmDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.Nuovo();
    f.show();
    f.TxtQta->setText(QStringLiteral("10"));
    stampanti.rifiuto = QStringLiteral("Stampante non pronta");
    // The document is saved first and printed afterwards, so a printer that refuses does not undo
    // the save and the message sends the clerk to the archive for a reprint.
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(
        QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio.")));
    a.messaggi.pulisci();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")), 1);
}

TEST_F(FinestraDDTOlio, ArchivioSfogliatoFatturatoRifiutatoEliminazioni)
{
    // Document 1 is of 15 November for 500 kg, document 2 of the 16th for 80 kg. They are stored
    // through the library, so no print job exists before the reprint below.
    for (const auto &[giorno, kg] : {std::pair{15, "500"}, std::pair{16, "80"}}) {
        auto b = DDTVenditaOlio::nuova(a.db(), QDate(2024, 11, giorno));
        b.quantita = QString::fromLatin1(kg);
        ASSERT_TRUE(DDTVenditaOlio::salva(a.db(), b).salvato);
    }
    // Marked after saving, directly in the table: the archive has to find the invoiced state in
    // the stored data.
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 1 WHERE NDDT = 1"));
    FrmArchivioDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.show();
    fotografa(&f, QStringLiteral("FrmArchivioDDTVenditaOlio"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_EQ(f.windowTitle(), QStringLiteral(" Archivio DDT Vendita Olio"));
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 2"));
    EXPECT_EQ(f.TxtCognome->text(), QStringLiteral("OLEIFICIO ROSSI SRL"));
    EXPECT_EQ(f.CmbDescrizione->currentText(), QStringLiteral("Extravergine"));

    // The invoiced document's quantity cannot change: the move is refused and the text stays.
    f.CmdModifica_Click();
    f.TxtQta->setText(QStringLiteral("450"));
    // Moving to another document first saves the edit in progress, so a refused save also stops
    // the move.
    f.Avanti();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Documento già fatturato: non modificabile.")));
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 2"));
    EXPECT_EQ(f.TxtQta->text(), QStringLiteral("450"));
    // Back at the stored quantity there is no change to refuse, and the same move goes through
    // although the document is invoiced.
    f.TxtQta->setText(QStringLiteral("500"));
    f.Avanti();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ddt 2 di 2"));

    // A draw added to the second document, then a reprint of it.
    selettore.risposte = {{1, 0}};
    a.messaggi.digita(QStringLiteral("LOTTO-A"));
    f.CmdAggiungiPostura_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Lotto:")));
    EXPECT_EQ(f.TDBGrid1->rowCount(), 1);
    // The 80 kg proposed are the second document's whole quantity, as it had no draws yet.
    EXPECT_EQ(selettore.chiamate, (QStringList{QStringLiteral("1|80||0")}));
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_EQ(stampanti.lavori.size(), 1);

    // Deleted with its draw; the invoiced one is kept.
    a.messaggi.rispondiSi();
    f.cmdelimina_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("riportare l'olio in giacenza")));
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 1"));
    // The draw rows go with their document. Left behind, they would go on taking 80 kg from tank
    // 1.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")), 0);
    // The invoiced one is refused at once, without the question first.
    a.messaggi.pulisci();
    f.cmdelimina_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Documento già fatturato")));
    // A single message means the refusal came alone; no answer was queued for a question either.
    EXPECT_EQ(a.messaggi.messaggi.size(), 1u);
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 1"));

    // Once the last document goes, the buttons follow.
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 0"));
    a.messaggi.rispondiSi();
    // The invoiced mark was removed by direct SQL with the window open, and the deletion now
    // passes, so the mark is not taken from what was loaded at the start.
    f.cmdelimina_Click();
    a.messaggi.pulisci();
    EXPECT_EQ(f.LblCurrentRecord->text(), QStringLiteral("Ddt 0 di 0"));
    EXPECT_FALSE(f.cmdelimina->isEnabled());
    EXPECT_FALSE(f.CmdStampa->isEnabled());
    f.close();
}

// A date corrected in the archive outside the open season is asked about, as at the entry:
// "No" writes nothing and keeps the document shown, "Sì" writes it.
TEST_F(FinestraDDTOlio, ArchivioDataFuoriCampagnaChiesta)
{
    auto b = DDTVenditaOlio::nuova(a.db(), QDate(2024, 11, 15));
    b.quantita = QStringLiteral("80");
    ASSERT_TRUE(DDTVenditaOlio::salva(a.db(), b).salvato);
    const auto datati = [&](const char *giorno) {
        // Compares the first ten characters, the day alone, so a time stored after the date would
        // not matter.
        return conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE "
                                    "substr(Data, 1, 10) = '%1'")
                         .arg(QString::fromLatin1(giorno)));
    };
    FrmArchivioDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.CmdModifica_Click();
    f.TxtData->setText(QStringLiteral("15/11/2026"));

    a.messaggi.rispondiNo();
    // With one document there is nowhere to go: the move is called for the save it performs first.
    f.Avanti();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("è fuori dalla campagna olearia aperta")));
    EXPECT_EQ(datati("2024-11-15"), 1);
    // The typed date stays in the box after "No", so the clerk can correct it, or confirm it as
    // the next step does.
    EXPECT_EQ(f.TxtData->text(), QStringLiteral("15/11/2026"));

    a.messaggi.rispondiSi();
    f.Avanti();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("è fuori dalla campagna olearia aperta")));
    EXPECT_EQ(datati("2026-11-15"), 1);
    f.close();
}

// A packaging document that put 300 kg in tank 2 corrected to 100 kg: while the clerk answers
// the question on the date, another workstation sells tank 2 down to 50 kg. The save, checking
// again inside its transaction, refuses naming the tank and writes nothing; the next try is
// refused by the check before the question, which is then not asked.
TEST_F(FinestraDDTOlio, ConfezionamentoRidottoDopoUnaVenditaRifiutato)
{
    a.inserisci(QStringLiteral("DDT Vendita Olio"),
                {{QStringLiteral("ID"), 1},
                 {QStringLiteral("NDDT"), 1},
                 {QStringLiteral("Data"), QStringLiteral("2024-11-15")},
                 {QStringLiteral("CausaleScarico"), QStringLiteral("L")},
                 {QStringLiteral("IDPosturaDest"), 2},
                 {QStringLiteral("Quantita"), 300},
                 {QStringLiteral("TipoOlio"), 2},
                 {QStringLiteral("TipoOlive"), 0},
                 {QStringLiteral("Fatturato"), 0}});
    a.rigaDdt(1, 1, 300);
    FrmArchivioDDTVenditaOlio f;
    f.impostaSelettore(&selettore);
    f.CmdModifica_Click();
    // Going from 300 to 100 kg takes 200 kg back out of tank 2. At this point the tank holds 1000
    // + 300 = 1300 kg, so the check before the question lets it pass.
    f.TxtQta->setText(QStringLiteral("100"));
    f.TxtData->setText(QStringLiteral("15/11/2026"));
    const QString rifiuto =
        QStringLiteral("La postura 2 (SILOS 2) contiene 50 kg: questa operazione ne toglierebbe "
                       "200 kg.");
    {
        // Runs the sale while the date question is open, after the first check and before the
        // save. The block limits this to the first attempt, so the later ones meet no further
        // sale.
        MessaggiConAttesa vendita(a.messaggi, [&] {
            auto altra = db::Database::open(a.archivioCampagna());
            // 1300 - 1250 leaves 50 kg in tank 2, less than the 200 the correction would take out.
            // A second connection makes the sale, as another workstation would.
            altra->execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (IDPostura, Qta) "
                                          "VALUES (2, 1250)"));
        });
        a.messaggi.rispondiSi();
        f.Avanti();
    }
    // Both messages matter: the question shows that the first check had passed, the refusal that
    // the one inside the transaction did not.
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("è fuori dalla campagna olearia aperta")));
    EXPECT_TRUE(a.messaggi.contiene(rifiuto));
    EXPECT_EQ(conta(QStringLiteral("SELECT Quantita FROM \"DDT Vendita Olio\" WHERE ID = 1")),
              300);
    EXPECT_EQ(ContenutoPostura::CalcolaCapacitaResidua(a.db(), 2).Contenuto(), 50);
    EXPECT_EQ(f.TxtQta->text(), QStringLiteral("100"));

    a.messaggi.pulisci();
    f.Avanti();
    EXPECT_TRUE(a.messaggi.contiene(rifiuto));
    // The refusal alone: tank 2 already holds 50 kg when the first check runs, so the date
    // question is not reached and no answer is queued for it.
    EXPECT_EQ(a.messaggi.messaggi.size(), 1u);
    // Raised instead, it is stored: the question, then the tank holds what it loads more.
    f.TxtQta->setText(QStringLiteral("350"));
    // The date in the box is still the one of 2026, so this save has to ask about it again.
    a.messaggi.rispondiSi();
    f.Avanti();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("è fuori dalla campagna olearia aperta")));
    EXPECT_EQ(conta(QStringLiteral("SELECT Quantita FROM \"DDT Vendita Olio\" WHERE ID = 1")),
              350);
    // 1000 of opening stock plus the 350 now loaded, less the 1250 sold. The load grew by 50 kg,
    // and so did the 50 kg the tank held.
    EXPECT_EQ(ContenutoPostura::CalcolaCapacitaResidua(a.db(), 2).Contenuto(), 100);
    f.close();
}
