// The pomace stock window and the new-document window, offscreen, on the open archive.
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/StampaFinta.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoRicerca.h"
#include "milling/SalvaMolitura.h"
#include "pomace/GiacenzaSansa.h"
#include "pomace/ui/ComandiSansa.h"
#include "pomace/ui/FrmDdtScaricoSansa.h"
#include "pomace/ui/FrmSansa.h"
#include "pomace/ui/FrmStampaDDTRitiroSansa.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Season 2024/2025 open as the process's archive, with a plant, a producer, a lot milled in
// November giving 1000 kg of pomace, a fake printer and scripted messages.
class FinestreSansa : public ::testing::Test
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
        {
            auto db = db::Database::open(archivio.archivioCampagna());
            db->execute(QStringLiteral(
                "UPDATE Parametri SET CampagnaOlearia = '2024/2025', TipoNumeratore = 0, "
                "NumeratoreUnico = 0, Sansificio = 0, SansaEsistenzaI = 0, "
                "Serie_DDTSCARICOSANSA = 'S', PrezzoSansaContinuo = 0.02, "
                "\"Iva sansa normale\" = '10'"));
            for (const char *t :
                 {"Movimenti", "DDTScaricoSansa", "Sansifici", "Produttori", "\"Clienti Esterni\""})
                db->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
            db->execute(QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS, Citta, Prov, "
                                       "Cap) VALUES (4, 'OLEARIA SUD', 'BARI', 'BA', '70100')"));
            db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, "
                                       "DestinazioneMerci) VALUES (3, 'ROSSI', 'MARIO', 'PODERE "
                                       "OLMO')"));
            db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Sansa, "
                                       "\"Data Molitura\", Stato) VALUES (20, 3, 1000, "
                                       "'2024-11-10', 'MOLITO')"));
        }
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        stampanti.rifiuto.clear();
        Stampa::servizi().stampanti = &stampanti;
        ComandiSansa::registra();
    }
    void TearDown() override
    {
        SalvaMolitura::registraRestituzioneSansa({});
        Stampa::servizi().stampanti = nullptr;
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    db::Database &db() { return ArchivioAperto::corrente().database(); }
    qint64 conta(const QString &sql) { return db().scalar(sql).toLongLong(); }

    ArchivioProva archivio;
    MessaggiScriptati messaggi;
    StampantiFinte stampanti;
};

TEST_F(FinestreSansa, GiacenzaF5DocumentoSalvatoEGiacenzaRicalcolata)
{
    FrmSansa f(*ContestoSansa::corrente());
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.LblSansaResidua->text(), QStringLiteral("1000"));
    EXPECT_EQ(f.LblProdotta[11]->text(), QStringLiteral("1000"));
    f.grab().save(QStringLiteral("/tmp/FrmSansa.png"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);

    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        d->grab().save(QStringLiteral("/tmp/FrmDdtScaricoSansa.png"));
        EXPECT_LE(d->frameGeometry().width(), 1366);
        EXPECT_LE(d->frameGeometry().height(), 768);
        // The sale proposal of a mill: CS, the first plant, the whole residual, "IDEM".
        EXPECT_EQ(d->TxtNddt->text(), QStringLiteral("1"));
        EXPECT_EQ(d->Txtdata->text(), QStringLiteral("15/11/2024"));
        EXPECT_EQ(d->TxtCausaleScarico->text(), QStringLiteral("CS"));
        EXPECT_EQ(d->txtcodice->text(), QStringLiteral("4"));
        EXPECT_EQ(d->TxtRagioneS->text(), QStringLiteral("OLEARIA SUD"));
        EXPECT_EQ(d->TxtDestinazioneMerci->text(), QStringLiteral("IDEM"));
        EXPECT_EQ(d->TxtQta->text(), QStringLiteral("1000"));
        EXPECT_EQ(d->CMBAMezzo->currentText(), QStringLiteral("MITTENTE"));
        EXPECT_FALSE(d->DCMBVettore->isEnabled());
        EXPECT_EQ(d->TxtTotImponibile->text(), QStringLiteral("20,00"));
        EXPECT_EQ(d->TxtTotIva->text(), QStringLiteral("2,00"));
        EXPECT_EQ(d->TxtTotDoc->text(), QStringLiteral("22,00"));
        d->TxtQta->setText(QStringLiteral("400"));
        QTest::keyClick(d, Qt::Key_F10);
    });
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE NDDT = 1 AND "
                                   "CausaleScarico = 'CS' AND IdSansificio = 4 AND Quantita = 400 "
                                   "AND NBolletta = 9999")),
              1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.LblSansaResidua->text(), QStringLiteral("600"));
    EXPECT_EQ(f.LblScaricata[11]->text(), QStringLiteral("400"));

    // "&Chiudi" sets the figures back to "0".
    QTest::mouseClick(f.CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(ContestoSansa::corrente()->calcolato());
    EXPECT_EQ(ContestoSansa::corrente()->figure().attuale.residua, QStringLiteral("0"));
}

TEST_F(FinestreSansa, ScritturaRifiutataSegnalataConLaFinestraAperta)
{
    db().execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON DDTScaricoSansa BEGIN "
                                "SELECT RAISE(ABORT, 'rifiutato'); END"));
    bool aperta = false;
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        d->TxtAnnotazioni->setCurrentText(QStringLiteral("TELONATO"));
        QTest::keyClick(d, Qt::Key_F10);
        EXPECT_EQ(messaggi.messaggi.size(), 1u);
        messaggi.pulisci();
        aperta = d->isVisible();
        EXPECT_EQ(d->TxtAnnotazioni->currentText(), QStringLiteral("TELONATO"));
        d->reject();
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTVendita(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(aperta);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 0);
}

TEST_F(FinestreSansa, StampaFallitaLasciaIlDocumentoInArchivio)
{
    stampanti.rifiuto = QStringLiteral("carta esaurita");
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        d->TxtQta->setText(QStringLiteral("-5"));
        QTest::keyClick(d, Qt::Key_F12);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Quantità da scaricare non valida")));
        EXPECT_TRUE(d->isVisible());
        d->TxtQta->setText(QStringLiteral("250"));
        QTest::keyClick(d, Qt::Key_F12);
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTVendita(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio.")));
    messaggi.pulisci();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Quantita = 250")),
              1);
}

TEST_F(FinestreSansa, StampaDelDocumentoMemorizzato)
{
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        d->TxtQta->setText(QStringLiteral("250"));
        QTest::keyClick(d, Qt::Key_F12);
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTVendita(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString pagina = stampanti.lavori.front().join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.contains(QStringLiteral("N.DDT    : 1 /S"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("OLEARIA SUD")));
}

TEST_F(FinestreSansa, ResiduaZeroChiedePrimaDiAprire)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET Sansa = 0"));
    // The stock window is closed: the residual is computed at the first read, and asked about.
    messaggi.rispondiNo();
    EXPECT_FALSE(ComandiSansa::NuovoDDTRestituzione(nullptr));
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("Sansa residua = 0, Continuare con l'emissione del ddt?")));
    EXPECT_EQ(ContestoSansa::corrente()->calcoli(), 1);
    // Yes: a return document without time, to producer 0, that the check refuses until a time
    // is typed.
    messaggi.rispondiSi();
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        EXPECT_EQ(d->TxtCausaleScarico->text(), QStringLiteral("RP"));
        EXPECT_FALSE(d->TxtCausaleScarico->isEnabled());
        EXPECT_EQ(d->TxtOra->text(), QString());
        EXPECT_EQ(d->txtcodice->text(), QStringLiteral("0"));
        QTest::keyClick(d, Qt::Key_F10);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Ora documento non valida!")));
        d->reject();
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTRestituzione(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    messaggi.pulisci();
}

TEST_F(FinestreSansa, RestituzioneDallaMolitura)
{
    ASSERT_TRUE(SalvaMolitura::restituzioneDisponibile());
    Molitura::Dati d;
    d.nMovimento = 20;
    d.clienteID = 3;
    d.sansa = QStringLiteral("850");
    d.sansaRitirata = QStringLiteral("SI");
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *f) {
        EXPECT_EQ(f->TxtCausaleScarico->text(), QStringLiteral("RP"));
        EXPECT_FALSE(f->SSCommand1->isEnabled());
        // A description and unit the check accepts.
        EXPECT_EQ(f->CmbDescrizione->currentText(), QStringLiteral("SANSA"));
        EXPECT_EQ(f->TxtUm->text(), QStringLiteral("K.G."));
        EXPECT_EQ(f->TxtQta->text(), QStringLiteral("850"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("ROSSI MARIO"));
        EXPECT_EQ(f->TxtDestinazioneMerci->text(), QStringLiteral("PODERE OLMO"));
        EXPECT_EQ(f->CMBAMezzo->currentText(), QStringLiteral("DESTINATARIO"));
        f->TxtOra->setText(QStringLiteral("09:30"));
        QTest::keyClick(f, Qt::Key_F10);
    });
    // The milling's follow-up after its commit runs the installed function.
    SalvaMolitura::Seguiti(db(), d, ContestoParametri::corrente(), QDate(2024, 11, 15), messaggi);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NDDTRITIROSANSA FROM Movimenti WHERE "
                                         "NMovimento = 20"))
                  .toInt(),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE CausaleScarico = "
                                   "'RP' AND IdSansificio = 3 AND Quantita = 850")),
              1);
    // A lot that cannot be read: the milling reports its error, no window.
    d.nMovimento = 99;
    SalvaMolitura::Seguiti(db(), d, ContestoParametri::corrente(), QDate(2024, 11, 15), messaggi);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Errore 10001")));
}

TEST_F(FinestreSansa, StampaDifferitaDelleRestituzioni)
{
    db().execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, "
                                "IdSansificio, Quantita, UM, Descrizione) VALUES (2, "
                                "'2024-11-12', 'RP', 3, 80, 'K.G.', 'SANSA'), (1, '2024-11-11', "
                                "'RP', 3, 90, 'K.G.', 'SANSA'), (9, '2024-11-11', 'CS', 4, 10, "
                                "'K.G.', 'SANSA')"));
    FrmStampaDDTRitiroSansa f;
    f.show();
    f.TxtDataFrom->setText(QStringLiteral("01/12/2024"));
    f.TxtDataTo->setText(QStringLiteral("31/12/2024"));
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("Nessun ddt di ritiro sansa trovato nell'intervallo di data specificato")));
    EXPECT_TRUE(f.isVisible());
    f.TxtDataFrom->setText(QStringLiteral("01/11/2024"));
    f.TxtDataTo->setText(QStringLiteral("30/11/2024"));
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("2 documenti stampati")));
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(stampanti.lavori.size(), 2);
    EXPECT_TRUE(
        stampanti.lavori[0].join(QLatin1Char('\n')).contains(QStringLiteral("N.DDT    : 1")));
    EXPECT_TRUE(
        stampanti.lavori[1].join(QLatin1Char('\n')).contains(QStringLiteral("N.DDT    : 2")));
}

} // namespace
