/*
 * Shows the oil stock by account, the detail of the chosen account in six oil columns, and a chart
 * of the two main stocks. MagazzinoCorrente and TipoOliveCorrente (-1 for both olive kinds) drive
 * it all. A new choice first saves any open edit of the initial stocks, then aspettoMagazzino
 * decides what is visible, and Giacenze works out the figures kept in m_generali and m_dettaglio.
 * The mostra methods write these to the labels, and ricalcolaEsistenze goes over them last with
 * the initial stocks as they stand in the boxes.
 */
#include "trade/ui/FrmCommercio.h"

#include "trade/TipiOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/FrmProgressbar.h"
#include "foundation/ui/Misure.h"
#include "tanks/ui/FrmSelezionaPostura.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QVBoxLayout>

namespace {

const char *const kModulo = "FrmCommercio";

QLabel *cella(QWidget *parent)
{
    auto *l = new QLabel(QStringLiteral("0"), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(80);
    return l;
}

QString testo(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Text that is not a number counts as 0, so the figures can follow the typing even through a
// half-written value. Saving does not use this: it reads the boxes through
// TipiOlio::leggiEsistenze, which can refuse them.
double valoreBox(const QLineEdit *e)
{
    return Formato::leggiNumero(e->text()).value_or(0.0);
}

const QString kStileScelto = QStringLiteral("background-color: #00FF00; color: black;");
const QString kStileAltro = QStringLiteral("background-color: #00A060; color: white;");
const QString kStileBloccato = QStringLiteral("background-color: #C0FFC0;");

} // namespace

QWidget *FrmCommercio::Crea(QWidget *principale, const QString &)
{
    return new FrmCommercio(principale);
}

// Builds the regions first, connects the signals next and loads the data last, because carica()
// writes into widgets of nearly every region.
FrmCommercio::FrmCommercio(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmCommercio"));
    setWindowTitle(QStringLiteral(" Gestione Magazzino Olio"));
    // The window deletes itself when closed, so a pointer returned by Crea must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *radice = new QVBoxLayout(this);

    // Region 1: the accounts and their summary figures.
    auto *magazzini = new QGroupBox(QStringLiteral("MAGAZZINI"), this);
    m_magazzini = magazzini;
    auto *gm = new QGridLayout(magazzini);
    const char *nomi[] = {"C/DEPOSITO",    "C/PROPRIO", "Olive Proprie",  "Olive Acquist.",
                          "Olio Acquist.", "Molenda",   "TOTALE GENERALE"};
    auto *gruppo = new QButtonGroup(this);
    // The index is both the button's id and the account number used throughout: 0 C/DEPOSITO, 1
    // C/PROPRIO, 2 to 5 the sources, 6 the grand total. It is cast to Giacenze::Conto when the
    // detail is read, so the order of the names has to match that enum.
    for (int i = 0; i < 7; ++i) {
        OptMagazzino[i] = new QRadioButton(QString::fromLatin1(nomi[i]), magazzini);
        OptMagazzino[i]->setStyleSheet(i == 0 ? kStileScelto : kStileAltro);
        gruppo->addButton(OptMagazzino[i], i);
    }
    OptMagazzino[0]->setChecked(true);
    gm->addWidget(OptMagazzino[0], 0, 1);
    gm->addWidget(OptMagazzino[1], 0, 2, 1, 4);
    gm->addWidget(OptMagazzino[6], 0, 6);
    // The four source buttons sit in a widget of their own so that they can be shown and hidden
    // together, under the C/PROPRIO button and across the same four columns.
    m_fonti = new QWidget(magazzini);
    auto *hf = new QHBoxLayout(m_fonti);
    hf->setContentsMargins(0, 0, 0, 0);
    for (int i = 2; i <= 5; ++i)
        hf->addWidget(OptMagazzino[i]);
    gm->addWidget(m_fonti, 1, 2, 1, 4);
    const char *righe[] = {"Esist. Iniziale", "Carico ", "Scarico ", "Giacenza "};
    for (int r = 0; r < 4; ++r)
        gm->addWidget(new QLabel(QString::fromLatin1(righe[r]), magazzini), r + 2, 0);
    LblCDepositoEsistenzaI = cella(magazzini);
    LblCDepositoCarico = cella(magazzini);
    LblCDepositoScarico = cella(magazzini);
    LblCDepositoGiacenza = cella(magazzini);
    LblCProprioEsistenzaI = cella(magazzini);
    LblCProprioCarico = cella(magazzini);
    LblCProprioScarico = cella(magazzini);
    LblCProprioGiacenza = cella(magazzini);
    LblTotaleEsistenzaI = cella(magazzini);
    LblTotaleCarico = cella(magazzini);
    LblTotaleScarico = cella(magazzini);
    LblTotaleGiacenza = cella(magazzini);
    QLabel *colonne[3][4] = {
        {LblCDepositoEsistenzaI, LblCDepositoCarico, LblCDepositoScarico, LblCDepositoGiacenza},
        {LblCProprioEsistenzaI, LblCProprioCarico, LblCProprioScarico, LblCProprioGiacenza},
        {LblTotaleEsistenzaI, LblTotaleCarico, LblTotaleScarico, LblTotaleGiacenza}};
    for (int r = 0; r < 4; ++r) {
        gm->addWidget(colonne[0][r], r + 2, 1);
        // Row 1, the load, is skipped for C/PROPRIO and placed just below. Its label spans grid
        // row 3, columns 2 to 5, the same cells that hold the four source loads, and
        // aspettoMagazzino shows either the one or the others.
        if (r != 1)
            gm->addWidget(colonne[1][r], r + 2, 2, 1, 4);
        gm->addWidget(colonne[2][r], r + 2, 6);
    }
    m_caricoProprio = LblCProprioCarico;
    gm->addWidget(LblCProprioCarico, 3, 2, 1, 4);
    LblOliveProprieCarico = cella(magazzini);
    LblOliveAcquistateCarico = cella(magazzini);
    LblOlioAcquistatoCarico = cella(magazzini);
    LblMolendaCarico = cella(magazzini);
    QLabel *fonti[] = {LblOliveProprieCarico, LblOliveAcquistateCarico, LblOlioAcquistatoCarico,
                       LblMolendaCarico};
    for (int i = 0; i < 4; ++i) {
        gm->addWidget(fonti[i], 3, 2 + i);
        fonti[i]->hide();
    }
    // The sources' row keeps its room while hidden: the C/PROPRIO view that shows it does not
    // squash the rows of the window.
    Misure::riservaSpazio(m_fonti);
    m_fonti->hide();
    radice->addWidget(magazzini);

    // Region 2: the detail by oil type.
    FrameDettagli = new QGroupBox(this);
    auto *vd = new QVBoxLayout(FrameDettagli);
    m_grigliaDettaglio = new QWidget(FrameDettagli);
    auto *gd = new QGridLayout(m_grigliaDettaglio);
    gd->setContentsMargins(0, 0, 0, 0);
    m_lblEsistCaption = new QLabel(QStringLiteral("Esist. Iniziale"), m_grigliaDettaglio);
    gd->addWidget(m_lblEsistCaption, 1, 0);
    auto *lbl0 = new QLabel(m_grigliaDettaglio);
    auto *lbl1 = new QLabel(m_grigliaDettaglio);
    m_righeEsistenza0 = lbl0;
    m_righeEsistenza1 = lbl1;
    gd->addWidget(lbl0, 2, 0);
    gd->addWidget(lbl1, 3, 0);
    gd->addWidget(new QLabel(QStringLiteral("Carico  "), m_grigliaDettaglio), 4, 0);
    gd->addWidget(new QLabel(QStringLiteral("Scarico "), m_grigliaDettaglio), 5, 0);
    gd->addWidget(new QLabel(QStringLiteral("Giacenza "), m_grigliaDettaglio), 6, 0);
    // A second, smaller grid for the sources, which have a load but no stock or unload. It takes
    // the place of the full grid while a source is chosen.
    m_soloCarico = new QWidget(FrameDettagli);
    auto *gs = new QGridLayout(m_soloCarico);
    gs->setContentsMargins(0, 0, 0, 0);
    gs->addWidget(new QLabel(QStringLiteral("Carico  "), m_soloCarico), 1, 0);
    // t is the oil category, 0 to 5. Column 0 of both grids holds the row captions, so category t
    // sits in column t + 1.
    for (int t = 0; t < 6; ++t) {
        LblDescrizioneOlio[t] = new QLabel(m_grigliaDettaglio);
        LblDescrizioneOlio[t]->setAlignment(Qt::AlignCenter);
        gd->addWidget(LblDescrizioneOlio[t], 0, t + 1);
        TxtEsistenzaI[t] = new QLineEdit(m_grigliaDettaglio);
        TxtEsistenzaI[t]->setReadOnly(true);
        TxtEsistenzaI[t]->setAlignment(Qt::AlignRight);
        gd->addWidget(TxtEsistenzaI[t], 1, t + 1);
        TxtEsistenzaI_Olive0[t] = new QLineEdit(m_grigliaDettaglio);
        TxtEsistenzaI_Olive1[t] = new QLineEdit(m_grigliaDettaglio);
        for (QLineEdit *e : {TxtEsistenzaI_Olive0[t], TxtEsistenzaI_Olive1[t]}) {
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            e->setStyleSheet(kStileBloccato);
            e->setToolTip(QStringLiteral("Consente la modifica dell'esistenza iniziale"));
            // textEdited comes only from the user's typing, not from setText, so loading the boxes
            // from the database starts no recalculation. Code that fills them has to call
            // ricalcolaEsistenze itself when the figures must follow.
            Guardia::collega(e, &QLineEdit::textEdited, this, [this] { ricalcolaEsistenze(); });
        }
        gd->addWidget(TxtEsistenzaI_Olive0[t], 2, t + 1);
        gd->addWidget(TxtEsistenzaI_Olive1[t], 3, t + 1);
        LblCarico[t] = cella(m_grigliaDettaglio);
        LblScarico[t] = cella(m_grigliaDettaglio);
        LblGiacenza[t] = cella(m_grigliaDettaglio);
        gd->addWidget(LblCarico[t], 4, t + 1);
        gd->addWidget(LblScarico[t], 5, t + 1);
        gd->addWidget(LblGiacenza[t], 6, t + 1);
        // The load-only row has its columns headed as the full detail has.
        m_titoliSoloCarico[t] = new QLabel(m_soloCarico);
        m_titoliSoloCarico[t]->setAlignment(Qt::AlignCenter);
        gs->addWidget(m_titoliSoloCarico[t], 0, t + 1);
        LblSoloCarico[t] = cella(m_soloCarico);
        gs->addWidget(LblSoloCarico[t], 1, t + 1);
    }
    vd->addWidget(m_grigliaDettaglio);
    vd->addWidget(m_soloCarico);
    m_soloCarico->hide();
    auto *modifica = new QHBoxLayout;
    // Two frames take turns in the same place: the edit button while the boxes are locked, Save
    // and Cancel while an edit is open. Both start hidden, since the first view, C/DEPOSITO, has
    // nothing to edit.
    m_frameModifica = new QWidget(FrameDettagli);
    m_frameConferma = new QWidget(FrameDettagli);
    auto *hm = new QHBoxLayout(m_frameModifica);
    hm->setContentsMargins(0, 0, 0, 0);
    CmdModifica = new QPushButton(QStringLiteral("Modifica Esist."), m_frameModifica);
    hm->addWidget(CmdModifica);
    auto *hc = new QHBoxLayout(m_frameConferma);
    hc->setContentsMargins(0, 0, 0, 0);
    CmdSalva = new QPushButton(QStringLiteral("&Salva"), m_frameConferma);
    CmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), m_frameConferma);
    hc->addWidget(CmdSalva);
    hc->addWidget(CmdAnnulla);
    for (QPushButton *b : {CmdModifica, CmdSalva, CmdAnnulla})
        b->setToolTip(QStringLiteral("Consente la modifica dell'esistenza iniziale"));
    modifica->addWidget(m_frameModifica);
    modifica->addWidget(m_frameConferma);
    modifica->addStretch();
    vd->addLayout(modifica);
    m_frameModifica->hide();
    m_frameConferma->hide();
    radice->addWidget(FrameDettagli);

    // Region 5: the chart, in place of regions 1 and 2 while shown.
    FrameGrafico = new QGroupBox(QStringLiteral(" GRAFICO OLIO IN MAGAZZINO"), this);
    auto *vg = new QVBoxLayout(FrameGrafico);
    GraficoMagazzino = new QChartView(FrameGrafico);
    GraficoMagazzino->setMinimumHeight(300);
    vg->addWidget(GraficoMagazzino);
    auto *hg = new QHBoxLayout;
    hg->addWidget(new QLabel(QStringLiteral("Visualizza :"), FrameGrafico));
    CmbVisualizza = new QComboBox(FrameGrafico);
    CmbVisualizza->addItems({QStringLiteral("C/Proprio-C/Deposito"), QStringLiteral("C/Proprio"),
                             QStringLiteral("C/Deposito"), QStringLiteral("Olive")});
    hg->addWidget(CmbVisualizza);
    hg->addWidget(new QLabel(QStringLiteral("Tipo di Grafico :"), FrameGrafico));
    CmbTipoGrafico = new QComboBox(FrameGrafico);
    CmbTipoGrafico->setEditable(true);
    CmbTipoGrafico->addItems({QStringLiteral("Barre (2D)"), QStringLiteral("Incrementi (2D)"),
                              QStringLiteral("Torta (2D)"), QStringLiteral("Dispersione (2D)"),
                              QStringLiteral("Barre (3D)"), QStringLiteral("Area (3D)"),
                              QStringLiteral("Incrementi (3D)")});
    hg->addWidget(CmbTipoGrafico);
    Check1 = new QCheckBox(QStringLiteral("Leggenda"), FrameGrafico);
    Check1->setChecked(true);
    hg->addWidget(Check1);
    auto *chiudiGrafico = new QPushButton(QStringLiteral("Chiudi"), FrameGrafico);
    hg->addWidget(chiudiGrafico);
    vg->addLayout(hg);
    FrameGrafico->hide();
    radice->addWidget(FrameGrafico, 1);

    // Region 3: the olive kinds.
    auto *tipi = new QHBoxLayout;
    OptTipoOliveA = new QRadioButton(this);
    OptTipoOliveB = new QRadioButton(this);
    OptTutti = new QRadioButton(QStringLiteral("TUTTI"), this);
    OptTutti->setChecked(true);
    auto *gruppoOlive = new QButtonGroup(this);
    gruppoOlive->addButton(OptTipoOliveA, 0);
    gruppoOlive->addButton(OptTipoOliveB, 1);
    gruppoOlive->addButton(OptTutti, 2);
    tipi->addWidget(OptTipoOliveA);
    tipi->addWidget(OptTipoOliveB);
    tipi->addWidget(OptTutti);
    tipi->addStretch();
    radice->addLayout(tipi);
    // The room the window has beyond its rows stays below them, never stretching a row; the
    // chart, when shown, takes it.
    radice->addStretch();

    // Region 4: the button bar.
    auto *barra = new QHBoxLayout;
    CmbDDT = new QPushButton(QStringLiteral("DDT di Scarico"), this);
    SSCommand3 = new QPushButton(QStringLiteral("Fattura differita"), this);
    CmdFatturaImmediata = new QPushButton(QStringLiteral("Fattura Immediata"), this);
    CmdGrafico = new QPushButton(QStringLiteral("Visualizza Grafico"), this);
    CmdAcquistoOlioTerzi = new QPushButton(QStringLiteral("Carico di Olio"), this);
    CmdPosture = new QPushButton(QStringLiteral("Posture"), this);
    CmbDDT->setObjectName(QStringLiteral("CmbDDT"));
    CmdFatturaImmediata->setObjectName(QStringLiteral("CmdFatturaImmediata"));
    CmdAcquistoOlioTerzi->setObjectName(QStringLiteral("CmdAcquistoOlioTerzi"));
    CmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    auto *guida = new QPushButton(QStringLiteral("&Guida"), this);
    for (QPushButton *b : {CmbDDT, SSCommand3, CmdFatturaImmediata, CmdGrafico,
                           CmdAcquistoOlioTerzi, CmdPosture, CmdChiudi, guida})
        barra->addWidget(b);
    radice->addLayout(barra);

    // idClicked answers to clicks only, so the setChecked calls made in SceltaMagazzino and
    // SceltaTipoOlive do not come back here.
    Guardia::collega(gruppo, &QButtonGroup::idClicked, this, [this](int i) { SceltaMagazzino(i); });
    // Button 2 stands for all olives and becomes -1; ids 0 and 1 are passed on as the olive kind.
    Guardia::collega(gruppoOlive, &QButtonGroup::idClicked, this,
                     [this](int i) { SceltaTipoOlive(i == 2 ? -1 : i); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] { CmdModifica_Click(); });
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { CmdAnnulla_Click(); });
    Guardia::collega(CmdGrafico, &QPushButton::clicked, this, [this] { CmdGrafico_Click(); });
    // Undoes what CmdGrafico_Click did to the layout. Only the regions themselves are shown again;
    // what is visible inside them stays as the last choice left it.
    Guardia::collega(chiudiGrafico, &QPushButton::clicked, this, [this] {
        FrameGrafico->hide();
        m_magazzini->show();
        FrameDettagli->show();
        CmdGrafico->show();
    });
    Guardia::collega(Check1, &QCheckBox::stateChanged, this, [this] {
        GraficoMagazzino->chart()->legend()->setVisible(Check1->checkState() != Qt::Unchecked);
    });
    Guardia::collega(CmbTipoGrafico, &QComboBox::textActivated, this,
                     [this](const QString &t) { CmbTipoGrafico_Scelta(t); });
    // The flag asks for a Refresh once the opened window returns control. Only the deferred
    // invoice button passes false.
    Guardia::collega(CmbDDT, &QPushButton::clicked, this,
                     [this] { apriDocumento(QStringLiteral("FrmDDTVenditaOlio"), true); });
    Guardia::collega(SSCommand3, &QPushButton::clicked, this,
                     [this] { apriDocumento(QStringLiteral("FrmCumulaFattureOlio"), false); });
    Guardia::collega(CmdFatturaImmediata, &QPushButton::clicked, this,
                     [this] { apriDocumento(QStringLiteral("FrmFatturaVenditaOlio"), true); });
    Guardia::collega(CmdAcquistoOlioTerzi, &QPushButton::clicked, this, [this] {
        apriDocumento(QStringLiteral("FrmArchivioDocAcquistoOlioTerzi"), true);
    });
    // qta is there because the call needs it; its value is not read afterwards.
    Guardia::collega(CmdPosture, &QPushButton::clicked, this, [this] {
        qint32 qta = 0;
        FrmSelezionaPostura::Seleziona(qta, 2, this);
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    // Every figure here is read from the current archive, so the window closes as soon as the
    // archive announces that it is closing.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QWidget::close);

    aggiornaPulsanti();
    carica();
}

// A button is enabled only if its window is available. apriDocumento asks again before opening,
// because the function keys reach it without passing through the buttons.
void FrmCommercio::aggiornaPulsanti()
{
    CmbDDT->setEnabled(ComandiFinestre::disponibile(QStringLiteral("FrmDDTVenditaOlio")));
    SSCommand3->setEnabled(ComandiFinestre::disponibile(QStringLiteral("FrmCumulaFattureOlio")));
    CmdFatturaImmediata->setEnabled(
        ComandiFinestre::disponibile(QStringLiteral("FrmFatturaVenditaOlio")));
    CmdAcquistoOlioTerzi->setEnabled(
        ComandiFinestre::disponibile(QStringLiteral("FrmArchivioDocAcquistoOlioTerzi")));
}

// First load: headings, names of the olive kinds and stored initial stocks, then the view of
// C/DEPOSITO for all olives. The boxes are filled before anything is calculated because
// ricalcolaEsistenze takes the initial stocks from their text, not from the database.
void FrmCommercio::carica()
{
    db::Database &db = ArchivioAperto::corrente().database();
    // Column t is category t, headed by the category's name.
    const auto nomi = TipiOlio::intestazioni(db);
    for (int t = 0; t < 6; ++t) {
        LblDescrizioneOlio[t]->setText(nomi[t].toUpper());
        m_titoliSoloCarico[t]->setText(nomi[t].toUpper());
    }
    const ContestoParametri &p = ContestoParametri::corrente();
    OptTipoOliveA->setText(testo(p.valore(QStringLiteral("TipoOliveA"))));
    OptTipoOliveB->setText(testo(p.valore(QStringLiteral("TipoOliveB"))));
    // The members hold the captions under a more general type, hence the cast back to QLabel to
    // set the text.
    qobject_cast<QLabel *>(m_righeEsistenza0)->setText(OptTipoOliveA->text());
    qobject_cast<QLabel *>(m_righeEsistenza1)->setText(OptTipoOliveB->text());
    const auto e0 = TipiOlio::esistenze(db, 0);
    const auto e1 = TipiOlio::esistenze(db, 1);
    for (int t = 0; t < 6; ++t) {
        TxtEsistenzaI_Olive0[t]->setText(Formato::testoNumero(e0[t]));
        TxtEsistenzaI_Olive1[t]->setText(Formato::testoNumero(e1[t]));
    }
    TipoOliveCorrente = -1;
    MagazzinoCorrente = 0;
    // C/DEPOSITO shows no initial stock rows. The constructor does not go through
    // aspettoMagazzino, so they are hidden here by hand.
    m_lblEsistCaption->hide();
    for (int t = 0; t < 6; ++t) {
        TxtEsistenzaI[t]->hide();
        TxtEsistenzaI_Olive0[t]->hide();
        TxtEsistenzaI_Olive1[t]->hide();
    }
    m_righeEsistenza0->hide();
    m_righeEsistenza1->hide();
    CalcolaGiacenzaGenerali();
}

// Reads the general figures and the detail for the current account and olive kind. m_generali has
// to be renewed first: mostraDettaglio may call ricalcolaEsistenze, which combines the two.
void FrmCommercio::CalcolaGiacenzaGenerali()
{
    db::Database &db = ArchivioAperto::corrente().database();
    m_generali = Giacenze::CalcolaGiacenzaGenerali(db, TipoOliveCorrente);
    mostraGenerali();
    m_dettaglio =
        Giacenze::DettagliMagazzino(db, Giacenze::Conto(MagazzinoCorrente), TipoOliveCorrente);
    mostraDettaglio();
}

void FrmCommercio::mostraGenerali()
{
    using Formato::testoNumero;
    const Giacenze::Generali &g = m_generali;
    auto scrivi = [](const Giacenze::Cifre &c, QLabel *e, QLabel *ca, QLabel *s, QLabel *gi) {
        e->setText(testoNumero(c.esistenzaI));
        ca->setText(testoNumero(c.carico));
        s->setText(testoNumero(c.scarico));
        gi->setText(testoNumero(c.giacenza()));
    };
    scrivi(g.cDeposito, LblCDepositoEsistenzaI, LblCDepositoCarico, LblCDepositoScarico,
           LblCDepositoGiacenza);
    // For C/PROPRIO and the grand total, the initial stock and the stock written here are replaced
    // by ricalcolaEsistenze whenever the detail carries initial stocks. Loads and unloads stay as
    // written.
    scrivi(g.cProprio, LblCProprioEsistenzaI, LblCProprioCarico, LblCProprioScarico,
           LblCProprioGiacenza);
    scrivi(g.totale, LblTotaleEsistenzaI, LblTotaleCarico, LblTotaleScarico, LblTotaleGiacenza);
    LblOliveProprieCarico->setText(testoNumero(g.oliveProprie));
    LblOliveAcquistateCarico->setText(testoNumero(g.oliveAcquistate));
    LblOlioAcquistatoCarico->setText(testoNumero(g.olioAcquistato));
    LblMolendaCarico->setText(testoNumero(g.molenda));
}

void FrmCommercio::mostraDettaglio()
{
    const Giacenze::Dettaglio &d = m_dettaglio;
    FrameDettagli->setTitle(d.titolo);
    for (int t = 0; t < 6; ++t) {
        // A source fills only the single load row; the labels of the full grid are hidden then, so
        // they are left alone.
        if (d.soloCaricoMostrato()) {
            LblSoloCarico[t]->setText(Formato::testoNumero(d.soloCarico[t]));
            continue;
        }
        LblCarico[t]->setText(Formato::testoNumero(d.carico[t]));
        LblScarico[t]->setText(Formato::testoNumero(d.scarico[t]));
        // Only C/DEPOSITO gets its stock here: custody at the start plus load minus unload, for
        // example 100 + 50 - 30 = 120. For a detail with initial stocks, ricalcolaEsistenze writes
        // this cell.
        if (d.conto == Giacenze::CDeposito)
            LblGiacenza[t]->setText(
                Formato::testoNumero(d.esistenzaCDeposito[t] + d.carico[t] - d.scarico[t]));
    }
    if (d.conEsistenza()) {
        // With all olives the computed row is shown; with one kind, that kind's own boxes and
        // caption. This runs after aspettoMagazzino, so for a detail with initial stocks the
        // visibility set here is the one that holds.
        const bool kind = TipoOliveCorrente != -1;
        m_righeEsistenza0->setVisible(TipoOliveCorrente == 0);
        m_righeEsistenza1->setVisible(TipoOliveCorrente == 1);
        for (int t = 0; t < 6; ++t) {
            TxtEsistenzaI[t]->setVisible(!kind);
            TxtEsistenzaI_Olive0[t]->setVisible(TipoOliveCorrente == 0);
            TxtEsistenzaI_Olive1[t]->setVisible(TipoOliveCorrente == 1);
        }
        // The initial stocks can be edited only for C/PROPRIO and one olive kind at a time. While
        // an edit is open the Save and Cancel frame is up, so the edit button must not come back.
        if (d.conto == Giacenze::CProprio && kind && !inModifica())
            m_frameModifica->show();
        ricalcolaEsistenze();
    }
}

// Gathers the initial stocks from the boxes and the loads and unloads from the last calculation,
// lets Giacenze::ricalcola work out the results in the same structure, and writes them to the
// labels. As it reads the boxes and not the stored values, the totals follow the user's typing
// before anything is saved. m_generali and m_dettaglio must already match the current choice.
void FrmCommercio::ricalcolaEsistenze()
{
    Giacenze::Ricalcolo r;
    r.tipoOlive = TipoOliveCorrente;
    for (int t = 0; t < 6; ++t) {
        r.olive0[t] = valoreBox(TxtEsistenzaI_Olive0[t]);
        r.olive1[t] = valoreBox(TxtEsistenzaI_Olive1[t]);
        r.carico[t] = m_dettaglio.carico[t];
        r.scarico[t] = m_dettaglio.scarico[t];
        // Custody is passed by column only for the grand total, where it is added to the column's
        // own initial stock below: 200 of its own and 100 in custody show as 300.
        if (m_dettaglio.conto == Giacenze::Totale)
            r.cDepositoEsistenzaTipo[t] = m_dettaglio.esistenzaCDeposito[t];
    }
    r.cProprioCarico = m_generali.cProprio.carico;
    r.cProprioScarico = m_generali.cProprio.scarico;
    r.cDepositoEsistenzaI = m_generali.cDeposito.esistenzaI;
    r.totaleCarico = m_generali.totale.carico;
    r.totaleScarico = m_generali.totale.scarico;
    Giacenze::ricalcola(r);
    using Formato::testoNumero;
    for (int t = 0; t < 6; ++t) {
        // In the grand total's detail a column's initial stock counts the producers' opening
        // custody placed in it, as its stock does.
        TxtEsistenzaI[t]->setText(testoNumero(r.esistenzaTipo[t] + r.cDepositoEsistenzaTipo[t]));
        if (m_dettaglio.conEsistenza())
            LblGiacenza[t]->setText(testoNumero(r.giacenza[t]));
    }
    // These labels can therefore contain values typed but not yet saved, and the chart takes the
    // C/PROPRIO stock from here.
    LblCProprioEsistenzaI->setText(testoNumero(r.cProprioEsistenzaI));
    LblCProprioGiacenza->setText(testoNumero(r.cProprioGiacenza));
    LblTotaleEsistenzaI->setText(testoNumero(r.totaleEsistenzaI));
    LblTotaleGiacenza->setText(testoNumero(r.totaleGiacenza));
}

// Sets colours and visibility for the current account and olive kind, without reading or writing a
// figure. It must run after MagazzinoCorrente and TipoOliveCorrente have been set, and before
// mostraDettaglio, which refines the initial stock rows.
void FrmCommercio::aspettoMagazzino()
{
    for (int i = 0; i < 7; ++i)
        OptMagazzino[i]->setStyleSheet(i == MagazzinoCorrente ? kStileScelto : kStileAltro);
    const int m = MagazzinoCorrente;
    const bool fonte = m >= 2 && m <= 5;
    // For a source the row is left as it is: its buttons are visible only from C/PROPRIO, and
    // hiding them would take away the button just clicked.
    if (!fonte)
        m_fonti->setVisible(m == 1);
    // The C/PROPRIO load and the four source loads share the same cells, so exactly one of the two
    // groups may be visible.
    m_caricoProprio->setVisible(!fonte);
    for (QLabel *l : {LblOliveProprieCarico, LblOliveAcquistateCarico, LblOlioAcquistatoCarico,
                      LblMolendaCarico})
        l->setVisible(fonte);
    m_soloCarico->setVisible(fonte);
    m_grigliaDettaglio->setVisible(!fonte);
    // Neither C/DEPOSITO nor the grand total can be edited. Hiding the Save frame loses nothing,
    // because both callers have already saved any open edit or given up the change.
    if (m == 0 || m == 6) {
        m_frameConferma->hide();
        m_frameModifica->hide();
        m_righeEsistenza0->hide();
        m_righeEsistenza1->hide();
        for (int t = 0; t < 6; ++t) {
            TxtEsistenzaI_Olive0[t]->hide();
            TxtEsistenzaI_Olive1[t]->hide();
        }
    }
    if (m == 0) {
        m_lblEsistCaption->hide();
        for (QLineEdit *e : TxtEsistenzaI)
            e->hide();
    } else if (m == 1 || m == 6) {
        m_lblEsistCaption->show();
        // When one olive kind is chosen, C/PROPRIO gives this row's place to that kind's own
        // boxes.
        for (QLineEdit *e : TxtEsistenzaI)
            e->setVisible(TipoOliveCorrente == -1 || m == 6);
        if (m == 1)
            m_frameModifica->setVisible(TipoOliveCorrente != -1 && !inModifica());
    }
}

// Changes the account shown; false means that the view has not changed because an open edit could
// not be saved.
bool FrmCommercio::SceltaMagazzino(int indice)
{
    if (inModifica() && !CmdSalva_Click()) {
        // The click has already moved the mark to the new button, so it is put back on the account
        // still shown.
        OptMagazzino[MagazzinoCorrente]->setChecked(true);
        return false;
    }
    MagazzinoCorrente = indice;
    // Needed for calls that do not come from a click, such as the one in Refresh; after a click it
    // changes nothing.
    OptMagazzino[indice]->setChecked(true);
    aspettoMagazzino();
    // Only the detail is read again: the general figures depend on the olive kind, not on the
    // account chosen.
    m_dettaglio = Giacenze::DettagliMagazzino(ArchivioAperto::corrente().database(),
                                              Giacenze::Conto(indice), TipoOliveCorrente);
    // mostraDettaglio does not always write all three rows: a source writes none of them, and the
    // stock is filled only for some accounts. Zeroing them first keeps the previous account's
    // figures from staying behind.
    for (int t = 0; t < 6; ++t) {
        LblCarico[t]->setText(QStringLiteral("0"));
        LblScarico[t]->setText(QStringLiteral("0"));
        LblGiacenza[t]->setText(QStringLiteral("0"));
    }
    mostraDettaglio();
    return true;
}

// Changes the olive kind: 0 or 1 for one kind, -1 for all. The kind affects the general figures as
// well as the detail, so both are calculated again, unlike a change of account.
bool FrmCommercio::SceltaTipoOlive(int tipo)
{
    if (inModifica() && !CmdSalva_Click()) {
        (TipoOliveCorrente == 0   ? OptTipoOliveA
         : TipoOliveCorrente == 1 ? OptTipoOliveB
                                  : OptTutti)
            ->setChecked(true);
        return false;
    }
    TipoOliveCorrente = tipo;
    (tipo == 0 ? OptTipoOliveA : tipo == 1 ? OptTipoOliveB : OptTutti)->setChecked(true);
    // aspettoMagazzino does not touch the edit button in the source views, so it is hidden here
    // for any account: without a single kind there are no boxes to edit.
    if (tipo == -1)
        m_frameModifica->hide();
    aspettoMagazzino();
    CalcolaGiacenzaGenerali();
    return true;
}

// Choosing the current account again saves an open edit before the figures are read. If that save
// is refused, the figures stay as they are and the edit stays open.
void FrmCommercio::Refresh()
{
    if (SceltaMagazzino(MagazzinoCorrente))
        CalcolaGiacenzaGenerali();
}

// Locks or frees the six boxes of one olive kind. The green background marks the locked ones; an
// empty style brings back the normal look.
void FrmCommercio::bloccaKind(int kind, bool bloccato)
{
    for (QLineEdit *e : kind == 0 ? TxtEsistenzaI_Olive0 : TxtEsistenzaI_Olive1) {
        e->setReadOnly(bloccato);
        e->setStyleSheet(bloccato ? kStileBloccato : QString());
    }
}

void FrmCommercio::CmdModifica_Click()
{
    if (TipoOliveCorrente == -1)
        return;
    // The kind being edited is kept apart from TipoOliveCorrente, so saving, cancelling and
    // unlocking all act on the boxes the edit was opened for. CmdSalva_Click and CmdAnnulla_Click
    // set it back to -1 when the edit ends.
    m_kindInModifica = TipoOliveCorrente;
    bloccaKind(m_kindInModifica, false);
    (m_kindInModifica == 0 ? TxtEsistenzaI_Olive0 : TxtEsistenzaI_Olive1)[0]->setFocus();
    m_frameConferma->show();
    m_frameModifica->hide();
}

// True means that no edit stands in the way, including when there was none to save;
// SceltaMagazzino and SceltaTipoOlive rely on this to go on. On false the boxes stay open with the
// text as typed, so the user can correct it or try again.
bool FrmCommercio::CmdSalva_Click()
{
    if (!inModifica())
        return true;
    const auto &caselle = m_kindInModifica == 0 ? TxtEsistenzaI_Olive0 : TxtEsistenzaI_Olive1;
    std::array<QString, 6> testi;
    for (int t = 0; t < 6; ++t)
        testi[t] = caselle[t]->text();
    const auto lettura = TipiOlio::leggiEsistenze(testi);
    // No values means that a box could not be accepted, and nothing has been stored yet. errata is
    // that box's index, used for its heading in the message and for the focus; a category without
    // a name is given by number, for example "2".
    if (!lettura.valori) {
        const QString nome = LblDescrizioneOlio[lettura.errata]->text();
        Messaggi::corrente().avviso(
            QStringLiteral("Esistenza iniziale non valida: correggere la casella %1.")
                .arg(nome.isEmpty() ? QString::number(lettura.errata) : nome));
        caselle[lettura.errata]->setFocus();
        return false;
    }
    // A database error is recorded, shown and turned into false, so the caller does not leave a
    // view whose changes were not stored. Other exceptions pass on to the caller.
    try {
        TipiOlio::salvaEsistenze(ArchivioAperto::corrente().database(), m_kindInModifica,
                                 *lettura.valori);
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(ErroriDatabase::Registra(e, QString::fromLatin1(kModulo),
                                                             QStringLiteral("CmdSalva_Click")));
        return false;
    }
    // The edit is closed only now that the values are stored. From here the change can no longer
    // be cancelled, since CmdAnnulla_Click reads back what the database holds.
    bloccaKind(m_kindInModifica, true);
    m_kindInModifica = -1;
    m_frameConferma->hide();
    m_frameModifica->show();
    // Takes the focus away from the boxes, which are read-only again.
    CmdAcquistoOlioTerzi->setFocus();
    return true;
}

void FrmCommercio::CmdAnnulla_Click()
{
    if (!inModifica())
        return;
    const int kind = m_kindInModifica;
    // No copy is kept when an edit begins, so the earlier values are read again from the database.
    const auto valori = TipiOlio::esistenze(ArchivioAperto::corrente().database(), kind);
    auto &caselle = kind == 0 ? TxtEsistenzaI_Olive0 : TxtEsistenzaI_Olive1;
    for (int t = 0; t < 6; ++t)
        caselle[t]->setText(Formato::testoNumero(valori[t]));
    bloccaKind(kind, true);
    m_kindInModifica = -1;
    m_frameConferma->hide();
    m_frameModifica->show();
    // setText does not raise textEdited, so the totals would otherwise keep reflecting the
    // discarded typing.
    ricalcolaEsistenze();
}

// Swaps the stock regions for the chart. The bar only counts from 0 to 300 and measures no work;
// the drawing comes after it has closed.
void FrmCommercio::CmdGrafico_Click()
{
    FrmProgressbar barra(this);
    barra.barra()->setRange(0, 300);
    barra.Label1->setText(QStringLiteral("Elaborazione grafico in corso...."));
    barra.show();
    for (int i = 0; i <= 300; ++i) {
        barra.barra()->setValue(i);
        // Lets the bar repaint during the loop, which otherwise would not return to the event loop
        // until the end.
        QApplication::processEvents();
    }
    m_magazzini->hide();
    FrameDettagli->hide();
    FrameGrafico->show();
    CmdGrafico->hide();
    barra.close();
    disegnaGrafico();
}

// Accepts only a known chart name followed by (2D) or (3D); the combo is editable, so other text
// can arrive, and it leaves the last type in force. "Area (3D)" is cut to "Area", found among the
// known names and kept as "Area (2D)".
void FrmCommercio::CmbTipoGrafico_Scelta(const QString &testo)
{
    static const QStringList noti = {QStringLiteral("Barre"), QStringLiteral("Incrementi"),
                                     QStringLiteral("Torta"), QStringLiteral("Dispersione"),
                                     QStringLiteral("Area")};
    QString base = testo;
    base.remove(QStringLiteral(" (2D)")).remove(QStringLiteral(" (3D)"));
    if (!testo.endsWith(QStringLiteral("(2D)")) && !testo.endsWith(QStringLiteral("(3D)")))
        return;
    if (!noti.contains(base))
        return;
    // A 3D chart is drawn as its 2D counterpart.
    m_tipoGrafico = base + QStringLiteral(" (2D)");
    // While the chart is hidden the type is only remembered; CmdGrafico_Click draws with it when
    // the chart is opened.
    if (FrameGrafico->isVisible())
        disegnaGrafico();
}

// Draws the C/PROPRIO and C/DEPOSITO stocks as a new chart of the current type. The values are
// read from the labels, so the chart matches the figures of the window for the chosen olive kind,
// and text that is not a number counts as 0.
void FrmCommercio::disegnaGrafico()
{
    const double proprio = Formato::leggiNumero(LblCProprioGiacenza->text()).value_or(0);
    const double deposito = Formato::leggiNumero(LblCDepositoGiacenza->text()).value_or(0);
    auto *chart = new QChart;
    const QString tipo = m_tipoGrafico;
    if (tipo.startsWith(QStringLiteral("Torta"))) {
        auto *s = new QPieSeries;
        // A slice cannot have a negative size, so a stock of -20 is drawn as 0. The other chart
        // types keep the sign.
        s->append(QStringLiteral("C/Proprio"), std::max(proprio, 0.0));
        s->append(QStringLiteral("C/Deposito"), std::max(deposito, 0.0));
        chart->addSeries(s);
    } else if (tipo.startsWith(QStringLiteral("Barre"))) {
        auto *s = new QBarSeries;
        auto *a = new QBarSet(QStringLiteral("C/Proprio"));
        *a << proprio;
        auto *b = new QBarSet(QStringLiteral("C/Deposito"));
        *b << deposito;
        s->append(a);
        s->append(b);
        chart->addSeries(s);
    } else {
        for (const auto &[nome, valore] : {std::pair{QStringLiteral("C/Proprio"), proprio},
                                           std::pair{QStringLiteral("C/Deposito"), deposito}}) {
            // Dispersione gives points; the types left over, Incrementi and Area, are drawn as
            // lines. The casts give both branches one common type, as the conditional operator
            // requires.
            QXYSeries *s = tipo.startsWith(QStringLiteral("Dispersione"))
                               ? static_cast<QXYSeries *>(new QScatterSeries)
                               : static_cast<QXYSeries *>(new QLineSeries);
            s->setName(nome);
            // There is one value per account and no time scale, so the same value at 0 and at 1
            // gives a level line, or two points at the same height.
            s->append(0, valore);
            s->append(1, valore);
            chart->addSeries(s);
        }
    }
    // The axes are made from the series already in the chart, so this has to follow the addSeries
    // calls.
    chart->createDefaultAxes();
    // A new chart starts with its own legend setting, so the state of the box is applied at each
    // drawing.
    chart->legend()->setVisible(Check1->checkState() != Qt::Unchecked);
    // setChart hands the previous chart back to the caller, who must delete it. It is fetched
    // before the swap and deleted after, so the view never holds a deleted chart.
    QChart *vecchio = GraficoMagazzino->chart();
    GraficoMagazzino->setChart(chart);
    delete vecchio;
}

// Opens a window by its registered name, doing nothing if it is not available. The Refresh comes
// after the call returns, to pick up documents that may have changed the stock; it also saves an
// open edit of the initial stocks.
void FrmCommercio::apriDocumento(const QString &finestra, bool aggiorna)
{
    if (!ComandiFinestre::disponibile(finestra))
        return;
    ComandiFinestre::apri(finestra, this);
    if (aggiorna)
        Refresh();
}

void FrmCommercio::keyPressEvent(QKeyEvent *e)
{
    // F5, F6 and F7 do the same as the DDT, deferred invoice and immediate invoice buttons, with
    // the same refresh flags. A change to one of those buttons has to be repeated here.
    switch (e->key()) {
    case Qt::Key_F5:
        Guardia::esegui(QString::fromLatin1(kModulo), QStringLiteral("F5"),
                        [this] { apriDocumento(QStringLiteral("FrmDDTVenditaOlio"), true); });
        return;
    case Qt::Key_F6:
        Guardia::esegui(QString::fromLatin1(kModulo), QStringLiteral("F6"),
                        [this] { apriDocumento(QStringLiteral("FrmCumulaFattureOlio"), false); });
        return;
    case Qt::Key_F7:
        Guardia::esegui(QString::fromLatin1(kModulo), QStringLiteral("F7"),
                        [this] { apriDocumento(QStringLiteral("FrmFatturaVenditaOlio"), true); });
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
