// The lot desk offscreen: the producer search and choice, the list and its totals, a refused
// action, a button waiting for its window, the lot detail opened and closed with the lot kept
// current, and the list of all lots with its filters.
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "movements/ui/FrmMovimenti.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString Dettaglio = QStringLiteral("FrmMovimenti.CmdVedi_Click");

class BancoFinestra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = archivio.cartellaArchivi();
        stato.PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        stato.DataLavoro = QDate(2015, 11, 15);
        stato.LineaMolitura = QStringLiteral("A");
        {
            // The season as the archive holds it before it is opened: the context reads the
            // mill's data when the archive opens.
            db::DatabasePtr d = db::Database::open(archivio.archivioCampagna());
            for (const char *t : {"Movimenti", "Movimenti_Carico", "Produttori"})
                d->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
            d->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2015/2016', "
                                      "AccessoMovimenti = 'PRODUTTORI', Sansificio = 0"));
            d->execute(
                QStringLiteral("UPDATE InfoFrantoio SET RagioneSociale = 'OLEIFICIO PROVA'"));
            const char *produttori[][4] = {{"0", "FRANTOIO", "", ""},
                                           {"12", "ROSSI", "MARIO", "01234567890"},
                                           {"13", "ROSSETTI", "ANNA", ""},
                                           {"14", "BIANCHI", "LUCA", ""}};
            for (const auto &p : produttori)
                d->execute(
                    QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, PIVA, "
                                   "ProvProduzione, Linea) VALUES (?, ?, ?, ?, 'LE', 'NESSUNA')"),
                    {QString::fromLatin1(p[0]).toInt(), QString::fromLatin1(p[1]),
                     QString::fromLatin1(p[2]), QString::fromLatin1(p[3])});
            lotto(*d, 1, 12, "2015-11-02", "MOLITO", 1000, 180);
            lotto(*d, 2, 12, "2015-11-15", "MOLITO", 2000, 360);
            lotto(*d, 3, 13, "2015-11-10", "CARICATO", 500, 0);
            lotto(*d, 4, 0, "2015-11-11", "MOLITO", 800, 150);
        }
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        ASSERT_NE(ContestoLotto::corrente(), nullptr);
        // Openers that only record what the desk hands them.
        for (const char *f : {"FrmMolitura", "FrmCarico", "FrmAcquistoOlio", "FrmOliveAcquistate"})
            ComandiFinestre::registra(QString::fromLatin1(f),
                                      [this, f](QWidget *, const QString &a) {
                                          aperture << QString::fromLatin1(f) + QLatin1Char('|') + a;
                                      });
    }
    void TearDown() override
    {
        delete banco.data();
        for (const char *f : {"FrmMolitura", "FrmCarico", "FrmAcquistoOlio", "FrmOliveAcquistate",
                              "FrmDDTRitiro", "FrmMovimenti.CmdVedi_Click"})
            ComandiFinestre::rimuovi(QString::fromLatin1(f));
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    static void lotto(db::Database &d, int n, int cliente, const char *entrata, const char *stato,
                      double olive, double olio)
    {
        d.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", "
                                 "\"Data Entrata\", Stato, \"Data Molitura\", \"Kg Olive\", "
                                 "\"Kg Olio\", CDEPOSITO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {n, cliente, n, QString::fromLatin1(entrata), QString::fromLatin1(stato),
                   olio > 0 ? QVariant(QString::fromLatin1(entrata)) : QVariant(), olive, olio,
                   olio});
        d.execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                                 "\"Data Entrata\", \"Kg Olive\") VALUES (?, ?, ?, ?)"),
                  {n, n, QString::fromLatin1(entrata), olive});
    }

    // The desk, shown and active, its first reload and totals run.
    FrmMovimenti &apri()
    {
        banco = new FrmMovimenti(*ContestoLotto::corrente());
        banco->show();
        banco->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(banco));
        attendi(*banco);
        return *banco;
    }

    // Waits for the deferred reload and totals.
    static void attendi(FrmMovimenti &w)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !w.TimerFocus->isActive() && !w.Timer1->isActive(); }, 5000));
    }

    ArchivioProva archivio;
    MessaggiScriptati messaggi;
    QStringList aperture;
    QPointer<FrmMovimenti> banco;
};

TEST_F(BancoFinestra, CercaSceglieRifiutaEApreIlDettaglio)
{
    ContestoLotto &c = *ContestoLotto::corrente();
    FrmMovimenti &w = apri();
    // Producers access: the desk opens on the producer search, every producer with a surname.
    EXPECT_TRUE(w.FrameRicerca->isVisible());
    EXPECT_EQ(w.DBGrid2->model()->rowCount(), 4);
    EXPECT_EQ(c.conteggio(), 0);
    EXPECT_EQ(w.LblNMovimento->text(), QStringLiteral("Movimento: 0 di 0"));

    // A surname in any case; Down then Up comes back to the first; Enter chooses.
    ASSERT_TRUE(w.txtcodice->hasFocus());
    QTest::keyClicks(w.txtcodice, QStringLiteral("ross"));
    EXPECT_EQ(w.DBGrid2->model()->rowCount(), 2); // ROSSETTI, ROSSI
    QTest::keyClick(w.txtcodice, Qt::Key_Up);     // the first stays put
    EXPECT_EQ(w.DBGrid2->currentIndex().row(), 0);
    QTest::keyClick(w.txtcodice, Qt::Key_Down);
    QTest::keyClick(w.txtcodice, Qt::Key_Down); // the last stays put
    EXPECT_EQ(w.DBGrid2->currentIndex().row(), 1);
    QTest::keyClick(w.txtcodice, Qt::Key_Return);
    EXPECT_EQ(w.txtcodice->text(), QStringLiteral("12"));
    EXPECT_EQ(w.TxtRagioneS->text(), QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(w.TXTCF->text(), QStringLiteral("01234567890"));
    EXPECT_EQ(w.LblMovimenti->text(), QStringLiteral("Produttore : ROSSI MARIO"));
    EXPECT_FALSE(w.FrameRicerca->isVisible());
    // The producer's lots, oldest first, the newest current.
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(w.LblNMovimento->text(), QStringLiteral("Movimento: 2 di 2"));
    EXPECT_EQ(w.DBGrid1->model()->index(0, 1).data().toString(), QStringLiteral("02/11/2015"));
    EXPECT_EQ(c.nMovimento(), 2);
    attendi(w);
    EXPECT_EQ(w.LblTotali[0][0]->text(), QStringLiteral("2000")); // olives in today
    EXPECT_EQ(w.LblTotali[0][2]->text(), QStringLiteral("3000")); // the producer's season
    EXPECT_EQ(w.piede(2), QStringLiteral("3000"));
    EXPECT_EQ(w.piede(5), QStringLiteral("18%"));
    fotografa(&w, QStringLiteral("banco_produttore"));
    // Each total under its own column: the footer's cells where the list's columns are.
    for (int k = 0; k < w.DBGrid1->model()->columnCount(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w.Piedi->columnViewportPosition(k), w.DBGrid1->columnViewportPosition(k));
        EXPECT_EQ(w.Piedi->columnWidth(k), w.DBGrid1->columnWidth(k));
    }
    // "&Tutti prod.": the panel counts every producer, the footers still the listed lots.
    QTest::mouseClick(w.CmdStatisticheCampagna, Qt::LeftButton);
    attendi(w);
    EXPECT_EQ(w.LblTotali[0][2]->text(), QStringLiteral("4300"));
    EXPECT_EQ(w.piede(2), QStringLiteral("3000"));

    // Milling of a milled lot is refused; a button whose window is missing stays disabled and
    // its key does nothing.
    EXPECT_TRUE(w.CmdMolitura->isEnabled());
    EXPECT_FALSE(w.CmdDDT->isEnabled());
    QTest::keyClick(w.DBGrid1, Qt::Key_F6);
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].testo, QStringLiteral("Molitura già effettuata"));
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Esclamazione);
    messaggi.pulisci();
    QTest::keyClick(w.DBGrid1, Qt::Key_F7);
    EXPECT_TRUE(messaggi.messaggi.empty());
    EXPECT_TRUE(aperture.isEmpty());

    // The detail, while open, sees the lot chosen in the list; closed, it makes the lot it
    // showed current again after a refresh.
    EXPECT_FALSE(w.CmdVedi->isEnabled());
    QPointer<QWidget> dettaglio;
    ComandiFinestre::registraFinestra(
        Dettaglio,
        [&dettaglio, &c](QWidget *, const QString &) -> QWidget * {
            auto *f = new QWidget;
            const qint64 n = c.nMovimento();
            QObject::connect(f, &QObject::destroyed, &c, [&c, n] {
                c.aggiorna();
                c.trova(n);
                c.richiediTotali();
            });
            dettaglio = f;
            return f;
        },
        ComandiFinestre::Modo::NonModale);
    w.txtcodice->setFocus(); // a new search, then the same producer by its code
    QTest::keyClicks(w.txtcodice, QStringLiteral("12"));
    QTest::keyClick(w.txtcodice, Qt::Key_Return);
    ASSERT_TRUE(w.CmdVedi->isEnabled());
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(0, 0));
    EXPECT_EQ(c.nMovimento(), 1);
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    ASSERT_FALSE(dettaglio.isNull());
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 0));
    EXPECT_EQ(c.nMovimento(), 2);
    dettaglio->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dettaglio.isNull());
    EXPECT_EQ(c.nMovimento(), 1);
    EXPECT_EQ(w.DBGrid1->currentIndex().row(), 0);
    EXPECT_EQ(w.LblNMovimento->text(), QStringLiteral("Movimento: 1 di 2"));

    // Closing the desk closes an open detail and drops the day filter.
    QTest::keyClick(w.DBGrid1, Qt::Key_Return);
    ASSERT_FALSE(dettaglio.isNull());
    c.impostaFiltroGiorno(ElencoLotti::FiltroGiorno::per(QDate(2015, 11, 2)));
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dettaglio.isNull());
    EXPECT_TRUE(banco.isNull());
    EXPECT_FALSE(c.filtroGiorno().has_value());
}

TEST_F(BancoFinestra, NessunProduttoreEProduttoreSenzaLotti)
{
    FrmMovimenti &w = apri();
    w.txtcodice->setFocus();
    QTest::keyClicks(w.txtcodice, QStringLiteral("VERDI"));
    QTest::keyClick(w.txtcodice, Qt::Key_Return);
    EXPECT_EQ(w.LblMovimenti->text(), QStringLiteral("Nessun Produttore selezionato"));
    EXPECT_TRUE(w.txtcodice->hasFocus());
    EXPECT_EQ(w.txtcodice->text(), QStringLiteral("VERDI"));
    EXPECT_FALSE(w.CmdMolitura->isEnabled());

    // A producer with no lot at all starts with an intake; the mill never does.
    w.txtcodice->selectAll();
    QTest::keyClicks(w.txtcodice, QStringLiteral("14"));
    QTest::keyClick(w.txtcodice, Qt::Key_Return);
    EXPECT_EQ(aperture, QStringList{QStringLiteral("FrmCarico|")});
    w.txtcodice->setFocus();
    QTest::keyClicks(w.txtcodice, QStringLiteral("0"));
    QTest::keyClick(w.txtcodice, Qt::Key_Return);
    EXPECT_EQ(aperture.size(), 1);
    EXPECT_TRUE(w.FrameFrantOio->isVisible());
    EXPECT_EQ(w.LblAnagraficaFrantoio->text(), QStringLiteral("OLEIFICIO PROVA"));
    EXPECT_EQ(w.DBGrid1->model()->headerData(11, Qt::Horizontal).toString(),
              QStringLiteral("Olio Vend"));
    EXPECT_FALSE(w.CmdAcquistoOlio->isEnabled());
}

// Under producers access: a click on a producer chooses it as Enter does, and the show-all key
// lists every lot instead of going back to an empty search.
TEST_F(BancoFinestra, ClicSceglieIlProduttoreEF4MostraTuttiILotti)
{
    ContestoLotto &c = *ContestoLotto::corrente();
    FrmMovimenti &w = apri();
    ASSERT_TRUE(w.FrameRicerca->isVisible());
    EXPECT_FALSE(w.CmdMolitura->isEnabled());
    int riga = -1;
    for (int r = 0; r < w.DBGrid2->model()->rowCount(); ++r)
        if (w.DBGrid2->model()->index(r, 1).data().toString() == QLatin1String("ROSSI"))
            riga = r;
    ASSERT_GE(riga, 0);
    const QRect cella = w.DBGrid2->visualRect(w.DBGrid2->model()->index(riga, 1));
    QTest::mouseClick(w.DBGrid2->viewport(), Qt::LeftButton, {}, cella.center());
    EXPECT_EQ(w.txtcodice->text(), QStringLiteral("12"));
    EXPECT_EQ(w.LblMovimenti->text(), QStringLiteral("Produttore : ROSSI MARIO"));
    EXPECT_FALSE(w.FrameRicerca->isVisible());
    EXPECT_TRUE(w.CmdMolitura->isEnabled());
    EXPECT_EQ(c.conteggio(), 2);
    attendi(w);

    QTest::keyClick(w.DBGrid1, Qt::Key_F4);
    attendi(w);
    EXPECT_FALSE(w.FrameRicerca->isVisible());
    EXPECT_EQ(w.LblMovimenti->text(), QStringLiteral("Lista Movimenti"));
    EXPECT_EQ(c.conteggio(), 4);
    EXPECT_TRUE(w.txtcodice->text().isEmpty());
    EXPECT_EQ(w.TxtRagioneS2->text(), QStringLiteral("ROSSI MARIO"));
    // The actions on a lot act on the current one; the intake waits for a producer chosen.
    EXPECT_TRUE(w.CmdMolitura->isEnabled());
    EXPECT_FALSE(w.CmdCarico->isEnabled());
}

// On a new installation's settings (no access chosen) with lots already taken in, opening the
// desk again shows every producer at once, before anything is typed, as the producers access
// does.
TEST_F(BancoFinestra, RiaprendoMostraIProduttori)
{
    ArchivioAperto::corrente().database().execute(
        QStringLiteral("UPDATE Parametri SET AccessoMovimenti = NULL"));
    ContestoLotto::corrente()->parametri().ricarica();
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        FrmMovimenti &w = apri();
        ASSERT_TRUE(w.FrameRicerca->isVisible());
        EXPECT_EQ(w.DBGrid2->model()->rowCount(), 4);
        EXPECT_EQ(w.txtcodice->text(), QStringLiteral("*"));
        // A search typed and left running when the desk closes.
        QTest::keyClicks(w.txtcodice, QStringLiteral("ross"));
        EXPECT_EQ(w.DBGrid2->model()->rowCount(), 2);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(banco.isNull());
    }
}

// A click into the code box that shows "*" then a code: the code is what is searched, not the
// surnames holding it, and its producer is the one chosen.
TEST_F(BancoFinestra, ClicNellaCasellaConAsteriscoPoiCodice)
{
    FrmMovimenti &w = apri();
    ASSERT_EQ(w.txtcodice->text(), QStringLiteral("*"));
    QTest::mouseClick(w.txtcodice, Qt::LeftButton, {}, w.txtcodice->rect().center());
    QTest::keyClicks(w.txtcodice, QStringLiteral("12"));
    EXPECT_EQ(w.txtcodice->text(), QStringLiteral("12"));
    QTest::keyClick(w.txtcodice, Qt::Key_Return);
    EXPECT_EQ(w.TxtRagioneS->text(), QStringLiteral("ROSSI MARIO"));
}

TEST_F(BancoFinestra, TuttiILottiFiltriEOrdine)
{
    ArchivioAperto::corrente().database().execute(
        QStringLiteral("UPDATE Parametri SET AccessoMovimenti = 'MOLITURE'"));
    ComandiFinestre::registra(Dettaglio, [](QWidget *, const QString &) {});
    ContestoLotto &c = *ContestoLotto::corrente();
    FrmMovimenti &w = apri();
    // Newest first; the row boxes show the current lot's producer.
    EXPECT_EQ(w.txtcodice->text(), QString());
    EXPECT_EQ(w.LblMovimenti->text(), QStringLiteral("Lista Movimenti"));
    EXPECT_EQ(c.conteggio(), 4);
    EXPECT_EQ(c.nMovimento(), 2);
    EXPECT_TRUE(w.TxtCodice2->isVisible());
    EXPECT_EQ(w.TxtRagioneS2->text(), QStringLiteral("ROSSI MARIO"));
    // The lot actions apply to the lot current in the list, on its producer: the oil purchase
    // not on the mill's own lot; the intake waits for a producer chosen.
    struct Stato
    {
        QPushButton *pulsante;
        bool lottoProduttore, lottoFrantoio;
    };
    const Stato attesi[] = {{w.CmdMolitura, true, true},
                            {w.CmdAcquistoOlio, true, false},
                            {w.CmdAcquistoOlive, true, true},
                            {w.CmdVedi, true, true},
                            {w.CmdCarico, false, false}};
    for (const Stato &s : attesi)
        EXPECT_EQ(s.pulsante->isEnabled(), s.lottoProduttore)
            << s.pulsante->objectName().toStdString();
    // F8 buys the current lot's oil for its producer.
    QTest::keyClick(w.DBGrid1, Qt::Key_F8);
    EXPECT_EQ(aperture, QStringList{QStringLiteral("FrmAcquistoOlio|")});
    w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(1, 0));
    EXPECT_EQ(c.nMovimento(), 4);
    EXPECT_TRUE(w.FrameFrantOio->isVisible());
    for (const Stato &s : attesi)
        EXPECT_EQ(s.pulsante->isEnabled(), s.lottoFrantoio)
            << s.pulsante->objectName().toStdString();

    // "Da scaricare" leaves out the mill's lots and the lots to mill; the current lot, gone,
    // gives way to the first.
    QTest::mouseClick(w.OptionDaScaricare, Qt::LeftButton);
    attendi(w);
    EXPECT_EQ(c.conteggio(), 2);
    EXPECT_EQ(c.nMovimento(), 2);
    // A heading click sorts by weighing number, then the other way.
    w.IntestazioneColonna_Click(0);
    attendi(w);
    EXPECT_EQ(c.chiave(0), 1);
    w.IntestazioneColonna_Click(0);
    attendi(w);
    EXPECT_EQ(c.chiave(0), 2);
    QTest::mouseClick(w.OptionTutti, Qt::LeftButton);
    attendi(w);
    EXPECT_EQ(c.conteggio(), 4);
}

} // namespace
