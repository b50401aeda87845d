#include "shell/ui/MDI.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Avvio.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/CorseInCorso.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/upgrade/ui/FrmAggiornamento.h"
#include "printing/ImpostazioniStampa.h"
#include "shell/AvvioPrincipale.h"
#include "shell/ui/AvvioProgramma.h"
#include "shell/ui/BarraStato.h"
#include "shell/ui/FrmLogger.h"
#include "shell/ui/FrmMenu.h"
#include "shell/ui/FrmMultiFrantoio.h"
#include "shell/ui/Uscita.h"
#include "trade/TipiOlio.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

namespace {

// The eight menus that follow the season's state.
const char *const kMenuCampagna[] = {"mnArchivi", "mnvisualizza", "mnMovimenti", "mnstampa",
                                     "mnfatture", "mnCommercio",  "mnTabelle",   "mnservizi"};

// The commands of the main window's own (no window of their own) that work on the season
// archive: disabled while none is open.
const char *const kVociArchivio[] = {"mnresetInvioAnagrafiche", "mnResetTrasmissionePosture",
                                     "mncontrolloddtritiro"};

// The upgrade at start-up goes through the upgrade window, which shows its steps and tells the
// user what went wrong.
AggiornamentoDB::Risultato aggiornaConFinestra(QWidget *padre, const QString &percorso)
{
    FrmAggiornamento finestra(padre);
    const auto r = finestra.AggiornaFrantoio(percorso);
    // Unique indexes made plain because the archive's rows break them: the archive opens, and
    // the user is told what to correct.
    if (!r.note.isEmpty()) {
        FrmLogger::Inizio();
        for (const QString &nota : r.note)
            FrmLogger::Log(nota);
        FrmLogger::Fine();
    }
    return r;
}

} // namespace

MDI::MDI(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("Torchivar"));
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("AreaLavoro"));
    setCentralWidget(m_area);
    m_barraStato = new BarraStato(this);
    setStatusBar(m_barraStato);
    Guardia::collega(m_barraStato, &BarraStato::pannelloCliccato, this, &MDI::pannelloCliccato);
    creaMenu();
    voce(QStringLiteral("mncambiafrantoiocorrente"))->setVisible(false);
    voce(QStringLiteral("mnSepar"))->setVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    Guardia::collega(Timer1, &QTimer::timeout, this, &MDI::Timer1_Timer);
    // Whoever changes the archive, its windows go before its connection does.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &MDI::archivioInChiusura);
    // The items and buttons that need the season archive follow it.
    Guardia::collega(&ArchivioAperto::corrente(), &ArchivioAperto::archivioCambiato, this,
                     &MDI::aggiornaAbilitazioni);
    Form_Load();
}

MDI::~MDI() = default;

void MDI::Form_Load()
{
    auto &stato = GLOBALI::stato();
    const QPixmap sfondo(Ambiente::percorsoProgramma(QStringLiteral("RES/SFONDO.JPG")));
    m_area->setBackground(sfondo.isNull() ? QBrush(QColor(0, 96, 64)) : QBrush(sfondo));
    m_barraStato->impostaTesto(5, Formato::data(stato.DataLavoro));

    // Each print category names an installed printer, or the default one.
    const QStringList installate = QPrinterInfo::availablePrinterNames();
    const QString predefinita = QPrinterInfo::defaultPrinterName();
    Stampa::VerificaStampantiCategorie(installate, predefinita);
    Avvio::ValoriInizialiFinestraPrincipale(stato, predefinita);
    aggiornaAbilitazioni();
    Timer1->start();
}

void MDI::RiavviaAvvio()
{
    if (GLOBALI::stato().ModalitaMultiFrantoio)
        Timer1->start();
}

void MDI::Timer1_Timer()
{
    Timer1->stop();
    auto &stato = GLOBALI::stato();

    if (!stato.ModalitaMultiFrantoio) {
        voce(QStringLiteral("mncambiafrantoiocorrente"))->setVisible(false);
        voce(QStringLiteral("mnSepar"))->setVisible(false);
        if (!avvioArchivioSingolo())
            return;
    } else {
        voce(QStringLiteral("mncambiafrantoiocorrente"))->setVisible(true);
        voce(QStringLiteral("mnSepar"))->setVisible(true);
        // The chooser works with no window of the mill open now.
        if (!chiudiFinestreArchivio()) {
            aggiornaAbilitazioni();
            return;
        }
        mostraBarraPulsanti(false, 35);
        FrmMultiFrantoio scelta(this);
        scelta.exec();
        if (scelta.programmaChiuso()) {
            m_uscita = true;
            close();
            return;
        }
        if (scelta.frantoioScelto().archivio.isEmpty()) {
            // Closed with a mill already open: the previous mill stays.
            mostraArchivio();
            return;
        }
        if (!apriArchivio(scelta.frantoioScelto()))
            return;
    }

    const QString promemoria = AvvioPrincipale::PromemoriaSian(
        ContestoParametri::corrente().valore(QStringLiteral("DataUltimoInvioSian")));
    if (!promemoria.isEmpty())
        Messaggi::corrente().informazione(promemoria);
    avvisaTipiOlio();
    avvisaCorseInterrotte();
    AggiornaMenu();
    aggiornaAbilitazioni();
}

void MDI::avvisaTipiOlio()
{
    if (!ArchivioAperto::corrente().aperto())
        return;
    try {
        const QString righe = TipiOlio::righeDaControllare(ArchivioAperto::corrente().database(),
                                                           GLOBALI::ModoSansificio());
        if (!righe.isEmpty())
            Messaggi::corrente().avviso(righe);
    } catch (const db::DbError &) {
        // An archive that cannot be read says so in the windows that read it.
    }
}

void MDI::avvisaCorseInterrotte()
{
    if (!ArchivioAperto::corrente().aperto())
        return;
    try {
        const QString corse = CorseInCorso::interrotte(ArchivioAperto::corrente().database(),
                                                       GLOBALI::stato().NumeroTerminale);
        if (!corse.isEmpty())
            Messaggi::corrente().avviso(corse);
    } catch (const db::DbError &) {
        // An archive that cannot be read says so in the windows that read it.
    }
}

bool MDI::avvioArchivioSingolo()
{
    mostraMenuCampagna(false);
    mostraBarraPulsanti(false, 25);
    return apriArchivio(Avvio::ArchivioCorrente(QString()));
}

bool MDI::apriArchivio(ArchivioAperto::Scelta scelta)
{
    if (!chiudiFinestreArchivio())
        return false;
    auto &stato = GLOBALI::stato();
    const auto esito = AvvioPrincipale::ApriCampagna(
        stato, scelta, ArchivioAperto::corrente(),
        [this](const QString &percorso) { return aggiornaConFinestra(this, percorso); },
        Messaggi::corrente(), AvvioProgramma::SceltaCartellaArchivi());
    if (esito == AvvioPrincipale::EsitoApertura::Uscita) {
        // The user chose to exit rather than work without the season's archive.
        m_uscita = true;
        GLOBALI::ChiudiProgramma(stato);
        close();
        return false;
    }
    const bool aperto = esito == AvvioPrincipale::EsitoApertura::Aperto;
    if (aperto)
        AvvioPrincipale::SegnaFrantoioInUso(stato);
    mostraArchivio();
    return aperto;
}

void MDI::mostraArchivio()
{
    const auto &stato = GLOBALI::stato();
    auto &archivio = ArchivioAperto::corrente();
    const bool multi = stato.ModalitaMultiFrantoio;
    const bool aperta =
        archivio.aperto() && AvvioPrincipale::CampagnaAperta(stato.StatoCampagnaCorrente);
    QString nome = QStringLiteral("NESSUN FRANTOIO ATTIVO");
    if (archivio.aperto()) {
        try {
            nome = AvvioPrincipale::NomeDaMostrare(stato, archivio.database());
        } catch (const db::DbError &) {
            // An archive without its company data still shows the mill's name.
            nome = stato.NomeFrantoio;
        }
    }
    m_barraStato->impostaTesto(2, nome);
    m_barraStato->impostaTesto(4, archivio.aperto() ? AvvioPrincipale::CampagnaDaMostrare(stato)
                                                    : QString());
    setWindowTitle(archivio.aperto() ? AvvioPrincipale::TitoloPrincipale(stato)
                                     : QStringLiteral("Torchivar"));
    m_barraStato->impostaTesto(5, Formato::data(stato.DataLavoro));
    // In several-mills operation the working menus stay as they are.
    if (!multi)
        mostraMenuCampagna(aperta);
    mostraBarraPulsanti(aperta, multi ? 35 : 25);
    aggiornaAbilitazioni();
}

QList<QWidget *> MDI::finestreArchivio() const
{
    QList<QWidget *> finestre;
    const QWidget *barra = m_frmMenu ? m_frmMenu->parentWidget() : nullptr;
    // Windows loaded hidden in the work area belong to the archive too.
    for (QMdiSubWindow *w : m_area->subWindowList()) {
        if (w != barra)
            finestre << w;
    }
    // Windows of their own over the main window; a modal one running now is the one that asked
    // for the change and closes by itself.
    const QList<QWidget *> figli = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : figli) {
        if (w->isWindow() && w->isVisible() && !w->isModal() && !qobject_cast<QMenu *>(w))
            finestre << w;
    }
    return finestre;
}

bool MDI::chiudiFinestreArchivio()
{
    for (QWidget *w : finestreArchivio()) {
        // A window may refuse, after asking the user (unsaved changes): the change stops.
        if (!w->close())
            return false;
        w->deleteLater();
    }
    return true;
}

void MDI::archivioInChiusura()
{
    for (QWidget *w : finestreArchivio()) {
        w->close();
        // Gone even when it refused: its data belong to the archive that is closing.
        w->hide();
        w->setEnabled(false);
        w->deleteLater();
    }
    mostraBarraPulsanti(false, 25);
}

void MDI::AggiornaMenu()
{
    const bool sansificio = GLOBALI::ModoSansificio();
    voce(QStringLiteral("mnVenditaOlive"))
        ->setText(sansificio ? QStringLiteral("Vendita Sansa") : QStringLiteral("Vendita Olive"));
    voce(QStringLiteral("mnNocciolino"))
        ->setText(sansificio ? QStringLiteral("Sansa destinata all'autoconsumo")
                             : QStringLiteral("Nocciolino"));
    voce(QStringLiteral("mngasolio"))
        ->setText(sansificio ? QStringLiteral("Esano") : QStringLiteral("Gasolio"));
    if (m_frmMenu) {
        m_frmMenu->CmdProduttori->setText(sansificio ? QStringLiteral("Fornitori")
                                                     : QStringLiteral("Produttori"));
        m_frmMenu->aggiornaAbilitazioni();
    }
}

void MDI::AggiornaStatoCampagna()
{
    auto &stato = GLOBALI::stato();
    auto &archivio = ArchivioAperto::corrente();
    if (!archivio.aperto())
        return;
    AvvioPrincipale::RileggiStatoCampagna(stato, ContestoParametri::corrente());
    if (!AvvioPrincipale::CampagnaAperta(stato.StatoCampagnaCorrente)) {
        mostraBarraPulsanti(false, 25);
        return;
    }
    mostraBarraPulsanti(true, 25);
    m_barraStato->impostaTesto(4, AvvioPrincipale::CampagnaDaMostrare(stato));
    // The upgrade runs on the archive: it opens again as the same mill and season file.
    apriArchivio(archivio.scelta());
}

void MDI::mostraMenuCampagna(bool mostra)
{
    for (const char *nome : kMenuCampagna)
        menu(QString::fromLatin1(nome))->menuAction()->setVisible(mostra);
}

void MDI::mostraBarraPulsanti(bool mostra, int sinistraTwip)
{
    if (!mostra) {
        if (m_frmMenu)
            m_frmMenu->parentWidget()->hide();
        return;
    }
    if (!m_frmMenu) {
        m_frmMenu = new FrmMenu(this);
        QMdiSubWindow *finestra = m_area->addSubWindow(m_frmMenu, Qt::FramelessWindowHint);
        finestra->setObjectName(QStringLiteral("FinestraFrmMenu"));
    }
    QWidget *finestra = m_frmMenu->parentWidget();
    finestra->move(FUNZIONI::TwipInPixel(this, sinistraTwip), FUNZIONI::TwipInPixel(this, 50));
    finestra->resize(m_frmMenu->sizeHint());
    finestra->show();
    AggiornaMenu();
}

void MDI::aggiornaAbilitazioni()
{
    for (auto it = m_finestraVoce.cbegin(); it != m_finestraVoce.cend(); ++it)
        m_voci.value(it.key())->setEnabled(ComandiFinestre::apribile(it.value()));
    // The commands of the window's own that work on the season archive.
    const bool aperto = ArchivioAperto::corrente().aperto();
    for (const char *nome : kVociArchivio)
        voce(QString::fromLatin1(nome))->setEnabled(aperto);
    // A closed season being looked at cannot be closed again.
    QAction *chiusura = voce(QStringLiteral("mncampagnachiudi"));
    chiusura->setEnabled(chiusura->isEnabled() && !GLOBALI::stato().CampagnaStorica);
    // A menu with nothing to choose in it is disabled as a whole.
    for (QAction *a : menuBar()->actions())
        if (QMenu *m = a->menu())
            abilitaMenu(m);
    if (m_frmMenu)
        m_frmMenu->aggiornaAbilitazioni();
}

bool MDI::abilitaMenu(QMenu *menu)
{
    bool qualcuna = false;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const bool abilitata = a->menu() ? abilitaMenu(a->menu()) : a->isEnabled();
        qualcuna = qualcuna || abilitata;
    }
    menu->menuAction()->setEnabled(qualcuna);
    return qualcuna;
}

void MDI::pannelloCliccato(int pannello)
{
    switch (pannello) {
    case 1:
    case 2:
        RiavviaAvvio();
        break;
    case 3:
    case 4:
        ComandiFinestre::apri(QStringLiteral("FrmCampagne"), this);
        break;
    case 5:
        ComandiFinestre::apri(QStringLiteral("FrmModificaData"), this);
        m_barraStato->impostaTesto(5, Formato::data(GLOBALI::stato().DataLavoro));
        break;
    default:
        break;
    }
}

void MDI::closeEvent(QCloseEvent *event)
{
    if (!m_uscita) {
        const auto risposta = Messaggi::corrente().mostra(
            {QStringLiteral("Chiudere TORCHIVAR ? "), QStringLiteral("Fine Lavoro"),
             Messaggi::Icona::Informazione, Messaggi::Pulsanti::SiNo, Messaggi::Risposta::Si});
        if (risposta != Messaggi::Risposta::Si) {
            event->ignore();
            return;
        }
        m_uscita = true;
        GLOBALI::ChiudiProgramma(GLOBALI::stato());
    }
    event->accept();
    ArchivioAperto::corrente().chiudi();
    Uscita::ScaricaTutto(this);
}
