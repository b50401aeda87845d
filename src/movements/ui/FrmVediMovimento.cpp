/*
 * Shows one lot of the current producer in full, under a list of that producer's lots, and lets
 * its data be corrected. The constructor builds the widgets, binds them to fields of Movimenti,
 * connects the handlers, then loads the list from ContestoLotto and opens the current lot.
 * Choosing a row calls vaiA, and mostraLotto then fills what the bindings cannot: related lists,
 * combos that stand for a code, and derived amounts. Checks and writes go through DettaglioLotto.
 * m_elenco holds the lot numbers in grid order and ties each row to its lot.
 */
#include "movements/ui/FrmVediMovimento.h"
#include "movements/ui/FrmVediMovimento_p.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "lots/ElencoLotti.h"
#include "lots/LineeLavorazione.h"
#include "movements/DettaglioLotto.h"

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
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

using namespace VediMovimento;

// The order matters: widgets exist before the layout takes them, handlers are connected before the
// first lot opens, and the list is loaded before riapri looks for a row.
FrmVediMovimento::FrmVediMovimento(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Movimenti"), QStringLiteral("NMovimento")),
                     parent)
{
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral(" DETTAGLI"));
    setModal(false);
    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    // A second record is edited beside the lot: a row of Movimenti_Carico, keyed by rowid.
    // mostraLotto sets it again for each lot with impostaRiga.
    m_rigaPesata =
        aggiungiRiga(ArchivioSchede(QStringLiteral("Movimenti_Carico"), QStringLiteral("rowid")));

    // A null field name leaves the box unbound, for text that the code works out itself, such as
    // the seller's name or the milling amount.
    auto linea = [this](const char *nome, const char *campo, bool solaLettura = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(nome));
        if (campo)
            lega(e, QString::fromUtf8(campo));
        e->setReadOnly(solaLettura);
        return e;
    };
    // The entries go in before the binding. A null field is passed where the visible text is not
    // what gets stored, or where the list is refilled for each lot.
    auto combo = [this](const char *nome, const QStringList &voci, const char *campo) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(nome));
        c->addItems(voci);
        if (campo)
            lega(c, QString::fromUtf8(campo));
        return c;
    };
    // Hidden boxes hold the stored code behind a visible control. They are bound like the others,
    // so setting their text is how a combo choice reaches the record.
    auto nascosta = [&](const char *nome, const char *campo) {
        auto *e = linea(nome, campo);
        e->hide();
        return e;
    };

    LblTitolo = new QLabel(this);
    LblTitolo->setObjectName(QStringLiteral("LblTitolo"));
    // The column count comes from CampiElenco and the headings from TitoliElenco, so the two
    // arrays must keep the same length and order; caricaElenco fills column c from CampiElenco[c].
    DBGrid1 = new QTableWidget(0, int(std::size(CampiElenco)), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    QStringList titoli;
    for (const char *t : TitoliElenco)
        titoli << QString::fromUtf8(t);
    DBGrid1->setHorizontalHeaderLabels(titoli);
    Misure::intestazioniIntere(DBGrid1);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();

    txtNPesata = linea("txtNPesata", "Numero Pesata");
    TxtDataEntrata = linea("TxtDataEntrata", "Data Entrata");
    TXTKGOLIVE = linea("TXTKGOLIVE", "Kg Olive");
    TXTKGOLIVE->setToolTip(QStringLiteral("Fare Click per dettagli"));
    const auto &par = ContestoParametri::corrente();
    // The position in this combo is the code stored in TipoOlive: 0 for the first name, 1 for the
    // second. Swapping the two entries would change the meaning of stored lots.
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
    // The frame and grid pointers are taken by reference because the lambda creates both objects
    // and assigns them to the members. The grid is a child of its frame, so hiding or showing the
    // frame is enough for both.
    auto elenco = [this](QFrame *&cornice, QTableWidget *&griglia, const char *nomeCornice,
                         const char *nome, const QStringList &colonne) {
        cornice = new QFrame(this);
        cornice->setObjectName(QString::fromUtf8(nomeCornice));
        cornice->setFrameShape(QFrame::Box);
        griglia = Controlli::tabella(cornice, QString::fromUtf8(nome), colonne);
        (new QVBoxLayout(cornice))->addWidget(griglia);
        cornice->hide();
    };
    elenco(FrameRicerca, DBGrid2, "FrameRicerca", "DBGrid2",
           {QStringLiteral("Codice"), QStringLiteral("Ragione Sociale")});
    elenco(
        FrameCarico, TDBGrid1, "FrameCarico", "TDBGrid1",
        {QStringLiteral("Data Entrata"), QStringLiteral("N. Pesata"), QStringLiteral("Kg Olive")});
    elenco(FrameOlioRitirato, DbgridOlioRitirato, "FrameOlioRitirato", "DbgridOlioRitirato",
           {QStringLiteral("Data Scarico"), QStringLiteral("N. DDT"), QStringLiteral("Olio")});

    TxtDataMolitura = linea("TxtDataMolitura", "Data Molitura");
    // The boxes built with true can be read but not typed in. The yield box below stays editable,
    // and finishing an edit there calls LblResa_Validate.
    TXTKGOLIO = linea("TXTKGOLIO", "Kg Olio", true);
    LblResa = linea("LblResa", "resa");
    TXTSANSA = linea("TXTSANSA", "Sansa", true);
    TxtAcqueReflue = linea("TxtAcqueReflue", "AcqueReflue", true);
    TxtPlus = linea("TxtPlus", "Plus", true);
    CmbTipoOlio = combo("CmbTipoOlio", {}, nullptr);
    // The lot's oil type is its oil category: its id and its name.
    m_tipoOlio = nascosta("TxtCodTipoOlio", "TipoOlio");
    m_tipoOlioDesc = nascosta("TxtTipoOlioDesc", "TipoOlioDesc");
    TxtAcidita = linea("TxtAcidita", "Acidita", true);
    TxtMolenda = linea("TxtMolenda", "Molenda", true);
    Text3 = linea("Text3", "Temperatura", true);
    Text4 = linea("Text4", "Nocciolino", true);
    TxtIDPosturaMolenda = linea("TxtIDPosturaMolenda", "IDPOSTURAMOLENDA", true);
    // Created unbound so that the mask is in place before the field is linked. With this mask an
    // empty box reads as ":" and not as an empty string, which matters to code that tests its
    // text.
    MaskEdBox1 = linea("MaskEdBox1", nullptr);
    MaskEdBox1->setInputMask(QStringLiteral("99:99"));
    lega(MaskEdBox1, QStringLiteral("OraMolituraFreddo"));

    TxtCProprio = linea("TxtCProprio", "CPROPRIO");
    TxtCDeposito = linea("TxtCDeposito", "CDEPOSITO");
    TxtOlioRitirato = linea("TxtKgScaricati0", "OlioRitirato");
    TxtOlioRitirato->setToolTip(QStringLiteral("Fare Click per dettagli"));
    TxtOlioAcquistato = linea("TxtKgScaricati2", "OlioAcquistato");
    FrameCorrispettivoManuale = new QGroupBox(QStringLiteral("Corr. Manuale"), this);
    FrameCorrispettivoManuale->setObjectName(QStringLiteral("FrameCorrispettivoManuale"));
    Text2 = linea("Text2", "CORRISPETTIVOMANUALEDENARO");
    TxtCorrispettivoNatura = linea("TxtKgScaricati4", "CORRISPETTIVOMANUALENATURA");
    TxtIDPostura = linea("TxtIDPostura", "IDPostura");
    TxtIDPosturaScarico = linea("TxtIDPosturaScarico", "IDPosturaScarico");
    CmbTerreno = new QComboBox(this);
    CmbTerreno->setObjectName(QStringLiteral("CmbTerreno"));
    {
        // The parcels of the desk's current producer, read once when the window loads.
        ContestoLotto &ctx = contesto();
        if (ctx.haProduttore())
            m_terreni = DettaglioLotto::TerreniProduttore(
                database(),
                qint64(FUNZIONI::ValoreNumerico(ctx.produttore(QStringLiteral("Codice")))));
        // Model row r is m_terreni[r]. The activated handler uses the row number as an index to
        // find the parcel's id, so the model must not be sorted or filtered on its own.
        auto *modello = new QStandardItemModel(int(m_terreni.size()), 8, CmbTerreno);
        modello->setHorizontalHeaderLabels(DettaglioLotto::TitoliTerreni());
        for (int r = 0; r < m_terreni.size(); ++r)
            for (int c = 0; c < 8; ++c)
                modello->setItem(r, c, new QStandardItem(m_terreni[r].colonne.value(c)));
        auto *vista = new QTableView(CmbTerreno);
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->verticalHeader()->hide();
        CmbTerreno->setModel(modello);
        CmbTerreno->setView(vista);
        // The closed combo shows the first column, while the popup table shows all eight.
        CmbTerreno->setModelColumn(0);
        // The popup gets its own minimum width, since the closed combo may be too narrow for eight
        // columns.
        vista->setMinimumWidth(560);
    }
    m_idTerreno = nascosta("TxtIDTerreno", "IDTerreno");

    // The choices are the letters that LettereLinee derives from the NContaKw parameter; the
    // chosen letter is bound to LINEA as text.
    CmbLINEA = combo("CmbLINEA",
                     DettaglioLotto::LettereLinee(par.valore(QStringLiteral("NContaKw"))), "LINEA");
    m_tipoMolitura = nascosta("TxtTipoMolitura", "Tipo Molitura");
    m_tipoLinea = nascosta("TxtTipoLinea", "TipoLinea");
    CmbSansaRestituita =
        combo("CmbSansaRestituita", {QStringLiteral("SI"), QStringLiteral("NO")}, "Sansa Ritirata");
    CmbPagamento =
        combo("CmbPagamento",
              {QStringLiteral("DENARO"), QStringLiteral("NATURA"), QStringLiteral("CORRISPETTIVO")},
              "Pagamento");
    TxtTotConsumo = linea("TxtTotConsumo", "Consumo", true);
    TxtImportoMolitura = linea("TxtImportoMolitura", nullptr, true);

    TxtNFatturaMolitura = linea("TxtNFatturaMolitura", "FATTURAMOLITURA");
    TxtNricevutafiscale = linea("TxtNricevutafiscale", "IDRicevutaFiscale");
    TxtNBollettaCDEPosito = linea("TxtNBollettaCDEPosito", "NBollettaCDeposito");
    TxtNRicevutaAcquistoOlio = linea("TxtNRicevutaAcquistoOlio", "NRicevutaAcquistoOlio");
    // Left unbound because it lists the lot's withdrawals, which are rows of their own and not a
    // field of the lot.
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
    // Availability is asked when the window is built, with the same module names that identify the
    // target windows in ComandiFinestre.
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
                              {QStringLiteral("Post.Mol "), TxtIDPosturaMolenda},
                              {QStringLiteral("Ora Mol : "), MaskEdBox1}});
    auto *olio = sezione(QStringLiteral("OLIO"),
                         {{QStringLiteral(" Conto Proprio"), TxtCProprio},
                          {QStringLiteral("Conto Deposito"), TxtCDeposito},
                          {QStringLiteral("Molenda"), TxtMolenda},
                          {QStringLiteral("Restituito al produttore"), TxtOlioRitirato},
                          {QStringLiteral("Acquistato"), TxtOlioAcquistato},
                          {QStringLiteral("Olio caricato nella postura"), TxtIDPostura},
                          {QStringLiteral("Olio scaricato dalla postura"), TxtIDPosturaScarico},
                          {QStringLiteral("Terreno"), CmbTerreno}});
    auto *manuale = new QGridLayout(FrameCorrispettivoManuale);
    manuale->addWidget(new QLabel(QStringLiteral("Denaro"), FrameCorrispettivoManuale), 0, 0);
    manuale->addWidget(Text2, 0, 1);
    manuale->addWidget(new QLabel(QStringLiteral("Natura"), FrameCorrispettivoManuale), 1, 0);
    manuale->addWidget(TxtCorrispettivoNatura, 1, 1);
    // The manual amounts start hidden; the box still takes its place in the layout, so showing it
    // needs no rebuild.
    FrameCorrispettivoManuale->hide();
    auto *parametri =
        sezione(QStringLiteral("PARAMETRI DI MOLITURA"),
                {{QStringLiteral("Linea utilizzata"), CmbLINEA},
                 {QStringLiteral("Sansa restituita al produttore"), CmbSansaRestituita},
                 {QStringLiteral("Pagamento"), CmbPagamento},
                 {QStringLiteral("KW Consumati"), TxtTotConsumo},
                 {QStringLiteral("Importo Molitura"), TxtImportoMolitura}});
    // Wraps a box and its button in one borderless widget, because sezione accepts a single widget
    // per row.
    auto conPulsante = [this](QWidget *w, QPushButton *p) {
        auto *f = new QWidget(this);
        auto *l = new QHBoxLayout(f);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(w);
        l->addWidget(p);
        return f;
    };
    auto *documenti =
        sezione(QStringLiteral("DOCUMENTI ALLEGATI "),
                {{QStringLiteral("Fattura di Molitura "), TxtNFatturaMolitura},
                 {QStringLiteral("Ricevuta Fiscale "), TxtNricevutafiscale},
                 {QStringLiteral("Ricevuta C/Deposito"),
                  conPulsante(TxtNBollettaCDEPosito, CmdRicevuteCDeposito)},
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
    auto *elenchi = new QHBoxLayout;
    elenchi->addWidget(FrameCarico);
    elenchi->addWidget(FrameOlioRitirato);
    layout->addLayout(elenchi);
    layout->addLayout(fondo);

    // Handlers.
    Guardia::collega(DBGrid1, &QTableWidget::currentCellChanged, this,
                     [this](int riga, int, int precedente, int) {
                         // A move within the same row, or to a row with no lot behind it, changes
                         // nothing. The row -1 that the grid reports when it has no current cell
                         // is stopped here too.
                         if (riga < 0 || riga == precedente || riga >= m_elenco.size())
                             return;
                         // Avoids loading the shown lot again when the highlight merely catches up
                         // with it.
                         if (m_elenco[riga] == lottoMostrato())
                             return;
                         // vaiA can refuse to leave the current lot. The grid has already moved by
                         // then, so the highlight is put back on the lot still shown;
                         // selezionaRiga blocks the signal, so this handler is not entered again.
                         if (!vaiA(m_elenco[riga]))
                             selezionaRiga(lottoMostrato());
                     });
    Guardia::collega(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                     [this](int c) { ordinaColonna(c); });
    // Connected before riapri at the end of the constructor; a signal emitted while the first lot
    // opens would otherwise be missed and its lists left empty.
    Guardia::collega(this, &FinestraScheda::schedaMostrata, this, [this] { mostraLotto(); });
    // editingFinished comes on Enter or when the focus leaves, even if the text is unchanged, so
    // the validation methods must tolerate being called with the same value.
    Guardia::collega(TXTKGOLIVE, &QLineEdit::editingFinished, this,
                     [this] { TXTKGOLIVE_Validate(); });
    Guardia::collega(LblResa, &QLineEdit::editingFinished, this, [this] { LblResa_Validate(); });
    Guardia::collega(TxtDataEntrata, &QLineEdit::editingFinished, this,
                     [this] { TxtDataEntrata_Validate(); });
    // The combos use activated, which Qt emits for a choice made by the user and not for
    // setCurrentIndex. Filling them in mostraLotto therefore neither recalculates the lot nor
    // writes to its fields.
    Guardia::collega(CmbLINEA, &QComboBox::activated, this, [this](int) { CmbLINEA_Click(); });
    Guardia::collega(CmbPagamento, &QComboBox::activated, this,
                     [this](int) { RicalcolaSeMolito(); });
    Guardia::collega(CmbSansaRestituita, &QComboBox::activated, this,
                     [this](int) { RicalcolaSeMolito(); });
    Guardia::collega(CmbTipoOlive, &QComboBox::activated, this,
                     [this](int i) { m_tipoOlive->setText(QString::number(i)); });
    Guardia::collega(CmbTerreno, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < m_terreni.size())
            m_idTerreno->setText(QString::number(m_terreni[i].id));
    });
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this, [this](int i) {
        if (i < 0 || i >= m_categorie.size())
            return;
        // The id and the name are stored as a pair; changing one without the other would leave the
        // lot with a category whose name does not match.
        m_tipoOlio->setText(QString::number(m_categorie[i].id));
        m_tipoOlioDesc->setText(m_categorie[i].descrizione);
    });
    // clicked is used and not toggled, so the setChecked calls in mostraLotto do not write SI or
    // NO back. This matters because a click replaces whatever text the invoice box held.
    Guardia::collega(ChkFatturaMolitura, &QCheckBox::clicked, this, [this](bool c) {
        TxtNFatturaMolitura->setText(c ? QStringLiteral("SI") : QStringLiteral("NO"));
    });
    Guardia::collega(ChkDocCessioneSansa, &QCheckBox::clicked, this, [this](bool c) {
        m_docCessioneSansa->setText(c ? QStringLiteral("SI") : QStringLiteral("NO"));
    });
    // Ticking the box only opens or closes the seller field at once; the seller already entered is
    // left as it is.
    Guardia::collega(ChkOliveAcquistate, &QCheckBox::clicked, this,
                     [this](bool c) { TxtVenditoreOlive->setEnabled(c); });
    Guardia::collega(CmdRicevuteCDeposito, &QPushButton::clicked, this,
                     [this] { CmdRicevuteCDeposito_Click(); });
    Guardia::collega(CmdArchivioRicevuteAcquistoOlio, &QPushButton::clicked, this,
                     [this] { CmdArchivioRicevuteAcquistoOlio_Click(); });
    Guardia::collega(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
    // textEdited reports typing alone, so the name that mostraLotto sets does not call
    // TxtVenditoreOlive_Change.
    Guardia::collega(TxtVenditoreOlive, &QLineEdit::textEdited, this,
                     [this](const QString &) { TxtVenditoreOlive_Change(); });
    Guardia::collega(DBGrid2, &QTableWidget::cellDoubleClicked, this,
                     [this](int, int) { ScegliFornitore(); });
    Guardia::collega(DbgridOlioRitirato, &QTableWidget::cellDoubleClicked, this,
                     [this](int, int) { DbgridOlioRitirato_DblClick(); });
    // QLineEdit has no clicked signal, so the two boxes whose tooltip invites a click pass their
    // events to this window's event filter.
    TXTKGOLIVE->installEventFilter(this);
    TxtOlioRitirato->installEventFilter(this);

    // The desk's list and its current lot.
    ContestoLotto &ctx = contesto();
    const auto &intestazione = ctx.intestazione();
    LblTitolo->setText(DettaglioLotto::TitoloElenco(
        intestazione.codice, intestazione.ragioneSociale, intestazione.codiceFiscale));
    // The list is loaded first because riapri takes its fallback lot from m_elenco and highlights
    // a row of the filled grid.
    const auto q = ctx.interrogazione();
    caricaElenco(q.righe(), q.parametri);
    riapri(ctx.nMovimento());
    resize(1100, 720);
}

QWidget *FrmVediMovimento::Crea(QWidget *principale, const QString &)
{
    return new FrmVediMovimento(principale);
}

// Opens the window for the current lot, provided a lot is current and the desk is already on one
// producer. Otherwise it warns, or moves the desk to the lot's producer and returns without
// opening anything.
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
        // The lot number was saved above because choosing a producer can change the current lot;
        // trova then goes back to it within the producer's list.
        ctx.scegliProduttore(FUNZIONI::ValoreNumerico(ctx.campo(QStringLiteral("ClienteID"))),
                             ElencoLotti::ordinePerProduttore());
        ctx.trova(n);
        return;
    }
    ComandiFinestre::apri(Modulo, principale);
}

// Returns 0 when no card has a key yet. riapri reads 0 in the same way, as no lot chosen.
qint64 FrmVediMovimento::lottoMostrato() const
{
    return chiaveCorrente().isNull() ? 0 : chiaveCorrente().toLongLong();
}

// Refills the grid and m_elenco together. Row r of the grid must stay the lot m_elenco[r], so a
// change that adds, drops or sorts rows has to touch both.
void FrmVediMovimento::caricaElenco(const QString &sql, const QVariantList &parametri)
{
    // `sql` reads every field of the lots in list order.
    m_elenco.clear();
    // Removing and adding rows can change the current cell; unblocked, that would open lots while
    // m_elenco is only partly filled.
    const QSignalBlocker blocco(DBGrid1);
    DBGrid1->setRowCount(0);
    auto st = database().query(sql, parametri);
    while (st.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        m_elenco << st.value(QStringLiteral("NMovimento")).toLongLong();
        for (int c = 0; c < int(std::size(CampiElenco)); ++c)
            DBGrid1->setItem(
                r, c,
                new QTableWidgetItem(testoCella(c, st.value(QString::fromUtf8(CampiElenco[c])))));
    }
}

// Moves the highlight without opening a lot, since the grid's signals are blocked. A lot that is
// not in the list gives index -1 and leaves the highlight where it was.
void FrmVediMovimento::selezionaRiga(qint64 nMovimento)
{
    const QSignalBlocker blocco(DBGrid1);
    const int r = m_elenco.indexOf(nMovimento);
    if (r >= 0)
        DBGrid1->setCurrentCell(r, 0);
}

// Opens the given lot, or the first in the list when the number is 0: with lots 41, 42 and 43,
// riapri(0) asks for 41. The highlight follows lottoMostrato and not the request, so it stays
// right if vaiA does not reach the lot.
void FrmVediMovimento::riapri(qint64 nMovimento)
{
    if (nMovimento == 0 && !m_elenco.isEmpty())
        nMovimento = m_elenco.first();
    vaiA(nMovimento);
    selezionaRiga(lottoMostrato());
}

// Controlla reports the failing field by its database name; widgetDi turns that into the bound
// control so the user is shown where the error is. The message text goes back through MsgErr.
bool FrmVediMovimento::ControlloScheda(const Scheda &scheda, QString &MsgErr)
{
    QString campo;
    if (DettaglioLotto::Controlla(scheda, MsgErr, campo))
        return true;
    segnalaCampo(widgetDi(campo));
    return false;
}

// Writing is handed to DettaglioLotto with this window's archive and the caller's options, so
// rules about saving a lot belong there.
EsitoScheda FrmVediMovimento::scriviScheda(db::Database &db, Scheda &scheda,
                                           const ArchivioSchede::Opzioni &opzioni)
{
    return DettaglioLotto::Scrivi(db, archivio(), scheda, opzioni);
}

// A lot counts as milled as soon as its milling date box holds something other than spaces. It
// reads the box and not the record, so a date just typed already counts.
bool FrmVediMovimento::molito() const
{
    return !TxtDataMolitura->text().trimmed().isEmpty();
}

// Fills everything that depends on the shown lot but is not a plain bound field. Stored values
// come from the card, while some later steps read controls set earlier, such as the olive kind
// used for the price, so the order has to be kept.
void FrmVediMovimento::mostraLotto()
{
    if (!haScheda())
        return;
    const Scheda &s = scheda();
    ContestoLotto &ctx = contesto();
    db::Database &db = database();
    auto v = [&](const char *campo) {
        return s.valore(QString::fromUtf8(campo));
    };

    // The withdrawals of the lot; the box shows the first one's number, 0 without any.
    m_scarichi = MovimentiLotto::Scarichi(db, lottoMostrato());
    TxtDdtRitiro->clear();
    // A withdrawal without a number still gets an entry, which keeps combo positions equal to
    // positions in m_scarichi. The lone "0" added for an empty list has no element behind it, so
    // an index must be checked before use.
    for (const auto &r : m_scarichi)
        TxtDdtRitiro->addItem(FUNZIONI::TestoNonNullo(
            r.nddt.isNull() ? QVariant() : Formato::testoNumero(r.nddt.toDouble())));
    if (m_scarichi.isEmpty())
        TxtDdtRitiro->addItem(QStringLiteral("0"));
    // testoCella formats by column of the main list: 1 is passed here for dates and 2 for numbers
    // and quantities. Reordering CampiElenco can therefore change how these smaller grids look.
    DbgridOlioRitirato->setRowCount(m_scarichi.size());
    for (int i = 0; i < m_scarichi.size(); ++i) {
        const auto &r = m_scarichi[i];
        DbgridOlioRitirato->setItem(i, 0, new QTableWidgetItem(testoCella(1, r.dataScarico)));
        DbgridOlioRitirato->setItem(i, 1, new QTableWidgetItem(testoCella(2, r.nddt)));
        DbgridOlioRitirato->setItem(i, 2, new QTableWidgetItem(testoCella(2, r.olio)));
    }

    // Its weighings: the olives are corrected here only for a lot of one weighing; the entry
    // date goes to its first weighing.
    const auto pesate = MovimentiLotto::Pesate(db, lottoMostrato());
    m_pesate = pesate.size();
    TDBGrid1->setRowCount(m_pesate);
    for (int i = 0; i < m_pesate; ++i) {
        TDBGrid1->setItem(i, 0, new QTableWidgetItem(testoCella(1, pesate[i].dataEntrata)));
        TDBGrid1->setItem(i, 1, new QTableWidgetItem(testoCella(2, pesate[i].nPesata)));
        TDBGrid1->setItem(i, 2, new QTableWidgetItem(testoCella(2, pesate[i].kgOlive)));
    }
    const ArchivioSchede carichi(QStringLiteral("Movimenti_Carico"), QStringLiteral("rowid"));
    std::optional<Scheda> pesata;
    if (!pesate.isEmpty())
        pesata = carichi.leggi(db, pesate.first().rowid);
    // Without a weighing, a new blank record is set, so the previous lot's weighing does not stay
    // attached to this one.
    impostaRiga(m_rigaPesata, pesata.value_or(carichi.nuova()));
    // With no weighing or one the box is open; from two on it is closed, since a single total
    // could not be divided among them.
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
        auto st =
            db.query(QStringLiteral("SELECT ProvProduzione, ProvProduzione1, "
                                    "ProvProduzione2, ProvProduzione3, ProvProduzione4 "
                                    "FROM Fornitori WHERE Codice = ?"),
                     {Formato::leggiNumeroIniziale(s.testo(QStringLiteral("CodVenditoreOlive")))});
        // If the seller is not found, the list of provinces is left as it was and only the text
        // below is updated. For the producer's own olives trovate stays true, so the list is
        // refilled.
        trovate = st.next();
        if (trovate)
            for (int i = 0; i < 5; ++i)
                province << FUNZIONI::TestoNonNullo(st.value(i));
    }
    if (trovate) {
        TxtProvProduzione->clear();
        TxtProvProduzione->addItems(province);
    }
    // Must follow the refill: adding entries to an empty combo selects the first one and would
    // show it in place of the lot's own province.
    TxtProvProduzione->setEditText(s.testo(QStringLiteral("Prov")));

    // Olive kind, oil type, line.
    CmbTipoOlive->setCurrentIndex(FUNZIONI::ValoreNumerico(v("TipoOlive")) == 0 ? 0 : 1);
    // The categories are read again for each lot because the query takes the lot's own type and
    // name. Combo position i is m_categorie[i], which the activated handler relies on.
    m_categorie =
        DettaglioLotto::CategorieLotto(db, GLOBALI::ModoSansificio(ctx.parametri()), v("TipoOlio"),
                                       s.testo(QStringLiteral("TipoOlioDesc")));
    CmbTipoOlio->clear();
    for (const auto &c : m_categorie)
        CmbTipoOlio->addItem(c.descrizione, c.id);
    CmbTipoOlio->setCurrentIndex(CategorieOlio::Indice(m_categorie, v("TipoOlio")));
    // The parcels are those loaded at construction, so this only looks up the position of the
    // stored id.
    CmbTerreno->setCurrentIndex(DettaglioLotto::IndiceTerreno(m_terreni, v("IDTerreno")));
    // A time stored with a date shows its time of day.
    if (v("OraMolituraFreddo").typeId() == QMetaType::QDateTime)
        MaskEdBox1->setText(
            v("OraMolituraFreddo").toDateTime().time().toString(QStringLiteral("hh:mm")));
    m_indiceLinea = RicalcoloLotto::IndiceLinea(s.testo(QStringLiteral("LINEA")));

    // Seller of bought olives.
    TxtVenditoreOlive->setEnabled(acquistate);
    // Cleared first, so a lot of the producer's own olives, or one whose seller is not found, does
    // not show the previous name. A found seller appears as code, surname and name separated by
    // spaces.
    TxtVenditoreOlive->clear();
    if (acquistate) {
        auto st =
            db.query(QStringLiteral("SELECT Codice, Cognome, Nome FROM Fornitori "
                                    "WHERE Codice = ?"),
                     {Formato::leggiNumeroIniziale(s.testo(QStringLiteral("CodVenditoreOlive")))});
        if (st.next())
            TxtVenditoreOlive->setText(FUNZIONI::TestoNonNullo(st.value(0)) + QLatin1Char(' ') +
                                       FUNZIONI::TestoNonNullo(st.value(1)) + QLatin1Char(' ') +
                                       FUNZIONI::TestoNonNullo(st.value(2)));
    }

    // Milling amount at the price of the lot's olive kind.
    const auto &par = ctx.parametri();
    // Depends on CmbTipoOlive having been set above. A stored TipoOlive of 0 gives index 0 and
    // PrezzoMolituraOliveA; any other number gives index 1 and PrezzoMolituraOliveB.
    const double prezzo = FUNZIONI::ValoreNumerico(
        par.valore(CmbTipoOlive->currentIndex() == 0 ? QStringLiteral("PrezzoMolituraOliveA")
                                                     : QStringLiteral("PrezzoMolituraOliveB")));
    // The result goes to an unbound box: it is worked out again at each display from the lot's
    // state, olives and price, and is not saved with the lot.
    TxtImportoMolitura->setText(
        RicalcoloLotto::ImportoMolitura(s.testo(QStringLiteral("Stato")), v("Kg Olive"), prezzo));

    // Only the exact text SI ticks a box. NO, an empty field or any other text, such as a number
    // in the invoice field, leaves it clear.
    ChkFatturaMolitura->setChecked(s.testo(QStringLiteral("FATTURAMOLITURA")) ==
                                   QLatin1String("SI"));
    ChkDocCessioneSansa->setChecked(s.testo(QStringLiteral("FATTURACESSIONESANSA")) ==
                                    QLatin1String("SI"));
    TxtIDPosturaScarico->setVisible(s.testo(QStringLiteral("Stato")) == QLatin1String("SCARICATO"));
    // A deposit receipt number of 0 is drawn in white, so on a white background the box looks
    // empty although its text is still there. The colour is set both ways because the box is
    // reused for the next lot.
    const bool bianco = Formato::leggiNumeroIniziale(TxtNBollettaCDEPosito->text()) == 0;
    TxtNBollettaCDEPosito->setStyleSheet(bianco ? QStringLiteral("color: #FFFFFF")
                                                : QStringLiteral("color: #000000"));
    // The lot can also change by a path other than a click in the grid, so the highlight is
    // brought into line once the card is filled.
    selezionaRiga(lottoMostrato());
}
