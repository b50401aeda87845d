/*
 * Takes the user through a run of applications, showing one at a time to be corrected, printed or
 * skipped. The boxes are the working copy: mostra fills them, and domanda() reads them back for a
 * print or a preview, so corrections reach the paper but are not saved to the archive here.
 * Printing and skipping both go on through avanti to NuovaDomanda, which shows the next
 * application or, when there is none, closes the window and brings the selection window back.
 * Output takes one of two ways, chosen by TipoStampa: texts placed on a page, or bytes sent
 * straight to a port.
 */
#include "declarations/ui/FrmStampaDomandaAiutoProduzione.h"

#include "declarations/ui/FrmDomandaAiutoProduzione_Selezione.h"
#include "declarations/ui/RitornoFinestra.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
const QString ModuloDomanda = QStringLiteral("FrmStampaDomandaAiutoProduzione");
}

// Takes over the run, which must not be null since the later steps use it unchecked. The boxes are
// built but stay empty: Avvia loads the first application.
FrmStampaDomandaAiutoProduzione::FrmStampaDomandaAiutoProduzione(
    std::unique_ptr<CorsaDomandeAiuto::Corsa> corsa, QWidget *parent)
    : QWidget(parent)
    , m_corsa(std::move(corsa))
{
    setObjectName(ModuloDomanda);
    setWindowTitle(QStringLiteral(" Domanda di aiuto alla produzione dell'olio di oliva"));
    costruisci();
}

// Defined here, where the type of the run is complete, as unique_ptr needs it to be in order to
// delete it.
FrmStampaDomandaAiutoProduzione::~FrmStampaDomandaAiutoProduzione() = default;

FrmStampaDomandaAiutoProduzione *
FrmStampaDomandaAiutoProduzione::Avvia(QWidget *principale,
                                       std::unique_ptr<CorsaDomandeAiuto::Corsa> corsa)
{
    // Created without a parent, because its place is decided below: inside the MDI area if the
    // main window has one, else a window of its own. It deletes itself on closing, so the caller
    // must not delete the returned pointer.
    auto *w = new FrmStampaDomandaAiutoProduzione(std::move(corsa));
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = principale ? principale->findChild<QMdiArea *>() : nullptr;
    if (area) {
        QMdiSubWindow *sotto = area->addSubWindow(w);
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        // ChiudiForm closes the inner widget, not its frame. This link makes the frame follow once
        // the widget is destroyed, instead of leaving an empty sub-window behind.
        QObject::connect(w, &QObject::destroyed, sotto, &QWidget::close);
        sotto->adjustSize();
    } else if (principale) {
        // Without the Qt::Window flag, a widget given a parent would be drawn inside it rather
        // than as a separate window. setParent also hides the widget, which is why show() comes
        // later.
        w->setParent(principale, Qt::Window);
    }
    ComandiFinestre::segnaAperta(ModuloDomanda, w);
    FUNZIONI::CentraForm(w, principale);
    w->show();
    w->raise();
    w->activateWindow();
    // This callback restarts the run and refills the boxes, so text typed in them is replaced. It
    // passes through Guardia itself, as it does not come from one of the guarded button
    // connections.
    new RitornoFinestra(w, [w] {
        Guardia::esegui(ModuloDomanda, QStringLiteral("Form_Activate"), [w] { w->Ricomincia(); });
    });
    // The first load waits until the window is placed and shown, because a run with nothing to
    // show closes it at once through ChiudiForm.
    w->Ricomincia();
    return w;
}

// Both section frames are built at the start and afterwards merely shown or hidden. The hidden
// boxes keep their text, so domanda() can read the whole application whichever section is in view.
void FrmStampaDomandaAiutoProduzione::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    auto *vista = new QHBoxLayout;
    vista->addWidget(new QLabel(QStringLiteral("VISUALIZZA :"), this));
    ChkSezioneI = new QRadioButton(QStringLiteral("SEZIONE I"), this);
    ChkSezioneII_III = new QRadioButton(QStringLiteral("SEZIONE II - III"), this);
    ChkCompleta = new QCheckBox(QStringLiteral("Completa"), this);
    // setChecked does not emit clicked, so this does not show or hide a frame. The initial state
    // is matched by hand, with FrameSezioneII_III hidden further down.
    ChkSezioneI->setChecked(true);
    // Starts ticked and is not touched by mostra, so the user's choice carries over from one
    // application to the next.
    ChkCompleta->setChecked(true);
    vista->addWidget(ChkSezioneI);
    vista->addWidget(ChkSezioneII_III);
    vista->addWidget(ChkCompleta);
    vista->addStretch();
    radice->addLayout(vista);

    // Puts the caption at the row given and the box on the row below, so a block takes two grid
    // rows: one placed at row 1 uses 1 and 2, and the next starts at 3. The layout moves both into
    // its own group box, and they are therefore hidden along with it.
    auto casella = [this](QGridLayout *g, int riga, int colonna, const QString &etichetta,
                          const char *nome) {
        g->addWidget(new QLabel(etichetta, this), riga, colonna);
        auto *t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        g->addWidget(t, riga + 1, colonna);
        return t;
    };

    FrameSezioneI =
        new QGroupBox(QStringLiteral(" SEZ. I - (Dati identificativi dell'azienda)"), this);
    FrameSezioneI->setObjectName(QStringLiteral("FrameSezioneI"));
    auto *g1 = new QGridLayout(FrameSezioneI);
    g1->addWidget(new QLabel(QStringLiteral("RICHIEDENTE"), this), 0, 0);
    TxtCognome = casella(g1, 1, 0, QStringLiteral("COGNOME O RAGIONE SOCIALE"), "TxtCognome");
    TxtPIVA = casella(g1, 1, 2, QStringLiteral("PARTITA IVA"), "TxtPIVA");
    TxtNome = casella(g1, 3, 0, QStringLiteral("NOME"), "TxtNome");
    auto *sesso = new QGroupBox(QStringLiteral("Sesso"), this);
    auto *ls = new QHBoxLayout(sesso);
    // Radio buttons with the same parent exclude one another. Having their own group box keeps M
    // and F apart from the section buttons, which are children of the window.
    OptM = new QRadioButton(QStringLiteral("M"), sesso);
    OptF = new QRadioButton(QStringLiteral("F"), sesso);
    ls->addWidget(OptM);
    ls->addWidget(OptF);
    // Spans rows 3 and 4, to stand beside both the caption and the box of the name.
    g1->addWidget(sesso, 3, 1, 2, 1);
    TxtCF = casella(g1, 3, 2, QStringLiteral("CODICE FISCALE"), "TxtCF");
    // Room for the sixteen characters of a fiscal code, the widest letters included.
    TxtCF->setMinimumWidth(TxtCF->fontMetrics().horizontalAdvance(QString(16, QLatin1Char('W'))) +
                           16);
    TxtDataNascita = casella(g1, 5, 0, QStringLiteral("DATA DI NASCITA"), "TxtDataNascita");
    TxtLuogoNascita = casella(g1, 5, 1, QStringLiteral("LUOGO DI NASCITA"), "TxtLuogoNascita");
    TxtProv = casella(g1, 5, 2, QStringLiteral("PROV"), "TxtProv");
    g1->addWidget(new QLabel(QStringLiteral("DOMICILIO O SEDE LEGALE"), this), 7, 0);
    TxtDomicilio_Indirizzo =
        casella(g1, 8, 0, QStringLiteral("INDIRIZZO E NUMERO CIVICO"), "TxtDomicilio_Indirizzo");
    TxtDomicilio_TelefonoPref =
        casella(g1, 8, 1, QStringLiteral("TELEFONO"), "TxtDomicilio_TelefonoPref");
    // The empty caption keeps the number box level with the prefix box, under the one heading for
    // the telephone.
    TxtDomicilio_TelefonoNum = casella(g1, 8, 2, QString(), "TxtDomicilio_TelefonoNum");
    TxtDomicilio_Comune = casella(g1, 10, 0, QStringLiteral("COMUNE"), "TxtDomicilio_Comune");
    TxtDomicilio_Prov = casella(g1, 10, 1, QStringLiteral("PROV"), "TxtDomicilio_Prov");
    TxtDomicilio_CAP = casella(g1, 10, 2, QStringLiteral("C.A.P."), "TxtDomicilio_CAP");
    g1->addWidget(new QLabel(QStringLiteral("UBICAZIONE DELL'AZIENDA (solo se diversa dal "
                                            "domicilio o sede sociale)"),
                             this),
                  12, 0, 1, 3);
    TxtUbicazione_Indirizzo =
        casella(g1, 13, 0, QStringLiteral("INDIRIZZO E NUMERO CIVICO"), "TxtUbicazione_Indirizzo");
    TxtUbicazione_TelefonoPref =
        casella(g1, 13, 1, QStringLiteral("TELEFONO"), "TxtUbicazione_TelefonoPref");
    TxtUbicazione_TelefonoNum = casella(g1, 13, 2, QString(), "TxtUbicazione_TelefonoNum");
    TxtUbicazione_Comune = casella(g1, 15, 0, QStringLiteral("COMUNE"), "TxtUbicazione_Comune");
    TxtUbicazione_Prov = casella(g1, 15, 1, QStringLiteral("PROV"), "TxtUbicazione_Prov");
    TxtUbicazione_CAP = casella(g1, 15, 2, QStringLiteral("C.A.P."), "TxtUbicazione_CAP");
    radice->addWidget(FrameSezioneI);

    // One frame around sections II and III, so a single call shows or hides the two together.
    FrameSezioneII_III = new QFrame(this);
    FrameSezioneII_III->setObjectName(QStringLiteral("FrameSezioneII_III"));
    auto *l23 = new QVBoxLayout(FrameSezioneII_III);
    auto *s2 = new QGroupBox(QStringLiteral(" SEZ. II - (Modalità di pagamento prescelta)"), this);
    auto *g2 = new QGridLayout(s2);
    OptBonifico = new QRadioButton(
        QStringLiteral("1 - accredito su c/c bancario o conto BancoPosta (solo se il conto è "
                       "intestato al richiedente)"),
        s2);
    OptAssegno = new QRadioButton(QStringLiteral("2 - emissione di assegno non trasferibile"), s2);
    g2->addWidget(OptBonifico, 0, 0, 1, 4);
    TxtABI = casella(g2, 1, 0, QStringLiteral("Codice ABI"), "TxtABI");
    TxtCAB = casella(g2, 1, 1, QStringLiteral("Codice CAB"), "TxtCAB");
    TxtNContoCorrente = casella(g2, 1, 2, QStringLiteral("N. Conto Corrente"), "TxtNContoCorrente");
    TxtIstituto = casella(g2, 1, 3, QStringLiteral("Istituto"), "TxtIstituto");
    TxtAgenzia = casella(g2, 3, 0, QStringLiteral("Agenzia"), "TxtAgenzia");
    TxtIstituto_Comune = casella(g2, 3, 1, QStringLiteral("Comune"), "TxtIstituto_Comune");
    TxtIstituto_Prov = casella(g2, 3, 2, QStringLiteral("Prov"), "TxtIstituto_Prov");
    TxtIstituto_Cap = casella(g2, 3, 3, QStringLiteral("C.A.P."), "TxtIstituto_Cap");
    g2->addWidget(OptAssegno, 5, 0, 1, 4);
    l23->addWidget(s2);
    auto *s3 = new QGroupBox(QStringLiteral(" SEZ. III - (Dati di produzione)"), this);
    auto *g3 = new QGridLayout(s3);
    g3->addWidget(new QLabel(QStringLiteral("CONTO PRODUTTORE"), this), 0, 0);
    TxtCP_OliveMolite = casella(g3, 1, 0, QStringLiteral("OLIVE MOLITE (Kg)"), "TxtCP_OliveMolite");
    TxtCP_OlioProdotto =
        casella(g3, 1, 1, QStringLiteral("OLIO PRODOTTO (Kg)"), "TxtCP_OlioProdotto");
    TxtCP_ModelliF = casella(g3, 1, 2, QStringLiteral("N° Modelli F."), "TxtCP_ModelliF");
    g3->addWidget(new QLabel(QStringLiteral("CONTO ACQUIRENTE"), this), 3, 0);
    TxtCA_OliveMolite = casella(g3, 4, 0, QStringLiteral("OLIVE MOLITE (Kg)"), "TxtCA_OliveMolite");
    TxtCA_OlioProdotto =
        casella(g3, 4, 1, QStringLiteral("OLIO PRODOTTO (Kg)"), "TxtCA_OlioProdotto");
    TxtCA_ModelliF = casella(g3, 4, 2, QStringLiteral("N° Modelli F."), "TxtCA_ModelliF");
    TxtCA_NFatture = casella(g3, 4, 3, QStringLiteral("N° Fatture"), "TxtCA_NFatture");
    // The total is a box like the others, filled from the application. Editing the quantities
    // above does not recalculate it.
    TxtOlioTotale = casella(g3, 6, 0, QStringLiteral("OLIO DI PRESSIONE OGGETTO DELLA DOMANDA :"),
                            "TxtOlioTotale");
    g3->addWidget(new QLabel(QStringLiteral("Kg."), this), 7, 1);
    l23->addWidget(s3);
    radice->addWidget(FrameSezioneII_III);
    FrameSezioneII_III->hide();

    auto *barra = new QHBoxLayout;
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa Domanda"));
    SSCommand1 = Controlli::pulsante(this, "SSCommand1", QStringLiteral("Salta >>"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    LblProgresso = new QLabel(this);
    LblProgresso->setObjectName(QStringLiteral("LblProgresso"));
    // Room for two five-digit numbers, so the label does not grow as the progress text gets
    // longer.
    LblProgresso->setMinimumWidth(
        LblProgresso->fontMetrics().horizontalAdvance(QStringLiteral("DOMANDA : 99999/99999")));
    barra->addWidget(CmdStampa);
    barra->addWidget(SSCommand1);
    barra->addWidget(CmdChiudi);
    barra->addStretch();
    barra->addWidget(LblProgresso);
    radice->addLayout(barra);

    // The frame in view is hidden before the other appears, so the window is not asked to make
    // room for both at once.
    Guardia::collega(ChkSezioneI, &QRadioButton::clicked, this, [this] {
        FrameSezioneII_III->hide();
        FrameSezioneI->show();
    });
    Guardia::collega(ChkSezioneII_III, &QRadioButton::clicked, this, [this] {
        FrameSezioneI->hide();
        FrameSezioneII_III->show();
    });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    // Calls ChiudiForm and not close(), since that is what brings the selection window back.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { ChiudiForm(); });
    // Key events go to the widget that has the focus, so the filter is put on the children one by
    // one. It must stay at the end: a widget created after this loop would not react to F11, F12
    // or Enter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// The reverse of mostra, and the source for both printing and preview. Texts are taken as typed,
// with no trimming or checking. A field added to the application has to be added in both methods,
// or it would be shown and not printed, or printed empty.
DomandaAiuto::Domanda FrmStampaDomandaAiutoProduzione::domanda() const
{
    DomandaAiuto::Domanda d;
    d.cognome = TxtCognome->text();
    d.piva = TxtPIVA->text();
    d.nome = TxtNome->text();
    d.cf = TxtCF->text();
    d.dataNascita = TxtDataNascita->text();
    d.luogoNascita = TxtLuogoNascita->text();
    d.prov = TxtProv->text();
    // One flag stands for the pair: OptF is not read, and false means F. The payment choice works
    // the same way, false meaning the cheque.
    d.maschio = OptM->isChecked();
    d.domIndirizzo = TxtDomicilio_Indirizzo->text();
    d.domTelefonoPref = TxtDomicilio_TelefonoPref->text();
    d.domTelefonoNum = TxtDomicilio_TelefonoNum->text();
    d.domComune = TxtDomicilio_Comune->text();
    d.domProv = TxtDomicilio_Prov->text();
    d.domCap = TxtDomicilio_CAP->text();
    d.ubiIndirizzo = TxtUbicazione_Indirizzo->text();
    d.ubiTelefonoPref = TxtUbicazione_TelefonoPref->text();
    d.ubiTelefonoNum = TxtUbicazione_TelefonoNum->text();
    d.ubiComune = TxtUbicazione_Comune->text();
    d.ubiProv = TxtUbicazione_Prov->text();
    d.ubiCap = TxtUbicazione_CAP->text();
    d.bonifico = OptBonifico->isChecked();
    d.abi = TxtABI->text();
    d.cab = TxtCAB->text();
    d.nContoCorrente = TxtNContoCorrente->text();
    d.istituto = TxtIstituto->text();
    d.agenzia = TxtAgenzia->text();
    d.istitutoComune = TxtIstituto_Comune->text();
    d.istitutoProv = TxtIstituto_Prov->text();
    d.istitutoCap = TxtIstituto_Cap->text();
    d.cpOliveMolite = TxtCP_OliveMolite->text();
    d.cpOlioProdotto = TxtCP_OlioProdotto->text();
    d.cpModelliF = TxtCP_ModelliF->text();
    d.caOliveMolite = TxtCA_OliveMolite->text();
    d.caOlioProdotto = TxtCA_OlioProdotto->text();
    d.caModelliF = TxtCA_ModelliF->text();
    d.caNFatture = TxtCA_NFatture->text();
    d.olioTotale = TxtOlioTotale->text();
    // Taken from the window, not from the loaded application: it is a choice of the user that
    // mostra leaves alone.
    d.completa = ChkCompleta->isChecked();
    return d;
}

void FrmStampaDomandaAiutoProduzione::mostra(const DomandaAiuto::Domanda &d)
{
    // Pairs the boxes with pointers into d, which avoids copying the texts and is valid because d
    // outlives this call. The two yes/no choices are not texts and are set after the loop.
    const std::pair<QLineEdit *, const QString *> testi[] = {
        {TxtCognome, &d.cognome},
        {TxtPIVA, &d.piva},
        {TxtNome, &d.nome},
        {TxtCF, &d.cf},
        {TxtDataNascita, &d.dataNascita},
        {TxtLuogoNascita, &d.luogoNascita},
        {TxtProv, &d.prov},
        {TxtDomicilio_Indirizzo, &d.domIndirizzo},
        {TxtDomicilio_TelefonoPref, &d.domTelefonoPref},
        {TxtDomicilio_TelefonoNum, &d.domTelefonoNum},
        {TxtDomicilio_Comune, &d.domComune},
        {TxtDomicilio_Prov, &d.domProv},
        {TxtDomicilio_CAP, &d.domCap},
        {TxtUbicazione_Indirizzo, &d.ubiIndirizzo},
        {TxtUbicazione_TelefonoPref, &d.ubiTelefonoPref},
        {TxtUbicazione_TelefonoNum, &d.ubiTelefonoNum},
        {TxtUbicazione_Comune, &d.ubiComune},
        {TxtUbicazione_Prov, &d.ubiProv},
        {TxtUbicazione_CAP, &d.ubiCap},
        {TxtABI, &d.abi},
        {TxtCAB, &d.cab},
        {TxtNContoCorrente, &d.nContoCorrente},
        {TxtIstituto, &d.istituto},
        {TxtAgenzia, &d.agenzia},
        {TxtIstituto_Comune, &d.istitutoComune},
        {TxtIstituto_Prov, &d.istitutoProv},
        {TxtIstituto_Cap, &d.istitutoCap},
        {TxtCP_OliveMolite, &d.cpOliveMolite},
        {TxtCP_OlioProdotto, &d.cpOlioProdotto},
        {TxtCP_ModelliF, &d.cpModelliF},
        {TxtCA_OliveMolite, &d.caOliveMolite},
        {TxtCA_OlioProdotto, &d.caOlioProdotto},
        {TxtCA_ModelliF, &d.caModelliF},
        {TxtCA_NFatture, &d.caNFatture},
        {TxtOlioTotale, &d.olioTotale}};
    for (const auto &[casella, testo] : testi) {
        casella->setText(*testo);
        casella->setCursorPosition(0); // a text longer than its box shows from its start
    }
    (d.maschio ? OptM : OptF)->setChecked(true);
    (d.bonifico ? OptBonifico : OptAssegno)->setChecked(true);
}

// Serves both the first load, from Avvia, and the restart from the RitornoFinestra callback.
void FrmStampaDomandaAiutoProduzione::Ricomincia()
{
    m_corsa->ricomincia();
    NuovaDomanda();
}

// Where the run either goes on or ends: an application is shown, or its absence closes the window.
// Ricomincia and avanti both finish here, so neither has to test for the end.
void FrmStampaDomandaAiutoProduzione::NuovaDomanda()
{
    const auto d = m_corsa->domanda(ArchivioAperto::corrente().database());
    LblProgresso->setText(m_corsa->testoProgresso());
    if (!d) {
        // Nothing may touch the boxes after this: the window has been closed and is due for
        // deletion, hence the return.
        ChiudiForm();
        return;
    }
    mostra(*d);
}

// Moves the run first and loads afterwards. Stepping past the last application leaves NuovaDomanda
// with nothing to show, which closes the window.
void FrmStampaDomandaAiutoProduzione::avanti()
{
    m_corsa->avanti();
    NuovaDomanda();
}

void FrmStampaDomandaAiutoProduzione::CmdStampa_Click()
{
    // A failed print stays on the same application, with the corrections still in the boxes, so it
    // can be tried again.
    if (StampaDomanda())
        avanti();
}

void FrmStampaDomandaAiutoProduzione::SSCommand1_Click()
{
    // Goes on without printing; the next application overwrites what was typed for this one.
    avanti();
}

void FrmStampaDomandaAiutoProduzione::ChiudiForm()
{
    // The selection window is looked up before closing. It may be missing, in which case this
    // window just closes.
    FrmDomandaAiutoProduzione_Selezione *selezione = FrmDomandaAiutoProduzione_Selezione::istanza();
    close();
    // Kept as the last step, since mostraDiNuovo can start a modal loop and return much later. By
    // then this window may be gone, so the code uses the local pointer and no member.
    if (selezione)
        selezione->mostraDiNuovo();
}

// Prints what is in the boxes and returns true when the output took it without an error. Failures
// are reported here, so the caller just decides whether to move on.
bool FrmStampaDomandaAiutoProduzione::StampaDomanda()
{
    Messaggi &messaggi = Messaggi::corrente();
    const Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(DomandaAiuto::CodiceStampa);
    const DomandaAiuto::Domanda d = domanda();
    QString errore;
    if (imp.TipoStampa == QLatin1String("TESTO")) {
        // The printer named, by its exact name, stays the current one afterwards.
        Stampa::SelezionaStampante(imp);
        // Read back after the selection, so that the job and the error messages name the printer
        // really in use.
        const QString stampante = Stampa::StampanteAttuale();
        Stampa::ServizioStampanti *stampanti = Stampa::servizi().stampanti;
        // A missing printer service and an empty printer name get the same message, and the
        // application stays in the window.
        if (!stampanti || stampante.isEmpty()) {
            messaggi.errore(
                QStringLiteral("Nessuna stampante installata: la stampa non è stata eseguita."));
            return false;
        }
        // A font size that cannot be read falls back to 11.5. Anteprima uses the same fallback;
        // change both together, or the preview would no longer match the paper.
        const double dimensione = Stampa::LeggiDimensioneFont(imp.DimensioneFont).value_or(11.5);
        if (!stampanti->stampaPosizionata(stampante, imp.FontStampa, dimensione,
                                          testiPosizionati(d), Stampa::NomeLavoro(imp.Documento),
                                          errore)) {
            messaggi.errore(QStringLiteral("Stampa non riuscita sulla stampante %1: %2")
                                .arg(stampante, errore));
            return false;
        }
        return true;
    }
    // Reached for a TipoStampa other than TESTO: no printer is selected, and the application goes
    // as bytes to the port that DomandaAiuto names.
    const QString porta = DomandaAiuto::portaDiretta();
    if (!Stampa::servizi().diretta->scrivi(porta, DomandaAiuto::byteDiretta(d), errore)) {
        messaggi.errore(
            QStringLiteral("Impossibile scrivere sulla porta %1: %2").arg(porta, errore));
        return false;
    }
    return true;
}

// Shared by print and preview, so both place the texts alike. The date passed is the working date
// of the program, not the computer's. The lookup fetches the settings by key, so a place saved
// while this window is open counts from the next print.
QList<Stampa::TestoPosizionato>
FrmStampaDomandaAiutoProduzione::testiPosizionati(const DomandaAiuto::Domanda &d) const
{
    // The positions are read again at each print and preview.
    return DomandaAiuto::testiPosizionati(
        d, Formato::data(GLOBALI::stato().DataLavoro), [](const QString &chiave) {
            return INI_File::LeggiINI(DomandaAiuto::CodiceStampa, chiave, Stampa::FileImpostazioni);
        });
}

// Shows the application as it stands in the boxes, corrections included, by the same two ways as
// StampaDomanda. The run does not move, so the user can go on editing afterwards.
void FrmStampaDomandaAiutoProduzione::Anteprima()
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(DomandaAiuto::CodiceStampa);
    if (imp.TipoStampa == QLatin1String("TESTO")) {
        // The page as the printer way would place it, on the printer it would go to.
        Stampa::SelezionaStampante(imp);
        Stampa::ServizioStampanti *stampanti = Stampa::servizi().stampanti;
        const QString stampante = Stampa::StampanteAttuale();
        if (!stampanti || stampante.isEmpty()) {
            Messaggi::corrente().errore(
                QStringLiteral("Nessuna stampante installata: l'anteprima non è disponibile."));
            return;
        }
        const double dimensione = Stampa::LeggiDimensioneFont(imp.DimensioneFont).value_or(11.5);
        QString errore;
        if (!stampanti->anteprimaPosizionata(stampante, imp.FontStampa, dimensione,
                                             testiPosizionati(domanda()),
                                             Stampa::NomeLavoro(imp.Documento), errore))
            Messaggi::corrente().errore(
                QStringLiteral("Anteprima non disponibile sulla stampante %1: %2")
                    .arg(stampante, errore));
        // The page route ends here whether or not the preview succeeded; it does not fall back to
        // the text preview below.
        return;
    }
    Stampa::Anteprima *anteprima = Stampa::servizi().anteprima;
    // With no preview service the key does nothing and gives no message.
    if (!anteprima)
        return;
    // Set before the next two calls, because the file is written and then its name worked out from
    // the same settings. Changing them in between could make the viewer open another file.
    imp.ModoAnteprima = true;
    // The direct way is previewed as lines in a file, not as the bytes meant for the port. If the
    // file cannot be written there is nothing to open.
    if (!Stampa::ScriviFileStampa(DomandaAiuto::righeDiretta(domanda()), imp))
        return;
    anteprima->mostra(Stampa::FileStampa(imp), imp);
}

// Sees the keys before the focused control does. F12 and both Enter keys print whichever child has
// the focus, buttons included, and F11 opens the preview.
bool FrmStampaDomandaAiutoProduzione::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_F12 || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            // Guarded here because a filter is not reached through the guarded connections of the
            // buttons.
            Guardia::esegui(ModuloDomanda, QStringLiteral("Form_KeyDown"),
                            [this] { CmdStampa_Click(); });
            // Returning true stops the key here, so the focused control does not act on it as
            // well, for example by pressing a button on Enter.
            return true;
        }
        if (tasto == Qt::Key_F11) {
            Guardia::esegui(ModuloDomanda, QStringLiteral("Form_KeyDown"), [this] { Anteprima(); });
            return true;
        }
    }
    // Other keys and other kinds of event, key releases among them, take their normal course.
    return QWidget::eventFilter(oggetto, evento);
}
