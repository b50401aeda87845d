// The miscellaneous document windows offscreen: a new document picked with the party boxes and
// saved, a refusal that keeps the window open, the print after the store, and the archive's
// correction rules.
#include "ArchivioFatture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "invoicing/DocumentiVari.h"
#include "invoicing/ui/CasellaParte.h"
#include "invoicing/ui/FrmArchivioDocVarie.h"
#include "invoicing/ui/FrmDocVarie.h"
#include "invoicing/ui/PannelloDocVarie.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class FinestreDocVarie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(12, QStringLiteral("ROSSI"));
        a.produttore(13, QStringLiteral("VERDI"));
        a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (\"Codice\", \"RagioneS\") "
                                      "VALUES (3, 'OLEARIA SRL')"));
        a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), 1);
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 30);
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    // Stores a document as another window would.
    void memorizza(const char *tipo, const char *da, const char *a_, const char *data)
    {
        DocumentiVari::Documento d;
        d.tipo = QString::fromLatin1(tipo);
        d.mittente = QString::fromLatin1(da);
        d.destinatario = QString::fromLatin1(a_);
        d.numero = QStringLiteral("1");
        d.data = QString::fromLatin1(data);
        d.righe[0] = {QStringLiteral("1"), QStringLiteral("OLIO"), QStringLiteral("10"),
                      QStringLiteral("4")};
        ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), d).memorizzato());
    }

    static void mostra(QWidget &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Chooses the registry, types in the name box and picks the list's first row with Enter.
    static void scegli(CasellaParte *c, int registro, const char *testo)
    {
        c->Opt[registro]->click();
        c->TxtNome->setFocus();
        QTest::keyClicks(c->TxtNome, QString::fromLatin1(testo));
        QTest::keyClick(c->TxtNome, Qt::Key_Return);
    }

    // Leaves the type box for the number box.
    static void lasciaTipo(PannelloDocVarie *p, const char *tipo)
    {
        p->CmbTipoDOC->setFocus();
        p->CmbTipoDOC->setEditText(QString::fromLatin1(tipo));
        p->TxtNDOC->setFocus();
    }

    qint64 conta(const char *dove = "1=1")
    {
        return a.conta(QStringLiteral("SELECT COUNT(*) FROM \"DocVarie\" WHERE ") +
                       QString::fromLatin1(dove));
    }

    ArchivioFatture a;
    MessaggiScriptati m;
};

TEST_F(FinestreDocVarie, NuovoDocumentoScelteLePartiESalvato)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NUOVA FATTURA/AUTOFATTURA"));
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));
    EXPECT_EQ(p->TxtDataDOC->text(), QStringLiteral("30/11/2016"));

    scegli(p->Mittente, 2, "ole");
    EXPECT_EQ(p->Mittente->codice(), QStringLiteral("C3"));
    EXPECT_EQ(p->Mittente->TxtNome->text(), QStringLiteral("3 - OLEARIA SRL"));
    EXPECT_TRUE(p->Destinatario->TxtNome->hasFocus());
    scegli(p->Destinatario, 0, "ROS");
    EXPECT_EQ(p->Destinatario->codice(), QStringLiteral("P12"));
    EXPECT_TRUE(p->CmbTipoDOC->hasFocus());

    lasciaTipo(p, "FATTURA");
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("2"));
    for (auto [casella, testo] : {std::pair{p->TxtQta[0], "3"}, std::pair{p->TxtPrezzoU[0], "2.5"},
                                  std::pair{p->TxtAliquota[0], "22"}}) {
        casella->setFocus();
        QTest::keyClicks(casella, QString::fromLatin1(testo));
    }
    p->TxtAnnotazioni->setFocus();
    EXPECT_EQ(p->TxtPrezzoU[0]->text(), QStringLiteral("2,5"));
    EXPECT_EQ(p->TxtTotImponibile->text(), QStringLiteral("7,50"));
    EXPECT_EQ(p->TxtTotIva->text(), QStringLiteral("1,65"));
    EXPECT_EQ(p->TxtTotDoc->text(), QStringLiteral("9,15"));

    w.CmdSalva->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(conta("NDOC = 2 AND TipoDOC = 'FATTURA' AND CodMittente = 'C3' AND "
                    "CodDestinatario = 'P12' AND QUANTITA0 = 3 AND PREZZOU0 = 2.5 AND IVA0 = '22' "
                    "AND substr(DataDoc, 1, 10) = '2016-11-30'"),
              1);
}

// A number typed past the series' next one is asked about (default No): No stores nothing and
// the box offers the next number; a typed number found used is refused naming the next free
// one, which the box offers; Yes stores the typed number.
TEST_F(FinestreDocVarie, NumeroDigitatoOltreIlProssimoChiedeEOffreIlProssimo)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    scegli(p->Mittente, 2, "OLE");
    scegli(p->Destinatario, 0, "ROS");
    lasciaTipo(p, "FATTURA");
    ASSERT_EQ(p->TxtNDOC->text(), QStringLiteral("2"));
    QTest::keyClicks(p->TxtQta[0], QStringLiteral("1"));
    const auto digita = [&](const char *numero) {
        p->TxtNDOC->setFocus();
        p->TxtNDOC->selectAll();
        QTest::keyClicks(p->TxtNDOC, QString::fromLatin1(numero));
    };

    digita("5");
    m.rispondiNo();
    w.CmdSalva->click();
    ASSERT_TRUE(m.contiene(QStringLiteral("Il prossimo numero è 2: iniziando da 5 i numeri 2–4 "
                                          "restano senza documento. Continuare?")));
    EXPECT_EQ(m.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("2"));
    EXPECT_EQ(conta(), 1);
    fotografa(&w, QStringLiteral("FrmDocVarie_numero_offerto"));

    digita("1");
    w.CmdSalva->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 1 è già usato")));
    EXPECT_TRUE(m.messaggi.back().testo.endsWith(QStringLiteral("Il prossimo numero libero è 2.")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("2"));
    EXPECT_EQ(conta(), 1);

    digita("5");
    m.rispondiSi();
    w.CmdSalva->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Continuare?")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(conta("NDOC = 5 AND CodDestinatario = 'P12'"), 1);
}

// A document dated outside the open season (2016/2017) is stored only after the user agrees:
// "No" stores nothing and leaves the window as it was, "Yes" stores it.
TEST_F(FinestreDocVarie, DataFuoriCampagnaChiedePrimaDiSalvare)
{
    const QString domanda = QStringLiteral(
        "La data del documento, 15/12/2015, è fuori dalla campagna olearia aperta 2016/2017: "
        "salvare comunque il documento?");
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    scegli(p->Mittente, 2, "OLE");
    scegli(p->Destinatario, 0, "ROS");
    lasciaTipo(p, "FATTURA");
    QTest::keyClicks(p->TxtQta[0], QStringLiteral("1"));
    p->TxtDataDOC->setText(QStringLiteral("15/12/2015"));

    m.rispondiNo();
    w.CmdSalva->click();
    ASSERT_TRUE(m.contiene(domanda));
    EXPECT_EQ(m.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(p->TxtDataDOC->text(), QStringLiteral("15/12/2015"));
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));
    EXPECT_EQ(conta(), 0);

    m.rispondiSi();
    w.CmdSalva->click();
    EXPECT_TRUE(m.contiene(domanda));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(conta("substr(DataDoc, 1, 10) = '2015-12-15'"), 1);
}

// In the archive the question comes only when the date is moved outside the season; "No"
// keeps the row unsaved, the window on it with the date as typed.
TEST_F(FinestreDocVarie, ArchivioDataSpostataFuoriCampagnaChiede)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    memorizza("FATTURA", "C3", "P13", "02/11/2016");
    FrmArchivioDocVarie w;
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    w.CmdModifica->click();
    p->TxtDataDOC->setFocus();
    p->TxtDataDOC->selectAll();
    QTest::keyClicks(p->TxtDataDOC, QStringLiteral("15122015"));
    p->TxtAnnotazioni->setFocus();

    m.rispondiNo();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("La data del documento, 15/12/2015, è fuori")));
    EXPECT_EQ(m.messaggi.size(), 1u); // the refusal is the user's answer: no message after it
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 1 di 2"));
    EXPECT_EQ(p->TxtDataDOC->text(), QStringLiteral("15/12/2015"));
    EXPECT_EQ(conta("substr(DataDoc, 1, 10) = '2015-12-15'"), 0);

    m.rispondiSi();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("La data del documento, 15/12/2015, è fuori")));
    EXPECT_EQ(conta("substr(DataDoc, 1, 10) = '2015-12-15'"), 1);
    w.close();
}

// Passing through a confirmed box keeps its party; the addressee may not be the sender.
TEST_F(FinestreDocVarie, PartiConfermateSoloDaUnaScelta)
{
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    scegli(p->Mittente, 0, "VER");
    ASSERT_EQ(p->Mittente->codice(), QStringLiteral("P13"));
    // Entering the box and leaving it without typing: still P13, not the list's first row.
    p->Mittente->TxtNome->setFocus();
    p->Destinatario->TxtNome->setFocus();
    EXPECT_EQ(p->Mittente->codice(), QStringLiteral("P13"));
    // A text that matches nothing, then leaving: still P13, never the mill's code 0.
    p->Mittente->TxtNome->setFocus();
    QTest::keyClicks(p->Mittente->TxtNome, QStringLiteral("ZZZ"));
    p->CmbTipoDOC->setFocus();
    EXPECT_EQ(p->Mittente->codice(), QStringLiteral("P13"));
    EXPECT_EQ(p->Mittente->TxtNome->text(), QStringLiteral("13 - VERDI A"));
    // The sender again as addressee: refused, the box emptied.
    p->Destinatario->TxtNome->setFocus();
    QTest::keyClicks(p->Destinatario->TxtNome, QStringLiteral("13"));
    QTest::keyClick(p->Destinatario->TxtNome, Qt::Key_Return);
    EXPECT_TRUE(p->Destinatario->codice().isEmpty());
    EXPECT_TRUE(p->Destinatario->TxtNome->text().isEmpty());
}

// A refused check is told and the window stays open with what was typed.
TEST_F(FinestreDocVarie, RifiutoLasciaLaFinestraAperta)
{
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    scegli(p->Mittente, 2, "OLE");
    scegli(p->Destinatario, 0, "ROS");
    lasciaTipo(p, "DDT");
    QTest::keyClicks(p->TxtQta[9], QStringLiteral("1"));
    w.CmdSalva->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("al massimo 9 righe")));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(p->TxtQta[9]->text(), QStringLiteral("1"));
    EXPECT_EQ(conta(), 0);
}

// A write the archive refuses is reported, nothing is stored and the window stays open; the
// print does not go out.
TEST_F(FinestreDocVarie, ScritturaFallitaLasciaLaFinestraAperta)
{
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    scegli(p->Mittente, 2, "OLE");
    scegli(p->Destinatario, 0, "ROS");
    lasciaTipo(p, "FATTURA");
    ArchivioAperto::corrente().database().execute(
        QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON \"DocVarie\" "
                       "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END"));
    bool stampato = false;
    w.stampa = [&](DocumentoStampa &, const QString &, bool) {
        return stampato = true;
    };
    w.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Il documento non è stato salvato")));
    EXPECT_FALSE(stampato);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(conta(), 0);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\"")), 0);
}

// "Stampa" stores first: a number taken meanwhile moves on, is told, and the stored number is
// the one printed.
TEST_F(FinestreDocVarie, StampaMemorizzaPrimaDiStampare)
{
    FrmDocVarie w(nullptr, QStringLiteral("NUOVA"));
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    scegli(p->Mittente, 2, "OLE");
    scegli(p->Destinatario, 0, "ROS");
    lasciaTipo(p, "AUTOFATTURA");
    ASSERT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));
    QTest::keyClicks(p->TxtQta[0], QStringLiteral("1"));
    memorizza("AUTOFATTURA", "C3", "P12", "30/11/2016");
    QStringList stampati;
    w.stampa = [&](DocumentoStampa &d, const QString &tipo, bool anteprima) {
        EXPECT_FALSE(anteprima);
        EXPECT_EQ(tipo, QStringLiteral("AUTOFATTURA"));
        stampati << d.NDOC;
        EXPECT_EQ(conta("NDOC = 2"), 1) << "printed before it was stored";
        return true;
    };
    w.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("salvato con il numero 2")));
    EXPECT_EQ(stampati, QStringList{QStringLiteral("2")});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FinestreDocVarie, ArchivioCorrezioneENumero)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    memorizza("FATTURA", "C3", "P13", "02/11/2016");
    memorizza("DDT", "C3", "P12", "03/11/2016");
    FrmArchivioDocVarie w;
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 1 di 3"));
    EXPECT_EQ(p->Destinatario->TxtNome->text(), QStringLiteral("12 - ROSSI A"));
    EXPECT_TRUE(p->TxtNDOC->isReadOnly());
    // Browsing every document writes nothing.
    w.CmdAvanti->click();
    w.CmdAvanti->click();
    w.CmdAvanti->click();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 3 di 3"));
    w.CmdIndietro->click();
    w.CmdIndietro->click();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 1 di 3"));

    // Leaving the type box unchanged keeps the number and asks nothing.
    w.CmdModifica->click();
    lasciaTipo(p, "FATTURA");
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));
    // Another type: a new number only if the user agrees.
    m.rispondiNo();
    lasciaTipo(p, "DDT");
    EXPECT_TRUE(m.contiene(QStringLiteral("Sostituire il numero 1 con il numero 2")));
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));
    // Moving on with DDT 1 of the same pair, already stored: refused, typed text kept.
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 1")));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 1 di 3"));
    EXPECT_EQ(p->CmbTipoDOC->currentText(), QStringLiteral("DDT"));
    m.rispondiSi();
    lasciaTipo(p, "DDT");
    EXPECT_TRUE(m.contiene(QStringLiteral("Sostituire")));
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("2"));
    w.CmdAvanti->click();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 2 di 3"));
    EXPECT_EQ(conta("TipoDOC = 'DDT' AND NDOC = 2 AND CodDestinatario = 'P12'"), 1);
    EXPECT_EQ(conta("TipoDOC = 'FATTURA' AND CodDestinatario = 'P12'"), 0);

    // Delete asks first.
    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare il documento Corrente?")));
    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 1 di 2"));
    w.close();
}

// Invoice 1 of a pair turned into a transport document leaves its invoice series with 1
// missing below 2: asked, default No. "No" keeps the window on the typed correction with nothing
// stored; "Sì" stores it and the invoice series keeps 2 alone.
TEST_F(FinestreDocVarie, ArchivioCambioDiTipoChiedeDelNumeroLasciato)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    memorizza("FATTURA", "C3", "P12", "02/11/2016");
    ASSERT_EQ(conta("TipoDOC = 'FATTURA' AND NDOC = 2"), 1);
    FrmArchivioDocVarie w;
    mostra(w);
    PannelloDocVarie *p = w.Pannello;
    ASSERT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));
    w.CmdModifica->click();
    // The transport documents of the pair start at 1: the number box stays as it is.
    lasciaTipo(p, "DDT");
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("1"));

    const QString domanda = QStringLiteral("Correggendo la serie del numero 1 il numero 1 della "
                                           "serie di prima resta senza documento. Continuare?");
    m.rispondiNo();
    w.CmdAvanti->click();
    ASSERT_EQ(m.messaggi.size(), 1u) << m.testi_mostrati().join('\n').toStdString();
    EXPECT_EQ(m.messaggi[0].testo, domanda);
    EXPECT_EQ(m.messaggi[0].predefinita, Messaggi::Risposta::No);
    m.pulisci();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 1 di 2"));
    EXPECT_EQ(p->CmbTipoDOC->currentText(), QStringLiteral("DDT"));
    EXPECT_EQ(conta("TipoDOC = 'FATTURA'"), 2);
    EXPECT_EQ(conta("TipoDOC = 'DDT'"), 0);

    m.rispondiSi();
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(domanda));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 2 di 2"));
    EXPECT_EQ(conta("TipoDOC = 'DDT' AND NDOC = 1"), 1);
    EXPECT_EQ(conta("TipoDOC = 'FATTURA' AND NDOC = 2"), 1);
    EXPECT_EQ(conta("TipoDOC = 'FATTURA' AND NDOC = 1"), 0);
    w.close();
}

TEST_F(FinestreDocVarie, ArchivioSfogliatoNonScriveNulla)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    a.db().execute(QStringLiteral("INSERT INTO \"DocVarie\" (NDOC, TipoDOC, CodMittente, "
                                  "CodDestinatario, DataDoc, IVA0) VALUES (1, 'DDT', 'P12', 'P12', "
                                  "'2016-11-02', 'esente')"));
    const QString prima = a.db()
                              .scalar(QStringLiteral("SELECT group_concat(NDOC || TipoDOC || "
                                                     "CodMittente || CodDestinatario || DataDoc || "
                                                     "IFNULL(IVA0, ''), ';') FROM DocVarie"))
                              .toString();
    {
        FrmArchivioDocVarie w;
        mostra(w);
        w.CmdAvanti->click();
        // Sender and addressee equal (stored by an older version): the addressee box is empty.
        EXPECT_TRUE(w.Pannello->Destinatario->TxtNome->text().isEmpty());
        EXPECT_EQ(w.Pannello->Destinatario->codice(), QStringLiteral("P12"));
        w.CmdIndietro->click();
        w.close();
    }
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT group_concat(NDOC || TipoDOC || CodMittente || "
                                         "CodDestinatario || DataDoc || IFNULL(IVA0, ''), ';') "
                                         "FROM DocVarie"))
                  .toString(),
              prima);
}

// The search takes the first document with the number found, whatever its type.
TEST_F(FinestreDocVarie, RicercaPerNumero)
{
    memorizza("DDT", "C3", "P12", "01/11/2016");
    memorizza("FATTURA", "C3", "P13", "02/11/2016");
    a.db().execute(QStringLiteral("UPDATE DocVarie SET NDOC = 5 WHERE TipoDOC = 'FATTURA'"));
    memorizza("FATTURA", "C3", "P12", "03/11/2016");
    FrmArchivioDocVarie w;
    mostra(w);
    auto attesa = AttesaModale::su<FrmArchiviRicerca>([](FrmArchiviRicerca *r) {
        r->Option1->setChecked(true);
        r->TxtRicerca->setText(QStringLiteral("5"));
        r->CmdTrova->click();
    });
    w.CmdRicerca->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 2 di 3"));
    EXPECT_EQ(w.Pannello->TxtNDOC->text(), QStringLiteral("5"));
    w.close();
}

// "Lista" hands the shared list kind 16 positioned on the current document, and the document
// picked there becomes current; preview and print send the document shown and leave the
// window open.
TEST_F(FinestreDocVarie, ListaAnteprimaEStampa)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    memorizza("DDT", "C3", "P12", "02/11/2016");
    ElencoDocumenti::Apertura aperta;
    ElencoDocumenti::registra([&](QWidget *, const ElencoDocumenti::Apertura &ap) {
        aperta = ap;
        ap.vaiA({{QStringLiteral("NDoc"), 1},
                 {QStringLiteral("DataDoc"), QStringLiteral("2016-11-02 00:00:00")},
                 {QStringLiteral("TipoDoc"), QStringLiteral("DDT")}});
    });
    FrmArchivioDocVarie w;
    mostra(w);
    ASSERT_TRUE(w.CmdVisualizza->isEnabled());
    w.CmdVisualizza->click();
    EXPECT_EQ(aperta.tipo, 16);
    EXPECT_FALSE(aperta.stampa);
    EXPECT_EQ(aperta.chiave.value(QStringLiteral("TipoDoc")).toString(), QStringLiteral("FATTURA"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 2 di 2"));

    std::vector<std::pair<QString, bool>> inviati;
    w.stampa = [&](DocumentoStampa &d, const QString &tipo, bool anteprima) {
        inviati.emplace_back(tipo + d.NDOC + d.Destinatario_Riga1, anteprima);
        return true;
    };
    w.CmdAnteprima->click();
    w.CmdStampa->click();
    const QString atteso = QStringLiteral("DDT1ROSSI A");
    EXPECT_EQ(inviati, (std::vector<std::pair<QString, bool>>{{atteso, true}, {atteso, false}}));
    EXPECT_TRUE(w.isVisible());
    w.close();
}

// A correction is written (or refused) before the document is printed or previewed: a number
// taken in its series never reaches the paper, and what is printed is what is stored.
TEST_F(FinestreDocVarie, StampaDellArchivioScriveLaCorrezionePrima)
{
    memorizza("FATTURA", "C3", "P12", "01/11/2016");
    memorizza("FATTURA", "C3", "P12", "02/11/2016");
    FrmArchivioDocVarie w;
    mostra(w);
    std::vector<QString> inviati;
    w.stampa = [&](DocumentoStampa &d, const QString &, bool) {
        inviati.push_back(d.NDOC);
        return true;
    };
    w.CmdModifica->click();
    PannelloDocVarie *p = w.Pannello;
    auto numero = [&](const char *testo) {
        p->TxtNDOC->setFocus();
        p->TxtNDOC->selectAll();
        QTest::keyClicks(p->TxtNDOC, QString::fromLatin1(testo));
    };
    numero("2");
    for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima}) {
        b->click();
        EXPECT_TRUE(inviati.empty()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 2")));
    EXPECT_EQ(conta("NDOC = 1"), 1);
    EXPECT_EQ(p->TxtNDOC->text(), QStringLiteral("2"));

    numero("5");
    m.rispondiSi();
    w.CmdStampa->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Correggendo il numero 1 in 5 i numeri 1, 3–4 restano "
                                          "senza documento. Continuare?")));
    EXPECT_EQ(inviati, std::vector<QString>{QStringLiteral("5")});
    EXPECT_EQ(conta("NDOC = 5"), 1);
    EXPECT_EQ(conta("NDOC = 1"), 0);
    w.close();
}

TEST_F(FinestreDocVarie, ArchivioVuoto)
{
    FrmArchivioDocVarie w;
    mostra(w);
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Documento 0 di 0"));
    for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima, w.CmdModifica, w.cmdelimina, w.CmdRicerca,
                           w.CmdVisualizza, w.CmdAvanti, w.CmdIndietro})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    w.close();
}

} // namespace
