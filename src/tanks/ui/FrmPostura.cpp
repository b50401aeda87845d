/*
 * Shows and edits one tank: its master data, the kilograms and litres that went in and out by
 * kind, and a bar chart of its content against its capacity. Nuovo and Modifica run the window
 * modally; the first proposes an ID, the second loads the tank and has CalcolaCapacitaResidua work
 * out the totals. The Tipi table drives both the building and the filling of the content grid, so
 * a kind is added or removed there. Salva gathers the boxes, hands them to Postura::Salva and
 * closes the window only on success.
 */
#include "tanks/ui/FrmPostura.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/ui/Anagrafiche.h"
#include "tanks/ElencoPosture.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

// Written by Salva after a successful save and read by Nuovo once its window has closed; 0 until
// the first save.
qint32 FrmPostura::s_ultimoSalvato = 0;

namespace {

using Voce = MovimentiPostura::Voce;

// One row of the content grid. `membro` is both the key in m_chili and m_litri and the core of the
// label names: "Molenda" gives LblMolenda for kilograms and LblMolendaL for litres. `valore`
// points at the TotaliPostura member shown there, so one loop can fill all the rows.
struct Tipo
{
    const char *membro;
    const char *didascalia;
    const char *nomeDidascalia; // empty: not clickable
    bool scarico;
    // The ledger a click opens; not used when the caption has no name.
    Voce voce;
    qint32 TotaliPostura::*valore;
};

// The order of the entries is the order of the rows within each side. `membro` must be unique
// across both sides, since a repeated key would replace the earlier labels in the maps.
const Tipo Tipi[] = {
    {"TotOlioOliveProprie", "Olio da Olive Proprie:", "LblCaricoOliveProprie", false,
     Voce::OliveProprie, &TotaliPostura::TotOlioOliveProprie},
    {"TotOlioOliveAcquistate", "Olio da Olive Acquistate:", "LblCaricoOliveAcquistate", false,
     Voce::OliveAcquistate, &TotaliPostura::TotOlioOliveAcquistate},
    {"TotOlioAcquistato", "Olio Acquistato da Prod.:", "LblCaricoOlioAcquistatoProd", false,
     Voce::AcquistatoProduttori, &TotaliPostura::TotOlioAcquistato},
    {"TotOlioAcquistatoTerzi", "Olio Acquistato da Terzi:", "LblCaricoOlioAcquistatoTerzi", false,
     Voce::AcquistatoDaTerzi, &TotaliPostura::TotOlioAcquistatoTerzi},
    {"TotOlioInCDeposito", "Olio in C/Deposito:", "LblCaricoOlioCDeposito", false,
     Voce::CaricatoCDeposito, &TotaliPostura::TotOlioInCDeposito},
    {"Molenda", "Molenda:", "LblCaricoMolenda", false, Voce::Molenda, &TotaliPostura::Molenda},
    {"OlioTrasferitoC", "Trasferimento:", "LblCaricoTrasferimento", false, Voce::TransfCarico,
     &TotaliPostura::OlioTrasferitoC},
    {"ConfezionamentoC", "Confezionamento", "", false, Voce::Tutti,
     &TotaliPostura::ConfezionamentoC},
    {"TotOlioDaCDeposito", "Olio da C/Deposito:", "LblScaricoOlioCDeposito", true,
     Voce::ScaricatoCDeposito, &TotaliPostura::TotOlioDaCDeposito},
    {"TotOlioVenduto", "Vendita a Terzi:", "LblScaricoVenditaOlio", true, Voce::Venduto,
     &TotaliPostura::TotOlioVenduto},
    {"OlioTrasferitoS", "Trasferimento:", "LblScaricoOlioTrasferimento", true, Voce::TransfScarico,
     &TotaliPostura::OlioTrasferitoS},
    {"ConfezionamentoS", "Confezionamento", "", true, Voce::Tutti,
     &TotaliPostura::ConfezionamentoS},
};

const QString DataVuota = QStringLiteral("__/__/____");

// The text of a masked date box: the date typed, or empty.
QString testoData(const QLineEdit *campo)
{
    // With no digits typed the text is just the separators. A half-typed date such as "12//" is
    // returned as it stands.
    const QString t = campo->text();
    return t == QStringLiteral("//") ? QString() : t;
}

QLabel *etichetta(QWidget *padre, const QString &testo, const QString &nome = {})
{
    auto *l = new QLabel(testo, padre);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

} // namespace

// The two build methods come first, because the connections further down need the widgets and the
// m_litri labels they create. CmbOrigine is still empty when this ends; PulisciControlli fills it.
FrmPostura::FrmPostura(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPostura"));
    setWindowTitle(QStringLiteral("Postura"));

    auto *campi = new QGridLayout;
    costruisciCampi(campi);
    auto *contenuto = new QGridLayout;
    costruisciContenuto(contenuto);

    auto *riquadro = new QGroupBox(QStringLiteral("SITUAZIONE POSTURA"), this);
    m_grafico = new QChart;
    m_grafico->legend()->hide();
    // The view takes ownership of the chart; m_grafico is kept for redrawing it.
    Grafico = new QChartView(m_grafico, riquadro);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setMinimumSize(220, 260);
    auto *lr = new QVBoxLayout(riquadro);
    lr->addWidget(Grafico);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));
    // Otherwise Enter in a field could press one of these buttons and save or close the window.
    for (QPushButton *p : {CmdOK, CmdChiudi})
        p->setAutoDefault(false);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdChiudi);

    auto *sinistra = new QVBoxLayout;
    sinistra->addLayout(campi);
    sinistra->addLayout(contenuto);
    auto *sopra = new QHBoxLayout;
    sopra->addLayout(sinistra, 3);
    sopra->addWidget(riquadro, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sopra);
    layout->addLayout(pulsanti);

    // The oil types of the installation's kind.
    for (const Postura::Categoria &c :
         Postura::Categorie(ArchivioAperto::corrente().database(), GLOBALI::ModoSansificio()))
        CmbTipoOlio->addItem(c.Descrizione, c.Id);
    // Adding the first item selected it; the reset keeps a new tank from starting with an oil type
    // nobody chose.
    CmbTipoOlio->setCurrentIndex(-1);

    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmPostura::Salva);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    // toggled also fires when code sets the box, so CaricaDati locks the fields as soon as it
    // loads the flag.
    Guardia::collega(ChkTrasmettiSIAN, &QCheckBox::toggled, this, [this] { applicaBloccoSIAN(); });
    // The two cold-process boxes exclude each other.
    Guardia::collega(ChkMF, &QCheckBox::clicked, this, [this] { ChkPSF->setChecked(false); });
    // clicked fires for the user's click and not for setChecked, so loading a tank shows both
    // flags just as stored.
    Guardia::collega(ChkPSF, &QCheckBox::clicked, this, [this] { ChkMF->setChecked(false); });
    // activated answers the user's choice alone; CaricaDati redraws the chart itself.
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this, [this] { DisegnaGrafico(); });
    Guardia::collega(CmdCambiaFornitoreAffittuario, &QPushButton::clicked, this,
                     [this] { scegliFornitore(TxtCodiceFornitoreAffittuario); });
    Guardia::collega(CmdCambiaFornitoreDeposito, &QPushButton::clicked, this,
                     [this] { scegliFornitore(TxtCodiceFornitoreDeposito); });
    // Ties a box to its litres label. textChanged fires on setText as well as on typing, so totals
    // written by mostraTotali update their litres without further code.
    const auto litriDi = [this](QLineEdit *campo, QLabel *l) {
        Guardia::collega(campo, &QLineEdit::textChanged, this, [campo, l] {
            l->setText(ContenutoPostura::Litri(FUNZIONI::ValoreNumerico(QVariant(campo->text()))));
        });
    };
    litriDi(TxtCapacita, LblCapacitaL);
    litriDi(TxtEsistenzaI, LblEsistenzaIL);
    litriDi(TxtTotCarico, m_litri.value(QStringLiteral("TotCarico")));
    litriDi(TxtTotScarico, m_litri.value(QStringLiteral("TotScarico")));
    litriDi(TxtCapacitaResidua, m_litri.value(QStringLiteral("CapacitaResidua")));
    // Lets eventFilter see the focus leave the capacity box.
    TxtCapacita->installEventFilter(this);
    ConvenzioniTastiera::segnaNumerico(TxtCapacita);
    ConvenzioniTastiera::segnaNumerico(TxtEsistenzaI);
    ConvenzioniTastiera::installa(this);
}

void FrmPostura::costruisciCampi(QGridLayout *g)
{
    const auto spunta = [this](const char *testoCasella, const char *nome) {
        auto *c = new QCheckBox(QString::fromUtf8(testoCasella), this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    TxtID = Controlli::casella(this, "TxtID");
    TxtDescrizione = Controlli::casella(this, "TxtDescrizione");
    TxtCapacita = Controlli::casella(this, "TxtCapacita");
    CmbTipoOlio = new QComboBox(this);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    CmbOrigine = new QComboBox(this);
    CmbOrigine->setObjectName(QStringLiteral("CmbOrigine"));
    ChkConfezionato = spunta("Confezionato", "ChkConfezionato");
    ChkMF = spunta("Estratto a  Freddo", "ChkMF");
    ChkPSF = spunta("Prima Spremitura a Freddo", "ChkPSF");
    ChkBio = spunta("Biologico", "ChkBio");
    ChkTrasmettiSIAN = spunta("Trasmessa al SIAN", "ChkTrasmettiSIAN");
    TxtDataEsistenzaI = Controlli::casellaData(this, "TxtDataEsistenzaI");
    TxtCodiceFornitoreAffittuario = Controlli::casella(this, "TxtCodiceFornitoreAffittuario");
    TxtCodiceFornitoreAffittuario->setMaxLength(50);
    CmdCambiaFornitoreAffittuario = new QPushButton(QStringLiteral("..."), this);
    CmdCambiaFornitoreAffittuario->setObjectName(QStringLiteral("CmdCambiaFornitoreAffittuario"));
    TxtCodiceFornitoreDeposito = Controlli::casella(this, "TxtCodiceFornitoreDeposito");
    TxtCodiceFornitoreDeposito->setMaxLength(50);
    CmdCambiaFornitoreDeposito = new QPushButton(QStringLiteral("..."), this);
    CmdCambiaFornitoreDeposito->setObjectName(QStringLiteral("CmdCambiaFornitoreDeposito"));
    TxtDataFineContratto = Controlli::casellaData(this, "TxtDataFineContratto");
    // These buttons must not react to Enter in a field either.
    for (QPushButton *p : {CmdCambiaFornitoreAffittuario, CmdCambiaFornitoreDeposito}) {
        p->setAutoDefault(false);
        p->setMaximumWidth(30);
    }

    int r = 0;
    g->addWidget(etichetta(this, QStringLiteral("ID")), r, 0);
    g->addWidget(TxtID, r, 1);
    g->addWidget(etichetta(this, QStringLiteral("Descrizione")), r, 2);
    g->addWidget(TxtDescrizione, r, 3, 1, 3);
    ++r;
    g->addWidget(etichetta(this, QStringLiteral("Capacita (Kg)")), r, 0);
    g->addWidget(TxtCapacita, r, 1);
    LblCapacitaL = etichetta(this, QStringLiteral("0"), QStringLiteral("LblCapacitaL"));
    g->addWidget(LblCapacitaL, r, 2);
    g->addWidget(etichetta(this, QStringLiteral("Tipo Olio")), r, 3);
    g->addWidget(CmbTipoOlio, r, 4, 1, 2);
    ++r;
    g->addWidget(etichetta(this, QStringLiteral("Origine Olio")), r, 0);
    g->addWidget(CmbOrigine, r, 1);
    g->addWidget(ChkConfezionato, r, 2);
    g->addWidget(ChkMF, r, 3);
    g->addWidget(ChkPSF, r, 4);
    g->addWidget(ChkBio, r, 5);
    ++r;
    g->addWidget(ChkTrasmettiSIAN, r, 0, 1, 2);
    g->addWidget(etichetta(this, QStringLiteral("Data esistenza iniziale:")), r, 2);
    g->addWidget(TxtDataEsistenzaI, r, 3);
    g->addWidget(etichetta(this, QStringLiteral("Data fine contatto")), r, 4);
    g->addWidget(TxtDataFineContratto, r, 5);
    ++r;
    g->addWidget(etichetta(this, QStringLiteral("Codice fornitore affittuario silos")), r, 0, 1, 2);
    g->addWidget(TxtCodiceFornitoreAffittuario, r, 2);
    g->addWidget(CmdCambiaFornitoreAffittuario, r, 3, Qt::AlignLeft);
    ++r;
    g->addWidget(etichetta(this, QStringLiteral("Codice fornitore deposito silos")), r, 0, 1, 2);
    g->addWidget(TxtCodiceFornitoreDeposito, r, 2);
    g->addWidget(CmdCambiaFornitoreDeposito, r, 3, Qt::AlignLeft);
}

// Load uses columns 0 to 2 and unload columns 3 to 5. The opening stock is typed by the user, so
// it is built apart from the Tipi rows, which are plain labels.
void FrmPostura::costruisciContenuto(QGridLayout *g)
{
    // Two sides: caption, kilograms, litres on each.
    g->addWidget(etichetta(this, QStringLiteral("<b>CARICO</b>")), 0, 0);
    g->addWidget(etichetta(this, QStringLiteral("Litri")), 0, 2);
    g->addWidget(etichetta(this, QStringLiteral("<b>SCARICO</b>")), 0, 3);
    g->addWidget(etichetta(this, QStringLiteral("Litri")), 0, 5);

    TxtEsistenzaI = new QLineEdit(this);
    TxtEsistenzaI->setObjectName(QStringLiteral("TxtEsistenzaI"));
    TxtEsistenzaI->setAlignment(Qt::AlignRight);
    LblEsistenzaIL = etichetta(this, QStringLiteral("0"), QStringLiteral("LblEsistenzaIL"));
    g->addWidget(etichetta(this, QStringLiteral("Esistenza Iniz. Kg:")), 1, 0);
    g->addWidget(TxtEsistenzaI, 1, 1);
    g->addWidget(LblEsistenzaIL, 1, 2);

    // The next free row of each side. Load starts at 2 because row 1 holds the opening stock,
    // unload at 1. The eight load kinds take rows 2 to 9, the four unload kinds rows 1 to 4.
    int righe[2] = {2, 1};
    for (const Tipo &t : Tipi) {
        const QString membro = QString::fromLatin1(t.membro);
        const int colonna = t.scarico ? 3 : 0;
        // A reference, so that ++r at the end moves on just the side this kind belongs to.
        int &r = righe[t.scarico ? 1 : 0];
        QLabel *d =
            etichetta(this, QString::fromUtf8(t.didascalia), QString::fromLatin1(t.nomeDidascalia));
        // A kind with an empty caption name gets no event filter and no entry in m_voci, so
        // clicking it opens nothing.
        if (*t.nomeDidascalia) {
            // A clickable caption: the ledger of that kind.
            d->setCursor(Qt::PointingHandCursor);
            d->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
            d->installEventFilter(this);
            // eventFilter finds the ledger to open by the label that was clicked.
            m_voci.insert(d, t.voce);
        }
        QLabel *kg = etichetta(this, QStringLiteral("0"), QStringLiteral("Lbl") + membro);
        kg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QLabel *l = etichetta(this, QStringLiteral("0"), QStringLiteral("Lbl%1L").arg(membro));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_chili.insert(membro, kg);
        m_litri.insert(membro, l);
        g->addWidget(d, r, colonna);
        g->addWidget(kg, r, colonna + 1);
        g->addWidget(l, r, colonna + 2);
        ++r;
    }
    // The first row free on both sides: load ends with 10 as its next row and unload with 5, so
    // the totals stand on row 10 and the residual capacity on row 11.
    const int fondo = std::max(righe[0], righe[1]);
    TxtTotCarico = Controlli::casellaNumero(this, "TxtTotCarico", true);
    TxtTotScarico = Controlli::casellaNumero(this, "TxtTotScarico", true);
    TxtCapacitaResidua = Controlli::casellaNumero(this, "TxtCapacitaResidua", true);
    const struct
    {
        const char *testo;
        QLineEdit *campo;
        const char *membro;
        int riga, colonna;
    } totali[] = {{"Tot. Carico (Kg):", TxtTotCarico, "TotCarico", fondo, 0},
                  {"Tot. Scarico (Kg) :", TxtTotScarico, "TotScarico", fondo, 3},
                  {"Cap. Residua (Kg) :", TxtCapacitaResidua, "CapacitaResidua", fondo + 1, 3}};
    for (const auto &t : totali) {
        const QString membro = QString::fromLatin1(t.membro);
        QLabel *l = etichetta(this, QStringLiteral("0"), QStringLiteral("Lbl%1L").arg(membro));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Kept together with the labels of the kinds, so that the constructor can tie them to
        // their boxes and PulisciControlli resets them in the same loop.
        m_litri.insert(membro, l);
        g->addWidget(etichetta(this, QString::fromUtf8(t.testo)), t.riga, t.colonna);
        g->addWidget(t.campo, t.riga, t.colonna + 1);
        g->addWidget(l, t.riga, t.colonna + 2);
    }
}

// Gives null when no label bears the name. Captions built without a name cannot be found this way.
QLabel *FrmPostura::didascalia(const QString &nome) const
{
    return findChild<QLabel *>(nome);
}

// The window is modal, so s_ultimoSalvato is read after Salva has had its chance to write it.
QString FrmPostura::Nuovo(QWidget *principale)
{
    FrmPostura finestra(principale);
    finestra.preparaNuovo();
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
    return QString::number(s_ultimoSalvato);
}

// m_modifica tells Salva that the tank already exists. The ID box is disabled because the save
// takes the tank's ID from its text. An ID that is not found still opens the window.
void FrmPostura::Modifica(QWidget *principale, const QString &id)
{
    FrmPostura finestra(principale);
    finestra.m_modifica = true;
    finestra.TxtID->setEnabled(false);
    finestra.CaricaDati(id);
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.exec();
}

void FrmPostura::preparaNuovo()
{
    m_modifica = false;
    // This clears the ID box too, so the proposed ID has to be written afterwards.
    PulisciControlli();
    TxtID->setEnabled(true);
    TxtID->setText(
        QString::number(ElencoPosture::ProponiNuovoID(ArchivioAperto::corrente().database())));
    // A new tank has no movements, so its content is 0. The chart is not drawn here: it first
    // appears when an oil type is chosen or the capacity box is left.
    m_totali = {};
}

// Shared by a new tank and a load. The oil type list is not refilled here, since the constructor
// fills it once.
void FrmPostura::PulisciControlli()
{
    TxtID->clear();
    TxtDescrizione->clear();
    TxtCapacita->clear();
    TxtDataEsistenzaI->setText(Formato::data(ElencoPosture::DataEsistenzaProposta(
        ContestoParametri::corrente(), GLOBALI::stato().DataLavoro)));
    ChkTrasmettiSIAN->setChecked(false);
    // Called outright because unticking a box that is already unticked fires no toggled.
    applicaBloccoSIAN();
    for (QLineEdit *t : {TxtTotCarico, TxtTotScarico, TxtCapacitaResidua, TxtEsistenzaI})
        t->setText(QStringLiteral("0"));
    for (QLabel *l : std::as_const(m_chili))
        l->setText(QStringLiteral("0"));
    for (QLabel *l : std::as_const(m_litri))
        l->setText(QStringLiteral("0"));
    TxtDataFineContratto->clear();
    TxtCodiceFornitoreAffittuario->clear();
    TxtCodiceFornitoreDeposito->clear();
    // Emptied first, or each call would add the three origins again. Their order is the stored
    // IDOrigine: "Italia" is 0, "DOP" 1 and "-" 2.
    CmbOrigine->clear();
    CmbOrigine->addItems({QStringLiteral("Italia"), QStringLiteral("DOP"), QStringLiteral("-")});
    CmbOrigine->setCurrentIndex(-1);
}

void FrmPostura::CaricaDati(const QString &id)
{
    PulisciControlli();
    bool numero = false;
    const qint32 chiave = id.trimmed().toInt(&numero);
    db::Database &db = ArchivioAperto::corrente().database();
    // An ID that is not a whole number is not looked up and counts as not found.
    const std::optional<Postura::DatiPostura> d =
        numero ? Postura::Leggi(db, chiave) : std::nullopt;
    if (!d)
        return; // no such tank: the window stays cleared
    TxtID->setText(d->ID);
    TxtDescrizione->setText(d->Descrizione);
    TxtCapacita->setText(d->Capacita);
    // A type missing from the list, which holds those of the installation's kind, leaves the box
    // without a selection.
    CmbTipoOlio->setCurrentIndex(CmbTipoOlio->findData(d->IDTipoOlio.toInt()));
    // Just 0 to 2 have an entry in the list; a stored 5, for example, selects nothing.
    CmbOrigine->setCurrentIndex(d->IDOrigine >= 0 && d->IDOrigine < 3 ? d->IDOrigine : -1);
    ChkConfezionato->setChecked(d->Confezionato);
    ChkMF->setChecked(d->MF);
    ChkPSF->setChecked(d->PSF);
    ChkBio->setChecked(d->bio);
    // This may disable several boxes, yet the setText calls that follow still work: disabling
    // stops the user, not the code.
    ChkTrasmettiSIAN->setChecked(d->TrasmessaSian);
    TxtEsistenzaI->setText(d->EsistenzaI);
    TxtDataEsistenzaI->setText(d->DataEsistenzaI);
    TxtCodiceFornitoreAffittuario->setText(d->CodiceFornitoreAffittuario);
    TxtCodiceFornitoreDeposito->setText(d->CodiceFornitoreDeposito);
    TxtDataFineContratto->setText(d->DataFineContratto);

    // The totals are worked out from the archive and not from the boxes, so typing another opening
    // stock does not change them until the tank is loaded again.
    m_totali = ContenutoPostura::CalcolaCapacitaResidua(db, chiave);
    // The top of the chart's scale; lasciaCapacita replaces it with the typed capacity.
    m_massimo = m_totali.Capacita;
    mostraTotali();
    DisegnaGrafico();
    applicaBloccoSIAN();
}

// Walks the same table that built the labels, so each key is present in both maps; a missing one
// would give a null label here.
void FrmPostura::mostraTotali()
{
    for (const Tipo &t : Tipi) {
        const QString membro = QString::fromLatin1(t.membro);
        const qint32 kg = m_totali.*(t.valore);
        m_chili.value(membro)->setText(QString::number(kg));
        m_litri.value(membro)->setText(ContenutoPostura::Litri(kg));
    }
    // These three writes also refresh the matching litres labels, through textChanged.
    TxtTotCarico->setText(QString::number(m_totali.TotCarico));
    TxtTotScarico->setText(QString::number(m_totali.TotScarico));
    TxtCapacitaResidua->setText(QString::number(m_totali.CapacitaResidua));
}

// The SIAN box itself stays enabled, so unticking it opens the fields again.
void FrmPostura::applicaBloccoSIAN()
{
    // Data already sent to SIAN stays as sent; description, capacity, suppliers, contract date
    // and the first cold pressing are never locked.
    const bool libero = !ChkTrasmettiSIAN->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{CmbTipoOlio, CmbOrigine, ChkMF, ChkBio, TxtEsistenzaI,
                                          TxtDataEsistenzaI, ChkConfezionato})
        w->setEnabled(libero);
}

QString FrmPostura::graficoEtichetta() const
{
    return Formato::numero(double(m_totali.Contenuto()), QStringLiteral("###,###,##0")) +
           QStringLiteral(" Kg");
}

// Rebuilds the whole chart from m_totali and m_massimo, so both must be up to date before the
// call.
void FrmPostura::DisegnaGrafico()
{
    m_grafico->removeAllSeries();
    // removeAllSeries leaves the axes in place; without this loop each redraw would show one more.
    for (QAbstractAxis *a : m_grafico->axes())
        m_grafico->removeAxis(a);
    auto *barra = new QBarSet(graficoEtichetta());
    *barra << m_totali.Contenuto();
    auto *serie = new QBarSeries;
    serie->append(barra);
    serie->setLabelsVisible(true);
    // The format holds no @value placeholder, so the bar carries this ready text with "Kg" and not
    // the bare number.
    serie->setLabelsFormat(graficoEtichetta());
    m_grafico->addSeries(serie);
    auto *asse = new QValueAxis;
    // The axis ends at the capacity: with 10000 and a content of 2500 the bar fills a quarter. A
    // capacity of 0 or less uses 1, because a range from 0 to 0 would have no height.
    asse->setRange(0, m_massimo > 0 ? m_massimo : 1);
    // Whole kilograms written the Italian way: "10.000", not "10000.0".
    m_grafico->setLocale(Ambiente::locale());
    m_grafico->setLocalizeNumbers(true);
    asse->setLabelFormat(QStringLiteral("%.0f"));
    m_grafico->addAxis(asse, Qt::AlignLeft);
    // Series and axis must both belong to the chart before they can be attached to each other.
    serie->attachAxis(asse);
    m_grafico->setTitle(CmbTipoOlio->currentText());
}

// Refreshes the chart's scale from the typed capacity. An empty box brings a message and gets the
// focus back; text that LeggiQuantita cannot read counts as 0, so the axis then runs from 0 to 1.
void FrmPostura::lasciaCapacita()
{
    if (TxtCapacita->text().trimmed().isEmpty()) {
        Messaggi::corrente().informazione(QStringLiteral("Inserire capacita"));
        TxtCapacita->setFocus();
        return;
    }
    const std::optional<qint32> capacita = ElencoPosture::LeggiQuantita(TxtCapacita->text());
    m_massimo = capacita.value_or(0);
    DisegnaGrafico();
}

bool FrmPostura::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && m_voci.contains(oggetto)) {
        // Text that is not a number becomes 0.
        const qint32 id = TxtID->text().trimmed().toInt();
        Guardia::esegui(objectName(), oggetto->objectName(),
                        [&] { MovimentiPostura::apri(this, id, m_voci.value(oggetto)); });
        // The click is used up here and does not reach the label.
        return true;
    }
    if (oggetto == TxtCapacita && evento->type() == QEvent::FocusOut) {
        // When FocusOut arrives, focusWidget() already names the widget taking the focus, which is
        // how leaving for the Chiudi button is told apart.
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Leaving for another field (not for a message box, nor to close the window).
        if ((motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
             motivo == Qt::MouseFocusReason) &&
            QApplication::focusWidget() != CmdChiudi)
            Guardia::esegui(objectName(), QStringLiteral("TxtCapacita_LostFocus"),
                            [this] { lasciaCapacita(); });
    }
    return QDialog::eventFilter(oggetto, evento);
}

// F10 saves like the OK button. Other keys go on to QDialog, which still closes the window on Esc.
void FrmPostura::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F10) {
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"), [this] { Salva(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

// Without a chosen supplier the code already in the box stays.
void FrmPostura::scegliFornitore(QLineEdit *campo)
{
    if (const std::optional<qint64> codice = Anagrafiche::ScegliFornitore(this))
        campo->setText(QString::number(*codice));
}

// Takes the boxes as they stand, without checking them; a refusal comes from Postura::Salva.
// Disabled boxes are read as well, so locked values are passed on with the rest.
Postura::DatiPostura FrmPostura::datiDigitati() const
{
    Postura::DatiPostura d;
    d.ID = TxtID->text();
    d.Descrizione = TxtDescrizione->text();
    d.Capacita = TxtCapacita->text();
    d.TipoOlio = CmbTipoOlio->currentText();
    // No selection is passed as a null value and not as a number, so it cannot be taken for a real
    // type.
    d.IDTipoOlio = CmbTipoOlio->currentIndex() >= 0 ? CmbTipoOlio->currentData() : QVariant();
    // -1 when no origin is chosen, the same index CaricaDati sets for an origin outside the list.
    d.IDOrigine = CmbOrigine->currentIndex();
    d.Confezionato = ChkConfezionato->isChecked();
    d.MF = ChkMF->isChecked();
    d.PSF = ChkPSF->isChecked();
    d.bio = ChkBio->isChecked();
    d.TrasmessaSian = ChkTrasmettiSIAN->isChecked();
    d.EsistenzaI = TxtEsistenzaI->text();
    d.DataEsistenzaI = testoData(TxtDataEsistenzaI);
    d.CodiceFornitoreAffittuario = TxtCodiceFornitoreAffittuario->text();
    d.CodiceFornitoreDeposito = TxtCodiceFornitoreDeposito->text();
    d.DataFineContratto = testoData(TxtDataFineContratto);
    return d;
}

void FrmPostura::Salva()
{
    const Postura::EsitoSalvataggio esito =
        Postura::Salva(ArchivioAperto::corrente().database(), datiDigitati(), !m_modifica);
    // A refused save shows the message it came with and leaves the window open with the typed
    // values.
    if (!esito.ok) {
        Messaggi::Messaggio m;
        m.testo = esito.messaggio;
        Messaggi::corrente().mostra(m);
        return;
    }
    // Set before accept(), because Nuovo reads it as soon as exec returns.
    s_ultimoSalvato = esito.id;
    accept();
}
