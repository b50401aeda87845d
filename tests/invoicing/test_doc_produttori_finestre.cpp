// The windows of the producers' oil-sale invoices, offscreen: the two openers, the entry
// window's store-then-print and its failures, the addressee picker and the customer registry,
// the archive's browsing, corrections, deletion, print and list.
#include "DocProduttoriProva.h"

#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "invoicing/ui/AperturaDocProduttori.h"
#include "invoicing/ui/FrmArchivioDocProduttori.h"
#include "invoicing/ui/FrmProduttori_DocScarico.h"
#include "invoicing/ui/SceltaCliente.h"
#include "registries/ui/FrmClientiEsterni.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The lines of a page are joined by newlines, but pages follow one another without a separator.
// The result suits a search for a word within a line, not a comparison of whole pages; no jobs
// give an empty string.
QString stampato(const StampantiProva &s)
{
    QString testo;
    for (const QStringList &pagina : s.lavori)
        testo += pagina.join('\n');
    return testo;
}

class FatturaFinestra : public ::testing::Test
{
protected:
    // The parent is null, so the returned pointer is the window's sole owner. The window is made
    // active because Qt delivers focus changes inside the active window, and the picker test
    // confirms an addressee by moving the focus.
    std::unique_ptr<FrmProduttori_DocScarico> apri()
    {
        std::unique_ptr<FrmProduttori_DocScarico> f(
            AperturaDocProduttori::PreparaFatturaVendita(nullptr, 5));
        f->show();
        QApplication::setActiveWindow(f.get());
        return f;
    }
    // Fills one line through setText, which emits textChanged but not textEdited and sends no key
    // events. Tests about typing itself use keyClicks instead.
    void riga(FrmProduttori_DocScarico &f, int i, const QString &descrizione,
              const QString &quantita, const QString &prezzo, const QString &iva)
    {
        f.TxtDescrizione[size_t(i)]->setText(descrizione);
        f.TxtQta[size_t(i)]->setText(quantita);
        f.TxtPrezzoU[size_t(i)]->setText(prezzo);
        f.TxtAliquota[size_t(i)]->setText(iva);
    }
    DocProduttoriProva a;
};

TEST_F(FatturaFinestra, LApertoreProponeNumeroDataEDestinatario)
{
    a.fattura(5, 12, "2024-10-01");
    a.fattura(5, 7, "2024-11-02");
    auto f = apri();
    fotografa(f.get(), QStringLiteral("FrmProduttori_DocScarico"));
    EXPECT_EQ(f->windowTitle(), "Fattura di Vendita Olio - Mittente : ROSSI MARIO");
    // The next number of the producer's series, not the latest-dated invoice's plus one.
    EXPECT_EQ(f->TxtNDOC->text(), "13");
    EXPECT_EQ(f->TxtTipoDoc->text(), "FATTURA");
    EXPECT_EQ(f->TxtCodMittente->text(), "5");
    EXPECT_EQ(f->TxtDataDOC->text(), "20/11/2024");
    EXPECT_EQ(f->txtcodice()->text(), "1");
    EXPECT_EQ(f->Destinatario->TxtRagioneS()->text().trimmed(), "ALFA OLI");
    EXPECT_EQ(f->TxtCitta->text(), "PERUGIA");
    EXPECT_EQ(f->TxtDestinazioneMerci->text(), "MAGAZZINO ALFA");
}

TEST_F(FatturaFinestra, SenzaClienteUnoIlSalvaChiedeIlDestinatario)
{
    // The row goes before the window opens, because the addressee is proposed at opening.
    a.db().execute("DELETE FROM \"Clienti Esterni\" WHERE Codice = 1");
    auto f = apri();
    EXPECT_TRUE(f->Destinatario->TxtRagioneS()->text().trimmed().isEmpty());
    EXPECT_FALSE(f->CmdSalva_Click());
    EXPECT_TRUE(a.messaggi.contiene("Selezionare destinatario fattura"));
    EXPECT_FALSE(f->CmdStampa_Click());
    EXPECT_TRUE(a.messaggi.contiene("Selezionare destinatario fattura"));
    EXPECT_EQ(a.conteggio(), 0);
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
    EXPECT_TRUE(f->isVisible());
}

// Stampa stores first; a proposal taken meanwhile moves to the next free number, which is
// the one printed.
TEST_F(FatturaFinestra, StampaMemorizzaPrimaEStampaIlNumeroMemorizzato)
{
    auto f = apri();
    ASSERT_EQ(f->TxtNDOC->text(), "1");
    riga(*f, 0, "OLIO EVO", "100", "8,5", "4");
    // 100 x 8,5 = 850,00, plus 4% = 34,00, gives 884,00.
    EXPECT_EQ(f->TxtTotDoc->text(), "884,00");
    // Number 1 is taken after the window has proposed it, and the window still shows 1. The clash
    // has to be found while storing, not at opening.
    a.fattura(5, 1, "2024-11-19"); // another workstation
    EXPECT_TRUE(f->CmdStampa_Click());
    EXPECT_TRUE(a.messaggi.contiene("il documento è stato salvato con il numero 2"));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM MovScProduttori WHERE NDOC = 2").toInt(), 1);
    const QString testo = stampato(a.stampanti);
    EXPECT_TRUE(testo.contains("ROSSI MARIO")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("ALFA OLI"));
    EXPECT_TRUE(testo.contains("884,00"));
}

TEST_F(FatturaFinestra, MemorizzazioneFallitaSegnalataAFinestraAperta)
{
    // SQLite runs the trigger before the insert and RAISE(ABORT) makes the statement fail, so a
    // valid invoice meets a failure of the database and not of the checks.
    a.db().execute("CREATE TRIGGER blocca BEFORE INSERT ON MovScProduttori"
                   " BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END");
    auto f = apri();
    riga(*f, 0, "OLIO EVO", "100", "8,5", "4");
    EXPECT_FALSE(f->CmdStampa_Click());
    EXPECT_TRUE(a.messaggi.contiene("La fattura non è stata salvata"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
    // What was typed has to survive the failure, since the retry below saves from the same boxes
    // without filling them again.
    EXPECT_EQ(f->TxtQta[0]->text(), "100");
    a.db().execute("DROP TRIGGER blocca");
    EXPECT_TRUE(f->CmdSalva_Click());
    EXPECT_EQ(a.conteggio(), 1);
}

TEST_F(FatturaFinestra, ValoriNonValidiRifiutatiConIlFuocoSulCampo)
{
    auto f = apri();
    riga(*f, 1, "OLIO", "10", "tre", "4");
    EXPECT_FALSE(f->CmdSalva_Click());
    EXPECT_TRUE(a.messaggi.contiene("Valore non numerico: tre"));
    EXPECT_EQ(f->focusWidget(), f->TxtPrezzoU[1]);
    f->TxtPrezzoU[1]->setText("3");
    f->TxtNDOC->setText("0");
    EXPECT_FALSE(f->CmdSalva_Click());
    EXPECT_TRUE(a.messaggi.contiene("numero intero maggiore di 0"));
    EXPECT_EQ(a.conteggio(), 0);
}

// The two blocks leave the window by its button and by its close box. Their scopes destroy the
// first window before the second opens.
TEST_F(FatturaFinestra, ChiudiEIlRiquadroDiChiusuraScartano)
{
    {
        auto f = apri();
        riga(*f, 0, "OLIO EVO", "100", "8,5", "4");
        f->CmdChiudi->click();
    }
    {
        auto f = apri();
        riga(*f, 0, "OLIO EVO", "100", "8,5", "4");
        f->close();
    }
    EXPECT_EQ(a.conteggio(), 0);
}

// The picker: a code or a name prefix moves the addressee, leaving the box confirms the
// list's row; the punctuation typed in a line box becomes the decimal comma.
TEST_F(FatturaFinestra, SceltaDelDestinatario)
{
    auto f = apri();
    f->txtcodice()->setFocus();
    // Selecting the proposed "1" makes the typed prefix replace it; otherwise the box would hold
    // the code and the prefix together.
    f->txtcodice()->selectAll();
    QTest::keyClicks(f->txtcodice(), "BET");
    // Moving the focus away is the confirmation: the box goes from "BET" to code 2, and the
    // province follows from that customer.
    f->TxtNDOC->setFocus();
    EXPECT_EQ(f->txtcodice()->text(), "2");
    EXPECT_EQ(f->TxtProv->text(), "RM");
    f->TxtQta[0]->setFocus();
    // Key events are needed here, since setText would put the point in the box without passing
    // through typing.
    QTest::keyClicks(f->TxtQta[0], "1.5");
    EXPECT_EQ(f->TxtQta[0]->text(), "1,5");
    f->TxtPrezzoU[0]->setText("2");
    EXPECT_EQ(f->TxtTotImponibile->text(), "3,00");
    // A prefix that names no customer, confirmed, leaves no addressee.
    f->txtcodice()->setFocus();
    f->txtcodice()->selectAll();
    QTest::keyClicks(f->txtcodice(), "ZZZ");
    f->Destinatario->conferma();
    EXPECT_TRUE(f->Destinatario->TxtRagioneS()->text().trimmed().isEmpty());
    EXPECT_TRUE(f->TxtProv->text().isEmpty());
    EXPECT_FALSE(f->CmdSalva_Click());
    EXPECT_TRUE(a.messaggi.contiene("Selezionare destinatario fattura"));
    f->txtcodice()->setText("2");
    EXPECT_TRUE(f->CmdSalva_Click());
    EXPECT_EQ(a.db().scalar("SELECT CodDestinatario FROM MovScProduttori").toString(), "2");
}

// "Nuovo Cliente Esterno" opens the outside customers' registry: the customer it is closed on
// becomes the addressee; left by its close box, the addressee stays.
TEST_F(FatturaFinestra, NuovoClienteEsterno)
{
    auto g = apri();
    EXPECT_TRUE(g->CmdNuovo->isEnabled());
    const QString prima = g->txtcodice()->text();
    // Registered before the click, because the registry is modal and CmdNuovo_Click returns after
    // it is closed. Checking eseguita afterwards keeps the test from passing when the registry did
    // not open at all.
    auto chiusa = AttesaModale::su<FrmClientiEsterni>([](FrmClientiEsterni *f) { f->close(); });
    g->CmdNuovo_Click();
    EXPECT_TRUE(chiusa->eseguita());
    EXPECT_EQ(g->txtcodice()->text(), prima);

    auto scelta = AttesaModale::su<FrmClientiEsterni>([](FrmClientiEsterni *f) {
        // Unlike close() above, the Chiudi button hands back the row the list stands on, here
        // customer 3.
        EXPECT_TRUE(f->elenco()->posiziona(3));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    g->CmdNuovo_Click();
    EXPECT_TRUE(scelta->eseguita());
    EXPECT_EQ(g->txtcodice()->text(), "3");
    EXPECT_EQ(g->Destinatario->TxtRagioneS()->text().trimmed(), "GAMMA");
}

// Producer 5's archive holds invoices 3 and 2, in date order. The invoice of producer 6 beside
// them must stay out of the browsing and of the numbering check.
class ArchivioProduttoreFinestra : public ::testing::Test
{
protected:
    ArchivioProduttoreFinestra()
    {
        // Dated 10 January (number 2) and 5 January (number 3): number 3 comes first.
        r2 = a.fattura(5, 2, "2025-01-10", 2, 1, 10, 10, 11.01);
        a.db().execute("UPDATE MovScProduttori SET QUANTITA1 = 1, PREZZOU1 = 0.004, IVA1 = 100"
                       " WHERE rowid = ?",
                       {r2});
        r3 = a.fattura(5, 3, "2025-01-05", 0, 100, 5, 4, 520);
        // Producer 6's invoice has the earliest date, so a browse that forgot the producer would
        // show it first.
        altro = a.fattura(6, 1, "2025-01-02", 1);
    }
    std::unique_ptr<FrmArchivioDocProduttori> apri()
    {
        std::unique_ptr<FrmArchivioDocProduttori> f(
            AperturaDocProduttori::PreparaArchivio(nullptr, 5));
        f->show();
        QApplication::setActiveWindow(f.get());
        return f;
    }
    DocProduttoriProva a;
    qint64 r2 = 0, r3 = 0, altro = 0;
};

TEST_F(ArchivioProduttoreFinestra, SfogliaSoloIlProduttoreSenzaScrivere)
{
    auto f = apri();
    fotografa(f.get(), QStringLiteral("FrmArchivioDocProduttori"));
    EXPECT_EQ(f->windowTitle(), "Archivio Fatture del Produttore : ROSSI MARIO");
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 1 di 2");
    EXPECT_EQ(f->TxtNDoc->text(), "3");
    // Addressee code 0 shows no addressee.
    EXPECT_TRUE(f->TxtCognome->text().isEmpty());
    f->CmdIndietro->click();
    EXPECT_EQ(f->TxtNDoc->text(), "3");
    f->CmdAvanti->click();
    f->CmdAvanti->click();
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 2 di 2");
    EXPECT_EQ(f->TxtNDoc->text(), "2");
    EXPECT_EQ(f->TxtCognome->text(), "BETA SRL");
    // The archive adds the rounded totals: 10,00 + 1,00.
    EXPECT_EQ(f->TxtTotImponibile->text(), "10,00");
    EXPECT_EQ(f->TxtTotIva->text(), "1,00");
    EXPECT_EQ(f->TxtTotAutofattura->text(), "11,00");
    EXPECT_FALSE(f->TxtNDoc->parentWidget()->isEnabled());
    // Leaving an invoice and closing the window are the moments to watch: a write-back of invoice
    // 2 would turn its stored 11.01 into the 11.00 shown.
    f->CmdIndietro->click();
    f->close();
    // Looked at, never written.
    EXPECT_DOUBLE_EQ(a.campo(r2, "TotFattura").toDouble(), 11.01);
    EXPECT_DOUBLE_EQ(a.campo(r3, "TotFattura").toDouble(), 520);
}

TEST_F(ArchivioProduttoreFinestra, CorrezioneScrittaAlloSpostamentoConITotaliDellArchivio)
{
    auto f = apri();
    f->CmdModifica_Click();
    EXPECT_TRUE(f->TxtNDoc->parentWidget()->isEnabled());
    f->TxtQta[0]->setFocus();
    f->TxtQta[0]->selectAll();
    QTest::keyClicks(f->TxtQta[0], "200");
    // The focus leaves the quantity before the total is read: 200 x 5 = 1.000,00, plus 4% = 40,00,
    // gives 1.040,00.
    f->TxtNDoc->setFocus();
    EXPECT_EQ(f->TxtTotAutofattura->text(), "1.040,00");
    // Moving on is what writes the correction; nothing is pressed to save it. The quantity and the
    // totals go to the row being left, and invoice 2, now shown, keeps its 11.01.
    f->CmdAvanti->click();
    EXPECT_EQ(f->TxtNDoc->text(), "2");
    EXPECT_DOUBLE_EQ(a.campo(r3, "QUANTITA0").toDouble(), 200);
    EXPECT_DOUBLE_EQ(a.campo(r3, "TotImponibile").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(a.campo(r3, "TotFattura").toDouble(), 1040);
    EXPECT_DOUBLE_EQ(a.campo(r2, "TotFattura").toDouble(), 11.01);
}

// A corrected addressee must name a customer of the registry; the refusal keeps what was typed
// and writes nothing.
TEST_F(ArchivioProduttoreFinestra, DestinatarioCorrettoDeveEssereUnCliente)
{
    auto f = apri();
    f->CmdModifica_Click();
    f->txtcodice->setFocus();
    f->txtcodice->selectAll();
    QTest::keyClicks(f->txtcodice, "77");
    // The refused move leaves the correction open, so the code is typed again below without a
    // second CmdModifica_Click.
    f->CmdAvanti->click();
    EXPECT_TRUE(a.messaggi.contiene("Il cliente 77 non è in archivio."));
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 1 di 2");
    EXPECT_EQ(a.campo(r3, "CodDestinatario").toString(), "0");
    f->txtcodice->selectAll();
    QTest::keyClicks(f->txtcodice, "3");
    f->CmdAvanti->click();
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 2 di 2");
    EXPECT_EQ(a.campo(r3, "CodDestinatario").toString(), "3");
}

// A corrected number must be free in the producer's series (another producer's number is
// not in it); the refusal keeps what was typed.
TEST_F(ArchivioProduttoreFinestra, NumeroCorrettoControllatoNellaSerieDelProduttore)
{
    auto f = apri();
    f->CmdModifica_Click();
    f->TxtNDoc->setText("2");
    f->CmdAvanti->click();
    EXPECT_TRUE(a.messaggi.contiene("Il numero 2"));
    EXPECT_EQ(f->TxtNDoc->text(), "2");
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 1 di 2");
    EXPECT_EQ(a.campo(r3, "NDOC").toInt(), 3);
    f->TxtNDoc->setText("abc");
    f->CmdAvanti->click();
    EXPECT_TRUE(a.messaggi.contiene("numero intero maggiore di 0"));
    // Number 1 is used by producer 6 alone, so producer 5 can take it; both rows then hold NDOC 1.
    f->TxtNDoc->setText("1");
    f->CmdAvanti->click();
    EXPECT_EQ(a.campo(r3, "NDOC").toInt(), 1);
    EXPECT_EQ(a.campo(altro, "NDOC").toInt(), 1);
}

TEST_F(ArchivioProduttoreFinestra, StampaControllataEStampata)
{
    auto f = apri();
    f->CmdModifica_Click();
    // A real calendar date, so the refusal is not about its form; the same day in 2025 is accepted
    // below.
    f->TxtData->setText("05/01/2023");
    EXPECT_FALSE(f->CmdStampa_Click());
    EXPECT_TRUE(a.messaggi.contiene("Data Non Valida!"));
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
    f->TxtData->setText("05/01/2025");
    // The first step stores the correction and shows invoice 2, the last; the second step stays
    // there. F12 then prints that invoice.
    f->CmdAvanti->click();
    f->CmdAvanti->click();
    QTest::keyClick(f.get(), Qt::Key_F12);
    const QString testo = stampato(a.stampanti);
    EXPECT_TRUE(testo.contains("BETA SRL")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("11,00"));
}

TEST_F(ArchivioProduttoreFinestra, EliminaFinoAllArchivioVuoto)
{
    auto f = apri();
    // The answer is set before the call, because the question is asked inside cmdelimina_Click.
    a.messaggi.rispondiNo();
    f->cmdelimina_Click();
    EXPECT_TRUE(a.messaggi.contiene("Eliminare la Fattura Corrente ?"));
    EXPECT_EQ(a.conteggio(), 3);
    a.messaggi.rispondiSi();
    f->cmdelimina_Click();
    a.messaggi.rispondiSi();
    f->cmdelimina_Click();
    // Earlier messages are dropped so that the last check sees the one raised by F12.
    a.messaggi.pulisci();
    EXPECT_EQ(a.conteggio(), 1);
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 0 di 0");
    for (QPushButton *p : {f->CmdStampa, f->CmdModifica, f->cmdelimina, f->CmdRicerca,
                           f->CmdVisualizza, f->CmdAvanti, f->CmdIndietro})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    // The shortcut still reaches the print when its button is disabled, so printing has to refuse
    // an empty archive itself.
    QTest::keyClick(f.get(), Qt::Key_F12);
    EXPECT_TRUE(a.messaggi.contiene("N° Fattura Non Valido!"));
}

// The search dialog looks over every producer's invoices: a number found only among another
// producer's leaves the invoice shown.
TEST_F(ArchivioProduttoreFinestra, RicercaSoloFraLeFattureDelProduttore)
{
    auto f = apri();
    // Prepares the answer to the next search dialog: types the number and confirms with Return.
    // The inner function copies the pointer, since it runs after cerca has returned.
    auto cerca = [&](const char *numero) {
        return AttesaModale::su<FrmArchiviRicerca>([numero](FrmArchiviRicerca *r) {
            QTest::keyClicks(r->TxtRicerca, numero);
            QTest::keyClick(r->TxtRicerca, Qt::Key_Return);
        });
    };
    auto attesa = cerca("2");
    f->CmdRicerca->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(f->LblCurrentRecord->text(), "Fattura 2 di 2");
    f->CmdIndietro->click();
    attesa = cerca("1");
    f->CmdRicerca->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(f->TxtNDoc->text(), "3");
}

// "Lista" hands the shared list the producer's invoices, positioned on the one shown, and
// writes nothing.
TEST_F(ArchivioProduttoreFinestra, ListaAppartiene9ENonScrive)
{
    // Stays empty if the handler is not called, which tells a missing call from one with wrong
    // values.
    std::optional<ElencoDocumenti::Apertura> aperta;
    ElencoDocumenti::registra([&](QWidget *, const ElencoDocumenti::Apertura &ap) { aperta = ap; });
    auto f = apri();
    f->CmdVisualizza->click();
    // The handler refers to a local of this test, so it is removed before the test can end; the
    // ASSERT below may return early and therefore comes after.
    ElencoDocumenti::registra({});
    ASSERT_TRUE(aperta.has_value());
    EXPECT_EQ(aperta->tipo, 9);
    EXPECT_TRUE(aperta->filtro);
    EXPECT_EQ(aperta->codProduttore, 5);
    EXPECT_EQ(aperta->chiave.value("NDOC").toInt(), 3);
    ASSERT_EQ(aperta->colonne.size(), 7);
    EXPECT_EQ(aperta->colonne[1].piede, "2");
    EXPECT_EQ(aperta->colonne[3].formato, "###,###,##0");
    EXPECT_EQ(aperta->colonne[6].larghezza, 1695);
    // The third line is unused in all three invoices and stays NULL; a rewrite that stored zeros
    // there would lower the count.
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM MovScProduttori WHERE QUANTITA2 IS NULL").toInt(),
              3);
}

} // namespace
