// The milling window offscreen: opened on a lot, a yield typed, F10 with a scripted tank
// chooser stores the lot "MOLITO" and closes the window.
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "ArchivioMolitura.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "milling/ui/FrmMolitura.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MolituraFinestraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = archivio.cartellaArchivi();
        stato.PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        stato.DataLavoro = QDate(2024, 11, 15);
        // The rows are written before the archive opens: the context reads the oil types then.
        auto preparazione = db::Database::open(archivio.archivioCampagna());
        auto &d = *preparazione;
        for (const char *t :
             {"Movimenti", "Movimenti_Carico", "Posture", "ContaKW", "CategorieOlio", "TipoOlio"})
            d.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        d.execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 12"));
        d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, PIVA, CF, "
                                 "Linea, Pagamento) VALUES (12, 'ROSSI', 'MARIO', '0', 'RSSMRA', "
                                 "'A', 'DENARO')"));
        d.execute(
            QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', NContaKW = 2, "
                           "ResaMin = 10, ResaMax = 25, AttivaConsumo = 'SI', "
                           "MolituraCumulativa = 1, ResaCasuale = 'NO'"));
        // The default oil type's position gives the category: position 1 is Extravergine here.
        d.execute(QStringLiteral("INSERT INTO TipoOlio (TipoOlio1, Standard1, AciditaFrom1) "
                                 "VALUES ('EXTRAVERGINE', 1, 0.3)"));
        d.execute(QStringLiteral("INSERT INTO ContaKW (TIPO1, TIPOLINEA1, Potenzialita1, "
                                 "ConsumoMin1, ConsumoMax1, Plus1, ResaSansa1, ResaNocciolino1, "
                                 "ConsumoLTQL1) VALUES ('CONTINUO', 'ELETTRICA', 5000, 0.02, "
                                 "0.06, 12, 50, '10', 0.85)"));
        d.execute(QStringLiteral("INSERT INTO CategorieOlio (Id, Descrizione, Frantoio, "
                                 "Sansificio) VALUES (0, 'Lampante', 1, 0), "
                                 "(1, 'Extravergine', 1, 0)"));
        d.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, IDTipoOlio, MF, "
                                 "PSF, BIO) VALUES (1, 'UNO', 10000, 1, 0, 0, 0)"));
        d.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", "
                                 "\"Kg Olive\", TipoOlive, Stato) VALUES (7, 12, 31, 1000, 0, "
                                 "'CARICATO')"));
        d.execute(
            QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                           "CodProduttore, \"Kg Olive\", Molito) VALUES (7, 31, 12, 1000, 0)"));
        preparazione.reset();
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    void TearDown() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    ArchivioProva archivio;
    MessaggiScriptati messaggi;
};

TEST_F(MolituraFinestraTest, ResaEF10SalvanoIlLottoEChiudono)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_NE(contesto, nullptr);
    ASSERT_TRUE(contesto->scegliProduttore(12));
    ASSERT_TRUE(contesto->trova(7));

    SelettoreScriptato selettore;
    selettore.risposte = {QStringLiteral("1")};
    FrmMolitura w(*contesto);
    w.impostaSelettore(&selettore);
    w.impostaCasuale([] { return 0.5; });
    w.preimposta(QStringLiteral("1000"), QStringLiteral("A"), FrmMolitura::Pagamento::ComeDesk);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.caricaDifferito();

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Produzione"));
    EXPECT_EQ(w.CmdOk->text(), QStringLiteral("C/Desposito"));
    EXPECT_EQ(w.TxtAcidita->text(), QStringLiteral("0,3"));
    EXPECT_EQ(w.CmbTipoOlio->currentText(), QStringLiteral("Extravergine"));
    EXPECT_EQ(w.TxtKWConsumati1KG->text(), QStringLiteral("0,040"));
    EXPECT_EQ(w.TxtSansaPercentuale->text(), QStringLiteral("50"));
    EXPECT_FALSE(w.CmdSelect->isEnabled()); // one weighing only
    // The withdrawal and purchase windows are not registered here.
    EXPECT_FALSE(w.CmdScaricoOlio->isEnabled());
    EXPECT_FALSE(w.CmdAcquistoOlio->isEnabled());

    w.LblResa->setFocus();
    QTest::keyClicks(w.LblResa, QStringLiteral("1525"));
    w.TXTKGOLIO->setFocus(); // leaving the yield computes the oil and the by-products
    EXPECT_EQ(w.TXTKGOLIO->text(), QStringLiteral("152"));
    EXPECT_EQ(w.txtsansa->text(), QStringLiteral("500"));
    EXPECT_EQ(w.TxtTotConsumo->text(), QStringLiteral("40"));

    w.TxtDataMolitura->setFocus(); // takes the working date
    EXPECT_EQ(w.TxtDataMolitura->displayText(), QStringLiteral("15/11/2024"));
    QTest::keyClick(&w, Qt::Key_F10);

    EXPECT_EQ(selettore.chiamate,
              QStringList{QStringLiteral("Seleziona postura per C/deposito|152|0")});
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    auto &d = ArchivioAperto::corrente().database();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT Stato FROM Movimenti WHERE NMovimento = 7")),
              QStringLiteral("MOLITO"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT \"Kg Olio\" FROM Movimenti WHERE NMovimento = 7"))
                  .toDouble(),
              152);
    // The lot's oil type is the category's id, with its name beside it.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT TipoOlio FROM Movimenti WHERE NMovimento = 7"))
                  .toLongLong(),
              1);
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT TipoOlioDesc FROM Movimenti WHERE NMovimento = 7")),
              QStringLiteral("Extravergine"));
    EXPECT_EQ(GLOBALI::stato().LineaMolitura, QStringLiteral("A"));
    EXPECT_EQ(contesto->campo(QStringLiteral("Stato")).toString(), QStringLiteral("MOLITO"));
}

// Opens the window on lot 7 with the yield 15,25 typed and left: 152 kg of oil, 500 of pomace
// (50 %), 100 of pits (10 %), waste water (1000 - 152 - 500 - 100) / 100 hl.
void apriConResa(FrmMolitura &w, SelettoreScriptato &selettore)
{
    w.impostaSelettore(&selettore);
    w.impostaCasuale([] { return 0.5; });
    w.preimposta(QStringLiteral("1000"), QStringLiteral("A"), FrmMolitura::Pagamento::ComeDesk);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.caricaDifferito();
    w.LblResa->setFocus();
    QTest::keyClicks(w.LblResa, QStringLiteral("1525"));
    w.TXTKGOLIO->setFocus();
    ASSERT_EQ(w.TXTKGOLIO->text(), QStringLiteral("152"));
    ASSERT_EQ(w.TxtAcqueReflue->text(), QStringLiteral("2,48"));
}

TEST_F(MolituraFinestraTest, SansaOltreLeOliveNominataERifiutataLeAcqueSeguono)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_TRUE(contesto->scegliProduttore(12));
    ASSERT_TRUE(contesto->trova(7));
    SelettoreScriptato selettore;
    FrmMolitura w(*contesto);
    apriConResa(w, selettore);

    // Pomace at 208 % of the olives: the waste water follows at once and the figures are named.
    const QString eccedenza =
        QStringLiteral("Olio (152 kg), sansa (2080 kg) e nocciolino (100 kg) fanno 2332 kg, più "
                       "delle olive lavorate (1000 kg): correggere le quantità.");
    w.TxtSansaPercentuale->setFocus();
    w.TxtSansaPercentuale->setText(QStringLiteral("208"));
    w.TxtAcidita->setFocus();
    EXPECT_EQ(w.txtsansa->text(), QStringLiteral("2080"));
    EXPECT_EQ(w.TxtAcqueReflue->text(), QStringLiteral("-13,32"));
    EXPECT_EQ(messaggi.testi_mostrati(), QStringList{eccedenza});
    QTest::qWait(10);
    EXPECT_TRUE(w.TxtSansaPercentuale->hasFocus()); // back to the field to correct

    // The confirm refuses them: nothing stored, no tank asked.
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(messaggi.testi_mostrati(), (QStringList{eccedenza, eccedenza}));
    EXPECT_TRUE(messaggi.contiene(eccedenza));
    EXPECT_TRUE(selettore.chiamate.isEmpty());
    EXPECT_TRUE(w.isVisible());
    auto &d = ArchivioAperto::corrente().database();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT Stato FROM Movimenti WHERE NMovimento = 7")),
              QStringLiteral("CARICATO"));

    // Corrected, the waste water comes back without typing the yield again.
    w.TxtSansaPercentuale->setText(QStringLiteral("50"));
    w.TxtAcidita->setFocus();
    EXPECT_EQ(w.txtsansa->text(), QStringLiteral("500"));
    EXPECT_EQ(w.TxtAcqueReflue->text(), QStringLiteral("2,48"));
    // Pomace kilograms: the percentage and the waste water follow.
    w.txtsansa->setFocus();
    w.txtsansa->setText(QStringLiteral("400"));
    w.TxtAcidita->setFocus();
    EXPECT_EQ(w.TxtSansaPercentuale->text(), QStringLiteral("40"));
    EXPECT_EQ(w.TxtAcqueReflue->text(), QStringLiteral("3,48"));
    EXPECT_EQ(messaggi.testi_mostrati().size(), 2);
}

TEST_F(MolituraFinestraTest, SenzaTipoDiOlioLaConfermaLoChiede)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_TRUE(contesto->scegliProduttore(12));
    ASSERT_TRUE(contesto->trova(7));
    SelettoreScriptato selettore;
    FrmMolitura w(*contesto);
    apriConResa(w, selettore);
    w.CmbTipoOlio->setCurrentIndex(-1);
    w.TxtDataMolitura->setFocus();
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Specificare il tipo di olio")));
    EXPECT_TRUE(selettore.chiamate.isEmpty());
    EXPECT_EQ(ArchivioAperto::corrente().database().scalar(
                  QStringLiteral("SELECT Stato FROM Movimenti WHERE NMovimento = 7")),
              QStringLiteral("CARICATO"));
}

TEST_F(MolituraFinestraTest, AnnullaNonScriveNulla)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_TRUE(contesto->scegliProduttore(12));
    ASSERT_TRUE(contesto->trova(7));
    FrmMolitura w(*contesto);
    w.preimposta(QStringLiteral("1000"), QStringLiteral("Z"), FrmMolitura::Pagamento::ComeDesk);
    EXPECT_EQ(w.CmbLINEA->currentText(), QStringLiteral("A"));
    w.show();
    w.caricaDifferito();
    w.cmbannulla->click();
    EXPECT_FALSE(w.isVisible());
    auto &d = ArchivioAperto::corrente().database();
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT Stato FROM Movimenti WHERE NMovimento = 7")),
              QStringLiteral("CARICATO"));
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico WHERE Molisci = 1 "
                                      "OR Molito = 1"))
                  .toInt(),
              0);
}

} // namespace

// What the clerk typed stays typed: a box showing a figure derived from its partner (a percent
// from the kilograms, the yield from the oil, a total from the rate) derives nothing when it is
// left without a keystroke. Milling of 1500 kg: 1000 kg of pomace typed, Tab shows 67 %, Tab
// again leaves 1000 kg (it used to read 1005, stored and printed).
TEST_F(MolituraFinestraTest, IKgDigitatiRestanoLasciandoLaPercentuale)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    ASSERT_TRUE(contesto->scegliProduttore(12));
    ASSERT_TRUE(contesto->trova(7));
    SelettoreScriptato selettore;
    FrmMolitura w(*contesto);
    w.impostaSelettore(&selettore);
    w.impostaCasuale([] { return 0.5; });
    w.preimposta(QStringLiteral("1500"), QStringLiteral("A"), FrmMolitura::Pagamento::ComeDesk);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.caricaDifferito();
    w.LblResa->setFocus();
    QTest::keyClicks(w.LblResa, QStringLiteral("1525"));
    w.TXTKGOLIO->setFocus();
    ASSERT_EQ(w.TXTKGOLIO->text(), QStringLiteral("229"));

    // The clerk's keystrokes on the pomace pair: kilograms typed, then Tab through the percent.
    w.txtsansa->setFocus();
    w.txtsansa->selectAll();
    QTest::keyClicks(w.txtsansa, QStringLiteral("1000"));
    QTest::keyClick(w.txtsansa, Qt::Key_Tab);
    EXPECT_TRUE(w.TxtSansaPercentuale->hasFocus());
    EXPECT_EQ(w.TxtSansaPercentuale->text(), QStringLiteral("67"));
    QTest::keyClick(w.TxtSansaPercentuale, Qt::Key_Tab);
    EXPECT_EQ(w.txtsansa->text(), QStringLiteral("1000"));

    // Every pair of the window: the derived member left untouched keeps the typed one.
    struct Coppia
    {
        const char *nome;
        QLineEdit *digitata, *derivata;
        const char *testo, *mostrato;
    };
    const Coppia coppie[] = {
        {"nocciolino", w.TxtNocciolino, w.TxtNocciolinoPercentuale, "33", "2"},
        {"gasolio", w.TxtGasolio, w.TxtGasolioPercentuale, "7", "0,47"},
        {"olio e resa", w.TXTKGOLIO, w.LblResa, "241", "16.07"},
    };
    for (const Coppia &c : coppie) {
        SCOPED_TRACE(c.nome);
        c.digitata->setFocus();
        c.digitata->setText(QString::fromUtf8(c.testo));
        c.derivata->setFocus();
        EXPECT_EQ(c.derivata->displayText().replace(QLatin1Char(','), QLatin1Char('.')),
                  QString::fromUtf8(c.mostrato).replace(QLatin1Char(','), QLatin1Char('.')));
        w.TxtAcidita->setFocus();
        EXPECT_EQ(c.digitata->text(), QString::fromUtf8(c.testo));
    }
    // The pomace typed before is still what it was, whatever was left since.
    EXPECT_EQ(w.txtsansa->text(), QStringLiteral("1000"));

    // A percent typed still gives the kilograms.
    w.TxtSansaPercentuale->setFocus();
    w.TxtSansaPercentuale->setText(QStringLiteral("40"));
    w.TxtAcidita->setFocus();
    EXPECT_EQ(w.txtsansa->text(), QStringLiteral("600"));
}
