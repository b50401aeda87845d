// The pomace stock window and the new-document window, offscreen, on the open archive.
#include "support/ArchivioProva.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoRicerca.h"
#include "milling/SalvaMolitura.h"
#include "pomace/AvvioDDTSansa.h"
#include "pomace/GiacenzaSansa.h"
#include "pomace/ui/ComandiSansa.h"
#include "pomace/ui/FrmCumulaFattureSansa.h"
#include "pomace/ui/FrmDdtScaricoSansa.h"
#include "pomace/ui/FrmElencoDDTScaricoSansa.h"
#include "pomace/ui/FrmRegistroScaricoSansa.h"
#include "pomace/ui/FrmSansa.h"
#include "pomace/ui/FrmStampaDDTRitiroSansa.h"
#include "pomace/ui/FrmStampaTabDDTScaricoSansa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTime>
#include <gtest/gtest.h>

namespace {

const QString FinestraElenco = QStringLiteral("FrmElencoDDTScaricoSansa");

// The open list of documents.
FrmElencoDDTScaricoSansa *elencoAperto()
{
    return qobject_cast<FrmElencoDDTScaricoSansa *>(ComandiFinestre::aperta(FinestraElenco));
}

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
        // The list a saved document opened goes with the test.
        delete ComandiFinestre::aperta(FinestraElenco);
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
    fotografa(&f, QStringLiteral("FrmSansa"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);

    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        fotografa(d, QStringLiteral("FrmDdtScaricoSansa"));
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
        // Stored later than the window opened: the time proposed, left alone, becomes the
        // save's.
        Ambiente::impostaOrologio([] { return QDateTime(QDate(2024, 11, 15), QTime(23, 59, 30)); });
        QTest::keyClick(d, Qt::Key_F10);
        Ambiente::ripristinaOrologio();
    });
    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE NDDT = 1 AND "
                                   "CausaleScarico = 'CS' AND IdSansificio = 4 AND Quantita = 400 "
                                   "AND NBolletta = 9999")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Ora LIKE "
                                   "'%23:59%'")),
              1)
        << db().scalar(QStringLiteral("SELECT Ora FROM DDTScaricoSansa")).toString().toStdString();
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

// A number typed past the series' next one is asked about, default No: nothing is stored and the
// box offers the next number, which, left alone, is stored without a question.
TEST_F(FinestreSansa, NumeroDigitatoOltreIlProssimoChiede)
{
    db().execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, "
                                "IdSansificio, Quantita, NBolletta, Fatturato) VALUES (1, "
                                "'2024-11-12', 'CS', 4, 100, 9999, 0)"));
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        ASSERT_EQ(d->TxtNddt->text(), QStringLiteral("2"));
        d->TxtNddt->setText(QStringLiteral("4"));
        messaggi.rispondiNo();
        QTest::keyClick(d, Qt::Key_F10);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Il prossimo numero è 2: iniziando da 4 i "
                                                     "numeri 2–3 restano senza documento. "
                                                     "Continuare?")));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->TxtNddt->text(), QStringLiteral("2"));
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 1);
        fotografa(d, QStringLiteral("FrmDdtScaricoSansa_numero_offerto"));
        QTest::keyClick(d, Qt::Key_F10);
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTVendita(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE NDDT = 2 AND "
                                   "CausaleScarico = 'CS'")),
              1);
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
    // Yes: a return document with the time proposed as a sale's, which the check lets through;
    // with no lot on the desk no producer is proposed (never the mill, code 0) and no price.
    messaggi.rispondiSi();
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        EXPECT_EQ(d->TxtCausaleScarico->text(), QStringLiteral("RP"));
        EXPECT_FALSE(d->TxtCausaleScarico->isEnabled());
        EXPECT_TRUE(QTime::fromString(d->TxtOra->text(), QStringLiteral("HH:mm")).isValid())
            << d->TxtOra->text().toStdString();
        EXPECT_NE(d->txtcodice->text(), QStringLiteral("0"));
        EXPECT_TRUE(d->TxtPrezzoUnitario->text().isEmpty());
        QTest::keyClick(d, Qt::Key_F10);
        EXPECT_FALSE(messaggi.contiene(QStringLiteral("Ora documento non valida!")));
        d->reject();
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTRestituzione(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    messaggi.pulisci();
}

// A return from the stock without a lot on the desk: the producer typed in the code box brings
// the pomace his lots still hold at the mill; F10 stores the document and the lot's pomace is
// withdrawn on it.
TEST_F(FinestreSansa, RestituzioneDalMagazzinoPrendeISuoiLotti)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', "
                                "FATTURACESSIONESANSA = 'NO'"));
    auto attesa = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        EXPECT_TRUE(d->TxtQta->text().isEmpty());
        d->txtcodice->setText(QStringLiteral("3"));
        QFocusEvent fuori(QEvent::FocusOut);
        QCoreApplication::sendEvent(d->txtcodice, &fuori);
        EXPECT_EQ(d->TxtQta->text(), QStringLiteral("1000"));
        EXPECT_EQ(d->TxtRagioneS->text(), QStringLiteral("ROSSI MARIO"));
        fotografa(d, QStringLiteral("FrmDdtScaricoSansa_restituzione"));
        QTest::keyClick(d, Qt::Key_F10);
    });
    EXPECT_TRUE(ComandiSansa::NuovoDDTRestituzione(nullptr));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE CausaleScarico = "
                                   "'RP' AND IdSansificio = 3 AND Quantita = 1000")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento = 20 AND "
                                   "\"Sansa Ritirata\" = 'SI' AND NDDTRITIROSANSA = 1")),
              1);
    messaggi.pulisci();
}

// The return from the stock window with a lot on the desk proposes the lot's producer, his
// destination and the pomace his lots still hold at the mill, with no price: never the mill
// with the whole stock.
TEST_F(FinestreSansa, RestituzioneProponeProduttoreESansaDelLotto)
{
    db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Sansa, "
                                "\"Data Molitura\", Stato) VALUES (21, 3, 640, '2024-11-12', "
                                "'MOLITO')"));
    db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', "
                                "FATTURACESSIONESANSA = 'NO'"));
    // Lot 20's pomace is bought by a self-invoice: not his to take back.
    db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = '4' WHERE "
                                "NMovimento = 20"));
    const auto p =
        AvvioDDTSansa::restituzione(db(), *ContestoSansa::corrente(), ContestoParametri::corrente(),
                                    messaggi, QDate(2024, 11, 15), QTime(9, 0), 21);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->documento.causale, QStringLiteral("RP"));
    EXPECT_EQ(p->documento.codice, QStringLiteral("3"));
    EXPECT_EQ(p->documento.destinazione, QStringLiteral("PODERE OLMO"));
    EXPECT_EQ(p->documento.quantita, QStringLiteral("640"));
    EXPECT_TRUE(p->documento.prezzo.isEmpty());
}

TEST_F(FinestreSansa, RestituzioneDallaMolitura)
{
    ASSERT_TRUE(SalvaMolitura::restituzioneDisponibile());
    Molitura::Dati d;
    d.nMovimento = 20;
    d.clienteID = 3;
    d.sansa = QStringLiteral("850");
    d.sansaRitirata = QStringLiteral("SI");
    // The lot as the milling stored it before its follow-ups.
    db().execute(QStringLiteral("UPDATE Movimenti SET Sansa = 850, \"Sansa Ritirata\" = 'SI', "
                                "FATTURACESSIONESANSA = 'NO' WHERE NMovimento = 20"));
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
        // The time proposed as a sale's: saved as it stands.
        EXPECT_TRUE(QTime::fromString(f->TxtOra->text(), QStringLiteral("HH:mm")).isValid());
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

// Documents of the list: CS 1 (ticket 7), CS 2 (no ticket), CS 3 (ticket 8), CE 4, RP 5.
class ElencoFinestra : public FinestreSansa
{
protected:
    void SetUp() override
    {
        FinestreSansa::SetUp();
        db().execute(QStringLiteral(
            "INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, IdSansificio, Quantita, "
            "QuantitaAccertata, NBolletta, UM, Descrizione) VALUES "
            "(1, '2024-11-11', 'CS', 4, 100, 98.5, 7, 'K.G.', 'SANSA'), "
            "(2, '2024-11-12', 'CS', 4, 200, 200, 0, 'K.G.', 'SANSA'), "
            "(3, '2024-11-13', 'CS', 4, 50, 50, 8, 'K.G.', 'SANSA'), "
            "(4, '2024-11-13', 'CE', 4, 30, 30, 0, 'K.G.', 'SANSA'), "
            "(5, '2024-11-14', 'RP', 3, 20, 20, 9999, 'K.G.', 'SANSA')"));
    }
    FrmElencoDDTScaricoSansa *apri(const QString &argomento = {})
    {
        EXPECT_TRUE(ComandiFinestre::apri(FinestraElenco, nullptr, argomento));
        return elencoAperto();
    }
    static QString numeroCorrente(FrmElencoDDTScaricoSansa *e)
    {
        const int r = e->rigaCorrente();
        return r < 0 ? QString() : ElencoDDTSansa::valori(e->elenco().righe.at(r)).at(0);
    }
    qint64 flag(qint64 nddt)
    {
        return db()
            .scalar(QStringLiteral("SELECT IFNULL(Flag1, 0) FROM DDTScaricoSansa WHERE "
                                   "NDDT = ? AND CausaleScarico = 'CS'"),
                    {nddt})
            .toLongLong();
    }
};

// F8 of the stock window: CS over every date; shortly after it shows, the list stands on the
// first document without a return ticket; a reason clicked lists that reason from its first.
TEST_F(ElencoFinestra, MovimentiPosizioneDifferitaECausali)
{
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("MOVIMENTI DI SCARICO SANSA"));
    EXPECT_TRUE(e->OptCS->isChecked());
    EXPECT_EQ(e->elenco().righe.size(), 3u);
    EXPECT_EQ(e->piede(4), QStringLiteral("350"));
    EXPECT_EQ(e->piede(6), QStringLiteral("348,5"));
    QTest::qWait(200);
    EXPECT_EQ(numeroCorrente(e), QStringLiteral("2"));
    fotografa(e, QStringLiteral("FrmElencoDDTScaricoSansa"));
    EXPECT_LE(e->frameGeometry().width(), 1366);
    EXPECT_LE(e->frameGeometry().height(), 768);

    QTest::mouseClick(e->OptRP, Qt::LeftButton);
    ASSERT_EQ(e->elenco().righe.size(), 1u);
    EXPECT_EQ(ElencoDDTSansa::valori(e->elenco().righe[0]).at(2), QStringLiteral("MARIO ROSSI"));
    EXPECT_EQ(e->rigaCorrente(), 0);
    // A second opening reuses the list: read again, on its first document.
    QTest::mouseClick(e->OptCS, Qt::LeftButton);
    EXPECT_EQ(apri(), e);
    EXPECT_EQ(numeroCorrente(e), QStringLiteral("1"));
}

// A month's figure of the stock window: that reason within that month, the month's name after
// the caption; a further month click adds its name again.
TEST_F(ElencoFinestra, MeseDellaGiacenza)
{
    FrmSansa f(*ContestoSansa::corrente());
    f.show();
    f.apriMese(QStringLiteral("CS"), 11);
    FrmElencoDDTScaricoSansa *e = elencoAperto();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->windowTitle(),
              QStringLiteral("  ELENCO DDT DI SCARICO SANSA DEL MESE DI : NOVEMBRE"));
    EXPECT_EQ(e->TxtDallaData->text(), QStringLiteral("01/11/2024"));
    EXPECT_EQ(e->TxtAllaData->text(), QStringLiteral("30/11/2024"));
    EXPECT_EQ(e->elenco().righe.size(), 3u);
    EXPECT_EQ(e->piede(4), QStringLiteral("350"));
    // The stock window's corner.
    EXPECT_EQ(e->pos(), f.mapToGlobal(QPoint(0, 0)));
    f.apriMese(QStringLiteral("CE"), 12);
    EXPECT_EQ(elencoAperto(), e);
    EXPECT_TRUE(e->OptCE->isChecked());
    EXPECT_EQ(e->windowTitle(),
              QStringLiteral("  ELENCO DDT DI SCARICO SANSA DEL MESE DI : NOVEMBRE DICEMBRE"));
    EXPECT_TRUE(e->elenco().righe.empty());
    EXPECT_EQ(e->piede(4), QStringLiteral("0"));
    EXPECT_EQ(e->piede(6), QStringLiteral("0"));
    delete e;
}

// The date filter names the first box without a real date and reloads nothing; with both dates
// it keeps to them.
TEST_F(ElencoFinestra, FiltroPerData)
{
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    struct Caso
    {
        const char *nome;
        QString dal, al;
        size_t righe;
    };
    const Caso casi[] = {
        {"prima vuota", QString(), QStringLiteral("30/11/2024"), 3},
        {"prima impossibile", QStringLiteral("31/02/2024"), QStringLiteral("30/11/2024"), 3},
        {"seconda vuota", QStringLiteral("01/11/2024"), QString(), 3},
        {"valide", QStringLiteral("12/11/2024"), QStringLiteral("13/11/2024"), 2},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        e->TxtDallaData->setText(c.dal);
        e->TxtAllaData->setText(c.al);
        QTest::mouseClick(e->CmdApplicaFiltroData, Qt::LeftButton);
        const bool valide = c.righe != 3;
        EXPECT_EQ(messaggi.contiene(QStringLiteral("Data non valida.")), !valide);
        EXPECT_EQ(e->elenco().righe.size(), c.righe);
        messaggi.pulisci();
    }
}

// Ctrl+F9 on the grid turns the current document's mark over, with no message; Ctrl+Shift+F9
// and F9 alone do nothing.
TEST_F(ElencoFinestra, CtrlF9InverteIlSegno)
{
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    e->DBGrid1->selectRow(0);
    QTest::keyClick(e->DBGrid1, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(flag(1), 1);
    QTest::keyClick(e->DBGrid1, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(e->DBGrid1, Qt::Key_F9);
    EXPECT_EQ(flag(1), 1);
    QTest::keyClick(e->DBGrid1, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(flag(1), 0);
    EXPECT_EQ(flag(2), 0);
    EXPECT_TRUE(messaggi.messaggi.empty());
}

// Export: nothing to export is said; a failure gives its reason; the listed documents written.
TEST_F(ElencoFinestra, Esportazione)
{
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    e->esportaIn(archivio.percorso() + QStringLiteral("/manca/x.csv"));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Esportazione non riuscita: ")));
    const QString percorso = archivio.percorso() + QStringLiteral("/esportazione.csv");
    e->esportaIn(percorso);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("L'esportazione è avvenuta con successo")));
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("1;11/11/2024;OLEARIA SUD;K.G.;100;7;98,5\r\n"
                                      "2;12/11/2024;OLEARIA SUD;K.G.;200;0;200\r\n"
                                      "3;13/11/2024;OLEARIA SUD;K.G.;50;8;50\r\n"));
    e->TxtDallaData->setText(QStringLiteral("01/01/2025"));
    e->TxtAllaData->setText(QStringLiteral("31/01/2025"));
    QTest::mouseClick(e->CmdApplicaFiltroData, Qt::LeftButton);
    QTest::mouseClick(e->CmdEsporta, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Non ci sono documenti da esportare")));
    QTest::mouseClick(e->CmbDDT, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun ddt da visualizzare")));
}

// The archive's list opens on the reason it names (a pomace plant's other uses, the returns).
TEST_F(ElencoFinestra, CausaleDellArchivio)
{
    FrmElencoDDTScaricoSansa *e = apri(QStringLiteral("RP"));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->OptRP->isChecked());
    ASSERT_EQ(e->elenco().righe.size(), 1u);
    EXPECT_EQ(numeroCorrente(e), QStringLiteral("5"));
    EXPECT_EQ(apri(QStringLiteral("CE")), e);
    EXPECT_TRUE(e->OptCE->isChecked());
    EXPECT_EQ(e->elenco().righe.size(), 1u);
}

// "&Dettagli" opens the archive on the current document (number and date), then reads the list
// again and stands on that document, even when the archive changed its number.
TEST_F(ElencoFinestra, DettagliApreLArchivioETornaSulDocumento)
{
    QString argomentoArchivio;
    ComandiFinestre::registra(QStringLiteral("FrmArchivioDdtScaricoSansa"),
                              [&](QWidget *, const QString &argomento) {
                                  argomentoArchivio = argomento;
                                  db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET NDDT = "
                                                              "12 WHERE NDDT = 2"));
                              });
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    e->DBGrid1->selectRow(1);
    QTest::mouseClick(e->CmbDDT, Qt::LeftButton);
    EXPECT_EQ(argomentoArchivio, QStringLiteral("SCARICO;NDDT=2;DATA=2024-11-12"));
    EXPECT_EQ(numeroCorrente(e), QStringLiteral("12"));
    QTest::mouseClick(e->OptRP, Qt::LeftButton);
    QTest::mouseClick(e->CmbDDT, Qt::LeftButton);
    EXPECT_EQ(argomentoArchivio, QStringLiteral("RESTITUZIONE;NDDT=5;DATA=2024-11-14"));
    // An empty list opens nothing.
    argomentoArchivio.clear();
    QTest::mouseClick(e->OptAU, Qt::LeftButton);
    QTest::mouseClick(e->CmbDDT, Qt::LeftButton);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun ddt da visualizzare")));
    EXPECT_TRUE(argomentoArchivio.isEmpty());
    ComandiFinestre::rimuovi(QStringLiteral("FrmArchivioDdtScaricoSansa"));
}

// "&Nuovo Doc." closes the list (the stock recomputes) and starts a document of the list's
// kind; a saved sale document opens the list on its reason, standing on it.
TEST_F(ElencoFinestra, NuovoDocumentoELElencoSulSalvato)
{
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    QPointer<QWidget> vecchio(e);
    QTest::mouseClick(e->OptRP, Qt::LeftButton);
    auto restituzione = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        EXPECT_EQ(d->TxtCausaleScarico->text(), QStringLiteral("RP"));
        d->reject();
    });
    const int calcoli = ContestoSansa::corrente()->calcoli();
    QTest::mouseClick(e->CmdNuovoDoc, Qt::LeftButton);
    EXPECT_TRUE(restituzione->eseguita());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(vecchio);
    EXPECT_GT(ContestoSansa::corrente()->calcoli(), calcoli);

    e = apri();
    ASSERT_TRUE(e);
    auto vendita = AttesaModale::su<FrmDdtScaricoSansa>([&](FrmDdtScaricoSansa *d) {
        EXPECT_EQ(d->TxtCausaleScarico->text(), QStringLiteral("CS"));
        d->TxtQta->setText(QStringLiteral("70"));
        QTest::keyClick(d, Qt::Key_F10);
    });
    QTest::mouseClick(e->CmdNuovoDoc, Qt::LeftButton);
    EXPECT_TRUE(vendita->eseguita());
    messaggi.pulisci();
    e = elencoAperto();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->OptCS->isChecked());
    // The deferred positioning (the first document without ticket) leaves it on the new one.
    QTest::qWait(200);
    ASSERT_GE(e->rigaCorrente(), 0);
    const ElencoDDTSansa::Riga &r = e->elenco().righe.at(e->rigaCorrente());
    EXPECT_EQ(r.quantita.toDouble(), 70);
    EXPECT_EQ(ElencoDDTSansa::valori(r).at(2), QStringLiteral("OLEARIA SUD"));
}

} // namespace

namespace {

// F6 of the stock window: the run over November answered Yes prints the plant's invoice through
// the printer, stores it, marks its document and closes the window; while it printed, only
// "Annulla" was active.
TEST_F(FinestreSansa, FatturaCumulativaConfermata)
{
    db().execute(QStringLiteral(
        "INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, IdSansificio, Quantita, "
        "QuantitaAccertata, NBolletta, UM, Descrizione, Fatturato) VALUES "
        "(1, '2024-11-11', 'CS', 4, 100, 98.5, 7, 'K.G.', 'SANSA', 0)"));
    FrmSansa f(*ContestoSansa::corrente());
    f.show();
    bool bloccati = false;
    auto attesa = AttesaModale::su<FrmCumulaFattureSansa>([&](FrmCumulaFattureSansa *d) {
        fotografa(d, QStringLiteral("FrmCumulaFattureSansa"));
        EXPECT_LE(d->frameGeometry().width(), 1366);
        EXPECT_LE(d->frameGeometry().height(), 768);
        EXPECT_EQ(d->cmbCausale->currentText(), QStringLiteral("TUTTE"));
        // The period and the invoice date open on the working date.
        for (QLineEdit *data : {d->TxtDataFrom, d->TxtDataTO, d->TxtDataFattura})
            EXPECT_EQ(data->text(), QStringLiteral("15/11/2024"))
                << data->objectName().toStdString();
        EXPECT_EQ(d->TxtSansificio->text(), QStringLiteral("0 Tutti i sansifici"));
        EXPECT_EQ(d->TxtUltimo->text(), QStringLiteral("1"));
        EXPECT_EQ(d->TxtPrezzoSansa->text(), QStringLiteral("0,02"));
        EXPECT_EQ(d->TxtDataFattura->text(), QStringLiteral("15/11/2024"));
        // The invoice cites its transport documents unless the office unticks the list.
        EXPECT_TRUE(d->ChKElencoDDT->isChecked());
        d->TxtSansificio->setText(QStringLiteral("4"));
        EXPECT_TRUE(d->TxtSansificio_Uscita());
        EXPECT_EQ(d->TxtSansificio->text(), QStringLiteral("4 OLEARIA SUD"));
        d->TxtSansificio->setText(QStringLiteral("9"));
        EXPECT_FALSE(d->TxtSansificio_Uscita());
        EXPECT_EQ(d->TxtSansificio->text(), QStringLiteral("0 Tutti i sansifici"));
        d->ChkUsaPrezzoDDT->setChecked(true);
        EXPECT_FALSE(d->TxtPrezzoSansa->isEnabled());
        d->ChkUsaPrezzoDDT->setChecked(false);
        d->TxtDataFrom->setText(QStringLiteral("01/11/2024"));
        d->TxtDataTO->setText(QStringLiteral("30/11/2024"));
        auto stampa = d->stampa;
        d->stampa = [&, d, stampa](DocumentoStampa &doc) {
            bloccati = !d->CmdStampa->isEnabled() && !d->CmdChiudi->isEnabled() &&
                       !d->TxtUltimo->isEnabled() && d->CmdAnnulla->isEnabled() &&
                       d->FrameProgresso->isVisible();
            return stampa(doc);
        };
        messaggi.rispondiSi();
        QTest::keyClick(d, Qt::Key_F12);
    });
    QTest::keyClick(&f, Qt::Key_F6);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(bloccati);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("salvare i documenti in archivio?")));
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString stampato = stampanti.lavori.front().join(QLatin1Char('\n'));
    EXPECT_TRUE(stampato.contains(QStringLiteral("OLEARIA SUD")));
    EXPECT_TRUE(stampato.contains(QStringLiteral("RIF. DDT N. 1 DEL 11/11/2024")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa WHERE "
                                   "Descrizione2 = 'Rif. DDT N. 1 DEL 11/11/2024'")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa WHERE NFattura = 1 "
                                   "AND CausaleScarico = 'CS' AND IdSansificio = 4 AND "
                                   "Quantita = 98.5")),
              1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Fatturato <> 0")),
              1);
    EXPECT_FALSE(ComandiFinestre::aperta(QStringLiteral("FrmCumulaFattureSansa")));
}

} // namespace

namespace {

// The register of November previewed: the question of the missing return ticket answered Yes,
// the window stays; then printed, and it closes.
TEST_F(FinestreSansa, RegistroInAnteprimaEStampato)
{
    db().execute(QStringLiteral(
        "INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico, IdSansificio, Quantita, "
        "QuantitaAccertata, NBolletta, UM, Descrizione) VALUES "
        "(1, '2024-11-11', 'CS', 4, 100, 0, 0, 'K.G.', 'SANSA')"));
    AnteprimaFinta anteprima;
    Stampa::servizi().anteprima = &anteprima;
    bool apertaDopoAnteprima = false;
    auto attesa = AttesaModale::su<FrmRegistroScaricoSansa>([&](FrmRegistroScaricoSansa *r) {
        fotografa(r, QStringLiteral("FrmRegistroScaricoSansa"));
        EXPECT_LE(r->frameGeometry().width(), 1366);
        EXPECT_EQ(r->TxtDataFrom->text(), QStringLiteral("15/11/2024"));
        r->TxtDataFrom->setText(QStringLiteral("01/11/2024"));
        r->TxtDataTO->setText(QStringLiteral("31/10/2024"));
        QTest::keyClick(r, Qt::Key_F11);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Data Iniziale Maggiore di quella Finale!")));
        r->TxtDataTO->setText(QStringLiteral("30/11/2024"));
        messaggi.rispondiSi();
        QTest::keyClick(r, Qt::Key_F11);
        apertaDopoAnteprima = r->isVisible();
        messaggi.rispondiSi();
        QTest::keyClick(r, Qt::Key_F12);
    });
    ComandiFinestre::apri(QStringLiteral("FrmRegistroScaricoSansa"), nullptr);
    EXPECT_TRUE(attesa->eseguita());
    Stampa::servizi().anteprima = nullptr;
    EXPECT_TRUE(apertaDopoAnteprima);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("non è stata registrata la bolletta di ritorno")));
    EXPECT_EQ(anteprima.mostrati.size(), 1);
    ASSERT_EQ(stampanti.lavori.size(), 1);
    const QString pagina = stampanti.lavori.front().join(QLatin1Char('\n'));
    EXPECT_TRUE(pagina.contains(QStringLiteral("REGISTRO DI SCARICO DELLA SANSA")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("OLEARIA SUD")));
    EXPECT_EQ(stampanti.impostazioni.front().orientamento, 2);
    EXPECT_EQ(stampanti.impostazioni.front().dimensione, 7.5);
}

} // namespace

namespace {

// " Stampa" of the list: the plant field left empty chooses every plant; the listing of
// November is previewed, with the title naming all plants.
// The plant field of the listing: the chooser list under it while it has the focus, following
// what is typed; Up and Down move the list and put "*" in the field; leaving takes the plant
// the list stands on; leaving it empty chooses every plant, and passing through keeps it.
TEST_F(FinestreSansa, TabulatoSceltaDelSansificioDallElenco)
{
    db().execute(QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS) VALUES "
                                "(7, 'BIOMASSE NORD'), (9, 'OLEARIA NORD')"));
    FrmStampaTabDDTScaricoSansa t;
    t.show();
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    t.txtcodice->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(t.txtcodice->FrameRicerca->isVisible());
    EXPECT_EQ(t.txtcodice->righe(), 3);
    fotografa(&t, QStringLiteral("FrmStampaTabDDTScaricoSansa_elenco"));
    QTest::keyClicks(t.txtcodice, QStringLiteral("OLE"));
    EXPECT_EQ(t.txtcodice->righe(), 2);
    QTest::keyClick(t.txtcodice, Qt::Key_Down);
    EXPECT_EQ(t.txtcodice->text(), QStringLiteral("*"));
    EXPECT_EQ(t.TxtRagioneS->text(), QStringLiteral("Tutti i sansifici"));
    EXPECT_EQ(t.txtcodice->righe(), 2);
    t.TxtDataFrom->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(t.txtcodice->FrameRicerca->isVisible());
    EXPECT_EQ(t.txtcodice->text(), QStringLiteral("4"));
    EXPECT_EQ(t.TxtRagioneS->text(), QStringLiteral("OLEARIA SUD"));

    struct Caso
    {
        const char *digitato, *codice, *nome;
    };
    const Caso casi[] = {{"9", "9", "OLEARIA NORD"},
                         {"BIO", "7", "BIOMASSE NORD"},
                         {"ZZZ", "ZZZ", "BIOMASSE NORD"}, // no plant: both fields kept
                         {"", "*", "Tutti i sansifici"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.digitato);
        t.txtcodice->setFocus();
        QApplication::processEvents();
        QTest::keyClick(t.txtcodice, Qt::Key_Backspace);
        QTest::keyClicks(t.txtcodice, QString::fromLatin1(c.digitato));
        t.TxtDataFrom->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(t.txtcodice->text(), QString::fromLatin1(c.codice));
        EXPECT_EQ(t.TxtRagioneS->text(), QString::fromLatin1(c.nome));
    }
    // Passing through the field keeps every plant.
    t.txtcodice->setFocus();
    QApplication::processEvents();
    t.TxtDataFrom->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(t.txtcodice->text(), QStringLiteral("*"));
    EXPECT_EQ(t.TxtRagioneS->text(), QStringLiteral("Tutti i sansifici"));
}

// The print frame makes its buttons before a window's boxes: the windows still open on their
// first box, and Tab goes from the boxes to the buttons in the order the windows always had.
TEST_F(FinestreSansa, StampeDellaSansaTabDaiCampiAiPulsanti)
{
    FrmRegistroScaricoSansa registro;
    FrmStampaTabDDTScaricoSansa tabulato;
    struct Caso
    {
        QWidget *finestra;
        QStringList ordine;
    };
    const Caso casi[] = {
        {&registro,
         {"TxtDataFrom", "TxtDataTO", "CmdAnteprima", "CmdStampa", "CmdChiudi", "CMBGUIDA"}},
        {&tabulato,
         {"txtcodice", "TxtRagioneS", "TxtDataFrom", "TxtDataTo", "CmdStampa", "CmdAnteprima",
          "CmdChiudi", "CMBGUIDA"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.finestra->objectName().toStdString());
        QWidget *primo = c.finestra->focusWidget();
        ASSERT_TRUE(primo);
        EXPECT_EQ(primo->objectName(), c.ordine.front());
        QStringList visti{primo->objectName()};
        for (QWidget *w = primo->nextInFocusChain(); w != primo; w = w->nextInFocusChain())
            if (c.ordine.contains(w->objectName()) && !visti.contains(w->objectName()))
                visti << w->objectName();
        EXPECT_EQ(visti, c.ordine);
    }
}

TEST_F(ElencoFinestra, TabulatoPerSansificioInAnteprima)
{
    AnteprimaFinta anteprima;
    Stampa::servizi().anteprima = &anteprima;
    FrmElencoDDTScaricoSansa *e = apri();
    ASSERT_TRUE(e);
    ASSERT_TRUE(e->CmdStampaElenco->isEnabled());
    auto attesa =
        AttesaModale::su<FrmStampaTabDDTScaricoSansa>([&](FrmStampaTabDDTScaricoSansa *t) {
            fotografa(t, QStringLiteral("FrmStampaTabDDTScaricoSansa"));
            EXPECT_LE(t->frameGeometry().width(), 1366);
            t->txtcodice_Validate();
            EXPECT_EQ(t->txtcodice->text(), QStringLiteral("*"));
            EXPECT_EQ(t->TxtRagioneS->text(), QStringLiteral("Tutti i sansifici"));
            t->TxtDataFrom->setText(QStringLiteral("01/11/2024"));
            t->TxtDataTo->setText(QStringLiteral("30/11/2024"));
            QTest::mouseClick(t->CmdAnteprima, Qt::LeftButton);
            t->TxtDataFrom->setText(QStringLiteral("01/12/2024"));
            t->TxtDataTo->setText(QStringLiteral("31/12/2024"));
            QTest::mouseClick(t->CmdAnteprima, Qt::LeftButton);
            EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun movimento da stampare")));
            t->reject();
        });
    QTest::mouseClick(e->CmdStampaElenco, Qt::LeftButton);
    EXPECT_TRUE(attesa->eseguita());
    Stampa::servizi().anteprima = nullptr;
    ASSERT_EQ(anteprima.mostrati.size(), 1);
    QFile f(anteprima.mostrati.front());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray testo = f.readAll();
    EXPECT_TRUE(testo.contains("AL SANSIFICIO : TUTTI I SANSIFICI - DALLA DATA : 01/11/2024"))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains("| TOTALI"));
}

} // namespace
