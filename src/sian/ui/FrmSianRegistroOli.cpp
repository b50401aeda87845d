/*
 * Drives the export of the oil register for a period. Once the window is built, a timed check
 * looks for the deposit id and offers the exports still pending, and only then enables the export
 * button. That button gathers dates, ticked codes and first number into options, runs the
 * generation and, unless it is refused, cancelled or fails, opens the preview as a modal dialog.
 * The progress callback processes events during the run, so m_annulla carries a click on cancel
 * into it, while m_inCorso and the disabled controls hold off other input. The last submission and
 * the proposed dates are recomputed on opening, on activation and after the preview.
 */
#include "sian/ui/FrmSianRegistroOli.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "sian/FileSian.h"
#include "sian/RegistroOli.h"
#include "sian/ui/FrmSianRegistroOli_Anteprima.h"
#include "sian/ui/MessaggiSian.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString PortaleSian = QStringLiteral("https://www.sian.it/SSLicqrfportaleolio/start.do");

// Sunken label owned by `padre`; the dashes stand until aggiornaUltimoInvio writes a date over
// them.
QLabel *etichetta(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(QStringLiteral("--/--/----"), padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

FrmSianRegistroOli::FrmSianRegistroOli(QWidget *parent)
    : QDialog(parent)
{
    using Controlli::pulsante;
    setObjectName(QStringLiteral("FrmSianRegistroOli"));
    setWindowTitle(QStringLiteral("Registro Oli SIAN"));

    TxtDataFrom = Controlli::casellaData(this, "TxtDataFrom");

    TxtDataFrom->setMaximumWidth(110);
    TxtDataTO = Controlli::casellaData(this, "TxtDataTO");
    TxtDataTO->setMaximumWidth(110);
    LblDataUltimoInvio = etichetta(this, "LblDataUltimoInvio");
    LblProssimoInvio = etichetta(this, "LblProssimoInvio");
    CmdOpzioni = pulsante(this, "CmdOpzioni", QStringLiteral("Opzioni"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Esporta Registro"));
    // Off until Timer1_Timer has found a deposit id, so no export can start before the checks have
    // run.
    CmdStampa->setEnabled(false);
    Command1 = pulsante(this, "Command1", QStringLiteral("Apri Cartella Telematico"));
    Command2 = pulsante(this, "Command2", QStringLiteral("Portale Sian"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));

    auto *date = new QFormLayout;
    date->addRow(QStringLiteral("Dalla data"), TxtDataFrom);
    date->addRow(QStringLiteral("alla data"), TxtDataTO);
    date->addRow(QStringLiteral(" Ultimo Invio"), LblDataUltimoInvio);
    date->addRow(QStringLiteral("Prossimo Invio Entro il"), LblProssimoInvio);

    FrameProgresso = new QFrame(this);
    FrameProgresso->setObjectName(QStringLiteral("FrameProgresso"));
    Bar1 = new QProgressBar(FrameProgresso);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    // A child of the progress frame, so it appears and hides with it, and impostaInCorso leaves it
    // enabled during a run.
    CmdAnnulla = pulsante(FrameProgresso, "CmdAnnulla", QStringLiteral("Annulla"));
    auto *progresso = new QHBoxLayout(FrameProgresso);
    progresso->setContentsMargins(0, 0, 0, 0);
    progresso->addWidget(Bar1, 1);
    progresso->addWidget(CmdAnnulla);

    auto *sinistra = new QVBoxLayout;
    sinistra->addLayout(date);
    for (QPushButton *p : {CmdOpzioni, CmdStampa, Command1, Command2, CmdChiudi})
        sinistra->addWidget(p);
    sinistra->addWidget(FrameProgresso);
    sinistra->addStretch();
    auto *colonnaSinistra = new QWidget(this);
    colonnaSinistra->setObjectName(QStringLiteral("PannelloPrincipale"));
    colonnaSinistra->setLayout(sinistra);
    colonnaSinistra->setFixedWidth(300);

    FrameCausali = new QGroupBox(QStringLiteral("Causali"), this);
    FrameCausali->setObjectName(QStringLiteral("FrameCausali"));
    auto *griglia = new QGridLayout;
    int i = 0;
    // One box for each operation code, ticked at first. The object name is the key in `caselle`
    // and later the value handed to the generation, so it has to match the name the code's table
    // gives. Five boxes fill a row: the seventh, with i = 6, lands in row 1, column 1.
    for (const RegistroOli::Causale &c : RegistroOli::Causali()) {
        auto *box = new QCheckBox(QString::fromLatin1(c.didascalia), FrameCausali);
        box->setObjectName(QString::fromLatin1(c.casella));
        box->setChecked(true);
        caselle.insert(box->objectName(), box);
        griglia->addWidget(box, i / 5, i % 5);
        ++i;
    }
    CmdTutte = pulsante(FrameCausali, "CmdTutte", QStringLiteral("Tutte"));
    CmdNessuna = pulsante(FrameCausali, "CmdNessuna", QStringLiteral("Nessuna"));
    TxtNumeroOperazioneIniziale = new QLineEdit(QStringLiteral("1"), FrameCausali);
    TxtNumeroOperazioneIniziale->setObjectName(QStringLiteral("TxtNumeroOperazioneIniziale"));
    TxtNumeroOperazioneIniziale->setMaximumWidth(90);
    auto *sotto = new QHBoxLayout;
    sotto->addWidget(CmdTutte);
    sotto->addWidget(CmdNessuna);
    sotto->addStretch();
    sotto->addWidget(new QLabel(QStringLiteral("Numero Operazione Iniziale"), FrameCausali));
    sotto->addWidget(TxtNumeroOperazioneIniziale);
    auto *causali = new QVBoxLayout(FrameCausali);
    causali->addLayout(griglia);
    causali->addLayout(sotto);

    auto *l = new QHBoxLayout(this);
    l->addWidget(colonnaSinistra);
    l->addWidget(FrameCausali);

    // Both boxes need a date before aggiornaUltimoInvio runs below, because it reads them as input
    // for the dates it proposes.
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    TxtDataFrom->setText(oggi);
    TxtDataTO->setText(oggi);
    FrameProgresso->hide();

    // The button toggles the panel on its hidden state, with no separate flag to keep in step.
    Guardia::collega(CmdOpzioni, &QPushButton::clicked, this, [this] {
        if (CausaliVisibili())
            NascondiCausali();
        else
            MostraCausali();
    });
    Guardia::collega(CmdTutte, &QPushButton::clicked, this, [this] {
        for (QCheckBox *c : std::as_const(caselle))
            c->setChecked(true);
    });
    Guardia::collega(CmdNessuna, &QPushButton::clicked, this, [this] {
        for (QCheckBox *c : std::as_const(caselle))
            c->setChecked(false);
    });
    Guardia::collega(Command1, &QPushButton::clicked, this, [] {
        const QString cartella =
            INI_File::LeggiINI(QStringLiteral("SIAN"), QStringLiteral("CARTELLA_REGISTROOLI"),
                               QStringLiteral("Config.ini"));
        // With no folder in the settings there is nothing to open, so the user is told to export
        // first.
        if (cartella.isEmpty()) {
            Messaggi::corrente().avviso(QStringLiteral(
                "Nessuna cartella del telematico è ancora stata scelta: esportare prima un file."));
            return;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(cartella));
    });
    Guardia::collega(Command2, &QPushButton::clicked, this, [] {
        // An address in Config.ini takes the place of the built-in one; an empty entry falls back
        // to PortaleSian.
        const QString indirizzo =
            INI_File::LeggiINI(QStringLiteral("SIAN"), QStringLiteral("INDIRIZZO_PORTALE"),
                               QStringLiteral("Config.ini"));
        QDesktopServices::openUrl(QUrl(indirizzo.isEmpty() ? PortaleSian : indirizzo));
    });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmSianRegistroOli::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Only raises the flag: the run learns of it when its progress callback next returns false.
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { m_annulla = true; });

    // The panel is hidden and the window shrunk before CentraForm, so the placing works on the
    // reduced size.
    NascondiCausali();
    aggiornaUltimoInvio(true);
    FUNZIONI::CentraForm(this);
    // With `this` as context, the timer drops the call if the window is destroyed before the 500
    // ms are over. The checks can open message boxes and other windows, so they wait for the event
    // loop instead of running in the constructor.
    QTimer::singleShot(500, this, [this] {
        Guardia::esegui(objectName(), QStringLiteral("Timer1_Timer"), [this] { Timer1_Timer(); });
    });
}

QWidget *FrmSianRegistroOli::Crea(QWidget *principale, const QString &)
{
    return new FrmSianRegistroOli(principale);
}

void FrmSianRegistroOli::MostraCausali()
{
    FrameCausali->show();
    adjustSize();
}

void FrmSianRegistroOli::NascondiCausali()
{
    FrameCausali->hide();
    adjustSize();
}

// isHidden reports the panel's own hidden state, even while the window itself is not on screen;
// isVisible would be false then whatever the panel's state.
bool FrmSianRegistroOli::CausaliVisibili() const
{
    return !FrameCausali->isHidden();
}

// Activation also comes when the user returns from another window, which may have changed the
// settings, so labels and dates are read again. It is skipped with no archive open, and the event
// still goes on to QDialog.
bool FrmSianRegistroOli::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && ArchivioAperto::corrente().aperto())
        Guardia::esegui(objectName(), QStringLiteral("Form_Activate"),
                        [this] { aggiornaUltimoInvio(); });
    return QDialog::event(e);
}

// QDialog turns Escape into reject() and Enter into a click on the default button, so the keys
// must be swallowed before they reach it.
void FrmSianRegistroOli::keyPressEvent(QKeyEvent *e)
{
    // While the run goes, no key closes or drives the window.
    if (m_inCorso)
        return;
    QDialog::keyPressEvent(e);
}

void FrmSianRegistroOli::aggiornaUltimoInvio(bool apertura)
{
    // The reload comes first, so that a submission recorded elsewhere since the last read is seen
    // here.
    ContestoParametri::corrente().ricarica();
    const ContestoParametri &parametri = ContestoParametri::corrente();
    // With nothing sent yet, the season's first day is proposed once, when the window opens: a
    // from-date typed afterwards stays as typed.
    const QDate inizio = apertura
                             ? RegistroOli::InizioCampagna(
                                   parametri.valore(QStringLiteral("CampagnaOlearia")).toString())
                             : QDate();
    // The present box texts go in and the resulting dates come back into the same boxes. The null
    // date passed outside the opening means there is no season start to propose.
    const RegistroOli::Date d = RegistroOli::DateProposte(
        parametri.valore(QStringLiteral("DataUltimoInvioSian")).toString(), TxtDataFrom->text(),
        TxtDataTO->text(), inizio);
    LblDataUltimoInvio->setText(d.ultimoInvio);
    LblProssimoInvio->setText(d.prossimoInvio);
    TxtDataFrom->setText(d.dal);
    TxtDataTO->setText(d.al);
}

// Gate to the export. Without a deposit id the window closes and the function returns before the
// button is enabled; the two questions after it only offer to open other windows.
void FrmSianRegistroOli::Timer1_Timer()
{
    db::Database &db = ArchivioAperto::corrente().database();
    if (RegistroOli::IdDeposito(db).isEmpty()) {
        Messaggi::corrente().mostra(
            {QStringLiteral("Attenzione! Per procedere è necessario impostare l'id "
                            "deposito(SIAN) dal menù Campagna->Anagrafica Frantoio"),
             QStringLiteral("Torchivar"), Messaggi::Icona::Critico});
        close();
        return;
    }
    // The question is asked only when something is pending, since && stops at a false first
    // operand.
    if (RegistroOli::SoggettiDaInviare(db) &&
        Messaggi::corrente().domanda(QStringLiteral("Esistono produttori/clienti/fornitori non "
                                                    "ancora esportati. Si desidera esportarli "
                                                    "adesso?")))
        ComandiFinestre::apri(QStringLiteral("FrmSianAnagrafiche"), this);
    if (RegistroOli::PostureDaInviare(ArchivioAperto::corrente().database()) &&
        Messaggi::corrente().domanda(QStringLiteral(
            "Esistono posture non ancora esportate. Si desidera esportarle adesso?")))
        ComandiFinestre::apri(QStringLiteral("FrmSianPosture"), this);
    // Reached whatever the answers were: pending subjects or postures do not hold back the export.
    CmdStampa->setEnabled(true);
}

// Needed because the run processes events: with these controls enabled, a second click on
// CmdStampa would start another generation inside the first. Called with true before the run and
// with false on both its normal and its database-error exit.
void FrmSianRegistroOli::impostaInCorso(bool inCorso)
{
    m_inCorso = inCorso;
    for (QWidget *w :
         std::initializer_list<QWidget *>{CmdOpzioni, CmdStampa, Command1, Command2, CmdChiudi,
                                          FrameCausali, TxtDataFrom, TxtDataTO})
        w->setEnabled(!inCorso);
    FrameProgresso->setVisible(inCorso);
}

void FrmSianRegistroOli::CmdStampa_Click()
{
    db::Database &db = ArchivioAperto::corrente().database();
    RegistroOli::Opzioni o;
    o.testata.cuaa = FileSian::CuaaImpresa(db);
    // Checked before the controls are locked, so this exit has nothing to restore.
    if (o.testata.cuaa.isEmpty()) {
        Messaggi::corrente().mostra({FileSian::MessaggioCuaa});
        return;
    }
    o.testata.idStabilimento = RegistroOli::IdDeposito(db);
    o.dal = TxtDataFrom->text();
    o.al = TxtDataTO->text();
    o.numeroIniziale = TxtNumeroOperazioneIniziale->text();
    o.sansificio = GLOBALI::ModoSansificio();
    // Only the names of ticked boxes go into the set, for example "ChkAP"; an unticked code is
    // simply absent. The panel need not be visible for its ticks to count.
    for (auto it = caselle.cbegin(); it != caselle.cend(); ++it)
        if (it.value()->isChecked())
            o.spuntate.insert(it.key());

    // Cleared for each run: a cancel left from an earlier one would make the first callback return
    // false.
    m_annulla = false;
    impostaInCorso(true);
    RegistroOli::Esito esito;
    try {
        // Called by the generation with the day reached and the total: 3 of 30 puts the bar at 10
        // percent. processEvents repaints the bar and delivers a click on CmdAnnulla, so the flag
        // is read after it and the same call can already answer false.
        esito = RegistroOli::Genera(db, o, [this](int giorno, int giorni) {
            Bar1->setMaximum(giorni);
            Bar1->setValue(giorno);
            QApplication::processEvents();
            return !m_annulla;
        });
    } catch (const db::DbError &e) {
        // The controls come back before the message opens, and the return keeps the unfilled
        // result from being used.
        impostaInCorso(false);
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(e, objectName(), QStringLiteral("GeneraRegistro")));
        return;
    }
    impostaInCorso(false);
    // A refusal is explained to the user, while a cancel below ends silently, since the user asked
    // for it. Neither opens the preview.
    if (!esito.rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(esito.rifiuto);
        return;
    }
    if (esito.annullato)
        return;
    // Messages from a completed run do not stop it: they are shown first, then the preview opens.
    MessaggiSian::mostra(esito.messaggi.elenco());

    // Lives on the stack for the length of exec(), which blocks here. The count of excluded rows
    // and the end date must be set before it, as the preview shows the one and records the other
    // when the submission is confirmed.
    FrmSianRegistroOli_Anteprima anteprima(this);
    anteprima.impostaEscluse(esito.escluse);
    anteprima.AllaData = TxtDataTO->text();
    anteprima.exec();
    // The preview may have recorded a submission, so the labels and proposed dates are computed
    // again.
    aggiornaUltimoInvio();
}
