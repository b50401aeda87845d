/*
 * Lets the user browse, enter, change, delete, list and print documents that load bought oil into
 * tanks. m_modifica separates two modes: browsing shows the stored document named by m_corrente,
 * while editing works on m_doc, which holds the rows, and on the controls, which hold the head
 * until documento() merges the two. A successful save or delete, a move and a cancel all end in
 * mostra(), which reads the stored record again and returns to browsing. Rules, totals and refusal
 * messages come from the AcquistoOlioTerzi functions; the window gathers their input and shows
 * their answers.
 */
#include "trade/ui/FrmArchivioDocAcquistoOlioTerzi.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/DataLavoro.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/ui/Anagrafiche.h"
#include "tanks/ElencoPosture.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "trade/Giacenze.h"
#include "trade/TipiOlio.h"
#include "trade/ui/ElenchiOlio.h"
#include "trade/ui/FrmCausaliOlio.h"
#include "trade/ui/RiquadroGiacenza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using namespace AcquistoOlioTerzi;

// Serves both as the window's object name and as the module name given when an error is
// registered.
const QString ModuloTerzi = QStringLiteral("FrmArchivioDocAcquistoOlioTerzi");
const QString MascheraTerzi = QStringLiteral("###,###,##0.00");

// Asks for the open archive at each call instead of keeping a reference in the window.
db::Database &archivioTerzi()
{
    return ArchivioAperto::corrente().database();
}

} // namespace

// Builds the controls, connects them, fills the combos and shows a first document, in that order,
// because the final rileggi() writes to nearly every control. CustomizeWindowHint drops the
// default title bar buttons, so only the close button asked for here remains.
FrmArchivioDocAcquistoOlioTerzi::FrmArchivioDocAcquistoOlioTerzi(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(ModuloTerzi);
    setWindowTitle(QStringLiteral("Movimenti di Carico Olio"));

    // No tab order is set explicitly, so Tab, and Enter through focusNextChild(), follow the order
    // in which the controls are created. Moving a creation line changes the path the user types
    // along.
    FrameNdoc = new QGroupBox(this);
    FrameNdoc->setObjectName(QStringLiteral("FrameNdoc"));
    CmbTipoDOC = new QComboBox(FrameNdoc);
    CmbTipoDOC->setObjectName(QStringLiteral("CmbTipoDOC"));
    // The entries keep the order of tipi(), since the rest of the window selects a kind by its
    // index in that list.
    CmbTipoDOC->addItems(tipi());
    TxtNDoc = Controlli::casella(FrameNdoc, "TxtNDoc");
    Txtdata = Controlli::casella(FrameNdoc, "Txtdata");
    // With this mask a blank box reads "//" and not an empty string, which is why eventFilter()
    // removes the slashes before testing for blank.
    Txtdata->setInputMask(QStringLiteral("99/99/9999"));
    TxtCausaleCarico = Controlli::casella(FrameNdoc, "TxtCausaleCarico");
    TxtCausaleCarico->setMaxLength(2);
    CmdSelezionaCausale =
        Controlli::pulsante(FrameNdoc, "CmdSelezionaCausale", QStringLiteral("..."));
    auto *testa = new QHBoxLayout(FrameNdoc);
    testa->addWidget(new QLabel(QStringLiteral("Tipo Doc :")));
    testa->addWidget(CmbTipoDOC);
    testa->addWidget(new QLabel(QStringLiteral("N°  Doc :")));
    testa->addWidget(TxtNDoc);
    testa->addWidget(new QLabel(QStringLiteral("Data :")));
    testa->addWidget(Txtdata);
    testa->addWidget(new QLabel(QStringLiteral("Causale")));
    testa->addWidget(TxtCausaleCarico);
    testa->addWidget(CmdSelezionaCausale);
    testa->addStretch();

    FrameDestinatario = new QGroupBox(this);
    FrameDestinatario->setObjectName(QStringLiteral("FrameDestinatario"));
    txtcodice = new CasellaSoggetto(ricercaFornitori(),
                                    {QStringLiteral("Codice"), QStringLiteral("Ragione Sociale")},
                                    QStringLiteral("Codice"), FrameDestinatario);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    // This box and the five after it, down to TxtPiva, are filled by mostraFornitore() and not
    // read back by documento(): the document takes only the supplier's code from this group.
    TxtRagioneS = Controlli::casella(FrameDestinatario, "TxtRagioneS", true);
    TxtCitta = Controlli::casella(FrameDestinatario, "TxtCitta", true);
    txtprov = Controlli::casella(FrameDestinatario, "txtprov", true);
    TxtCap = Controlli::casella(FrameDestinatario, "TxtCap", true);
    TXTCF = Controlli::casella(FrameDestinatario, "TXTCF", true);
    TxtPiva = Controlli::casella(FrameDestinatario, "TxtPiva", true);
    TxtDestinazioneMerci = Controlli::casella(FrameDestinatario, "TxtDestinazioneMerci");
    CmdNuovoCliente = Controlli::pulsante(FrameDestinatario, "CmdNuovoCliente",
                                          QStringLiteral("Nuovo Fornitore"));
    auto *dest = new QGridLayout(FrameDestinatario);
    dest->addWidget(new QLabel(QStringLiteral("Codice :")), 0, 0);
    dest->addWidget(txtcodice, 0, 1);
    dest->addWidget(new QLabel(QStringLiteral("Ragione S :")), 0, 2);
    dest->addWidget(TxtRagioneS, 0, 3, 1, 3);
    Misure::adattaCasella(TxtRagioneS, QStringLiteral("SOCIETA' AGRICOLA OLIVICOLA ROSSI"));
    dest->addWidget(CmdNuovoCliente, 0, 6);
    dest->addWidget(new QLabel(QStringLiteral("Comune  :")), 1, 0);
    dest->addWidget(TxtCitta, 1, 1);
    dest->addWidget(new QLabel(QStringLiteral("Prov :")), 1, 2);
    dest->addWidget(txtprov, 1, 3);
    dest->addWidget(new QLabel(QStringLiteral("Cap :")), 1, 4);
    dest->addWidget(TxtCap, 1, 5);
    dest->addWidget(new QLabel(QStringLiteral("Codice Fisc :")), 2, 0);
    dest->addWidget(TXTCF, 2, 1);
    dest->addWidget(new QLabel(QStringLiteral("Partita Iva :")), 2, 2);
    dest->addWidget(TxtPiva, 2, 3);
    dest->addWidget(new QLabel(QStringLiteral("Dest. Merci :")), 2, 4);
    dest->addWidget(TxtDestinazioneMerci, 2, 5, 1, 2);
    // The search list opens under the code and covers the frame's other rows.
    dest->addWidget(txtcodice->FrameRicerca, 1, 1, 2, 5);

    FrameTabellare = new QGroupBox(QStringLiteral("TABELLARE"), this);
    FrameTabellare->setObjectName(QStringLiteral("FrameTabellare"));
    TxtIDPostura = Controlli::casella(FrameTabellare, "TxtIDPostura");
    CmdPostura = Controlli::pulsante(FrameTabellare, "CmdPostura", QStringLiteral("Postura"));
    CmbTipoOlive = new QComboBox(FrameTabellare);
    CmbTipoOlive->setObjectName(QStringLiteral("CmbTipoOlive"));
    CmbTipoOlio = new QComboBox(FrameTabellare);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    TxtLotto = Controlli::casella(FrameTabellare, "TxtLotto");
    TxtLotto->setMaxLength(50);
    TxtPrezzoU = Controlli::casella(FrameTabellare, "TxtPrezzoU");
    TxtQuantita = Controlli::casella(FrameTabellare, "TxtQuantita");
    const RiquadroGiacenza giacenza = RiquadroGiacenza::crea(FrameTabellare);
    FrameQuantita = giacenza.frame;
    LblGiacenza = giacenza.giacenza;
    CmdADD = Controlli::pulsante(FrameTabellare, "CmdADD", QStringLiteral("+"));
    CmdREMOVE = Controlli::pulsante(FrameTabellare, "CmdREMOVE", QStringLiteral("-"));
    // The columns follow the order in which mostraRighe() fills them. Oil type comes before olive
    // type here, the reverse of the entry boxes above the grid.
    TDBGrid1 = new QTableWidget(0, 6, FrameTabellare);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // Headed with the words of the boxes above it, not with the stored fields' names.
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Postura"), QStringLiteral("Tipo Olio"),
                                         QStringLiteral("Tipo Olive"), QStringLiteral("Lotto"),
                                         QStringLiteral("Prezzo U."), QStringLiteral("Quantità")});
    // Whole-row, single selection suits CmdREMOVE_Click(), which works on the current row. Cells
    // cannot be edited because the rows live in m_doc.righe, and text typed into the grid would
    // not reach them.
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->setMinimumHeight(150);
    TxtAcidita = Controlli::casella(FrameTabellare, "TxtAcidita");
    TxtAcidita->setMaxLength(20);
    ChkIVAInclusa = new QCheckBox(QStringLiteral("Prezzi IVA Inclusa"), FrameTabellare);
    ChkIVAInclusa->setObjectName(QStringLiteral("ChkIVAInclusa"));
    TxtAliq = Controlli::casella(FrameTabellare, "TxtAliq");
    TxtTotImponibile = Controlli::casella(FrameTabellare, "TxtTotImponibile", true);
    TxtTotIva = Controlli::casella(FrameTabellare, "TxtTotIva", true);
    TxtTotFattura = Controlli::casella(FrameTabellare, "TxtTotFattura", true);
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotFattura})
        t->setAlignment(Qt::AlignRight);
    TxtAnnotazioni = Controlli::casella(FrameTabellare, "TxtAnnotazioni");

    auto *g = new QGridLayout(FrameTabellare);
    g->addWidget(new QLabel(QStringLiteral("Postura")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Tipo Olive")), 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Tipo Olio")), 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Lotto")), 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Prezzo U.")), 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Quantità")), 0, 6);
    g->addWidget(TxtIDPostura, 1, 0);
    g->addWidget(CmdPostura, 1, 1);
    g->addWidget(CmbTipoOlive, 1, 2);
    g->addWidget(CmbTipoOlio, 1, 3);
    g->addWidget(TxtLotto, 1, 4);
    g->addWidget(TxtPrezzoU, 1, 5);
    g->addWidget(TxtQuantita, 1, 6);
    g->addWidget(CmdADD, 1, 7);
    g->addWidget(CmdREMOVE, 1, 8);
    g->addWidget(FrameQuantita, 2, 6, 1, 3);
    g->addWidget(TDBGrid1, 3, 0, 1, 9);
    // This layout has no widget of its own. Its parentless labels become children of
    // FrameTabellare when the layout is added to the frame's grid below.
    auto *piedeRighe = new QGridLayout;
    piedeRighe->addWidget(new QLabel(QStringLiteral("Acidità")), 0, 0);
    piedeRighe->addWidget(TxtAcidita, 0, 1);
    piedeRighe->addWidget(ChkIVAInclusa, 0, 2);
    piedeRighe->addWidget(new QLabel(QStringLiteral("Aliq.")), 0, 3);
    piedeRighe->addWidget(TxtAliq, 0, 4);
    piedeRighe->addWidget(new QLabel(QStringLiteral("Tot. Imponibile")), 1, 0);
    piedeRighe->addWidget(TxtTotImponibile, 1, 1);
    piedeRighe->addWidget(new QLabel(QStringLiteral("Tot. IVA")), 1, 2);
    piedeRighe->addWidget(TxtTotIva, 1, 3);
    piedeRighe->addWidget(new QLabel(QStringLiteral("Tot. Documento")), 1, 4);
    piedeRighe->addWidget(TxtTotFattura, 1, 5);
    piedeRighe->addWidget(new QLabel(QStringLiteral("Annotazioni")), 2, 0);
    piedeRighe->addWidget(TxtAnnotazioni, 2, 1, 1, 5);
    g->addLayout(piedeRighe, 4, 0, 1, 9);

    CmdIndietro = Controlli::pulsante(this, "CmdIndietro", QStringLiteral("<"));
    CmdIndietro->setToolTip(QStringLiteral("Documento precedente"));
    CmdAvanti = Controlli::pulsante(this, "CmdAvanti", QStringLiteral(">"));
    CmdAvanti->setToolTip(QStringLiteral("Documento successivo"));
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    CmdNuovo = Controlli::pulsante(this, "CmdNuovo", QStringLiteral("&Nuovo "));
    CmdModifica = Controlli::pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    CmdSalva = Controlli::pulsante(this, "CmdSalva", QStringLiteral("&Salva "));
    CmdAnnulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("&Annulla"));
    CmdElimina = Controlli::pulsante(this, "CmdElimina", QStringLiteral("&Elimina"));
    CmdRicerca = Controlli::pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"));
    CmdVisualizza = Controlli::pulsante(this, "CmdVisualizza", QStringLiteral("Lista"));
    CmdVisualizza->setToolTip(QStringLiteral("Visualizza l'archivio in formato lista"));
    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdAnteprima->setToolTip(QStringLiteral("Anteprima di stampa (F11)"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdStampa->setToolTip(QStringLiteral("Stampa il documento corrente (F12)"));
    CmdGuida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));
    auto *barra = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{
             CmdIndietro, LblCurrentRecord, CmdAvanti, CmdNuovo, CmdModifica, CmdSalva, CmdAnnulla,
             CmdElimina, CmdRicerca, CmdVisualizza, CmdAnteprima, CmdStampa, CmdGuida, CmdChiudi})
        barra->addWidget(w);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(FrameNdoc);
    layout->addWidget(FrameDestinatario);
    layout->addWidget(FrameTabellare, 1);

    // The unique_ptr owns the tank selector and m_selettore is a plain pointer to the one in use.
    // CmdPostura_Click() goes through the plain pointer, so whatever replaces the selector must
    // outlive its use there.
    m_selettoreFinestra = std::make_unique<SelettoreFinestra>(this);
    m_selettore = m_selettoreFinestra.get();

    // These four boxes need focus or key handling that their signals do not give; eventFilter()
    // tells them apart by address.
    for (QWidget *w :
         std::initializer_list<QWidget *>{TxtCausaleCarico, TxtIDPostura, TxtQuantita, Txtdata})
        w->installEventFilter(this);
    for (QLineEdit *t : {TxtPrezzoU, TxtQuantita, TxtAliq})
        Controlli::virgolaDecimale(t);
    // Codes are kept in capitals while typing. setText() sends the cursor to the end, so its
    // position is put back, otherwise a letter inserted at the start would throw the cursor past
    // the rest. setText() does not emit textEdited, so the handler does not call itself.
    connect(TxtCausaleCarico, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = TxtCausaleCarico->cursorPosition();
        TxtCausaleCarico->setText(t.toUpper());
        TxtCausaleCarico->setCursorPosition(pos);
    });
    // Takes only members without arguments that return nothing. CmdSalva_Click() returns a bool
    // and CmdStampa_Click() needs the preview flag, so those are connected through lambdas further
    // down.
    const auto lega = [this](QPushButton *p, void (FrmArchivioDocAcquistoOlioTerzi::*f)()) {
        Guardia::collega(p, &QPushButton::clicked, this, f);
    };
    lega(CmdIndietro, &FrmArchivioDocAcquistoOlioTerzi::CmdIndietro_Click);
    lega(CmdAvanti, &FrmArchivioDocAcquistoOlioTerzi::CmdAvanti_Click);
    lega(CmdNuovo, &FrmArchivioDocAcquistoOlioTerzi::CmdNuovo_Click);
    lega(CmdModifica, &FrmArchivioDocAcquistoOlioTerzi::CmdModifica_Click);
    lega(CmdAnnulla, &FrmArchivioDocAcquistoOlioTerzi::CmdAnnulla_Click);
    lega(CmdElimina, &FrmArchivioDocAcquistoOlioTerzi::CmdElimina_Click);
    lega(CmdRicerca, &FrmArchivioDocAcquistoOlioTerzi::CmdRicerca_Click);
    lega(CmdVisualizza, &FrmArchivioDocAcquistoOlioTerzi::CmdVisualizza_Click);
    lega(CmdChiudi, &FrmArchivioDocAcquistoOlioTerzi::CmdChiudi_Click);
    lega(CmdADD, &FrmArchivioDocAcquistoOlioTerzi::CmdADD_Click);
    lega(CmdREMOVE, &FrmArchivioDocAcquistoOlioTerzi::CmdREMOVE_Click);
    lega(CmdPostura, &FrmArchivioDocAcquistoOlioTerzi::CmdPostura_Click);
    lega(CmdSelezionaCausale, &FrmArchivioDocAcquistoOlioTerzi::CmdSelezionaCausale_Click);
    lega(CmdNuovoCliente, &FrmArchivioDocAcquistoOlioTerzi::CmdNuovoCliente_Click);
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(false); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { CmdStampa_Click(true); });
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });
    // activated comes only from the user's choice, not from setCurrentIndex(). Code that changes a
    // combo and wants the same effect must call the handler itself, as tipoDalFornitore() does.
    Guardia::collega(CmbTipoDOC, &QComboBox::activated, this, [this](int) { CmbTipoDOC_Click(); });
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this,
                     [this](int) { CmbTipoOlio_Click(); });
    // clicked here and textEdited on the rate box likewise stay silent when code sets the control,
    // so mostra() and CmdNuovo_Click() call Calcoli() after filling them.
    Guardia::collega(ChkIVAInclusa, &QCheckBox::clicked, this, [this](bool) { Calcoli(); });
    Guardia::collega(TxtAliq, &QLineEdit::textEdited, this, [this](const QString &) { Calcoli(); });
    // Enter in the code box takes the supplier and moves on; a double click on the list closes it
    // and takes the supplier, leaving the focus alone; leaving the box takes the supplier too.
    Guardia::collega(txtcodice, &CasellaSoggetto::invio, this, [this] {
        prendiFornitore();
        focusNextChild();
    });
    Guardia::collega(txtcodice, &CasellaSoggetto::doppioClic, this, [this] {
        txtcodice->nascondiElenco();
        prendiFornitore();
    });
    Guardia::collega(txtcodice, &CasellaSoggetto::uscita, this, [this] { prendiFornitore(); });
    // textChanged also fires when code sets the text, so the supplier's details follow the code
    // whichever way it changes. The document's kind does not: that happens in tipoDalFornitore().
    Guardia::collega(txtcodice, &QLineEdit::textChanged, this,
                     [this](const QString &) { mostraFornitore(); });
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QDialog::reject);

    db::Database &db = archivioTerzi();
    ElenchiOlio::riempiTipiOlive(CmbTipoOlive);
    const auto categorie = ElenchiOlio::riempiTipiOlio(db, CmbTipoOlio);
    const auto standard = TipiOlio::standard(db, categorie);
    // Without a standard oil type, or with one that is not in the list, nothing is selected.
    // CmdADD_Click() then leaves the row's oil type at its default and proponiPrezzo() proposes
    // nothing.
    CmbTipoOlio->setCurrentIndex(standard ? CmbTipoOlio->findData(*standard) : -1);
    CmbTipoOlive->setCurrentIndex(0);
    // 0 asks for no particular document and leaves the choice to m_ordineDoc.
    rileggi(0);
}

QWidget *FrmArchivioDocAcquistoOlioTerzi::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlioTerzi(principale);
}

// Turns "no current document" into 0, the value that callers here test before reading, deleting or
// printing.
qint64 FrmArchivioDocAcquistoOlioTerzi::idCorrente() const
{
    return m_corrente.value_or(0);
}

// Reads the order of the documents again before choosing one, so documents just added, deleted or
// renumbered are taken into account. Called with the id after a save, a search or a choice in the
// list, and with 0 on opening and after a delete.
void FrmArchivioDocAcquistoOlioTerzi::rileggi(qint64 id)
{
    m_ordineDoc.imposta(elenco(archivioTerzi()));
    m_corrente = m_ordineDoc.daMostrare(id);
    mostra();
}

// Shows the document of m_corrente as stored and leaves edit mode. m_doc is replaced whole, so
// unsaved rows and head values are dropped; callers must have saved them or mean to discard them.
void FrmArchivioDocAcquistoOlioTerzi::mostra()
{
    m_modifica = false;
    const qint64 id = idCorrente();
    std::optional<Documento> d;
    if (id != 0)
        d = leggi(archivioTerzi(), id);
    m_doc = d.value_or(Documento{});
    // With nothing to show, the kind and reason of a default Documento are emptied, so a blank
    // window does not display them as if they were stored.
    if (!d) {
        m_doc.tipo.clear();
        m_doc.causale.clear();
    }
    CmbTipoDOC->setCurrentIndex(tipi().indexOf(m_doc.tipo));
    TxtNDoc->setText(m_doc.numero);
    Txtdata->setText(m_doc.data);
    TxtCausaleCarico->setText(m_doc.causale);
    txtcodice->setText(m_doc.fornitore);
    TxtDestinazioneMerci->setText(m_doc.destinazione);
    TxtAcidita->setText(m_doc.acidita);
    TxtAliq->setText(m_doc.aliquota);
    ChkIVAInclusa->setChecked(m_doc.ivaInclusa);
    TxtAnnotazioni->setText(m_doc.annotazioni);
    LblCurrentRecord->setText(m_ordineDoc.contatore(QStringLiteral("Doc. "), m_corrente));
    // Needed although setting the code already triggers this through textChanged: when two
    // documents in a row have the same supplier the text does not change and no signal comes, yet
    // the registry may have.
    mostraFornitore();
    mostraRighe();
    Calcoli();
    AbilitaModifica(false);
    AbilitaPulsanti();
}

// Builds the document as it stands on screen. It starts from m_doc to keep the id, the proposed
// number and the rows, then overlays the head controls. The row entry boxes are not read, so a row
// typed but not yet added with "+" is not part of the result. Number, reason, supplier and rate
// are trimmed; destination, acidity and notes are kept as typed.
Documento FrmArchivioDocAcquistoOlioTerzi::documento() const
{
    Documento d = m_doc;
    d.tipo = CmbTipoDOC->currentText();
    d.numero = TxtNDoc->text().trimmed();
    d.data = Txtdata->text();
    d.causale = TxtCausaleCarico->text().trimmed();
    d.fornitore = txtcodice->text().trimmed();
    d.destinazione = TxtDestinazioneMerci->text();
    d.acidita = TxtAcidita->text();
    d.aliquota = TxtAliq->text().trimmed();
    d.ivaInclusa = ChkIVAInclusa->isChecked();
    d.annotazioni = TxtAnnotazioni->text();
    return d;
}

// Fills the supplier's details from the code in the box and blanks them when the code is not
// found, so a half-typed code never shows the previous supplier's details. It leaves the code
// itself alone.
void FrmArchivioDocAcquistoOlioTerzi::mostraFornitore()
{
    const auto f = leggiFornitore(archivioTerzi(), txtcodice->text());
    const Fornitore vuoto;
    // Refers either to the supplier found or to the empty one; both live until the function
    // returns.
    const Fornitore &v = f ? *f : vuoto;
    TxtRagioneS->setText(v.ragioneSociale);
    // A name longer than the box shows its beginning, not its end.
    TxtRagioneS->setCursorPosition(0);
    TxtCitta->setText(v.citta);
    txtprov->setText(v.prov);
    TxtCap->setText(v.cap);
    TXTCF->setText(v.cf);
    TxtPiva->setText(v.piva);
}

// Completes the choice of a supplier. The code must be in its box before the two calls at the end,
// since both look the supplier up from that text.
void FrmArchivioDocAcquistoOlioTerzi::prendiFornitore()
{
    // The supplier the list stands on; with none found the typed text stays.
    if (txtcodice->haCorrente())
        txtcodice->setText(txtcodice->valore(QStringLiteral("Codice")).toString());
    mostraFornitore();
    tipoDalFornitore();
}

void FrmArchivioDocAcquistoOlioTerzi::tipoDalFornitore()
{
    // A new document's kind follows the supplier chosen: his own invoice unless the mill
    // self-invoices him; a transport document stays one.
    if (!m_modifica || m_doc.id != 0 || CmbTipoDOC->currentText() == DDT)
        return;
    // An unknown supplier leaves the kind as the user set it.
    const auto f = leggiFornitore(archivioTerzi(), txtcodice->text());
    if (!f)
        return;
    const QString tipo = tipoPerFornitore(*f);
    // Stopping here when the kind is already right protects the number box: CmbTipoDOC_Click()
    // would clear a number typed for an invoice, and this function runs each time the supplier box
    // is left.
    if (CmbTipoDOC->currentText() == tipo)
        return;
    CmbTipoDOC->setCurrentIndex(int(tipi().indexOf(tipo)));
    // setCurrentIndex() does not emit activated, so the number is brought into line with the new
    // kind by hand.
    CmbTipoDOC_Click();
}

// Rebuilds the grid from m_doc.righe. Grid row r always shows element r, the correspondence
// CmdREMOVE_Click() relies on, so the grid must not be sorted on its own. setItem() takes
// ownership of each cell and deletes the one it replaces.
void FrmArchivioDocAcquistoOlioTerzi::mostraRighe()
{
    TDBGrid1->setRowCount(int(m_doc.righe.size()));
    for (int r = 0; r < int(m_doc.righe.size()); ++r) {
        const Riga &g = m_doc.righe[std::size_t(r)];
        const QStringList celle{QString::number(g.idPostura),
                                g.descTipoOlio,
                                g.descTipoOlive,
                                g.lotto,
                                Formato::testoNumero(g.prezzoU),
                                Formato::testoNumero(g.qta)};
        for (int c = 0; c < celle.size(); ++c)
            TDBGrid1->setItem(r, c, new QTableWidgetItem(celle[c]));
    }
}

// Works out the totals from the screen through documento(), so they follow a rate or a row not yet
// saved.
void FrmArchivioDocAcquistoOlioTerzi::Calcoli()
{
    // Totals are blank only when there is neither a stored document nor an edit. In an empty
    // archive a new document has no m_corrente but m_modifica is set, so its totals are shown.
    if (!m_corrente && !m_modifica) {
        for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotFattura})
            t->clear();
        return;
    }
    const auto t = totali(documento());
    TxtTotImponibile->setText(Formato::numero(t.totImponibile, MascheraTerzi));
    TxtTotIva->setText(Formato::numero(t.totIva, MascheraTerzi));
    TxtTotFattura->setText(Formato::numero(t.totDocumento, MascheraTerzi));
}

// Locks or opens the entry frames; Qt passes a frame's disabled state on to the buttons inside it,
// such as "+", "-" and the tank choice. The buttons of the top bar belong to AbilitaPulsanti().
void FrmArchivioDocAcquistoOlioTerzi::AbilitaModifica(bool abilita)
{
    FrameNdoc->setEnabled(abilita);
    FrameDestinatario->setEnabled(abilita);
    FrameTabellare->setEnabled(abilita);
    // The rows grid stays readable in browse mode.
    TDBGrid1->setEnabled(true);
}

// Sets the top bar from m_modifica and m_corrente, so it must run after both have their new
// values. Save and cancel work only in an edit, new and close only outside one, and the rest also
// need a current document. The help button is not touched.
void FrmArchivioDocAcquistoOlioTerzi::AbilitaPulsanti()
{
    const bool corrente = m_corrente.has_value();
    const bool sfoglia = !m_modifica;
    CmdNuovo->setEnabled(sfoglia);
    CmdChiudi->setEnabled(sfoglia);
    CmdSalva->setEnabled(m_modifica);
    CmdAnnulla->setEnabled(m_modifica);
    for (QPushButton *p : {CmdModifica, CmdElimina, CmdRicerca, CmdStampa, CmdAnteprima,
                           CmdIndietro, CmdAvanti, CmdVisualizza})
        p->setEnabled(sfoglia && corrente);
    // Overrides what the loop just set: the list also needs its window to be available.
    CmdVisualizza->setEnabled(sfoglia && corrente && ElencoDocumenti::disponibile());
}

// Moves along the order read by the last rileggi(), while mostra() reads the document itself
// afresh. When there is no destination the document in view stays.
void FrmArchivioDocAcquistoOlioTerzi::sfoglia(OrdineChiavi::Mossa mossa)
{
    const auto verso = m_ordineDoc.destinazione(mossa, m_corrente);
    if (!verso)
        return;
    m_corrente = verso;
    mostra();
}

void FrmArchivioDocAcquistoOlioTerzi::CmdIndietro_Click()
{
    // The button is already disabled during an edit; the test also covers a direct call, which
    // would otherwise lose the typed data when mostra() reloads.
    if (m_modifica)
        return;
    sfoglia(OrdineChiavi::Mossa::Precedente);
}

void FrmArchivioDocAcquistoOlioTerzi::CmdAvanti_Click()
{
    if (m_modifica)
        return;
    sfoglia(OrdineChiavi::Mossa::Successivo);
}

// Prepares an unsaved document with a proposed number, date, reason and rate. m_corrente is left
// alone, so cancelling goes back to the document that was in view.
void FrmArchivioDocAcquistoOlioTerzi::CmdNuovo_Click()
{
    if (m_modifica)
        return;
    db::Database &db = archivioTerzi();
    const QDate lavoro = GLOBALI::dataLavoroOOggi();
    m_doc = nuovo(
        db, lavoro,
        FUNZIONI::TestoNonNullo(ContestoParametri::corrente().valore(QStringLiteral("Iva Olio"))));
    // Kept apart from m_doc so that CmbTipoDOC_Click() can put the number back when the user
    // returns to the self-invoice kind after trying another. It is 0 when nothing was proposed.
    m_progNDoc = m_doc.proposto.value_or(0);
    // Set before the totals and buttons below, which both depend on it; in an empty archive
    // Calcoli() would otherwise clear the totals.
    m_modifica = true;
    // Selecting the kind from code does not run CmbTipoDOC_Click(), so the number written next is
    // the one in m_doc.
    CmbTipoDOC->setCurrentIndex(tipi().indexOf(m_doc.tipo));
    TxtNDoc->setText(m_doc.numero);
    Txtdata->setText(m_doc.data);
    TxtCausaleCarico->setText(m_doc.causale);
    txtcodice->clear();
    TxtDestinazioneMerci->clear();
    TxtAcidita->clear();
    TxtAliq->setText(m_doc.aliquota);
    ChkIVAInclusa->setChecked(false);
    TxtAnnotazioni->clear();
    mostraFornitore();
    mostraRighe();
    Calcoli();
    AbilitaModifica(true);
    AbilitaPulsanti();
    TxtNDoc->setFocus();
}

// Nothing is read again: mostra() already put the stored document in m_doc and in the controls,
// and the edit starts from there.
void FrmArchivioDocAcquistoOlioTerzi::CmdModifica_Click()
{
    if (m_modifica || !m_corrente)
        return;
    m_modifica = true;
    AbilitaModifica(true);
    AbilitaPulsanti();
    TxtNDoc->setFocus();
}

// True only when the document was stored. On a refusal or a database error the window stays in
// edit mode with everything typed still in place, so the user can correct it and try again.
bool FrmArchivioDocAcquistoOlioTerzi::CmdSalva_Click()
{
    if (!m_modifica)
        return false;
    Messaggi &messaggi = Messaggi::corrente();
    Esito e;
    try {
        e = salva(archivioTerzi(), documento(), ContestoParametri::corrente(), messaggi);
    } catch (const db::DbError &err) {
        messaggi.errore(ErroriDatabase::Registra(err, ModuloTerzi, QStringLiteral("CmdSalva")));
        return false;
    }
    // A refusal without a message gets no notice here.
    if (!e.salvato) {
        if (!e.messaggio.isEmpty())
            messaggi.avviso(e.messaggio);
        // Refused for its number: the box offers the series' next one, as a proposal.
        if (e.prossimo > 0) {
            // The new number also replaces the one CmbTipoDOC_Click() would restore. Only a
            // document not yet stored, with id 0, has its recorded proposal updated, so that the
            // proposal and the box agree at the next attempt.
            m_progNDoc = e.prossimo;
            if (m_doc.id == 0)
                m_doc.proposto = e.prossimo;
            TxtNDoc->setText(QString::number(e.prossimo));
        }
        return false;
    }
    // A successful save can carry a message as well; it is shown as information and does not stop
    // the reload.
    if (!e.messaggio.isEmpty())
        messaggi.informazione(e.messaggio);
    // The saved id may be new and a changed date or number may move the document, so the order is
    // read again rather than only the record.
    rileggi(e.id);
    return true;
}

// Rows added or removed are undone as well, since they were only in m_doc, which mostra()
// replaces. After "&Nuovo " the document seen before comes back.
void FrmArchivioDocAcquistoOlioTerzi::CmdAnnulla_Click()
{
    if (!m_modifica)
        return;
    // The edit lived only here: the stored document is shown again as it was.
    mostra();
    CmbTipoDOC->setFocus();
}

void FrmArchivioDocAcquistoOlioTerzi::CmdElimina_Click()
{
    const qint64 id = idCorrente();
    if (m_modifica || id == 0)
        return;
    Messaggi &messaggi = Messaggi::corrente();
    // One handler covers both the preliminary check and the delete, so a database failure in
    // either leaves the document in view.
    try {
        // Oil already drawn from a tank it loaded: refused before the question, and again
        // inside the delete.
        if (const QString m = controlloElimina(archivioTerzi(), id); !m.isEmpty()) {
            messaggi.avviso(m);
            return;
        }
        if (!messaggi.domanda(QStringLiteral("Eliminare il Doc Corrente ?"),
                              QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione, true))
            return;
        // A message from the delete means it was refused, even though the first check passed and
        // the user agreed: the tanks may have changed while the question was open.
        if (const auto e = elimina(archivioTerzi(), id); !e.messaggio.isEmpty()) {
            messaggi.avviso(e.messaggio);
            return;
        }
    } catch (const db::DbError &err) {
        messaggi.errore(ErroriDatabase::Registra(err, ModuloTerzi, QStringLiteral("CmdElimina")));
        return;
    }
    // The id shown until now no longer exists, so no particular document is asked for.
    rileggi(0);
}

void FrmArchivioDocAcquistoOlioTerzi::CmdRicerca_Click()
{
    if (m_modifica || m_ordineDoc.vuoto())
        return;
    const auto numero =
        FrmArchiviRicerca::Cerca(this, {Tabella, QStringLiteral("NDoc"), QStringLiteral("Data")});
    if (!numero)
        return;
    const QVariant id = archivioTerzi().scalar(
        QStringLiteral("SELECT ID FROM DocAcquistoOlioTerzi WHERE NDOC = ? ORDER BY ID LIMIT 1"),
        {numero->toLongLong()});
    // When no document has the number, the one in view stays.
    if (!id.isNull())
        rileggi(id.toLongLong());
}

void FrmArchivioDocAcquistoOlioTerzi::CmdVisualizza_Click()
{
    if (m_modifica || m_ordineDoc.vuoto())
        return;
    const TotaliElenco t = totaliElenco(archivioTerzi());
    ElencoDocumenti::Apertura a;
    a.tipo = 12;
    a.sql = sqlElenco();
    // One entry per column of the list: caption, number of documents, a blank, the three totals in
    // the same mask as the window, and a last one without text.
    a.colonne = {{0, {}, QStringLiteral("Tot Doc :")},
                 {945, {}, QString::number(t.documenti)},
                 {3915, {}, {}},
                 {1844, MascheraTerzi, Formato::numero(t.imponibile, MascheraTerzi)},
                 {1785, MascheraTerzi, Formato::numero(t.iva, MascheraTerzi)},
                 {1695, MascheraTerzi, Formato::numero(t.totale, MascheraTerzi)},
                 {0, {}, {}, true}};
    a.chiave = {{QStringLiteral("ID"), idCorrente()}};
    // Called with the fields of a row of the list. A row without an ID converts to 0 and is
    // ignored. The callback holds `this`, so it must not be called once this window is gone.
    a.vaiA = [this](const QVariantMap &campi) {
        const qint64 id = campi.value(QStringLiteral("ID")).toLongLong();
        if (id != 0)
            rileggi(id);
    };
    ElencoDocumenti::apri(this, a);
}

// Shared by the two print buttons and by F11 and F12. The keys work even while the buttons are
// disabled, so the conditions have to be tested here.
void FrmArchivioDocAcquistoOlioTerzi::CmdStampa_Click(bool anteprima)
{
    // Only what is stored prints: a document being entered or changed is saved first.
    const qint64 id = idCorrente();
    if (m_modifica || id == 0)
        return;
    db::Database &db = archivioTerzi();
    // Read again from the archive instead of using m_doc, so the check below judges the record as
    // it is stored now. If the document has gone in the meantime, nothing is printed.
    const auto d = leggi(db, id);
    if (!d)
        return;
    // Any text returned is the reason for not printing; an empty one lets the print go ahead.
    const QString errore = controlloStampa(db, *d, ContestoParametri::corrente());
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return;
    }
    stampa(db, id, anteprima);
}

// The button is disabled during an edit, but reject() also leads here, so the first Esc cancels
// the edit and a second one closes the window.
void FrmArchivioDocAcquistoOlioTerzi::CmdChiudi_Click()
{
    if (m_modifica) {
        CmdAnnulla_Click();
        return;
    }
    // The parent is read before closing because it becomes the parent of the window opened next.
    QWidget *principale = parentWidget();
    // The qualified call is essential: a plain reject() would run this class's override, which
    // calls this function again without end.
    QDialog::reject();
    if (ComandiFinestre::disponibile(QStringLiteral("FrmCommercio")))
        ComandiFinestre::apri(QStringLiteral("FrmCommercio"), principale);
}

void FrmArchivioDocAcquistoOlioTerzi::reject()
{
    // Esc and the title bar: cancel an edit, close otherwise.
    CmdChiudi_Click();
}

// Adds the row in the entry boxes to m_doc, not yet to the archive. preparaRiga() either returns a
// complete row or the message explaining why there is none.
void FrmArchivioDocAcquistoOlioTerzi::CmdADD_Click()
{
    if (!m_modifica)
        return;
    NuovaRiga r;
    r.postura = TxtIDPostura->text().trimmed();
    if (CmbTipoOlio->currentIndex() >= 0)
        r.tipoOlio = CmbTipoOlio->currentData().toInt();
    // The olive type is the position in the combo, while the oil type is the data attached to the
    // entry. Reordering the olive list would therefore change the meaning of the rows, which
    // reordering the oil list would not. With nothing selected the field keeps its default.
    if (CmbTipoOlive->currentIndex() >= 0)
        r.tipoOlive = CmbTipoOlive->currentIndex();
    r.descTipoOlio = CmbTipoOlio->currentText();
    r.descTipoOlive = CmbTipoOlive->currentText();
    r.lotto = TxtLotto->text();
    r.prezzo = TxtPrezzoU->text();
    r.quantita = TxtQuantita->text();
    // The head as typed goes into m_doc first, because preparaRiga() is given the document along
    // with the row.
    m_doc = documento();
    const EsitoRiga e = preparaRiga(archivioTerzi(), m_doc, r);
    // The box to correct is chosen by comparing the message with the known constants, so changing
    // how preparaRiga() words a price or quantity refusal sends the focus to the tank box instead.
    if (!e.riga) {
        Messaggi::corrente().avviso(e.messaggio);
        if (e.messaggio == MessaggioPrezzo)
            TxtPrezzoU->setFocus();
        else if (e.messaggio == MessaggioQuantita)
            TxtQuantita->setFocus();
        else
            TxtIDPostura->setFocus();
        return;
    }
    m_doc.righe.push_back(*e.riga);
    mostraRighe();
    Calcoli();
    // Tank, types, lot and price stay for the next row.
    TxtQuantita->clear();
    TxtIDPostura->setFocus();
}

void FrmArchivioDocAcquistoOlioTerzi::CmdREMOVE_Click()
{
    // currentRow() is -1 when no row is current, and the range test rejects that before the index
    // reaches the vector.
    const int riga = TDBGrid1->currentRow();
    if (!m_modifica || riga < 0 || riga >= int(m_doc.righe.size()))
        return;
    if (Messaggi::corrente().domanda(QStringLiteral("Eliminare la riga selezionata?"),
                                     QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione,
                                     true)) {
        // The head controls are copied into m_doc before the erase, as when a row is added. The
        // grid is then rebuilt, so the rows after the removed one move up together with their
        // indexes.
        m_doc = documento();
        m_doc.righe.erase(m_doc.righe.begin() + riga);
        mostraRighe();
    }
    Calcoli();
}

// Offers the tanks for loading the quantity typed so far, rounded to a whole number; a quantity
// that cannot be read counts as 0.
void FrmArchivioDocAcquistoOlioTerzi::CmdPostura_Click()
{
    qint32 quantita =
        qint32(Formato::arrotonda(Formato::leggiNumero(TxtQuantita->text()).value_or(0), 0));
    // An empty, non-numeric or zero answer converts to 0 and leaves the tank box as it was.
    const QString scelta = m_selettore->seleziona(quantita, ElencoPosture::Carico, QString());
    if (scelta.toInt() <= 0)
        return;
    TxtIDPostura->setText(scelta);
    // Setting the text causes no focus event, so the tank's oil type and the price are fetched by
    // a direct call.
    TxtIDPostura_LostFocus();
    CmbTipoOlive->setFocus();
}

// Text that is not a whole number is ignored without a message, as is a tank for which no oil type
// is found; preparaRiga() receives the typed text later, when the row is added.
void FrmArchivioDocAcquistoOlioTerzi::TxtIDPostura_LostFocus()
{
    bool ok = false;
    const qint32 id = TxtIDPostura->text().trimmed().toInt(&ok);
    if (!ok)
        return;
    // The tank's oil type becomes the row's; the user may choose another.
    if (const auto t = tipoOlioPostura(archivioTerzi(), id)) {
        // If the tank's type is not in the combo, findData() gives -1, the selection is cleared
        // and no price is proposed. The price is asked for explicitly because changing the combo
        // from code does not emit activated.
        CmbTipoOlio->setCurrentIndex(CmbTipoOlio->findData(qint64(*t)));
        proponiPrezzo();
    }
}

void FrmArchivioDocAcquistoOlioTerzi::CmbTipoOlio_Click()
{
    proponiPrezzo();
}

// Puts the price proposed for the selected oil and olive types in the price box, replacing what is
// there. Without an oil type or a proposal the box keeps its content; no olive selection counts as
// the first entry, index 0.
void FrmArchivioDocAcquistoOlioTerzi::proponiPrezzo()
{
    if (CmbTipoOlio->currentIndex() < 0)
        return;
    if (const auto p = prezzoProposto(archivioTerzi(), CmbTipoOlio->currentData().toInt(),
                                      std::max(0, CmbTipoOlive->currentIndex())))
        TxtPrezzoU->setText(Formato::testoNumero(*p));
}

// Shows the stock of the selected oil and olive types while the quantity is being typed;
// eventFilter() calls it when the box gains focus and hides the frame when it loses it. A type
// with no selection is passed as -1.
void FrmArchivioDocAcquistoOlioTerzi::mostraGiacenza()
{
    try {
        const auto g = Giacenze::GiacenzaCProprio(
            archivioTerzi(),
            CmbTipoOlio->currentIndex() < 0 ? -1 : CmbTipoOlio->currentData().toInt(),
            CmbTipoOlive->currentIndex());
        LblGiacenza->setText(Formato::testoNumero(double(g.giacenzaKg())));
    } catch (const std::exception &) {
        // The figure shown before stays.
    }
    FrameQuantita->setVisible(true);
}

// Brings the number box into line with the kind, discarding what was typed there. Runs on the
// user's choice and when tipoDalFornitore() changes the kind.
void FrmArchivioDocAcquistoOlioTerzi::CmbTipoDOC_Click()
{
    // A self-invoice takes the number proposed at the last "&Nuovo "; the supplier's kinds his own.
    if (CmbTipoDOC->currentText() == Autofattura)
        TxtNDoc->setText(QString::number(m_progNDoc));
    else
        TxtNDoc->clear();
}

// Accepts only a reason found in causali(), compared without surrounding blanks. The callers here
// ignore the result; the message and the return of the focus to the box are what hold the user
// there.
bool FrmArchivioDocAcquistoOlioTerzi::TxtCausaleCarico_Validate()
{
    if (causali().contains(TxtCausaleCarico->text().trimmed()))
        return true;
    Messaggi::corrente().informazione(MessaggioCausale);
    TxtCausaleCarico->setFocus();
    return false;
}

void FrmArchivioDocAcquistoOlioTerzi::CmdSelezionaCausale_Click()
{
    TxtCausaleCarico->setText(FrmCausaleCaricoOlio::Scegli(this));
    TxtCausaleCarico_Validate();
    TxtCausaleCarico->setFocus();
}

// The details are refreshed even when no code comes back, because the supplier already in the box
// may have been changed in the registry window. The kind comes last, since it depends on the code
// now in the box.
void FrmArchivioDocAcquistoOlioTerzi::CmdNuovoCliente_Click()
{
    if (const auto codice = Anagrafiche::Fornitori(this))
        txtcodice->setText(QString::number(*codice));
    mostraFornitore();
    tipoDalFornitore();
}

// Handles the focus and key events of the boxes registered in the constructor, at most one branch
// per event. Apart from the "q" in the quantity box, every event still goes on to its control.
bool FrmArchivioDocAcquistoOlioTerzi::eventFilter(QObject *oggetto, QEvent *evento)
{
    const auto tipo = evento->type();
    // The reason is checked only in an edit and only when the focus moves within this window.
    // Leaving because another window became active is let through, or the message would appear
    // merely for switching windows.
    if (tipo == QEvent::FocusOut && oggetto == TxtCausaleCarico && m_modifica && isActiveWindow())
        Guardia::esegui(ModuloTerzi, QStringLiteral("TxtCausaleCarico_Validate"),
                        [this] { TxtCausaleCarico_Validate(); });
    else if (tipo == QEvent::FocusOut && oggetto == TxtIDPostura)
        Guardia::esegui(ModuloTerzi, QStringLiteral("TxtIDPostura_LostFocus"),
                        [this] { TxtIDPostura_LostFocus(); });
    else if (tipo == QEvent::FocusIn && oggetto == TxtQuantita)
        Guardia::esegui(ModuloTerzi, QStringLiteral("TxtQuantita_GotFocus"),
                        [this] { mostraGiacenza(); });
    else if (tipo == QEvent::FocusOut && oggetto == TxtQuantita)
        FrameQuantita->setVisible(false);
    else if (tipo == QEvent::FocusIn && oggetto == Txtdata && m_modifica &&
             Txtdata->text().remove(QLatin1Char('/')).trimmed().isEmpty())
        Txtdata->setText(Formato::data(GLOBALI::stato().DataLavoro));
    else if (tipo == QEvent::KeyPress && oggetto == TxtQuantita &&
             static_cast<QKeyEvent *>(evento)->text() == QStringLiteral("q")) {
        // "q" in the quantity box adds the row, so rows can be entered without leaving the
        // keyboard. The test is on the typed text, so a capital Q does not count.
        Guardia::esegui(ModuloTerzi, QStringLiteral("CmdADD"), [this] { CmdADD_Click(); });
        // The event stops here so that the letter does not end up in the quantity.
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Handles the keys that the focused control has not consumed itself.
void FrmArchivioDocAcquistoOlioTerzi::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F11:
        Guardia::esegui(ModuloTerzi, QStringLiteral("F11"), [this] { CmdStampa_Click(true); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(ModuloTerzi, QStringLiteral("F12"), [this] { CmdStampa_Click(false); });
        return;
    // Enter is not passed to QDialog, which would press the default button instead of moving to
    // the next box.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild(); // Enter moves on
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
