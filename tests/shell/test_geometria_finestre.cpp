// Every window the menus open, on the smallest screen the office uses (1366x768): each fits in
// the main window's work area and opens in its middle, wholly inside it.
#include "ProgrammaProva.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Intestazioni.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ApplicazioneProtetta.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoRicerca.h"
#include "invoicing/ui/FrmDocVarie.h"
#include "invoicing/ui/PannelloDocVarie.h"
#include "lots/ContestoLotto.h"
#include "movements/ui/FrmDDTRitiro.h"
#include "movements/ui/FrmMovimenti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"
#include "printing/ui/FrmAnteprima.h"
#include "printing/ui/ServiziStampaUi.h"
#include "shell/ui/AvvioProgramma.h"
#include "shell/ui/FrmAvvio.h"
#include "shell/ui/FrmParametri.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"
#include "support/SchermoUfficio.h"
#include "support/StampaFinta.h"
#include "tanks/ui/MovimentiPostura.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr QSize kSchermo = kSchermoUfficio;

// Answers every question with its safe choice (No, Cancel) and every input box with Cancel, so
// that any window can be opened and closed whatever it asks on the way.
class MessaggiCauti : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override
    {
        mostrati << m.testo;
        switch (m.pulsanti) {
        case Pulsanti::Ok:
            return Risposta::Ok;
        case Pulsanti::OkAnnulla:
            return Risposta::Annulla;
        default:
            return Risposta::No;
        }
    }
    std::optional<QString> input(const QString &richiesta, const QString &,
                                 const QString &) override
    {
        mostrati << richiesta;
        return std::nullopt;
    }
    QStringList mostrati;
};

// Names registered that run an action rather than open a window, or open one checked under
// its own name.
const QSet<QString> &azioni()
{
    static const QSet<QString> a = {
        QStringLiteral("AllineaTotaliDocumenti"),        // realigns the documents' totals
        QStringLiteral("FrmMovimenti.EliminaMovimento"), // deletes the current lot
        QStringLiteral("FrmMovimenti.CmdVedi_Click"),    // the desk's detail: FrmVediMovimento
    };
    return a;
}

// The preset each menu item hands its window, where it hands one.
QString argomentoDi(const QString &nome)
{
    static const QHash<QString, QString> argomenti = {
        {QStringLiteral("FrmProduttori"), QStringLiteral("RICERCA")},
        {QStringLiteral("FrmImpegni"), QStringLiteral("1")},
        {QStringLiteral("FrmMovimenti_Carico"), QStringLiteral("LOTTO")},
        {QStringLiteral("FrmMovimenti_Scarico"), QStringLiteral("LOTTO")},
        {QStringLiteral("FrmSansifici_Movimenti"), QStringLiteral("1\tSANSIFICIO")},
        {QStringLiteral("FrmStampaAnagrafica"), QStringLiteral("PRODUTTORI")},
        {QStringLiteral("FrmP1_ScaricoOlio"), QStringLiteral("1")},
        {QStringLiteral("FrmFornitori_Movimenti"), QStringLiteral("1")},
    };
    return argomenti.value(nome);
}

// A window shown, as the user meets it: the rectangle it takes and the one it must sit in.
struct Posizione
{
    QString finestra;
    QRect occupa;
    QRect area;
};

// With TORCHIVAR_SCATTI naming a folder, each window measured is saved there as a picture, to
// look at the windows as the office sees them.
void fotografa(QWidget *w, const QString &nome)
{
    const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI");
    if (cartella.isEmpty())
        return;
    QString file = nome;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    w->grab().save(QDir(cartella).filePath(file + QStringLiteral(".png")));
    // A window with tabs: each tab as well, brought forward in turn.
    const auto schede = w->findChildren<QTabWidget *>();
    for (QTabWidget *t : schede) {
        const int corrente = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            w->grab().save(QDir(cartella).filePath(
                QStringLiteral("%1_%2_%3.png").arg(file, t->objectName()).arg(i)));
        }
        t->setCurrentIndex(corrente);
    }
}

Posizione posizioneDi(QWidget *w, MDI *principale)
{
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return {w->objectName(), sotto->geometry(), sotto->mdiArea()->viewport()->rect()};
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(w))
        return {sotto->widget() ? sotto->widget()->objectName() : sotto->objectName(),
                sotto->geometry(), sotto->mdiArea()->viewport()->rect()};
    QWidget *vista = principale->area()->viewport();
    return {w->objectName(), w->frameGeometry(),
            QRect(vista->mapToGlobal(QPoint(0, 0)), vista->size())};
}

void controllaPosizione(const QString &nome, const Posizione &p)
{
    const auto testo = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    SCOPED_TRACE(QStringLiteral("%1 (%2): %3 in %4")
                     .arg(nome, p.finestra, testo(p.occupa), testo(p.area))
                     .toStdString());
    EXPECT_LE(p.occupa.width(), p.area.width()) << "larger than the work area";
    EXPECT_LE(p.occupa.height(), p.area.height()) << "taller than the work area";
    EXPECT_TRUE(p.area.contains(p.occupa)) << "not wholly inside";
    // Centred to within the width of a window frame (a window that settles its size once
    // shown may move by that much).
    constexpr int scarto = 2;
    EXPECT_LE(std::abs(p.occupa.center().x() - p.area.center().x()), scarto)
        << "not centred across";
    EXPECT_LE(std::abs(p.occupa.center().y() - p.area.center().y()), scarto) << "not centred down";
}

// The windows shown now: the top-level ones and the work area's sub-windows.
QSet<QWidget *> finestreVisibili(MDI *principale)
{
    QSet<QWidget *> visibili;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != principale)
            visibili.insert(w);
    for (QMdiSubWindow *s : principale->area()->subWindowList())
        if (s->isVisible())
            visibili.insert(s);
    return visibili;
}

// Closes `w` without its checks on leaving (a settings window refuses to close on a field to
// mend): the test looks at windows, it changes nothing.
void chiudi(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w)) {
        d->QDialog::done(QDialog::Rejected);
        return;
    }
    if (!w->close()) {
        w->hide();
        w->deleteLater();
    }
}

class GeometriaFinestre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The screen is made: its description is no longer needed.
        QFile::remove(g_configurazioneSchermoUfficio);
        p.installaArchivi();
        auto db = db::Database::open(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr");
        db->execute("UPDATE Parametri SET STATOCAMPAGNA = 'APERTA', CampagnaOlearia = '2026/2027', "
                    "DataUltimoInvioSian = '2026-11-10'");
        db->execute("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (1, 'ROSSI', 'MARIO')");
        db->execute("INSERT INTO Fornitori (Codice, Cognome, Nome, CodProdCollegato) VALUES (1, "
                    "'OLIVETI', 'ANNA', '1')");
        // A lot waiting for the mill and a milled one with oil in custody.
        db->execute("INSERT INTO Movimenti (NMovimento, ClienteID, Stato, \"Numero Pesata\", "
                    "\"Data Entrata\", \"Kg Olive\") VALUES (1, 1, 'CARICATO', 1, '2026-11-15', "
                    "1000)");
        db->execute("INSERT INTO Movimenti (NMovimento, ClienteID, Stato, \"Numero Pesata\", "
                    "\"Data Entrata\", \"Kg Olive\", \"Data Molitura\", \"Kg Olio\", "
                    "CDEPOSITO, TipoOlio) VALUES (2, 1, 'MOLITO', 2, '2026-11-15', 1000, "
                    "'2026-11-15', 150, 150, 0)");
        // Own oil in the warehouse: the immediate sale opens without its zero-stock question.
        db->execute("UPDATE TipoOlio SET EsistenzaI_Olive0_CProprio0 = 100");
        db.reset();
        Messaggi::installa(&cauti);

        FrmAvvio *login = AvvioProgramma::Main(cauti);
        ASSERT_NE(login, nullptr);
        // The login opens before the main window: over the screen.
        QTest::qWait(20);
        fotografa(login, QStringLiteral("FrmAvvio"));
        posizioneLogin = {login->objectName(), login->frameGeometry(),
                          login->screen()->availableGeometry()};
        login->TxtData->setText("15/11/2026");
        login->TxtNTerminale->setText("1");
        QTest::mouseClick(login->SSCommand1, Qt::LeftButton);
        principale = AvvioProgramma::finestraPrincipale();
        ASSERT_NE(principale, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !principale || !principale->Timer1->isActive(); }, 20000));
        ASSERT_NE(principale, nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The producer's lot is the current one, as when the desk opens the lot's windows; a
        // printer is installed.
        ASSERT_NE(ContestoLotto::corrente(), nullptr);
        ContestoLotto::corrente()->scegliProduttore(1);
        stampantiPrima = Stampa::servizi().stampanti;
        Stampa::servizi().stampanti = &stampanti;
    }

    void TearDown() override
    {
        if (principale) {
            principale->chiudiFinestreArchivio();
            // Leaving without the question: the program's exit removes this workstation.
            principale->setAttribute(Qt::WA_DeleteOnClose, false);
            delete principale.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Messaggi::installa(&p.messaggi);
        Stampa::servizi().stampanti = stampantiPrima;
    }

    // Opens `nome` as its menu item does and returns where each window it showed stood; every
    // window is closed again.
    std::vector<Posizione> apri(const QString &nome,
                                const std::function<void(QWidget *)> &esamina = {})
    {
        return misura(
            nome, [&] { ComandiFinestre::apri(nome, principale, argomentoDi(nome)); }, esamina);
    }

    // Runs `azione` and returns where each window it showed stood (the windows open before it are
    // left alone); every window it showed is closed again.
    std::vector<Posizione> misura(const QString &nome, const std::function<void()> &azione,
                                  const std::function<void(QWidget *)> &esamina = {})
    {
        std::vector<Posizione> viste;
        const QSet<QWidget *> prima = finestreVisibili(principale);
        QSet<QWidget *> visti;
        // A modal window holds the call in its own loop: it is measured and closed from there.
        // It is measured on the tick after it appeared, once it has settled in its place.
        QPointer<QWidget> comparsa;
        QTimer sonda;
        QObject::connect(&sonda, &QTimer::timeout, [&] {
            QWidget *modale = QApplication::activeModalWidget();
            if (!modale || prima.contains(modale) || visti.contains(modale))
                return;
            if (comparsa != modale) {
                comparsa = modale;
                return;
            }
            visti.insert(modale);
            viste.push_back(posizioneDi(modale, principale));
            if (esamina)
                esamina(modale);
            fotografa(modale, nome + QLatin1Char('_') + modale->objectName());
            chiudi(modale);
        });
        sonda.start(20);
        azione();
        QTest::qWait(50);
        sonda.stop();
        for (QWidget *w : finestreVisibili(principale)) {
            if (prima.contains(w) || visti.contains(w))
                continue;
            viste.push_back(posizioneDi(w, principale));
            if (esamina)
                esamina(w);
            fotografa(w, nome + QLatin1Char('_') + w->objectName());
            chiudi(w);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return viste;
    }

    ProgrammaProva p;
    MessaggiCauti cauti;
    Posizione posizioneLogin;
    QPointer<MDI> principale;
    StampantiFinte stampanti;
    Stampa::ServizioStampanti *stampantiPrima = nullptr;
};

TEST_F(GeometriaFinestre, OgniFinestraStaNellAreaDiLavoroEApreAlCentro)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kSchermo);
    ASSERT_TRUE(principale->windowState() & Qt::WindowMaximized);
    const QSize area = principale->area()->viewport()->size();
    // The work area of a maximised main window, below its menus and above its status bar.
    EXPECT_GT(area.width(), kSchermo.width() - 10);
    EXPECT_GT(area.height(), kSchermo.height() - 100);

    QStringList senzaFinestra;
    for (const QString &nome : ComandiFinestre::registrate()) {
        if (azioni().contains(nome))
            continue;
        SCOPED_TRACE(nome.toStdString());
        // The milling works on a lot waiting for the mill, the rest on the milled one. A window
        // opened before (the desk) may have left the lots' list on another view: each window
        // starts from the producer's lots.
        ContestoLotto::corrente()->scegliProduttore(1);
        ASSERT_TRUE(ContestoLotto::corrente()->trova(nome == QLatin1String("FrmMolitura") ? 1 : 2));
        const std::vector<Posizione> viste = apri(nome);
        if (viste.empty())
            senzaFinestra << nome;
        for (const Posizione &v : viste)
            controllaPosizione(nome, v);
        ASSERT_TRUE(principale) << "the main window went";
    }
    EXPECT_TRUE(senzaFinestra.isEmpty()) << senzaFinestra.join(", ").toStdString();
}

// The login window, shown at start-up before the main window, opens in the middle of the screen.
TEST_F(GeometriaFinestre, AccessoAlCentroDelloSchermo)
{
    controllaPosizione(QStringLiteral("accesso"), posizioneLogin);
}

// Windows that the buttons of other windows open rather than the menus: the desk's and the trade
// window's documents, the lot's detail, the milling, the fuel loads and the meters' month open
// in the middle of the work area, as those the menus open.
TEST_F(GeometriaFinestre, FinestreAperteDaiPulsantiAlCentro)
{
    struct Apertura
    {
        const char *apre;     // the window that holds the button, opened from its menu item
        const char *pulsante; // the button's object name
        int lotto;            // the current lot
        const char *finestra; // the window the button opens
    };
    const Apertura aperture[] = {
        {"FrmMovimenti", "CmdCarico", 1, "FrmCarico"},
        {"FrmMovimenti", "CmdDDT", 2, "FrmDDTRitiro"},
        {"FrmMovimenti", "CmdVedi", 2, "FrmVediMovimento"},
        {"FrmCommercio", "CmbDDT", 2, "FrmDDTVenditaOlio"},
        {"FrmCommercio", "CmdFatturaImmediata", 2, "FrmFatturaVenditaOlio"},
        {"FrmCommercio", "CmdAcquistoOlioTerzi", 2, "FrmArchivioDocAcquistoOlioTerzi"},
        {"FrmMovimenti", "CmdMolitura", 1, "FrmMolitura"},
        {"FrmMagazzinoGasolio", "CmdCarico", 2, "FrmCaricaGasolio"},
        {"FrmMagazzinoGasolio", "CmdDDTRitiroProduttori", 2, "FrmElencoCarichiGasolio"},
        {"FrmContatori", "CmdVedi", 2, "FrmContatoriMensile"},
    };
    for (const Apertura &a : aperture) {
        const QString nome =
            QStringLiteral("%1.%2").arg(QLatin1String(a.apre), QLatin1String(a.pulsante));
        SCOPED_TRACE(nome.toStdString());
        ContestoLotto::corrente()->trova(a.lotto);
        const QString apre = QString::fromLatin1(a.apre);
        ASSERT_TRUE(ComandiFinestre::apri(apre, principale, argomentoDi(apre)));
        QTest::qWait(20);
        QPointer<QWidget> apritrice = ComandiFinestre::aperta(apre);
        ASSERT_TRUE(apritrice);
        // The desk's lot actions wait for a producer: the lot's producer is chosen, as typed.
        if (auto *banco = qobject_cast<FrmMovimenti *>(apritrice.data())) {
            // After the desk's first reload.
            QTest::qWait(200);
            banco->txtcodice->setText(QStringLiteral("1"));
            Q_EMIT banco->txtcodice->textEdited(banco->txtcodice->text());
            ASSERT_TRUE(banco->txtcodice_Validate());
            QTest::qWait(50);
            ContestoLotto::corrente()->trova(a.lotto);
        }
        auto *pulsante = apritrice->findChild<QPushButton *>(QString::fromLatin1(a.pulsante));
        ASSERT_NE(pulsante, nullptr);
        ASSERT_TRUE(pulsante->isEnabled());
        QStringList aperte;
        const std::vector<Posizione> viste = misura(
            nome, [&] { pulsante->click(); },
            [&](QWidget *w) {
                QWidget *contenuto = qobject_cast<QMdiSubWindow *>(w)
                                         ? static_cast<QMdiSubWindow *>(w)->widget()
                                         : w;
                aperte << (contenuto ? contenuto->objectName() : QString());
            });
        EXPECT_TRUE(aperte.contains(QString::fromLatin1(a.finestra)))
            << aperte.join(", ").toStdString();
        for (const Posizione &v : viste)
            controllaPosizione(nome, v);
        if (apritrice)
            chiudi(apritrice->parentWidget() &&
                           qobject_cast<QMdiSubWindow *>(apritrice->parentWidget())
                       ? apritrice->parentWidget()
                       : apritrice.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(principale) << "the main window went";
    }
}

// The season statistics is a modal window: the grids and the takings figures its buttons open,
// modal over it, open in the middle of the work area too.
TEST_F(GeometriaFinestre, FinestreDelleStatisticheAlCentro)
{
    const struct
    {
        const char *pulsante;
        const char *finestra;
    } aperture[] = {
        {"CmdLavorazioneMaggiore", "FrmStatistiche_Griglia"},
        {"CmdCorrispettivi", "FrmStatisticheCorrispettivi"},
    };
    const QString statistiche = QStringLiteral("FrmStatisticheCampagna");
    for (const auto &a : aperture) {
        const QString nome = statistiche + QLatin1Char('.') + QLatin1String(a.pulsante);
        SCOPED_TRACE(nome.toStdString());
        std::vector<Posizione> viste;
        QStringList aperte;
        auto attesa = AttesaModale::su<QDialog>([&](QDialog *finestra) {
            if (auto *pulsante = finestra->findChild<QPushButton *>(QLatin1String(a.pulsante)))
                viste = misura(
                    nome, [&] { pulsante->click(); },
                    [&](QWidget *w) { aperte << w->objectName(); });
            finestra->reject();
        });
        ComandiFinestre::apri(statistiche, principale, argomentoDi(statistiche));
        ASSERT_TRUE(attesa->aspetta());
        EXPECT_TRUE(aperte.contains(QLatin1String(a.finestra))) << aperte.join(", ").toStdString();
        for (const Posizione &v : viste)
            controllaPosizione(nome, v);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(principale) << "the main window went";
    }
}

// Windows that other windows open rather than the menus: a tank's ledger (from the tank
// chooser) and the print preview.
TEST_F(GeometriaFinestre, RegistroPosturaEAnteprimaAlCentro)
{
    ArchivioAperto::corrente().database().execute(
        "INSERT INTO Posture (ID, Descrizione, Capacita) VALUES (1, 'SILOS 1', 1000)");
    std::optional<Posizione> registro;
    auto attesa = AttesaModale::su<QDialog>([&](QDialog *d) {
        registro = posizioneDi(d, principale);
        fotografa(d, QStringLiteral("RegistroPostura"));
        d->reject();
    });
    EXPECT_TRUE(MovimentiPostura::apri(principale, 1, MovimentiPostura::Voce::Tutti));
    ASSERT_TRUE(attesa->eseguita());
    ASSERT_TRUE(registro);
    controllaPosizione(QStringLiteral("registro della postura"), *registro);

    const QString file = p.cartella.file(QStringLiteral("anteprima.txt"));
    QFile testo(file);
    ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
    for (int i = 0; i < 200; ++i)
        testo.write("RIGA DI PROVA DELL'ANTEPRIMA DI STAMPA\r\n");
    testo.close();
    Stampa::servizi().anteprima->mostra(file, Stampa::ImpostazioniStampa{});
    QPointer<FrmAnteprima> anteprima = ServiziStampaUi::AnteprimaAperta();
    ASSERT_TRUE(anteprima);
    QTest::qWait(10);
    fotografa(anteprima, QStringLiteral("Anteprima"));
    controllaPosizione(QStringLiteral("anteprima"), posizioneDi(anteprima, principale));
    // The main window's child, of the kind a window manager keeps above its owner.
    ASSERT_NE(anteprima->windowHandle(), nullptr);
    EXPECT_EQ(anteprima->windowHandle()->transientParent(), principale->windowHandle());
    EXPECT_EQ(anteprima->windowType(), Qt::Dialog);
    EXPECT_TRUE(anteprima->windowFlags() & Qt::WindowMaximizeButtonHint);
    anteprima->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The settings fit the work area by scrolling their tabs: a field further down than the
// window shows comes into view when it takes the focus.
TEST_F(GeometriaFinestre, ParametriScorronoFinoAlCampoCheHaIlFuoco)
{
    auto attesa = AttesaModale::su<FrmParametri>([&](FrmParametri *f) {
        QTest::qWait(20);
        f->SSTab1->setCurrentIndex(7);
        auto *pagina = qobject_cast<QScrollArea *>(f->SSTab1->currentWidget());
        ASSERT_NE(pagina, nullptr);
        const auto inVista = [pagina](QWidget *campo) {
            const QRect dove(campo->mapTo(pagina->viewport(), QPoint(0, 0)), campo->size());
            return pagina->viewport()->rect().contains(dove);
        };
        // On this screen the last row of the tab is below the window's edge.
        EXPECT_FALSE(inVista(f->Check2));
        f->Check2->setFocus(Qt::OtherFocusReason);
        QTest::qWait(20);
        EXPECT_TRUE(inVista(f->Check2));
        f->QDialog::done(QDialog::Rejected);
    });
    ComandiFinestre::apri(QStringLiteral("FrmParametri"), principale, {});
    EXPECT_TRUE(attesa->eseguita());
}

// The registries' search lists show every column whole as the window opens, before any
// search is typed.
TEST_F(GeometriaFinestre, ElenchiDelleAnagraficheInteri)
{
    for (const char *nome : {"FrmClientiEsterni", "FrmFornitori", "FrmProduttori"}) {
        SCOPED_TRACE(nome);
        int elenchi = 0;
        apri(QString::fromLatin1(nome), [&](QWidget *w) {
            for (ElencoRicerca *e : w->findChildren<ElencoRicerca *>()) {
                if (!e->isVisible())
                    continue;
                ++elenchi;
                const QTableView *griglia = e->griglia();
                EXPECT_GE(griglia->viewport()->width(), griglia->horizontalHeader()->length())
                    << "columns cut";
            }
        });
        EXPECT_GT(elenchi, 0);
    }
}

// The miscellaneous documents' "Tipo Documento" list opens right below its box, before and
// after a choice (a choice must not move the box away from where its list opens).
TEST_F(GeometriaFinestre, ListaTipoDocumentoSottoLaSuaCasella)
{
    std::vector<QString> problemi;
    auto attesa = AttesaModale::su<FrmDocVarie>([&](FrmDocVarie *f) {
        QComboBox *tipo = f->Pannello->CmbTipoDOC;
        fotografa(f, QStringLiteral("DocVarie"));
        for (const char *scelta : {"", "FATTURA", "DDT"}) {
            SCOPED_TRACE(scelta);
            if (*scelta) {
                tipo->setCurrentText(QString::fromLatin1(scelta));
                QTest::qWait(10);
            }
            tipo->showPopup();
            QTest::qWait(20);
            QWidget *lista = tipo->view()->window();
            const QRect casella(tipo->mapToGlobal(QPoint(0, 0)), tipo->size());
            const QRect aperta = lista->frameGeometry();
            if (QScreen *schermo = tipo->screen())
                schermo->grabWindow(0).save(
                    QDir(qEnvironmentVariable("TORCHIVAR_SCATTI", QDir::tempPath()))
                        .filePath(QStringLiteral("DocVarie_lista_%1.png")
                                      .arg(QString::fromLatin1(scelta))));
            EXPECT_TRUE(lista->isVisible());
            // Right below the box (or over it, as some styles open a list), never further.
            EXPECT_GE(aperta.top(), casella.top());
            EXPECT_LE(aperta.top(), casella.bottom() + 3)
                << "box at " << casella.top() << ", list at " << aperta.top();
            EXPECT_LE(std::abs(aperta.left() - casella.left()), 3);
            tipo->hidePopup();
            QTest::qWait(10);
        }
        f->QDialog::done(QDialog::Rejected);
    });
    ComandiFinestre::apri(QStringLiteral("FrmDocVarie"), principale, {});
    EXPECT_TRUE(attesa->eseguita());
}

// The withdrawal window keeps its size and its header in place when a quantity above the oil
// in custody brings up a message and the lots' list, and its header shows no gaps.
TEST_F(GeometriaFinestre, RitiroSenzaSaltiDopoUnMessaggio)
{
    ContestoLotto::corrente()->trova(2);
    auto attesa = AttesaModale::su<FrmDDTRitiro>([&](FrmDDTRitiro *f) {
        QTest::qWait(20);
        const auto testata = [f] {
            return std::vector<QRect>{f->LblAnagraficaProduttore->geometry(),
                                      f->TxtNddt->geometry(), f->txtOLIO->geometry()};
        };
        const QSize prima = f->size();
        const std::vector<QRect> testataPrima = testata();
        // The producer's lines take the height they need and no more: no gap around them.
        QLabel *anagrafica = f->LblAnagraficaProduttore;
        EXPECT_LE(anagrafica->height(), anagrafica->heightForWidth(anagrafica->width()) + 2);
        const int messaggi = int(cauti.mostrati.size());
        f->txtOLIO->setText(QStringLiteral("500"));
        f->Ripartisci();
        QTest::qWait(20);
        fotografa(f, QStringLiteral("RitiroDopoMessaggio"));
        EXPECT_GT(cauti.mostrati.size(), messaggi) << "no message about the custody";
        EXPECT_EQ(f->size(), prima);
        EXPECT_EQ(testata(), testataPrima);
        EXPECT_LE(anagrafica->height(), anagrafica->heightForWidth(anagrafica->width()) + 2);
        f->reject();
    });
    ComandiFinestre::apri(QStringLiteral("FrmDDTRitiro"), principale, {});
    EXPECT_TRUE(attesa->eseguita());
}

// A window with a layout, opened before it was ever shown: it is centred with the size it
// shows, not with the size it had when it was made.
TEST_F(GeometriaFinestre, CentraConLaDimensioneDelLayout)
{
    for (const bool nellArea : {false, true}) {
        SCOPED_TRACE(nellArea ? "sub-window" : "window");
        auto *w = new QWidget(nellArea ? nullptr : principale.data(),
                              nellArea ? Qt::WindowFlags() : Qt::Window);
        w->setObjectName(QStringLiteral("Prova"));
        auto *l = new QVBoxLayout(w);
        auto *b = new QPushButton(QStringLiteral("Pulsante"), w);
        b->setMinimumSize(700, 400);
        l->addWidget(b);
        if (nellArea)
            principale->area()->addSubWindow(w);
        FUNZIONI::CentraForm(w, principale);
        w->show();
        QTest::qWait(10);
        const Posizione pos = posizioneDi(w, principale);
        EXPECT_GE(pos.occupa.width(), 700);
        controllaPosizione(QStringLiteral("Prova"), pos);
        chiudi(w);
        if (nellArea)
            delete w->parentWidget();
        else
            delete w;
    }
}

} // namespace

namespace {

// What is wrong with the headings of the grids `w` shows: a heading narrower than its text or
// written as the archive's field name rather than in words.
QStringList intestazioniDifettose(QWidget *w)
{
    QStringList difetti;
    for (QTableView *t : w->findChildren<QTableView *>()) {
        const QHeaderView *testata = t->horizontalHeader();
        if (!t->isVisible() || !t->model() || testata->isHidden())
            continue;
        for (int c = 0; c < t->model()->columnCount(); ++c) {
            if (t->isColumnHidden(c))
                continue;
            const QString testo = t->model()->headerData(c, Qt::Horizontal).toString();
            const QString dove = QStringLiteral("%1 \"%2\"").arg(t->objectName(), testo);
            // The heading's text with the margins its section draws around it.
            if (testata->sectionSize(c) < testata->sectionSizeHint(c))
                difetti << dove + QStringLiteral(" cut");
            if (!testo.isEmpty() && Intestazioni::leggibile(testo) != testo)
                difetti << dove + QStringLiteral(" not in words");
        }
    }
    return difetti;
}

} // namespace

// Every grid of the windows the menus open shows its headings whole and in words.
TEST_F(GeometriaFinestre, IntestazioniDelleGriglieInteriEInParole)
{
    for (const QString &nome : ComandiFinestre::registrate()) {
        // The console shows the archive's own field names, as the statements name them.
        if (azioni().contains(nome) || nome == QLatin1String("FrmManagerDB"))
            continue;
        SCOPED_TRACE(nome.toStdString());
        ContestoLotto::corrente()->scegliProduttore(1);
        ContestoLotto::corrente()->trova(nome == QLatin1String("FrmMolitura") ? 1 : 2);
        apri(nome, [&](QWidget *w) {
            const QStringList difetti = intestazioniDifettose(w);
            EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QStringLiteral(", ")).toStdString();
        });
        ASSERT_TRUE(principale) << "the main window went";
    }
}

// The reference tables and the month's processed quantities open wide enough for all their
// columns side by side, inside the work area.
TEST_F(GeometriaFinestre, TabelleEMeseMostranoTutteLeColonne)
{
    for (const char *nome : {"FrmVarieta", "FrmComuni", "FrmQuantitaLavorazione"}) {
        SCOPED_TRACE(nome);
        int griglie = 0;
        const std::vector<Posizione> viste = apri(QString::fromLatin1(nome), [&](QWidget *w) {
            auto *griglia = w->findChild<QTableView *>(QStringLiteral("DBGrid1"));
            ASSERT_NE(griglia, nullptr);
            ++griglie;
            EXPECT_GE(griglia->viewport()->width(), griglia->horizontalHeader()->length())
                << "columns cut by the window's edge";
        });
        EXPECT_EQ(griglie, 1);
        for (const Posizione &v : viste)
            controllaPosizione(QString::fromLatin1(nome), v);
    }
}

// The accounting parameters' labels show whole, the window inside the work area.
TEST_F(GeometriaFinestre, EtichetteDeiParametriExportIntere)
{
    bool vista = false;
    const std::vector<Posizione> viste =
        apri(QStringLiteral("FrmParametriExport"), [&](QWidget *w) {
            vista = true;
            for (QLabel *l : w->findChildren<QLabel *>()) {
                if (!l->isVisible() || l->text().isEmpty())
                    continue;
                EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                    << l->text().toStdString();
            }
        });
    EXPECT_TRUE(vista);
    for (const Posizione &v : viste)
        controllaPosizione(QStringLiteral("FrmParametriExport"), v);
}
