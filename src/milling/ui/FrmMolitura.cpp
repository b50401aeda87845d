/*
 * Drives the modal dialog that records the milling of one lot, from the proposed values to the
 * user's choice of weighings. The constructor builds the controls and loads what depends on the
 * lot alone; preimposta() then sets kilograms, line and payment, and must run before exec(). The
 * remaining proposals are loaded once, shortly after the first show, because they need the line.
 * `m_stato` carries the lot, the mode, the line and the weighings between these steps. Quantities
 * follow one path: valori() collects them, a QuantitaMolitura rule works on them, mostra() puts
 * them back and esitoRegola() takes the rule's outcome.
 */
#include "milling/ui/FrmMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "lots/LineeLavorazione.h"
#include "milling/AperturaMolitura.h"
#include "tanks/ui/FrmSelezionaPostura.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Used both as the dialog's object name and as the module name given to Guardia for the deferred
// load.
const QString Modulo = QStringLiteral("FrmMolitura");

} // namespace

// exec() blocks until the dialog closes, so the dialog and its selector can live on the stack. The
// selector and the starting values are in place before the first show, which starts the deferred
// load.
void FrmMolitura::Apri(QWidget *parent, ContestoLotto &contesto, const QString &kgOlive,
                       const QString &lineaProposta, Pagamento pagamento)
{
    FrmMolitura f(contesto, parent);
    SelettoreFinestra selettore(&f);
    f.impostaSelettore(&selettore);
    f.preimposta(kgOlive, lineaProposta, pagamento);
    f.exec();
}

void FrmMolitura::preimposta(const QString &kgOlive, const QString &lineaProposta,
                             Pagamento pagamento)
{
    // 1. The olive kilograms; 2. the lines in use; 3. the proposed line through its handler.
    TxtKGOlive->setText(kgOlive);
    {
        // A letter outside the lines in use is not in the list: the list stays on "A".
        const QSignalBlocker blocco(CmbLINEA);
        // Clearing, refilling and selecting would each signal an index change; with the signals
        // blocked the line's handler runs just once, below, on the final choice.
        CmbLINEA->clear();
        CmbLINEA->addItems(
            LineeLavorazione::lettereInUso(LineeLavorazione::lineeInUso(m_contesto.parametri())));
        CmbLINEA->setCurrentIndex(0);
        CmbLINEA->setCurrentText(lineaProposta);
    }
    // Called by hand because the signals were blocked. It must run for line "A" too, where the
    // list already stands.
    CmbLINEA_Click();
    // 4. The payment.
    const QVariant p = m_contesto.produttore(QStringLiteral("Pagamento"));
    // The two modes differ when the producer has no payment: ComeTesto empties the box, while the
    // other mode leaves the "DENARO" set in costruisci(). The box is editable, so a stored text
    // outside its three entries is shown as it is.
    if (pagamento == Pagamento::ComeTesto)
        CmbPagamento->setCurrentText(FUNZIONI::TestoNonNullo(p));
    else if (!FUNZIONI::TestoNonNullo(p).isEmpty())
        CmbPagamento->setCurrentText(p.toString());
}

// Opens the dialog for the current lot. Without a current context or a lot it returns silently;
// `argomento`, when not empty, is the line to use in place of the proposed one.
void FrmMolitura::Comando(QWidget *principale, const QString &argomento)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    if (!contesto || !contesto->haLotto())
        return;
    // Only a lot in state "CARICATO" can be milled; with any other state the user gets the notice
    // and no dialog is created.
    if (contesto->campo(QStringLiteral("Stato")).toString() != QLatin1String("CARICATO")) {
        Messaggi::corrente().avviso(QStringLiteral("Molitura già effettuata"));
        return;
    }
    Apri(
        principale, *contesto,
        Formato::testoNumero(FUNZIONI::ValoreNumerico(contesto->campo(QStringLiteral("Kg Olive")))),
        argomento.isEmpty() ? LineaProposta(*contesto) : argomento, Pagamento::ComeDesk);
}

// Only gathers the inputs of the choice: the producer's line, the lot's olive type, the two
// parameters that tie a line to an olive type, and the session's current line. Which of them wins
// is decided in LineeLavorazione::lineaProposta.
QString FrmMolitura::LineaProposta(const ContestoLotto &contesto)
{
    LineeLavorazione::DatiProposta d;
    d.lineaProduttore = contesto.produttore(QStringLiteral("Linea"));
    d.tipoOlive = contesto.campo(QStringLiteral("TipoOlive"));
    d.lineaTipoOliveA = contesto.parametri().valore(QStringLiteral("LineaTipoOliveA"));
    d.lineaTipoOliveB = contesto.parametri().valore(QStringLiteral("LineaTipoOliveB"));
    d.lineaMolitura = GLOBALI::stato().LineaMolitura;
    return LineeLavorazione::lineaProposta(d);
}

// costruisci() comes first because carica() writes into the controls. `m_casuale` is kept for the
// deferred load, which passes it to AperturaMolitura::Proponi.
FrmMolitura::FrmMolitura(ContestoLotto &contesto, QWidget *parent)
    : QDialog(parent)
    , m_contesto(contesto)
    , m_casuale(LineaMolitura::CasualeDiSistema())
{
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral("Produzione"));
    costruisci();
    carica();
}

// Builds the controls from top to bottom and connects them last, so that filling the lists and
// setting the defaults here does not run the handlers.
void FrmMolitura::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    LblAnagraficaProduttore = new QLabel(QStringLiteral("Anagrafica Produttore :"), this);
    LblAnagraficaProduttore->setObjectName(QStringLiteral("LblAnagraficaProduttore"));
    LblAnagraficaProduttore->setWordWrap(true);
    radice->addWidget(LblAnagraficaProduttore);

    auto *testa = new QHBoxLayout;
    testa->addWidget(new QLabel(QStringLiteral("Quantità in lavorazione (Kg)"), this));
    TxtKGOlive = new QLabel(this);
    TxtKGOlive->setObjectName(QStringLiteral("TxtKGOlive"));
    testa->addWidget(TxtKGOlive);
    CmdSelect = Controlli::pulsante(this, "CmdSelect", QStringLiteral("..."));
    testa->addWidget(CmdSelect);
    testa->addWidget(new QLabel(QStringLiteral("Quantità lavorata nel giorno "), this));
    LblOliveMoliteGiorno = new QLabel(QStringLiteral("0"), this);
    LblOliveMoliteGiorno->setObjectName(QStringLiteral("LblOliveMoliteGiorno"));
    testa->addWidget(LblOliveMoliteGiorno);
    radice->addLayout(testa);

    FrameCarico = new QGroupBox(this);
    FrameCarico->setObjectName(QStringLiteral("FrameCarico"));
    auto *lc = new QVBoxLayout(FrameCarico);
    TDBGrid1 = new QTableWidget(0, 4, FrameCarico);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Molisci"), QStringLiteral("Data Entrata"),
                                         QStringLiteral("N. Pesata"), QStringLiteral("Kg Olive")});
    TDBGrid1->verticalHeader()->hide();
    lc->addWidget(TDBGrid1);
    // Stays hidden until CmdSelect, which shows and hides it.
    FrameCarico->hide();
    radice->addWidget(FrameCarico);

    auto *frameMolitura = new QGroupBox(this);
    frameMolitura->setObjectName(QStringLiteral("FrameMolitura"));
    auto *g = new QGridLayout(frameMolitura);
    int r = 0;
    // Adds one row: caption, field and an optional second field, then moves `r` on. A caller that
    // passes `etichetta` supplies its own label, as for the two captions that carica() may change;
    // `didascalia` is then ignored.
    const auto riga = [&](const QString &didascalia, QWidget *a, QWidget *b = nullptr,
                          QLabel *etichetta = nullptr) {
        g->addWidget(etichetta ? etichetta : new QLabel(didascalia, frameMolitura), r, 0);
        g->addWidget(a, r, 1);
        if (b)
            g->addWidget(b, r, 2);
        ++r;
    };
    TxtDataMolitura = Controlli::casella(frameMolitura, "TxtDataMolitura");
    TxtDataMolitura->setInputMask(QStringLiteral("99/99/9999;_"));
    riga(QStringLiteral("Data di molitura "), TxtDataMolitura);
    LblResa = Controlli::casella(frameMolitura, "LblResa");
    // The mask fixes two digits on each side of the comma, so 8,5 is held as 08,50 and nothing
    // above 99,99 fits. Empty places show as underscores.
    LblResa->setInputMask(QStringLiteral("99,99;_"));
    riga(QStringLiteral("Resa"), LblResa);
    TXTKGOLIO = Controlli::casella(frameMolitura, "TXTKGOLIO");
    riga(QStringLiteral("Olio prodotto (Kg) "), TXTKGOLIO);
    txtsansa = Controlli::casella(frameMolitura, "txtsansa");
    TxtSansaPercentuale = Controlli::casella(frameMolitura, "TxtSansaPercentuale");
    riga(QStringLiteral("Sansa (Kg) / %"), txtsansa, TxtSansaPercentuale);
    LblNocciolino = new QLabel(QStringLiteral("Nocciolino"), frameMolitura);
    TxtNocciolino = Controlli::casella(frameMolitura, "TxtNocciolino");
    TxtNocciolinoPercentuale = Controlli::casella(frameMolitura, "TxtNocciolinoPercentuale");
    riga({}, TxtNocciolino, TxtNocciolinoPercentuale, LblNocciolino);
    LblGasolio = new QLabel(QStringLiteral("Gasolio"), frameMolitura);
    LblGasolioUM = new QLabel(QStringLiteral("(Litri)"), frameMolitura);
    TxtGasolio = Controlli::casella(frameMolitura, "TxtGasolio");
    TxtGasolioPercentuale = Controlli::casella(frameMolitura, "TxtGasolioPercentuale");
    riga({}, TxtGasolio, TxtGasolioPercentuale, LblGasolio);
    // `riga` has already moved on, so r - 1 is the row of the fuel fields just added.
    g->addWidget(LblGasolioUM, r - 1, 3);
    TxtAcidita = Controlli::casella(frameMolitura, "TxtAcidita");
    riga(QStringLiteral("Acidità %"), TxtAcidita);
    CmbTipoOlio = new QComboBox(frameMolitura);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    riga(QStringLiteral("Tipo Olio"), CmbTipoOlio);
    radice->addWidget(frameMolitura);

    FrameFrantoio = new QGroupBox(this);
    FrameFrantoio->setObjectName(QStringLiteral("FrameFrantoio"));
    auto *ff = new QGridLayout(FrameFrantoio);
    LblMolenda = new QLabel(QStringLiteral("Molenda (Kg) "), FrameFrantoio);
    TxtMolenda = Controlli::casella(FrameFrantoio, "TxtMolenda");
    TxtAcqueReflue = Controlli::casella(FrameFrantoio, "TxtAcqueReflue");
    TxtPlus = Controlli::casella(FrameFrantoio, "TxtPlus");
    TxtTotConsumo = Controlli::casella(FrameFrantoio, "TxtTotConsumo");
    ff->addWidget(LblMolenda, 0, 0);
    ff->addWidget(TxtMolenda, 0, 1);
    ff->addWidget(new QLabel(QStringLiteral("Acque reflue  (hl) "), FrameFrantoio), 1, 0);
    ff->addWidget(TxtAcqueReflue, 1, 1);
    ff->addWidget(new QLabel(QStringLiteral("Plus (hl) "), FrameFrantoio), 2, 0);
    ff->addWidget(TxtPlus, 2, 1);
    ff->addWidget(new QLabel(QStringLiteral("Totale Consumo Kw/Lt "), FrameFrantoio), 3, 0);
    ff->addWidget(TxtTotConsumo, 3, 1);
    radice->addWidget(FrameFrantoio);

    FrameParametri = new QGroupBox(this);
    FrameParametri->setObjectName(QStringLiteral("FrameParametri"));
    auto *fp = new QGridLayout(FrameParametri);
    CmbLINEA = new QComboBox(FrameParametri);
    CmbLINEA->setObjectName(QStringLiteral("CmbLINEA"));
    TxtKWConsumati1KG = Controlli::casella(FrameParametri, "TxtKWConsumati1KG");
    CmbMolituraFreddo = Controlli::siNo(FrameParametri, "CmbMolituraFreddo", QStringLiteral("NO"));
    CmbPSF = Controlli::siNo(FrameParametri, "CmbPSF", QStringLiteral("NO"));
    CmbBIO = Controlli::siNo(FrameParametri, "CmbBIO", QStringLiteral("NO"));
    LblOra = new QLabel(QStringLiteral("Ora Molitura"), FrameParametri);
    TxtOra = Controlli::casella(FrameParametri, "TxtOra");
    LblTemperatura = new QLabel(QStringLiteral("Temperatura"), FrameParametri);
    TxtTemperatura = Controlli::casella(FrameParametri, "TxtTemperatura");
    CmbSansaRitirata =
        Controlli::siNo(FrameParametri, "CmbSansaRitirata", QStringLiteral("NO"), true);
    CmbPagamento = new QComboBox(FrameParametri);
    CmbPagamento->setObjectName(QStringLiteral("CmbPagamento"));
    // Editable, so that a producer's payment outside the three entries can be shown.
    CmbPagamento->setEditable(true);
    CmbPagamento->addItems(
        {QStringLiteral("DENARO"), QStringLiteral("NATURA"), QStringLiteral("CORRISPETTIVO")});
    CmbPagamento->setCurrentText(QStringLiteral("DENARO"));
    // The order of these entries sets the grid rows. "Molitura a Freddo" is the third, hence row
    // 2, and the time and temperature below are placed at the fixed rows 2 and 3. An entry
    // inserted above it would need those numbers moved as well.
    const std::pair<const char *, QWidget *> parametri[] = {
        {"Linea di Molitura Utilizzata ", CmbLINEA},
        {"Consumo Kw/Lt per 1 Kg ", TxtKWConsumati1KG},
        {"Molitura a Freddo", CmbMolituraFreddo},
        {"Prima Spremitura a Freddo", CmbPSF},
        {"Olio da olive biologiche", CmbBIO},
        {"Sansa restituita al produttore", CmbSansaRitirata},
        {"Pagamento", CmbPagamento}};
    int rp = 0;
    for (const auto &[didascalia, w] : parametri) {
        fp->addWidget(new QLabel(QString::fromUtf8(didascalia), FrameParametri), rp, 0);
        fp->addWidget(w, rp++, 1);
    }
    // The cold milling's time and temperature stand beside "Molitura a Freddo" and the row
    // below it, keeping their room while hidden: answering SI neither adds rows nor pushes the
    // buttons down.
    fp->addWidget(LblOra, 2, 2);
    fp->addWidget(TxtOra, 2, 3);
    fp->addWidget(LblTemperatura, 3, 2);
    fp->addWidget(TxtTemperatura, 3, 3);
    for (QWidget *w :
         {static_cast<QWidget *>(LblOra), static_cast<QWidget *>(TxtOra),
          static_cast<QWidget *>(LblTemperatura), static_cast<QWidget *>(TxtTemperatura)}) {
        QSizePolicy tieni = w->sizePolicy();
        tieni.setRetainSizeWhenHidden(true);
        w->setSizePolicy(tieni);
    }
    radice->addWidget(FrameParametri);

    auto *pulsanti = new QHBoxLayout;
    CmdOk = Controlli::pulsante(this, "CmdOk", QStringLiteral("C/Desposito"));
    CmdScaricoOlio = Controlli::pulsante(this, "CmdScaricoOlio", QStringLiteral("Ritiro Olio"),
                                         QStringLiteral("Salva e ritira subito l'olio (F7)"));
    CmdAcquistoOlio = Controlli::pulsante(this, "CmdAcquistoOlio", QStringLiteral("Acquisto Olio"),
                                          QStringLiteral("Salva e acquista subito l'olio (F8)"));
    CmdBollettaCDEPOSITO =
        Controlli::pulsante(this, "CmdBollettaCDEPOSITO", QStringLiteral(" Ric. C/Dep."));
    CmdBolla = Controlli::pulsante(this, "CmdBolla", QStringLiteral("Prospetto Lav."));
    cmbannulla = Controlli::pulsante(this, "cmbannulla", QStringLiteral("&Annulla"));
    for (QPushButton *p :
         {CmdOk, CmdScaricoOlio, CmdAcquistoOlio, CmdBollettaCDEPOSITO, CmdBolla, cmbannulla})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);

    Guardia::collega(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    Guardia::collega(CmdScaricoOlio, &QPushButton::clicked, this,
                     [this] { CmdScaricoOlio_Click(); });
    Guardia::collega(CmdAcquistoOlio, &QPushButton::clicked, this,
                     [this] { CmdAcquistoOlio_Click(); });
    Guardia::collega(CmdBollettaCDEPOSITO, &QPushButton::clicked, this,
                     [this] { CmdBollettaCDEPOSITO_Click(); });
    Guardia::collega(CmdBolla, &QPushButton::clicked, this, [this] { CmdBolla_Click(); });
    Guardia::collega(cmbannulla, &QPushButton::clicked, this, [this] { cmbannulla_Click(); });
    Guardia::collega(CmdSelect, &QPushButton::clicked, this,
                     [this] { FrameCarico->setVisible(!FrameCarico->isVisible()); });
    // currentIndexChanged also comes when code changes the selection, which is why preimposta()
    // blocks the signals while it fills the list.
    Guardia::collega(CmbLINEA, &QComboBox::currentIndexChanged, this,
                     [this](int) { CmbLINEA_Click(); });
    // activated comes only from a choice by the user, so the payment set by preimposta() does not
    // run this handler.
    Guardia::collega(CmbPagamento, &QComboBox::activated, this,
                     [this](int) { CmbPagamento_Click(); });
    Guardia::collega(CmbMolituraFreddo, &QComboBox::currentIndexChanged, this,
                     [this](int) { CmbMolituraFreddo_Click(); });
    // Only column 0 holds the check mark; changes in the text columns are ignored.
    Guardia::collega(TDBGrid1, &QTableWidget::cellChanged, this, [this](int cella, int colonna) {
        if (colonna == 0)
            spuntaCambiata(cella);
    });

    // The search is recursive, so it also reaches fields inside the group boxes. The filter is
    // this dialog, whose event filter thus receives the events of each text field and combo box.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            w->installEventFilter(this);
    // An editable combo box does its typing in an inner line edit, which needs the filter too.
    // Installing the same filter again on an object does not make it run twice.
    if (CmbSansaRitirata->lineEdit())
        CmbSansaRitirata->lineEdit()->installEventFilter(this);
    if (CmbPagamento->lineEdit())
        CmbPagamento->lineEdit()->installEventFilter(this);
}

// Loads what depends on the lot and the session but not on the line. The mode is stored in
// `m_stato` first, because the categories, the captions and the visible frames follow from it.
void FrmMolitura::carica()
{
    m_stato.nMovimento = m_contesto.nMovimento();
    m_stato.clienteID = m_contesto.campo(QStringLiteral("ClienteID")).toLongLong();
    m_stato.sansificio = GLOBALI::ModoSansificio(m_contesto.parametri());
    // A lot without a customer gives 0 here, a null field included, and then the payment cannot be
    // changed.
    CmbPagamento->setEnabled(m_stato.clienteID != 0);
    TxtOra->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    TxtTemperatura->setText(QStringLiteral("27"));
    TxtDataMolitura->setText(Formato::data(GLOBALI::stato().DataLavoro));
    // Olive type 1 starts as "SI"; the deferred load later replaces this answer with the proposed
    // one.
    CmbBIO->setCurrentText(m_contesto.campo(QStringLiteral("TipoOlive")).toInt() == 1
                               ? QStringLiteral("SI")
                               : QStringLiteral("NO"));
    // The category's id is stored as item data, by which the deferred load finds the proposed
    // category.
    for (const auto &c : AperturaMolitura::Categorie(m_contesto.database(), m_stato.sansificio))
        CmbTipoOlio->addItem(c.descrizione, c.id);
    // Qt selects the first entry added to an empty list; -1 undoes that, so no category appears
    // chosen before one is proposed or picked.
    CmbTipoOlio->setCurrentIndex(-1);
    // In this mode the same boxes hold other quantities, so only captions and unit change, for
    // instance from litres of "Gasolio" to kilograms of "Esano".
    if (m_stato.sansificio) {
        LblNocciolino->setText(QStringLiteral("Sansa autocon."));
        LblGasolio->setText(QStringLiteral("Esano"));
        LblGasolioUM->setText(QStringLiteral("(Kg)"));
    }
    // The controls in these two frames are hidden in this mode, but they still exist and the other
    // methods go on filling them.
    FrameFrantoio->setVisible(!m_stato.sansificio);
    FrameParametri->setVisible(!m_stato.sansificio);
    // The starting "NO" was set before the connections were made, so no signal has run the handler
    // for it yet.
    CmbMolituraFreddo_Click();
}

// Defers the load by 100 ms so that the window can appear before the queries run. A show event can
// come more than once, so the load is scheduled only while it has not been done. With `this` as
// the timer's context, nothing runs if the dialog is destroyed first.
void FrmMolitura::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_caricato)
        QTimer::singleShot(100, this, [this] {
            Guardia::esegui(Modulo, QStringLiteral("Timer1_Timer"), [this] { caricaDifferito(); });
        });
}

// Completes the dialog with the proposals for the chosen line. The percentages go into their boxes
// before the yield rule, which works on the values in the boxes, and the line's handler runs after
// the cold-milling answers are set.
void FrmMolitura::caricaDifferito()
{
    // Two show events within the delay would leave two timers pending; the second one stops here.
    if (m_caricato)
        return;
    // Set before the work, so a load that fails halfway, or a timer that fires while a message is
    // open, does not start it again.
    m_caricato = true;
    db::Database &db = m_contesto.database();
    // Deposit is the starting destination; the case below replaces it.
    ImpostaDestinazioneOlio(Molitura::Destinazione::Deposito);
    const auto p = AperturaMolitura::Proponi(db, m_contesto, m_contesto.parametri(), m_stato.linea,
                                             GLOBALI::stato().DataLavoro, m_casuale);
    LblAnagraficaProduttore->setText(p.intestazione);
    // For the mill's own production, buying and withdrawing the oil are disabled and the
    // destination becomes Proprio.
    if (p.produzioneFrantoio) {
        CmdAcquistoOlio->setEnabled(false);
        CmdScaricoOlio->setEnabled(false);
        ImpostaDestinazioneOlio(Molitura::Destinazione::Proprio);
    }
    TxtAcidita->setText(p.acidita);
    TxtSansaPercentuale->setText(p.sansaPerc);
    TxtNocciolinoPercentuale->setText(p.nocciolinoPerc);
    TxtGasolioPercentuale->setText(p.gasolioPerc);
    CmbMolituraFreddo->setCurrentText(p.molituraFreddo);
    // Setting the text signals only when the answer differs from the present one. The call by hand
    // covers a proposed "NO" on a box that already says "NO".
    CmbMolituraFreddo_Click();
    CmbPSF->setCurrentText(p.psf);
    CmbBIO->setCurrentText(p.bio);
    // The day's load on the line and the consumption: the handler's second run.
    CmbLINEA_Click();

    // The weighings are looked up by the producer's code and the lot's movement number; they
    // replace whatever `m_stato` held.
    m_stato.pesate = AperturaMolitura::Pesate(
        db, m_contesto.produttore(QStringLiteral("Codice")).toLongLong(), m_stato.nMovimento);
    mostraPesate();
    const QVariant cumulativa = m_contesto.parametri().valore(QStringLiteral("MolituraCumulativa"));
    // Choosing weighings needs the cumulative milling parameter to be on and at least two
    // weighings. A null parameter counts as off.
    CmdSelect->setEnabled(!cumulativa.isNull() && cumulativa.toBool() && m_stato.pesate.size() > 1);

    // The missing month is reported, but the load goes on with the proposals it has.
    if (p.meseMancante) {
        Messaggi::Messaggio m;
        m.testo = QStringLiteral("Errore 4001 - Ricerca Mese non riuscita");
        Messaggi::corrente().mostra(m);
    }
    // Without a proposed yield the box stays blank and no rule runs. With one, the yield is
    // written first so that valori() picks it up together with the quantities already shown.
    if (p.resa) {
        LblResa->setText(*p.resa);
        QuantitaMolitura::Valori v = valori();
        const auto e = QuantitaMolitura::RegolaResa(v, impostazioni());
        mostra(v);
        esitoRegola(e);
    }
    // findData returns -1 for an id that is not in the list, which leaves the category blank.
    if (p.categoria.isValid())
        CmbTipoOlio->setCurrentIndex(CmbTipoOlio->findData(p.categoria.toLongLong()));
    // These controls are usable only for a payment in kind; the payment was already set by
    // preimposta(), before the dialog was shown.
    const bool natura = CmbPagamento->currentText() == QLatin1String("NATURA");
    TxtMolenda->setEnabled(natura);
    LblMolenda->setEnabled(natura);
    // The first field takes the focus, and with it the working date.
    TxtDataMolitura->setFocus();
}

// Rebuilds the table so that row i shows element i of `m_stato.pesate`. spuntaCambiata() relies on
// this match, so sorting the table would break it.
void FrmMolitura::mostraPesate()
{
    // Placing items in the table signals cellChanged, which would run spuntaCambiata() for each
    // row and overwrite the kilograms while the table is still being filled.
    const QSignalBlocker blocco(TDBGrid1);
    TDBGrid1->setRowCount(static_cast<int>(m_stato.pesate.size()));
    for (int i = 0; i < m_stato.pesate.size(); ++i) {
        const Molitura::Pesata &p = m_stato.pesate[i];
        auto *spunta = new QTableWidgetItem;
        // The cell can be ticked but not edited as text.
        spunta->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        spunta->setCheckState(p.spuntata ? Qt::Checked : Qt::Unchecked);
        TDBGrid1->setItem(i, 0, spunta);
        // Only the first ten characters are parsed, the YYYY-MM-DD part, so a time stored after
        // the day does not spoil the conversion.
        const QString entrata =
            Formato::data(QDate::fromString(p.dataEntrata.toString().left(10), Qt::ISODate));
        const QString testi[] = {entrata,
                                 FUNZIONI::TestoNonNullo(p.nPesata).isEmpty()
                                     ? QString()
                                     : Formato::testoNumero(p.nPesata.toDouble()),
                                 Formato::testoNumero(p.kgOlive)};
        // The texts start at column 1, since column 0 holds the check mark.
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(testi[c]);
            item->setFlags(Qt::ItemIsEnabled);
            TDBGrid1->setItem(i, c + 1, item);
        }
    }
}

// Carries a tick from the table into `m_stato`, then recomputes the kilograms and the quantities
// that depend on them. The kilograms given at opening are replaced here by the figure for the
// marked weighings.
void FrmMolitura::spuntaCambiata(int riga)
{
    if (riga < 0 || riga >= m_stato.pesate.size())
        return;
    // The mark is stored before KgSpuntati reads the list, otherwise the figure would lag one
    // click behind.
    m_stato.pesate[riga].spuntata = TDBGrid1->item(riga, 0)->checkState() == Qt::Checked;
    TxtKGOlive->setText(AperturaMolitura::KgSpuntati(m_stato.pesate));
    // The quantity in process changed: the figures follow the yield when there is one, the
    // waste water follows in any case.
    QuantitaMolitura::Valori v = valori();
    // displayText() keeps the blanks of the mask, so an unfilled yield is tested as "__,__",
    // whereas text() would give a bare comma. `v` was read after the new kilograms were shown, so
    // both rules start from them.
    const auto e = FUNZIONI::CampoValido(LblResa->displayText(), -1)
                       ? QuantitaMolitura::RegolaResa(v, impostazioni())
                       : QuantitaMolitura::Bilancio(v);
    // The values are shown before the outcome is handled, in the same order as in the deferred
    // load.
    mostra(v);
    esitoRegola(e);
}
