// The milling certificate windows and the producer and owner code fields of the movement list
// and the land listing, offscreen, opened by name as the menus open them.
#include "ArchivioRegistri.h"

#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/AttestatoMolitura.h"
#include "registers/ui/FrmAttestatoMolitura.h"
#include "registers/ui/FrmParametriFTMol.h"
#include "registers/ui/FrmStampaMovimenti.h"
#include "registers/ui/FrmStampaTerreni.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestreAttestato : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComandiFinestre::RegistraComandiModuli();
        a.produttore(3, QStringLiteral("ROSSI"), QStringLiteral("LUCA"));
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.produttore(8, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
    }

    // Gives the field the focus as a user would, the window active.
    static void entra(QWidget *campo)
    {
        campo->window()->activateWindow();
        campo->setFocus();
        QApplication::processEvents();
    }

    ArchivioRegistri a;
};

// The certificates: placeholders at load, a code shown with its producer, an unknown code
// given back as the placeholder; the missing text refused, the preview keeping the window
// open, the print closing it.
TEST_F(FinestreAttestato, AttestatoMolitura)
{
    a.db().execute(QStringLiteral("INSERT INTO FattureMolitura (ID, NFattura, Data, ProduttoreID)"
                                  " VALUES (40, 9, '2024-11-20', 5)"));
    a.lotto({{"ClienteID", 5}, {"Kg Olive", 1000}, {"Kg Olio", 150}, {"IDFatturaMolitura", 40}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmAttestatoMolitura>([&](FrmAttestatoMolitura *f) {
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Attestato di Molitura"));
        EXPECT_EQ(f->TxtDataFrom->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->txtDalProduttore->text(), QStringLiteral("0 Primo produttore"));
        EXPECT_EQ(f->txtAlProduttore->text(), QStringLiteral("0 Ultimo produttore"));
        EXPECT_EQ(f->CmdStampa->text(), QStringLiteral(" Stampa "));
        EXPECT_EQ(f->CmdAnteprima->text(), QStringLiteral("Anteprima "));

        f->txtDalProduttore->setText(QStringLiteral("5"));
        f->convalida(f->txtDalProduttore);
        EXPECT_EQ(f->txtDalProduttore->text(), QStringLiteral("5 ROSSI MARIO"));
        f->txtAlProduttore->setText(QStringLiteral("77 NESSUNO"));
        f->convalida(f->txtAlProduttore);
        EXPECT_EQ(f->txtAlProduttore->text(), QStringLiteral("0 Ultimo produttore"));
        fotografa(f, QStringLiteral("FrmAttestatoMolitura"));

        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_TRUE(a.messaggi.contiene(AttestatoMolitura::FileMancante));
        EXPECT_TRUE(a.anteprima.mostrati.isEmpty());

        a.scrivi(AttestatoMolitura::NomeFile, "Si attesta la molitura.\r\n");
        f->TxtDataFrom->setText(QStringLiteral("01/11/2023"));
        f->CmdAnteprima->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data Errata!")));
        f->TxtDataFrom->setText(QStringLiteral("01/11/2024"));
        QTest::keyClick(f, Qt::Key_F11);
        ASSERT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_EQ(a.anteprima.lavori.back().DimensioneFont, QStringLiteral("7"));
        EXPECT_TRUE(a.fileStampa().contains("PRODUTTORE  ROSSI MARIO"));
        EXPECT_TRUE(a.fileStampa().contains("Si attesta la molitura."));
        EXPECT_TRUE(f->isVisible());

        f->CMBGUIDA->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida non disponibile")));
        f->CmdStampa->click();
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        EXPECT_FALSE(f->isVisible());
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmAttestatoMolitura"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The certificate text: the saved file shown at load, saved as Windows-1252 CR LF lines;
// "&Annulla" leaves the file as it was.
TEST_F(FinestreAttestato, ParametriFTMol)
{
    a.scrivi(AttestatoMolitura::NomeFile, "prima riga\r\nseconda\r\n");
    for (const bool salva : {false, true}) {
        SCOPED_TRACE(salva);
        bool visto = false;
        auto attesa = AttesaModale::su<FrmParametriFTMol>([&](FrmParametriFTMol *f) {
            visto = true;
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Parametri Fattura di Molitura"));
            EXPECT_EQ(f->RichTextBox1->toPlainText(), QStringLiteral("prima riga\nseconda"));
            // The window says what the text is for, above it.
            EXPECT_TRUE(f->LblSpiegazione->isVisible());
            EXPECT_LT(f->LblSpiegazione->geometry().bottom(), f->RichTextBox1->geometry().top());
            fotografa(f, QStringLiteral("FrmParametriFTMol"));
            f->RichTextBox1->setPlainText(QStringLiteral("Attesto la qualità\ndell'olio"));
            (salva ? f->CmdOK : f->CmdChiudi)->click();
            EXPECT_FALSE(f->isVisible());
        });
        ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmParametriFTMol"), nullptr));
        ASSERT_TRUE(attesa->aspetta());
        EXPECT_TRUE(visto);
        if (!salva) {
            EXPECT_EQ(a.leggi(AttestatoMolitura::NomeFile),
                      QByteArray("prima riga\r\nseconda\r\n"));
        }
        a.scrivi(AttestatoMolitura::NomeFile, "prima riga\r\nseconda\r\n");
    }
}

// The producer code field of the movement list, case by case: what is typed, the producers its
// list then holds, the key that ends it, then the code and name the field and its name box hold
// after leaving it. "*" and "?" typed are wildcards; "%" is a plain character.
TEST_F(FinestreAttestato, CampoProduttore)
{
    const struct
    {
        const char *nome;
        const char *digitato;
        int elencati;
        Qt::Key tasto; // Key_unknown: the field is left by a click elsewhere
        const char *codice;
        const char *ragione;
    } casi[] = {
        {"codice", "8", 1, Qt::Key_Return, "8", " BIANCHI ANNA"},
        {"cognome", "bia", 1, Qt::Key_Return, "8", " BIANCHI ANNA"},
        {"cognome, primo in ordine di nome", "ross", 2, Qt::Key_unknown, "3", " ROSSI LUCA"},
        {"due parole", "ROSSI MA", 1, Qt::Key_Return, "5", " ROSSI MARIO"},
        {"vuoto", "", 3, Qt::Key_Return, "*", "PRIMO PRODUTTORE"},
        {"nessun produttore", "zeta", 0, Qt::Key_Return, "zeta", "PRIMO PRODUTTORE"},
        {"asterisco: ogni produttore", "*", 3, Qt::Key_Return, "8", " BIANCHI ANNA"},
        {"punto interrogativo: ogni produttore", "?", 3, Qt::Key_unknown, "8", " BIANCHI ANNA"},
        {"asterisco nel cognome", "r*i", 2, Qt::Key_Return, "3", " ROSSI LUCA"},
        {"punto interrogativo nel cognome", "ross?", 2, Qt::Key_Return, "3", " ROSSI LUCA"},
        {"due parole con asterisco", "* MA", 1, Qt::Key_Return, "5", " ROSSI MARIO"},
        {"percento letterale", "%", 0, Qt::Key_Return, "%", "PRIMO PRODUTTORE"},
    };
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaMovimenti>([&](FrmStampaMovimenti *f) {
        visto = true;
        for (const auto &c : casi) {
            SCOPED_TRACE(c.nome);
            f->TxtRagioneS->setText(QStringLiteral("PRIMO PRODUTTORE"));
            entra(f->txtcodice);
            EXPECT_TRUE(f->txtcodice->FrameRicerca->isVisible());
            f->txtcodice->clear();
            QTest::keyClicks(f->txtcodice, QString::fromUtf8(c.digitato));
            EXPECT_EQ(f->txtcodice->righe(), c.elencati);
            if (c.tasto != Qt::Key_unknown)
                QTest::keyClick(f->txtcodice, c.tasto);
            if (f->txtcodice->hasFocus())
                entra(f->TxtProvProduzione);
            EXPECT_FALSE(f->txtcodice->FrameRicerca->isVisible());
            EXPECT_EQ(f->txtcodice->text(), QString::fromUtf8(c.codice));
            EXPECT_EQ(f->TxtRagioneS->text(), QString::fromUtf8(c.ragione));
        }
        // An arrow key moves the list and puts "*" with the placeholder name in the field; the
        // list stays where it went, and leaving the field takes the producer reached.
        entra(f->TxtCodice2);
        QTest::keyClicks(f->TxtCodice2, QStringLiteral("rossi"));
        EXPECT_EQ(f->TxtCodice2->valore(QStringLiteral("Codice")).toInt(), 3);
        QTest::keyClick(f->TxtCodice2, Qt::Key_Down);
        EXPECT_EQ(f->TxtCodice2->text(), QStringLiteral("*"));
        EXPECT_EQ(f->TxtRagioneS2->text(), QStringLiteral("ULTIMO PRODUTTORE"));
        EXPECT_EQ(f->TxtCodice2->righe(), 2);
        EXPECT_EQ(f->TxtCodice2->valore(QStringLiteral("Codice")).toInt(), 5);
        QTest::keyClick(f->TxtCodice2, Qt::Key_Down); // already on the last
        entra(f->TxtProvProduzione);
        EXPECT_EQ(f->TxtCodice2->text(), QStringLiteral("5"));
        EXPECT_EQ(f->TxtRagioneS2->text(), QStringLiteral(" ROSSI MARIO"));
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaMovimenti"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The movement list printed to the printer after the code fields picked one producer by a
// typed surname: only that producer's lots go out, and the window closes.
TEST_F(FinestreAttestato, StampaMovimentiDaCognome)
{
    for (const qint64 produttore : {3, 5, 8})
        a.lotto({{"ClienteID", produttore},
                 {"Data Entrata", "2024-11-18"},
                 {"Data Molitura", "2024-11-19"},
                 {"Prov", "PG"},
                 {"Kg Olive", 100 * produttore},
                 {"Stato", "MOLITO"}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaMovimenti>([&](FrmStampaMovimenti *f) {
        visto = true;
        f->TxtDataFrom->setText(QStringLiteral("01/11/2024"));
        f->TxtDataTo->setText(QStringLiteral("30/11/2024"));
        entra(f->txtcodice);
        QTest::keyClicks(f->txtcodice, QStringLiteral("ROSSI MAR"));
        fotografa(f, QStringLiteral("FrmStampaMovimenti_ricerca"));
        QTest::keyClick(f->txtcodice, Qt::Key_Return);
        EXPECT_TRUE(f->TxtCodice2->hasFocus());
        QTest::keyClicks(f->TxtCodice2, QStringLiteral("ROSSI MAR"));
        QTest::keyClick(f->TxtCodice2, Qt::Key_Return);
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("5"));
        EXPECT_EQ(f->TxtCodice2->text(), QStringLiteral("5"));
        f->CmdStampa->click();
        ASSERT_EQ(a.stampanti.lavori.size(), 1);
        EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
        const QByteArray file = a.fileStampa();
        EXPECT_TRUE(file.contains("5 ROSSI MARIO"));
        EXPECT_FALSE(file.contains("ROSSI LUCA"));
        EXPECT_FALSE(file.contains("BIANCHI"));
        EXPECT_TRUE(
            a.messaggi.contiene(QStringLiteral("Stampa movimenti effettuata correttamente")));
        EXPECT_FALSE(f->isVisible());
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaMovimenti"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// The owner field of the land listing: a name's first letters take that owner, an arrow key
// puts every owner back in the field, leaving it empty too; "*" typed lists every owner.
TEST_F(FinestreAttestato, CampoProprietario)
{
    a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES"
                                  " (2, 'BIANCHI SRL'), (4, 'AGRICOLA SOLE')"));
    bool visto = false;
    auto attesa = AttesaModale::su<FrmStampaTerreni>([&](FrmStampaTerreni *f) {
        visto = true;
        entra(f->txtcodice);
        EXPECT_TRUE(f->txtcodice->FrameRicerca->isVisible());
        QTest::keyClicks(f->txtcodice, QStringLiteral("bian"));
        fotografa(f, QStringLiteral("FrmStampaTerreni_ricerca"));
        QTest::keyClick(f->txtcodice, Qt::Key_Return);
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("2"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral(" BIANCHI SRL"));

        entra(f->txtcodice);
        QTest::keyClick(f->txtcodice, Qt::Key_Up);
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("*"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("Tutti i clienti"));

        f->txtcodice->clear();
        QTest::keyClick(f->txtcodice, Qt::Key_Return);
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("*"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("Tutti i clienti"));

        // "*" typed lists every owner; leaving the field takes the one the list stands on.
        entra(f->txtcodice);
        f->txtcodice->clear();
        QTest::keyClicks(f->txtcodice, QStringLiteral("*"));
        EXPECT_EQ(f->txtcodice->righe(), 2);
        QTest::keyClick(f->txtcodice, Qt::Key_Return);
        EXPECT_EQ(f->txtcodice->text(), QStringLiteral("4"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral(" AGRICOLA SOLE"));
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmStampaTerreni"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

} // namespace
