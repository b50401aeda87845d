#include "movements/ui/FrmVediMovimento.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "milling/LineeLavorazione.h"
#include "movements/ContestoLotto.h"
#include "movements/DettaglioLotto.h"
#include "movements/ElencoLotti.h"
#include "shell/ui/ComandiFinestre.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Modulo = QStringLiteral("FrmVediMovimento");
const QString CDeposito = QStringLiteral("FrmArchivioRicevuteCDeposito");
const QString AcquistoOlio = QStringLiteral("FrmArchivioRicevuteAcquistoOlio");
const QString ArchivioDDT = QStringLiteral("FrmArchivioDDTScaricoOlio");

// The fields of the lot list, in column order, and their headings.
const char *const CampiElenco[] = {"Numero Pesata", "Data Entrata", "Kg Olive", "Data Molitura",
                                   "Kg Olio",       "resa",         "Sansa",    "CPROPRIO",
                                   "CDEPOSITO",     "Data Scarico", "NDDTSCARICO",
                                   "OlioRitirato",  "IDPostura"};
const char *const TitoliElenco[] = {"Numero Pesata", "Data Entrata", "Olive",
                                    "Data Molitura", "Olio",         "Resa%",
                                    "Sansa",         "C/Proprio",    "C/Deposito",
                                    "Data Ritiro",   "N° Ddt Ritiro", "Olio Ritirato",
                                    "Pos"};

ContestoLotto &contesto()
{
    ContestoLotto *c = ContestoLotto::corrente();
    if (!c)
        throw std::runtime_error("Nessun archivio aperto");
    return *c;
}

db::Database &database()
{
    return ArchivioAperto::corrente().database();
}

QString testoCella(int colonna, const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString();
    if ((colonna == 1 || colonna == 3 || colonna == 9) && t.size() >= 10)
        return Formato::data(QDate::fromString(t.left(10), Qt::ISODate));
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong) {
        const QString n = Formato::testoNumero(v.toDouble());
        return colonna == 0 && n == QLatin1String("0") ? QStringLiteral("CUM.") : n;
    }
    return t;
}

// The settings of the lot's line; a mill whose line table is missing recomputes with none
// rather than stopping the correction.
RicalcoloLotto::Linea lineaLotto(int indice)
{
    try {
        return DettaglioLotto::LeggiLinea(database(), indice);
    } catch (const LineeLavorazione::RigaMancante &) {
        return {};
    }
}

} // namespace

FrmVediMovimento::FrmVediMovimento(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Movimenti"), QStringLiteral("NMovimento")),
                     parent)
{
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral(" DETTAGLI"));
    setModal(false);
    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    m_rigaPesata = aggiungiRiga(ArchivioSchede(QStringLiteral("Movimenti_Carico"),
                                               QStringLiteral("rowid")));

    auto linea = [this](const char *nome, const char *campo, bool solaLettura = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(nome));
        if (campo)
            lega(e, QString::fromUtf8(campo));
        e->setReadOnly(solaLettura);
        return e;
    };
    auto combo = [this](const char *nome, const QStringList &voci, const char *campo) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(nome));
        c->addItems(voci);
        if (campo)
            lega(c, QString::fromUtf8(campo));
        return c;
    };
    auto nascosta = [&](const char *nome, const char *campo) {
        auto *e = linea(nome, campo);
        e->hide();
        return e;
    };

    LblTitolo = new QLabel(this);
    LblTitolo->setObjectName(QStringLiteral("LblTitolo"));
    DBGrid1 = new QTableWidget(0, int(std::size(CampiElenco)), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titoli;
    for (const char *t : TitoliElenco)
        titoli << QString::fromUtf8(t);
    DBGrid1->setHorizontalHeaderLabels(titoli);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();

    txtNPesata = linea("txtNPesata", "Numero Pesata");
    TxtDataEntrata = linea("TxtDataEntrata", "Data Entrata");
    TXTKGOLIVE = linea("TXTKGOLIVE", "Kg Olive");
    TXTKGOLIVE->setToolTip(QStringLiteral("Fare Click per dettagli"));
    const auto &par = ContestoParametri::corrente();
    CmbTipoOlive = combo("CmbTipoOlive",
                         {FUNZIONI::TestoNonNullo(par.valore(QStringLiteral("TipoOliveA"))),
                          FUNZIONI::TestoNonNullo(par.valore(QStringLiteral("TipoOliveB")))},
                         nullptr);
    m_tipoOlive = nascosta("TxtCodTipoOlive", "TipoOlive");
    TxtProvProduzione = combo("TxtProvProduzione", {}, "Prov");
    TxtProvProduzione->setEditable(true);
    TxtAltrePesate = linea("TxtAltrePesate", "ALTREPESATE");
    ChkOliveAcquistate = new QCheckBox(QStringLiteral("Olive Acquistate "), this);
    ChkOliveAcquistate->setObjectName(QStringLiteral("ChkOliveAcquistate"));
    lega(ChkOliveAcquistate, QStringLiteral("OliveAcquistate"));
    TxtCodVenditore = nascosta("TxtCodVenditore", "CodVenditoreOlive");
    TxtVenditoreOlive = linea("TxtVenditoreOlive", nullptr);
    TxtVenditoreOlive->installEventFilter(this);
    FrameRicerca = new QFrame(this);
    FrameRicerca->setObjectName(QStringLiteral("FrameRicerca"));
    FrameRicerca->setFrameShape(QFrame::Box);
    DBGrid2 = new QTableWidget(0, 2, FrameRicerca);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels({QStringLiteral("Codice"), QStringLiteral("RagioneS")});
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->hide();
    (new QVBoxLayout(FrameRicerca))->addWidget(DBGrid2);
    FrameRicerca->hide();

    TxtDataMolitura = linea("TxtDataMolitura", "Data Molitura");
    TXTKGOLIO = linea("TXTKGOLIO", "Kg Olio", true);
    LblResa = linea("LblResa", "resa");
    TXTSANSA = linea("TXTSANSA", "Sansa", true);
    TxtAcqueReflue = linea("TxtAcqueReflue", "AcqueReflue", true);
    TxtPlus = linea("TxtPlus", "Plus", true);
    CmbTipoOlio = combo("CmbTipoOlio", {}, nullptr);
    m_tipoOlio = nascosta("TxtCodTipoOlio", "TipoOlio");
    TxtAcidita = linea("TxtAcidita", "Acidita", true);
    TxtMolenda = linea("TxtMolenda", "Molenda", true);
    Text3 = linea("Text3", "Temperatura", true);
    Text4 = linea("Text4", "Nocciolino", true);
    TxtIDPosturaMolenda = linea("TxtIDPosturaMolenda", "IDPOSTURAMOLENDA", true);

    TxtCProprio = linea("TxtCProprio", "CPROPRIO");
    TxtCDeposito = linea("TxtCDeposito", "CDEPOSITO");
    TxtOlioRitirato = linea("TxtKgScaricati0", "OlioRitirato");
    TxtOlioAcquistato = linea("TxtKgScaricati2", "OlioAcquistato");
    FrameCorrispettivoManuale = new QGroupBox(QStringLiteral("Corr. Manuale"), this);
    FrameCorrispettivoManuale->setObjectName(QStringLiteral("FrameCorrispettivoManuale"));
    Text2 = linea("Text2", "CORRISPETTIVOMANUALEDENARO");
    TxtCorrispettivoNatura = linea("TxtKgScaricati4", "CORRISPETTIVOMANUALENATURA");
    TxtIDPostura = linea("TxtIDPostura", "IDPostura");
    TxtIDPosturaScarico = linea("TxtIDPosturaScarico", "IDPosturaScarico");

    CmbLINEA = combo("CmbLINEA",
                     DettaglioLotto::LettereLinee(par.valore(QStringLiteral("NContaKw"))),
                     "LINEA");
    m_tipoMolitura = nascosta("TxtTipoMolitura", "Tipo Molitura");
    m_tipoLinea = nascosta("TxtTipoLinea", "TipoLinea");
    CmbSansaRestituita =
        combo("CmbSansaRestituita", {QStringLiteral("SI"), QStringLiteral("NO")}, "Sansa Ritirata");
    CmbPagamento = combo("CmbPagamento",
                         {QStringLiteral("DENARO"), QStringLiteral("NATURA"),
                          QStringLiteral("CORRISPETTIVO")},
                         "Pagamento");
    TxtTotConsumo = linea("TxtTotConsumo", "Consumo", true);
    TxtImportoMolitura = linea("TxtImportoMolitura", nullptr, true);

    TxtNFatturaMolitura = linea("TxtNFatturaMolitura", "FATTURAMOLITURA");
    TxtNricevutafiscale = linea("TxtNricevutafiscale", "IDRicevutaFiscale");
    TxtNBollettaCDEPosito = linea("TxtNBollettaCDEPosito", "NBollettaCDeposito");
    TxtNRicevutaAcquistoOlio = linea("TxtNRicevutaAcquistoOlio", "NRicevutaAcquistoOlio");
    TxtDdtRitiro = combo("TxtDdtRitiro", {}, nullptr);
    ChkFatturaMolitura = new QCheckBox(QStringLiteral("Fattura di Molitura"), this);
    ChkFatturaMolitura->setObjectName(QStringLiteral("ChkFatturaMolitura"));
    ChkDocCessioneSansa = new QCheckBox(QStringLiteral("Fattura/Autofattura Sansa"), this);
    ChkDocCessioneSansa->setObjectName(QStringLiteral("ChkDocCessioneSansa"));
    m_docCessioneSansa = nascosta("TxtDocCessioneSansa", "FATTURACESSIONESANSA");

    CmdRicevuteCDeposito = Controlli::pulsante(this, "CmdRicevuteCDeposito", QStringLiteral("..."));
    CmdArchivioRicevuteAcquistoOlio =
        Controlli::pulsante(this, "CmdArchivioRicevuteAcquistoOlio", QStringLiteral("..."));
    SSCommand3 = Controlli::pulsante(this, "SSCommand3", QStringLiteral("..."));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("Chiudi"));
    CmdRicevuteCDeposito->setEnabled(ComandiFinestre::disponibile(CDeposito));
    CmdArchivioRicevuteAcquistoOlio->setEnabled(ComandiFinestre::disponibile(AcquistoOlio));
    SSCommand3->setEnabled(ComandiFinestre::disponibile(ArchivioDDT));

    // Layout: the list across the top, the sections below.
    auto sezione = [this](const QString &titolo,
                          std::initializer_list<std::pair<QString, QWidget *>> voci) {
        auto *g = new QGroupBox(titolo, this);
        auto *l = new QGridLayout(g);
        int r = 0;
        for (const auto &[etichetta, w] : voci) {
            l->addWidget(new QLabel(etichetta, g), r, 0);
            l->addWidget(w, r, 1);
            ++r;
        }
        return g;
    };
    auto *entrata = sezione(QStringLiteral("ENTRATA OLIVE"),
                            {{QStringLiteral("Numero Pesata"), txtNPesata},
                             {QStringLiteral("Data Entrata"), TxtDataEntrata},
                             {QStringLiteral("Quantità Olive (Kg) "), TXTKGOLIVE},
                             {QStringLiteral("T.o."), CmbTipoOlive},
                             {QStringLiteral("Prov."), TxtProvProduzione},
                             {QStringLiteral("Altre pesate"), TxtAltrePesate},
                             {QString(), ChkOliveAcquistate},
                             {QStringLiteral("Venditore Olive"), TxtVenditoreOlive}});
    auto *molitura = sezione(QStringLiteral("MOLITURA"),
                             {{QStringLiteral("Data di molitura "), TxtDataMolitura},
                              {QStringLiteral("Quantità olio podotto (Kg)"), TXTKGOLIO},
                              {QStringLiteral("Resa %"), LblResa},
                              {QStringLiteral("Sansa (Kg)"), TXTSANSA},
                              {QStringLiteral("Acqua (hl) :"), TxtAcqueReflue},
                              {QStringLiteral("Plus (hl) "), TxtPlus},
                              {QStringLiteral("Tipo Olio"), CmbTipoOlio},
                              {QStringLiteral("Acidità %"), TxtAcidita},
                              {QStringLiteral("Temp"), Text3},
                              {QStringLiteral("Noc.(Kg) "), Text4},
                              {QStringLiteral("Post.Mol "), TxtIDPosturaMolenda}});
    auto *olio = sezione(QStringLiteral("OLIO"),
                         {{QStringLiteral(" Conto Proprio"), TxtCProprio},
                          {QStringLiteral("Conto Deposito"), TxtCDeposito},
                          {QStringLiteral("Molenda"), TxtMolenda},
                          {QStringLiteral("Restituito al produttore"), TxtOlioRitirato},
                          {QStringLiteral("Acquistato"), TxtOlioAcquistato},
                          {QStringLiteral("Olio caricato nella postura"), TxtIDPostura},
                          {QStringLiteral("Olio scaricato dalla postura"), TxtIDPosturaScarico}});
    auto *manuale = new QGridLayout(FrameCorrispettivoManuale);
    manuale->addWidget(new QLabel(QStringLiteral("Denaro"), FrameCorrispettivoManuale), 0, 0);
    manuale->addWidget(Text2, 0, 1);
    manuale->addWidget(new QLabel(QStringLiteral("Natura"), FrameCorrispettivoManuale), 1, 0);
    manuale->addWidget(TxtCorrispettivoNatura, 1, 1);
    FrameCorrispettivoManuale->hide();
    auto *parametri = sezione(QStringLiteral("PARAMETRI DI MOLITURA"),
                              {{QStringLiteral("Linea utilizzata"), CmbLINEA},
                               {QStringLiteral("Sansa restituita al produttore"),
                                CmbSansaRestituita},
                               {QStringLiteral("Pagamento"), CmbPagamento},
                               {QStringLiteral("KW Consumati"), TxtTotConsumo},
                               {QStringLiteral("Importo Molitura"), TxtImportoMolitura}});
    auto conPulsante = [this](QWidget *w, QPushButton *p) {
        auto *f = new QWidget(this);
        auto *l = new QHBoxLayout(f);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w);
        l->addWidget(p);
        return f;
    };
    auto *documenti = sezione(
        QStringLiteral("DOCUMENTI ALLEGATI "),
        {{QStringLiteral("Fattura di Molitura "), TxtNFatturaMolitura},
         {QStringLiteral("Ricevuta Fiscale "), TxtNricevutafiscale},
         {QStringLiteral("Ricevuta C/Deposito"), conPulsante(TxtNBollettaCDEPosito, CmdRicevuteCDeposito)},
         {QStringLiteral("Ricevuta Acq. Olio"),
          conPulsante(TxtNRicevutaAcquistoOlio, CmdArchivioRicevuteAcquistoOlio)},
         {QStringLiteral("DDT Scarico Olio"), conPulsante(TxtDdtRitiro, SSCommand3)},
         {QStringLiteral("Documenti Stampati :"), ChkFatturaMolitura},
         {QString(), ChkDocCessioneSansa}});
    auto *sezioni = new QHBoxLayout;
    sezioni->addWidget(entrata);
    sezioni->addWidget(molitura);
    auto *colonna = new QVBoxLayout;
    colonna->addWidget(olio);
    colonna->addWidget(FrameCorrispettivoManuale);
    sezioni->addLayout(colonna);
    auto *colonna2 = new QVBoxLayout;
    colonna2->addWidget(parametri);
    colonna2->addWidget(documenti);
    sezioni->addLayout(colonna2);
    auto *fondo = new QHBoxLayout;
    fondo->addStretch();
    fondo->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitolo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(sezioni);
    layout->addWidget(FrameRicerca);
    layout->addLayout(fondo);

    // Handlers.
    Guardia::collega(DBGrid1, &QTableWidget::currentCellChanged, this,
                     [this](int riga, int, int precedente, int) {
                         if (riga < 0 || riga == precedente || riga >= m_elenco.size())
                             return;
                         if (m_elenco[riga] == lottoMostrato())
                             return;
                         if (!vaiA(m_elenco[riga]))
                             selezionaRiga(lottoMostrato());
                     });
    Guardia::collega(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int c) { ordinaColonna(c); });
    Guardia::collega(this, &FinestraScheda::schedaMostrata, this, [this] { mostraLotto(); });
    Guardia::collega(TXTKGOLIVE, &QLineEdit::editingFinished, this,
                     [this] { TXTKGOLIVE_Validate(); });
    Guardia::collega(LblResa, &QLineEdit::editingFinished, this, [this] { LblResa_Validate(); });
    Guardia::collega(TxtDataEntrata, &QLineEdit::editingFinished, this,
                     [this] { TxtDataEntrata_Validate(); });
    Guardia::collega(CmbLINEA, &QComboBox::activated, this, [this](int) { CmbLINEA_Click(); });
    Guardia::collega(CmbPagamento, &QComboBox::activated, this,
                     [this](int) { RicalcolaSeMolito(); });
    Guardia::collega(CmbSansaRestituita, &QComboBox::activated, this,
                     [this](int) { RicalcolaSeMolito(); });
    Guardia::collega(CmbTipoOlive, &QComboBox::activated, this,
                     [this](int i) { m_tipoOlive->setText(QString::number(i)); });
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this,
                     [this](int i) { m_tipoOlio->setText(QString::number(i)); });
    Guardia::collega(ChkFatturaMolitura, &QCheckBox::clicked, this, [this](bool c) {
        TxtNFatturaMolitura->setText(c ? QStringLiteral("SI") : QStringLiteral("NO"));
    });
    Guardia::collega(ChkDocCessioneSansa, &QCheckBox::clicked, this, [this](bool c) {
        m_docCessioneSansa->setText(c ? QStringLiteral("SI") : QStringLiteral("NO"));
    });
    Guardia::collega(ChkOliveAcquistate, &QCheckBox::clicked, this,
                     [this](bool c) { TxtVenditoreOlive->setEnabled(c); });
    Guardia::collega(CmdRicevuteCDeposito, &QPushButton::clicked, this,
                     [this] { CmdRicevuteCDeposito_Click(); });
    Guardia::collega(CmdArchivioRicevuteAcquistoOlio, &QPushButton::clicked, this,
                     [this] { CmdArchivioRicevuteAcquistoOlio_Click(); });
    Guardia::collega(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
    Guardia::collega(TxtVenditoreOlive, &QLineEdit::textEdited, this,
                     [this](const QString &) { TxtVenditoreOlive_Change(); });
    Guardia::collega(DBGrid2, &QTableWidget::cellDoubleClicked, this,
                     [this](int, int) { ScegliFornitore(); });

    // The desk's list and its current lot.
    ContestoLotto &ctx = contesto();
    const auto &intestazione = ctx.intestazione();
    LblTitolo->setText(DettaglioLotto::TitoloElenco(intestazione.codice,
                                                    intestazione.ragioneSociale,
                                                    intestazione.codiceFiscale));
    const auto q = ctx.interrogazione();
    caricaElenco(q.righe(), q.parametri);
    riapri(ctx.nMovimento());
    resize(1100, 720);
}

QWidget *FrmVediMovimento::Crea(QWidget *principale, const QString &)
{
    return new FrmVediMovimento(principale);
}

void FrmVediMovimento::CmdVedi_Click(QWidget *principale, const QString &)
{
    ContestoLotto &ctx = contesto();
    Messaggi &m = Messaggi::corrente();
    if (!ctx.haLotto()) {
        m.avviso(QStringLiteral("Nessun movimento presente!"));
        return;
    }
    if (ctx.intestazione().codice.isEmpty()) {
        // The list of all lots: the lot's producer is chosen first, the lot kept current.
        const qint64 n = ctx.nMovimento();
        ctx.scegliProduttore(FUNZIONI::ValoreNumerico(ctx.campo(QStringLiteral("ClienteID"))),
                             ElencoLotti::ordinePerProduttore());
        ctx.trova(n);
        return;
    }
    ComandiFinestre::apri(Modulo, principale);
}

qint64 FrmVediMovimento::lottoMostrato() const
{
    return chiaveCorrente().isNull() ? 0 : chiaveCorrente().toLongLong();
}

void FrmVediMovimento::caricaElenco(const QString &sql, const QVariantList &parametri)
{
    // `sql` reads every field of the lots in list order.
    m_elenco.clear();
    const QSignalBlocker blocco(DBGrid1);
    DBGrid1->setRowCount(0);
    auto st = database().query(sql, parametri);
    while (st.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        m_elenco << st.value(QStringLiteral("NMovimento")).toLongLong();
        for (int c = 0; c < int(std::size(CampiElenco)); ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem(testoCella(
                                       c, st.value(QString::fromUtf8(CampiElenco[c])))));
    }
}

void FrmVediMovimento::selezionaRiga(qint64 nMovimento)
{
    const QSignalBlocker blocco(DBGrid1);
    const int r = m_elenco.indexOf(nMovimento);
    if (r >= 0)
        DBGrid1->setCurrentCell(r, 0);
}

void FrmVediMovimento::riapri(qint64 nMovimento)
{
    if (nMovimento == 0 && !m_elenco.isEmpty())
        nMovimento = m_elenco.first();
    vaiA(nMovimento);
    selezionaRiga(lottoMostrato());
}

bool FrmVediMovimento::ControlloScheda(const Scheda &scheda, QString &MsgErr)
{
    QString campo;
    if (DettaglioLotto::Controlla(scheda, MsgErr, campo))
        return true;
    segnalaCampo(widgetDi(campo));
    return false;
}

bool FrmVediMovimento::molito() const
{
    return !TxtDataMolitura->text().trimmed().isEmpty();
}

void FrmVediMovimento::mostraLotto()
{
    if (!haScheda())
        return;
    const Scheda &s = scheda();
    ContestoLotto &ctx = contesto();
    db::Database &db = database();
    auto v = [&](const char *campo) { return s.valore(QString::fromUtf8(campo)); };

    // The withdrawals of the lot; the box shows the first one's number, 0 without any.
    m_scarichi = MovimentiLotto::Scarichi(db, lottoMostrato());
    TxtDdtRitiro->clear();
    for (const auto &r : m_scarichi)
        TxtDdtRitiro->addItem(FUNZIONI::TestoNonNullo(r.nddt.isNull()
                                                          ? QVariant()
                                                          : Formato::testoNumero(r.nddt.toDouble())));
    if (m_scarichi.isEmpty())
        TxtDdtRitiro->addItem(QStringLiteral("0"));

    // Its weighings: the olives are corrected here only for a lot of one weighing; the entry
    // date goes to its first weighing.
    const auto pesate = MovimentiLotto::Pesate(db, lottoMostrato());
    m_pesate = pesate.size();
    const ArchivioSchede carichi(QStringLiteral("Movimenti_Carico"), QStringLiteral("rowid"));
    std::optional<Scheda> pesata;
    if (!pesate.isEmpty())
        pesata = carichi.leggi(db, pesate.first().rowid);
    impostaRiga(m_rigaPesata, pesata.value_or(carichi.nuova()));
    TXTKGOLIVE->setEnabled(m_pesate < 2);

    // Provinces of production: the producer's, or the seller's for bought olives.
    const bool acquistate = v("OliveAcquistate").toBool();
    QStringList province;
    bool trovate = true;
    if (!acquistate) {
        for (const char *c : {"ProvProduzione", "ProvProduzione1", "ProvProduzione2",
                              "ProvProduzione3", "ProvProduzione4"})
            province << FUNZIONI::TestoNonNullo(ctx.produttore(QString::fromUtf8(c)));
    } else {
        auto st = db.query(QStringLiteral("SELECT ProvProduzione, ProvProduzione1, "
                                          "ProvProduzione2, ProvProduzione3, ProvProduzione4 "
                                          "FROM Fornitori WHERE Codice = ?"),
                           {Formato::leggiNumeroIniziale(s.testo(QStringLiteral("CodVenditoreOlive")))});
        trovate = st.next();
        if (trovate)
            for (int i = 0; i < 5; ++i)
                province << FUNZIONI::TestoNonNullo(st.value(i));
    }
    if (trovate) {
        TxtProvProduzione->clear();
        TxtProvProduzione->addItems(province);
    }
    TxtProvProduzione->setEditText(s.testo(QStringLiteral("Prov")));

    // Olive kind, oil type, line.
    CmbTipoOlive->setCurrentIndex(FUNZIONI::ValoreNumerico(v("TipoOlive")) == 0 ? 0 : 1);
    CmbTipoOlio->clear();
    for (int i = 0; i <= 5; ++i)
        CmbTipoOlio->addItem(
            FUNZIONI::TestoNonNullo(ctx.tipoOlio(QStringLiteral("TipoOlio%1").arg(i))));
    CmbTipoOlio->setCurrentIndex(int(FUNZIONI::ValoreNumerico(v("TipoOlio"))));
    m_indiceLinea = RicalcoloLotto::IndiceLinea(s.testo(QStringLiteral("LINEA")));

    // Seller of bought olives.
    TxtVenditoreOlive->setEnabled(acquistate);
    TxtVenditoreOlive->clear();
    if (acquistate) {
        auto st = db.query(QStringLiteral("SELECT Codice, Cognome, Nome FROM Fornitori "
                                          "WHERE Codice = ?"),
                           {Formato::leggiNumeroIniziale(s.testo(QStringLiteral("CodVenditoreOlive")))});
        if (st.next())
            TxtVenditoreOlive->setText(FUNZIONI::TestoNonNullo(st.value(0)) + QLatin1Char(' ') +
                                       FUNZIONI::TestoNonNullo(st.value(1)) + QLatin1Char(' ') +
                                       FUNZIONI::TestoNonNullo(st.value(2)));
    }

    // Milling amount at the price of the lot's olive kind.
    const auto &par = ctx.parametri();
    const double prezzo = FUNZIONI::ValoreNumerico(
        par.valore(CmbTipoOlive->currentIndex() == 0 ? QStringLiteral("PrezzoMolituraOliveA")
                                                     : QStringLiteral("PrezzoMolituraOliveB")));
    TxtImportoMolitura->setText(
        RicalcoloLotto::ImportoMolitura(s.testo(QStringLiteral("Stato")), v("Kg Olive"), prezzo));

    ChkFatturaMolitura->setChecked(s.testo(QStringLiteral("FATTURAMOLITURA")) ==
                                   QLatin1String("SI"));
    ChkDocCessioneSansa->setChecked(s.testo(QStringLiteral("FATTURACESSIONESANSA")) ==
                                    QLatin1String("SI"));
    TxtIDPosturaScarico->setVisible(s.testo(QStringLiteral("Stato")) == QLatin1String("SCARICATO"));
    const bool bianco = Formato::leggiNumeroIniziale(TxtNBollettaCDEPosito->text()) == 0;
    TxtNBollettaCDEPosito->setStyleSheet(bianco ? QStringLiteral("color: #FFFFFF")
                                                : QStringLiteral("color: #000000"));
    selezionaRiga(lottoMostrato());
}

RicalcoloLotto::Caselle FrmVediMovimento::caselle() const
{
    RicalcoloLotto::Caselle c;
    c.olive = TXTKGOLIVE->text();
    c.resa = LblResa->text();
    c.olio = TXTKGOLIO->text();
    c.sansa = TXTSANSA->text();
    c.molenda = TxtMolenda->text();
    c.acque = TxtAcqueReflue->text();
    c.plus = TxtPlus->text();
    c.consumo = TxtTotConsumo->text();
    c.pagamento = CmbPagamento->currentText();
    return c;
}

void FrmVediMovimento::applica(const RicalcoloLotto::Esito &e)
{
    LblResa->setText(e.caselle.resa);
    TXTKGOLIO->setText(e.caselle.olio);
    TXTSANSA->setText(e.caselle.sansa);
    TxtMolenda->setText(e.caselle.molenda);
    TxtAcqueReflue->setText(e.caselle.acque);
    TxtPlus->setText(e.caselle.plus);
    TxtTotConsumo->setText(e.caselle.consumo);
    m_consumoUnitario = e.consumoUnitario;
    if (!e.avviso.isEmpty())
        Messaggi::corrente().avviso(e.avviso);
}

void FrmVediMovimento::ricalcola()
{
    const auto e = RicalcoloLotto::RicalcolaOlio(
        caselle(), lineaLotto(m_indiceLinea),
        DettaglioLotto::LeggiImpostazioni(contesto().parametri()),
        RicalcoloLotto::estrazioneCasuale(), m_consumoUnitario);
    TXTKGOLIO->setText(e.caselle.olio);
    if (e.ricalcolato)
        applica(e);
}

void FrmVediMovimento::RicalcolaSeMolito()
{
    if (FUNZIONI::ValoreNumerico2(QVariant(TXTKGOLIO->text())) != 0)
        ricalcola();
}

void FrmVediMovimento::TXTKGOLIVE_Validate()
{
    if (!TXTKGOLIVE->isEnabled())
        return;
    if (FUNZIONI::ValoreNumerico2(QVariant(TXTKGOLIVE->text())) == 0) {
        Messaggi::corrente().avviso(QStringLiteral("Inserire la quantità di Kg olive"));
        TXTKGOLIVE->setFocus();
        return;
    }
    if (m_pesate == 1) {
        Scheda pesata = schedaRiga(m_rigaPesata);
        pesata.imposta(QStringLiteral("Kg Olive"),
                       Formato::leggiNumeroIniziale(TXTKGOLIVE->text()));
        impostaRiga(m_rigaPesata, pesata);
    }
    const auto e = RicalcoloLotto::OliveCambiate(
        caselle(), molito(), lineaLotto(m_indiceLinea),
        DettaglioLotto::LeggiImpostazioni(contesto().parametri()),
        RicalcoloLotto::estrazioneCasuale(), m_consumoUnitario);
    if (e.ricalcolato)
        applica(e);
}

void FrmVediMovimento::LblResa_Validate()
{
    const auto completa = RicalcoloLotto::CompletaResa(LblResa->text());
    if (!completa)
        return; // refused when the lot is written
    LblResa->setText(*completa);
    const auto r = RicalcoloLotto::ResaDigitata(
        caselle(), lineaLotto(m_indiceLinea),
        DettaglioLotto::LeggiImpostazioni(contesto().parametri()),
        RicalcoloLotto::estrazioneCasuale(), m_consumoUnitario);
    if (!r.avvisoDigitato.isEmpty()) {
        Messaggi::corrente().avviso(r.avvisoDigitato);
        LblResa->setFocus();
        LblResa->selectAll();
    }
    TXTKGOLIO->setText(r.esito.caselle.olio);
    if (r.esito.ricalcolato)
        applica(r.esito);
}

void FrmVediMovimento::TxtDataEntrata_Validate()
{
    const QDate giorno = Formato::leggiData(TxtDataEntrata->text().trimmed());
    if (!giorno.isValid()) {
        Messaggi::corrente().avviso(QStringLiteral("Data di Carico non valida!"));
        TxtDataEntrata->setFocus();
        return;
    }
    if (m_pesate >= 1) {
        Scheda pesata = schedaRiga(m_rigaPesata);
        pesata.imposta(QStringLiteral("Data Entrata"), giorno);
        impostaRiga(m_rigaPesata, pesata);
    }
}

void FrmVediMovimento::CmbLINEA_Click()
{
    m_indiceLinea = RicalcoloLotto::IndiceLinea(CmbLINEA->currentText());
    if (!LineeLavorazione::indiceDaLettera(CmbLINEA->currentText()))
        CmbLINEA->setCurrentIndex(0);
    const auto tipo = DettaglioLotto::LeggiTipoLinea(database(), m_indiceLinea);
    m_tipoMolitura->setText(tipo.tipo);
    m_tipoLinea->setText(QString::number(tipo.gasolio));
    ricalcola();
}

void FrmVediMovimento::ordinaColonna(int colonna)
{
    const QString chiave = DettaglioLotto::ChiaveColonna(colonna);
    if (chiave.isEmpty() && !m_ordinamento.isEmpty())
        return;
    if (!assesta())
        return;
    m_ordinamento = DettaglioLotto::OrdineDopoClic(m_ordinamento, colonna);
    // From now on the window moves among all lots of the desk's producer.
    const qint64 produttore = static_cast<qint64>(
        Formato::leggiNumeroIniziale(FUNZIONI::TestoNonNullo(contesto().produttore(QStringLiteral("Codice")))));
    QString sql = QStringLiteral("SELECT * FROM Movimenti WHERE ClienteID = ?");
    if (!m_ordinamento.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_ordinamento;
    caricaElenco(sql, {produttore});
    selezionaRiga(lottoMostrato());
}

void FrmVediMovimento::CmdRicevuteCDeposito_Click()
{
    if (!haScheda() || FUNZIONI::ValoreNumerico(scheda().valore(QStringLiteral("ClienteID"))) == 0)
        return;
    if (!assesta())
        return;
    const qint64 n = lottoMostrato();
    const auto numero = static_cast<qint64>(
        Formato::leggiNumeroIniziale(TxtNBollettaCDEPosito->text()));
    if (numero == 0 &&
        !Messaggi::corrente().domanda(
            QStringLiteral("Nessuna ricevuta di C/Deposito legata al movimento. Emettere "
                           "ricevuta C/Deposito per la quantità presente in C/Deposito?"),
            QStringLiteral("Torchivar"), Messaggi::Icona::Informazione)) {
        riapri(n);
        return;
    }
    ComandiFinestre::apri(CDeposito, this,
                          DettaglioLotto::ArgomentoRicevutaCDeposito(database(), n, numero,
                                                                     TxtCDeposito->text()));
    if (contesto().nMovimento() == n)
        contesto().rileggiCorrente();
    riapri(n);
}

void FrmVediMovimento::CmdArchivioRicevuteAcquistoOlio_Click()
{
    QString rifiuto;
    bool critico = false;
    const auto numero = DettaglioLotto::RicevutaAcquistoOlio(
        database(), TxtNRicevutaAcquistoOlio->text(), rifiuto, critico);
    if (!numero) {
        if (critico)
            Messaggi::corrente().errore(rifiuto);
        else
            Messaggi::corrente().avviso(rifiuto);
        return;
    }
    if (!assesta())
        return;
    ComandiFinestre::apri(AcquistoOlio, this, QString::number(*numero));
    riapri(contesto().nMovimento());
}

void FrmVediMovimento::SSCommand3_Click()
{
    if (TxtDdtRitiro->currentText().trimmed().isEmpty()) {
        Messaggi::corrente().avviso(QStringLiteral("Nessun ddt associato al movimento"));
        return;
    }
    const int i = TxtDdtRitiro->currentIndex();
    const auto id = i >= 0 && i < m_scarichi.size()
                        ? MovimentiLotto::DocumentoRitiro(database(), m_scarichi[i].rowid)
                        : std::nullopt;
    if (!id) {
        Messaggi::corrente().errore(QStringLiteral("Impossibile aprire il ddt associato"));
        return;
    }
    if (!assesta())
        return;
    ComandiFinestre::apri(ArchivioDDT, this, QString::number(*id));
    riapri(contesto().nMovimento());
}

void FrmVediMovimento::CmdChiudi_Click()
{
    m_chiudi = true;
    if (!close())
        m_chiudi = false;
}

void FrmVediMovimento::closeEvent(QCloseEvent *evento)
{
    FinestraScheda::closeEvent(evento);
    if (!evento->isAccepted() || m_consegnato)
        return;
    // The lot shown last becomes the desk's current lot; only "Chiudi" asks for the totals.
    m_consegnato = true;
    if (ContestoLotto *ctx = ContestoLotto::corrente()) {
        const qint64 n = lottoMostrato();
        ctx->aggiorna();
        if (n != 0)
            ctx->trova(n);
        if (m_chiudi)
            ctx->richiediTotali();
    }
}

void FrmVediMovimento::showEvent(QShowEvent *evento)
{
    FinestraScheda::showEvent(evento);
    auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sotto || sotto->property("dettaglio").toBool())
        return;
    sotto->setProperty("dettaglio", true);
    sotto->setWindowFlags(sotto->windowFlags() | Qt::FramelessWindowHint);
    QWidget *banco = ComandiFinestre::aperta(QStringLiteral("FrmMovimenti"));
    if (auto *sottoBanco = banco ? qobject_cast<QMdiSubWindow *>(banco->parentWidget()) : nullptr)
        sotto->move(sottoBanco->pos());
    if (banco)
        connect(banco, &QObject::destroyed, this, [this] { close(); }, Qt::QueuedConnection);
    if (QMdiArea *area = sotto->mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this, sotto](QMdiSubWindow *w) {
            if (w && w != sotto)
                Guardia::esegui(Modulo, QStringLiteral("Form_Deactivate"), [this] { close(); });
        });
    sotto->show();
}

void FrmVediMovimento::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F9 && (evento->modifiers() & Qt::ControlModifier)) {
        FrameCorrispettivoManuale->setVisible(!FrameCorrispettivoManuale->isVisible());
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    FinestraScheda::keyPressEvent(evento);
}

void FrmVediMovimento::TxtVenditoreOlive_Change()
{
    m_fornitori = DettaglioLotto::CercaFornitori(database(), TxtVenditoreOlive->text());
    const QSignalBlocker blocco(DBGrid2);
    DBGrid2->setRowCount(m_fornitori.size());
    for (int i = 0; i < m_fornitori.size(); ++i) {
        DBGrid2->setItem(i, 0, new QTableWidgetItem(QString::number(m_fornitori[i].codice)));
        DBGrid2->setItem(i, 1, new QTableWidgetItem(m_fornitori[i].ragioneSociale));
    }
    if (!m_fornitori.isEmpty())
        DBGrid2->selectRow(0);
}

void FrmVediMovimento::ScegliFornitore()
{
    const int r = DBGrid2->currentRow();
    FrameRicerca->hide();
    if (r < 0 || r >= m_fornitori.size())
        return;
    const auto &f = m_fornitori[r];
    TxtCodVenditore->setText(QString::number(f.codice));
    TxtVenditoreOlive->setText(QString::number(f.codice) + QLatin1Char(' ') + f.ragioneSociale);
}

bool FrmVediMovimento::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtVenditoreOlive) {
        if (evento->type() == QEvent::FocusIn && TxtVenditoreOlive->isEnabled()) {
            TxtVenditoreOlive->clear();
            FrameRicerca->show();
            FrameRicerca->raise();
            Guardia::esegui(Modulo, QStringLiteral("TxtVenditoreOlive_GotFocus"),
                            [this] { TxtVenditoreOlive_Change(); });
        } else if (evento->type() == QEvent::KeyPress && FrameRicerca->isVisible()) {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            const int r = DBGrid2->currentRow();
            switch (tasto) {
            case Qt::Key_Up:
            case Qt::Key_PageUp:
                if (r > 0)
                    DBGrid2->selectRow(r - 1);
                return true;
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                if (r + 1 < DBGrid2->rowCount())
                    DBGrid2->selectRow(r + 1);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Guardia::esegui(Modulo, QStringLiteral("TxtVenditoreOlive_KeyDown"),
                                [this] { ScegliFornitore(); });
                return tasto != Qt::Key_Tab;
            default:
                break;
            }
        }
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}
