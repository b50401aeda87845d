/*
 * Shows the stored oil sale documents one at a time, and lets the current one be corrected,
 * extended, reduced, printed or deleted. The base window handles browsing and calls back here:
 * landing on a document fills the unbound boxes and the grid, and saving turns the boxes into a
 * draft that is checked and then written as a correction of the same record. Row buttons skip the
 * draft and change the database directly, then land on the document again so that the screen shows
 * what is stored. The rows held in memory mirror the grid line by line, and both totals and
 * removal rely on that. Header edits must be settled before a row is touched, because the row code
 * works from the stored header.
 */
#include "trade/ui/FrmArchivioFattureVenditaOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "movements/DDTRitiro.h"
#include "tanks/ElencoPosture.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "trade/ArchivioVenditaOlio.h"
#include "trade/FattureDifferiteOlio.h"
#include "trade/TipiOlio.h"
#include "trade/ui/ElenchiOlio.h"
#include "trade/ui/FinestraVenditaOlio.h"
#include "trade/ui/RiquadroGiacenza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Used both as the window's object name and as the module name in error records, so a change here
// alters both.
const QString ModuloArchivioVendita = QStringLiteral("FrmArchivioFattureVenditaOlio");
const QString MascheraTotaliArchivio = QStringLiteral("###,###,##0.00");

// Hands the base window all that is specific to this archive: its wording, the search source, and
// the functions that list the documents or find one by number. The lambdas capture nothing and
// work on the connection passed to them, so the description can outlive this call.
FinestraArchivio::Descrizione descrizioneFatture()
{
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = QStringLiteral("Fattura ");
    d.contatoreVuoto = QStringLiteral("Archivio vuoto");
    d.domandaElimina = QStringLiteral("Eliminare la Fattura Corrente ?");
    d.ricerca = RicercaArchivi::Origine{DocumentoVenditaOlio::Tabella, QStringLiteral("NFattura"),
                                        QStringLiteral("Data")};
    d.testoGuida =
        QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!");
    // Landing on a document ends editing.
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    d.elenco = ArchivioVenditaOlio::elenco;
    // The number arrives as the user's input in a variant and is turned into a numeric value
    // before the lookup.
    d.perNumero = [](db::Database &db, const QVariant &numero) {
        return ArchivioVenditaOlio::perNumero(db, FUNZIONI::ValoreNumerico(numero));
    };
    d.lista = [](db::Database &db) {
        // The query and the column footers come from one call, so they belong to the same listing.
        const ArchivioVenditaOlio::Lista elenco = ArchivioVenditaOlio::lista(db);
        FinestraArchivio::Descrizione::Lista l(6, elenco.sql);
        // The eight widths pair by position with the footers: c = 1 gives width 945 and the second
        // footer. The loop's bound must stay equal to the length of this array, or it reads past
        // its end or drops a column.
        const int larghezze[] = {0, 945, 2355, 1070, 1124, 1560, 1110, 1560};
        for (int c = 0; c < 8; ++c)
            l.apertura.colonne.append({larghezze[c], {}, elenco.piedi.value(c)});
        // A ninth column is appended after the eight, without width or footer and kept out of
        // sight; the columns follow the order of the query's fields, so a field added there needs
        // its place here too.
        ElencoDocumenti::Colonna nascosta;
        nascosta.nascosta = true;
        l.apertura.colonne.append(nascosta);
        l.apertura.filtro = true;
        l.perChiave(QStringLiteral("ID"));
        return l;
    };
    return d;
}

} // namespace

// The order matters: the selector is ready before any button can use it, and the boxes exist
// before the archive is read, since landing on a document writes into them.
FrmArchivioFattureVenditaOlio::FrmArchivioFattureVenditaOlio(QWidget *parent)
    : FinestraArchivio(ArchivioSchede(DocumentoVenditaOlio::Tabella, QStringLiteral("ID")),
                       descrizioneFatture(), parent)
{
    setObjectName(ModuloArchivioVendita);
    setWindowTitle(QStringLiteral(" Archivio Fatture e Ricevute di Vendita Olio"));
    // The window owns this default selector, while the plain pointer beside it is the one in use.
    // A selector set from outside replaces only the pointer, is not owned, and must outlive its
    // use here.
    m_selettoreFinestra = std::make_unique<SelettoreFinestra>(this);
    m_selettore = m_selettoreFinestra.get();
    costruisci();
    rileggi();
}

// The new window is a child of the one passed in, which deletes it; the text argument is ignored.
QWidget *FrmArchivioFattureVenditaOlio::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioFattureVenditaOlio(principale);
}

// Builds the frames, binds the header boxes to their fields, then connects the signals. The row
// entry boxes, the buyer's details and the three totals are deliberately not bound: the first are
// only input for a new row, the others are filled when a document is landed on.
void FrmArchivioFattureVenditaOlio::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    const auto casella = [](QWidget *padre, const char *nome, bool solaLettura = false) {
        return Controlli::casella(padre, QLatin1String(nome), solaLettura);
    };
    const auto combo = [](QWidget *padre, const char *nome, bool modificabile) {
        return Controlli::elenco(padre, QLatin1String(nome), {}, modificabile);
    };

    FrameNdoc = new QFrame(this);
    FrameNdoc->setObjectName(QStringLiteral("FrameNdoc"));
    CmbTipoDOC = combo(FrameNdoc, "CmbTipoDOC", false);
    // The list is fixed and not editable, because the chosen text is turned back into a kind by
    // tipoDa in several places.
    CmbTipoDOC->addItems(NumerazioneVenditaOlio::tipi());
    TxtCausaleScarico = casella(FrameNdoc, "TxtCausaleScarico");
    TxtCausaleScarico->setMaxLength(4);
    TxtNFattura = casella(FrameNdoc, "TxtNFattura");
    Txtdata = casella(FrameNdoc, "Txtdata");
    // With this mask the empty box still returns its separators, "//", not an empty string; code
    // that reads the date must not test for emptiness alone.
    Txtdata->setInputMask(QStringLiteral("99/99/9999"));
    auto *hn = new QHBoxLayout(FrameNdoc);
    hn->setContentsMargins(0, 0, 0, 0);
    hn->addWidget(CmbTipoDOC);
    hn->addWidget(new QLabel(QStringLiteral("CS :")));
    hn->addWidget(TxtCausaleScarico);
    hn->addWidget(new QLabel(QStringLiteral("N° Doc  :")));
    hn->addWidget(TxtNFattura);
    hn->addWidget(new QLabel(QStringLiteral("Data :")));
    hn->addWidget(Txtdata);
    auto *testa = new QHBoxLayout;
    testa->addWidget(FrameNdoc);
    testa->addStretch();
    testa->addWidget(LblCurrentRecord);
    radice->addLayout(testa);

    FrameDestinatario = new QFrame(this);
    FrameDestinatario->setObjectName(QStringLiteral("FrameDestinatario"));
    FrameDestinatario->setFrameShape(QFrame::StyledPanel);
    Cliente = new SceltaCliente(FrameDestinatario);
    // These read-only boxes show the registry's data for the buyer's code and are rewritten by
    // atterraCliente; the document itself is bound only to the code.
    TxtPiva = casella(FrameDestinatario, "TxtPiva", true);
    TxtCap = casella(FrameDestinatario, "TxtCap", true);
    TxtCitta = casella(FrameDestinatario, "TxtCitta", true);
    txtprov = casella(FrameDestinatario, "txtprov", true);
    TXTCF = casella(FrameDestinatario, "TXTCF", true);
    TxtDestinazioneMerci = casella(FrameDestinatario, "TxtDestinazioneMerci");
    auto *gd = new QGridLayout(FrameDestinatario);
    gd->addWidget(new QLabel(QStringLiteral("ACQUIRENTE")), 0, 0);
    gd->addWidget(Cliente, 0, 1, 1, 5);
    gd->addWidget(new QLabel(QStringLiteral("Partita Iva :")), 1, 0);
    gd->addWidget(TxtPiva, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Codice Fisc :")), 1, 2);
    gd->addWidget(TXTCF, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Cap :")), 1, 4);
    gd->addWidget(TxtCap, 1, 5);
    gd->addWidget(new QLabel(QStringLiteral("Comune  :")), 2, 0);
    gd->addWidget(TxtCitta, 2, 1);
    gd->addWidget(new QLabel(QStringLiteral("Prov :")), 2, 2);
    gd->addWidget(txtprov, 2, 3);
    gd->addWidget(new QLabel(QStringLiteral("Dest. Merci :")), 3, 0);
    gd->addWidget(TxtDestinazioneMerci, 3, 1, 1, 5);
    radice->addWidget(FrameDestinatario);

    FrameTabellare = new QFrame(this);
    FrameTabellare->setObjectName(QStringLiteral("FrameTabellare"));
    FrameTabellare->setFrameShape(QFrame::StyledPanel);
    CmbTipoOlive = combo(FrameTabellare, "CmbTipoOlive", false);
    CmbTipoOlio = combo(FrameTabellare, "CmbTipoOlio", false);
    TxtPrezzoU = casella(FrameTabellare, "TxtPrezzoU");
    TxtQuantita = casella(FrameTabellare, "TxtQuantita");
    Controlli::virgolaDecimale(TxtPrezzoU);
    Controlli::virgolaDecimale(TxtQuantita);
    TxtIDPostura = casella(FrameTabellare, "TxtIDPostura");
    CmdPostura = Controlli::pulsante(FrameTabellare, "CmdPostura", QStringLiteral("Postura"));
    CmdADD = Controlli::pulsante(FrameTabellare, "CmdADD", QStringLiteral("+"));
    CmdREMOVE = Controlli::pulsante(FrameTabellare, "CmdREMOVE", QStringLiteral("-"));
    const RiquadroGiacenza giacenza = RiquadroGiacenza::crea(FrameTabellare);
    FrameQuantita = giacenza.frame;
    LblGiacenza = giacenza.giacenza;
    // The six headings must keep the order of the values that caricaRighe writes.
    TDBGrid1 = new QTableWidget(0, 6, FrameTabellare);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Tipo Olive"), QStringLiteral("Tipo Olio"),
                                         QStringLiteral("Prezzo U."), QStringLiteral("Quantità"),
                                         QStringLiteral("Postura"), QStringLiteral("Lotto")});
    // Whole-row, single selection gives the remove button one unambiguous row, and the grid takes
    // no typing because its cells are only a copy of the stored rows.
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->setMinimumHeight(120);
    TxtAliq = casella(FrameTabellare, "TxtAliq");
    ChkIVAInclusa = new QCheckBox(QStringLiteral("Prezzi IVA Inclusa"), FrameTabellare);
    ChkIVAInclusa->setObjectName(QStringLiteral("ChkIVAInclusa"));
    TxtTotImponibile = casella(FrameTabellare, "TxtTotImponibile", true);
    TxtTotIva = casella(FrameTabellare, "TxtTotIva", true);
    TxtTotFattura = casella(FrameTabellare, "TxtTotFattura", true);
    // An editable combo in spite of its prefix: the two entries are suggestions and other text can
    // be typed.
    TxtCausale = combo(FrameTabellare, "TxtCausale", true);
    TxtCausale->addItems({QStringLiteral("VENDITA"), QStringLiteral("CONFEZIONAMENTO")});
    DcmbAMEZZO = combo(FrameTabellare, "DcmbAMEZZO", true);
    DcmbAMEZZO->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    DCMBVettore = combo(FrameTabellare, "DCMBVettore", true);
    // The blank first entry lets a document have no carrier. The carriers are read once, when the
    // window is built; one added later can still be typed, as the combo is editable.
    DCMBVettore->addItem(QString());
    DCMBVettore->addItems(DDTRitiro::vettori(database()));
    TxtAnnotazioni = casella(FrameTabellare, "TxtAnnotazioni");
    TxtRifDDT = casella(FrameTabellare, "TxtRifDDT");
    TxtRifDDT->setMaxLength(250);
    auto *gt = new QGridLayout(FrameTabellare);
    gt->addWidget(new QLabel(QStringLiteral("TABELLARE")), 0, 0);
    gt->addWidget(new QLabel(QStringLiteral("Tipo Olive")), 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Tipo Olio")), 0, 2);
    gt->addWidget(new QLabel(QStringLiteral("Prezzo U.")), 0, 3);
    gt->addWidget(new QLabel(QStringLiteral("Quantità")), 0, 4);
    gt->addWidget(TxtIDPostura, 1, 0);
    gt->addWidget(CmbTipoOlive, 1, 1);
    gt->addWidget(CmbTipoOlio, 1, 2);
    gt->addWidget(TxtPrezzoU, 1, 3);
    gt->addWidget(TxtQuantita, 1, 4);
    gt->addWidget(CmdPostura, 1, 5);
    gt->addWidget(CmdADD, 1, 6);
    gt->addWidget(FrameQuantita, 2, 3, 1, 3);
    gt->addWidget(TDBGrid1, 3, 0, 1, 6);
    gt->addWidget(CmdREMOVE, 3, 6, Qt::AlignTop);
    auto *tot = new QHBoxLayout;
    tot->addWidget(new QLabel(QStringLiteral("Aliq.")));
    tot->addWidget(TxtAliq);
    tot->addWidget(ChkIVAInclusa);
    tot->addWidget(new QLabel(QStringLiteral("Tot. Imponibile")));
    tot->addWidget(TxtTotImponibile);
    tot->addWidget(new QLabel(QStringLiteral("Tot. IVA")));
    tot->addWidget(TxtTotIva);
    tot->addWidget(new QLabel(QStringLiteral("Tot. Fattura")));
    tot->addWidget(TxtTotFattura);
    gt->addLayout(tot, 4, 0, 1, 7);
    auto *tr = new QGridLayout;
    tr->addWidget(new QLabel(QStringLiteral("Causale :")), 0, 0);
    tr->addWidget(TxtCausale, 0, 1);
    tr->addWidget(new QLabel(QStringLiteral("Trasporto :")), 0, 2);
    tr->addWidget(DcmbAMEZZO, 0, 3);
    tr->addWidget(new QLabel(QStringLiteral("Vettore :")), 0, 4);
    tr->addWidget(DCMBVettore, 0, 5);
    tr->addWidget(new QLabel(QStringLiteral("Annotazioni :")), 1, 0);
    tr->addWidget(TxtAnnotazioni, 1, 1, 1, 3);
    tr->addWidget(new QLabel(QStringLiteral("Rif. DDT:")), 1, 4);
    tr->addWidget(TxtRifDDT, 1, 5);
    gt->addLayout(tr, 5, 0, 1, 7);
    radice->addWidget(FrameTabellare, 1);

    // Each of these bindings ties a box to a column of the document's table, so a renamed column
    // must be followed here.
    lega(CmbTipoDOC, QStringLiteral("TipoDoc"));
    lega(TxtCausaleScarico, QStringLiteral("CausaleScarico"));
    lega(TxtNFattura, QStringLiteral("NFattura"));
    legaData(Txtdata, QStringLiteral("Data"));
    // The three frames open by the window's own rule; the focus goes to the date.
    setCorniceModifica(nullptr, Txtdata);
    lega(Cliente->txtcodice(), QStringLiteral("IDClienteEsterno"));
    lega(TxtDestinazioneMerci, QStringLiteral("DestinazioneMerci"));
    lega(TxtAliq, QStringLiteral("Aliq"));
    lega(ChkIVAInclusa, QStringLiteral("IvaInclusa"));
    lega(TxtCausale, QStringLiteral("Causale"));
    lega(DcmbAMEZZO, QStringLiteral("AMezzo"));
    lega(DCMBVettore, QStringLiteral("Vettore"));
    lega(TxtAnnotazioni, QStringLiteral("Annotazioni"));
    lega(TxtRifDDT, QStringLiteral("RifDDT"));

    radice->addLayout(rigaPulsanti());

    Guardia::collega(CmdPostura, &QPushButton::clicked, this, [this] { CmdPostura_Click(); });
    Guardia::collega(CmdADD, &QPushButton::clicked, this, [this] { CmdADD_Click(); });
    Guardia::collega(CmdREMOVE, &QPushButton::clicked, this, [this] { CmdREMOVE_Click(); });
    // The activated signal comes only from a user's choice, not from code. Refilling the list
    // while browsing therefore proposes no price, and code that selects a category must call the
    // handler itself.
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this, [this] { CmbTipoOlio_Validate(); });
    Guardia::collega(TxtIDPostura, &QLineEdit::editingFinished, this,
                     [this] { TxtIDPostura_Validate(); });
    // The clicked signal is not sent when code sets the tick, so loading a document does not
    // recompute its stored totals.
    Guardia::collega(ChkIVAInclusa, &QCheckBox::clicked, this, [this] { Calcoli(); });
    Guardia::collega(TxtAliq, &QLineEdit::editingFinished, this, [this] { Calcoli(); });
    Guardia::collega(CmbTipoDOC, &QComboBox::activated, this, [this] {
        // Receipts and takings documents print the rows' sum as their total: VAT-inclusive.
        const auto tipo = NumerazioneVenditaOlio::tipoDa(CmbTipoDOC->currentText());
        const bool obbligata = tipo && NumerazioneVenditaOlio::ivaInclusaObbligata(*tipo);
        // The tick is forced on but never forced off: going from an obliged kind to a free one
        // leaves it set and merely unlocks it. Setting it sends no clicked signal, hence the
        // explicit recalculation below.
        if (obbligata)
            ChkIVAInclusa->setChecked(true);
        ChkIVAInclusa->setEnabled(!obbligata);
        Calcoli();
    });
    Guardia::collega(Cliente, &SceltaCliente::confermato, this, [this] { atterraCliente(); });
    // The textEdited signal follows typing only, so the setText inside does not call this again.
    // Since setText moves the cursor to the end, its position is restored: "x" typed inside "AB"
    // gives "AxB" with the cursor at 2, and it stays at 2 in "AXB" instead of jumping to 3.
    connect(TxtCausaleScarico, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = TxtCausaleScarico->cursorPosition();
        TxtCausaleScarico->setText(t.toUpper());
        TxtCausaleScarico->setCursorPosition(pos);
    });
    TxtQuantita->installEventFilter(this);
    Cliente->txtcodice()->installEventFilter(this);
}

// Returns -1 when there is no current record; the other methods test for a negative value before
// they use the id.
qint64 FrmArchivioFattureVenditaOlio::idCorrente() const
{
    return haScheda() ? chiaveCorrente().toLongLong() : -1;
}

QString FrmArchivioFattureVenditaOlio::parolaContatore()
{
    // "Fattura 2 di 6", "Corrispettivo 3 di 6": the kind of the document shown.
    if (idCorrente() < 0)
        return FinestraArchivio::parolaContatore();
    // The kind is read from the database, not from the combo, so an unsaved change of kind does
    // not alter the counter.
    return ArchivioVenditaOlio::tipoDocumento(database(), idCorrente()) + QLatin1Char(' ');
}

void FrmArchivioFattureVenditaOlio::mostraDocumento()
{
    atterra();
    caricaRighe();
}

// Disabling a frame disables all it contains, so locking needs no more than the loop. On
// unlocking, a child that was disabled on its own stays so, and the VAT tick must be set again for
// the kind now shown or it would keep the previous document's state.
void FrmArchivioFattureVenditaOlio::abilitaModifica(bool si)
{
    for (QFrame *f : {FrameNdoc, FrameDestinatario, FrameTabellare})
        f->setEnabled(si);
    if (si) {
        const auto tipo = NumerazioneVenditaOlio::tipoDa(CmbTipoDOC->currentText());
        // A kind that tipoDa does not recognise leaves the tick free.
        ChkIVAInclusa->setEnabled(!(tipo && NumerazioneVenditaOlio::ivaInclusaObbligata(*tipo)));
    }
}

void FrmArchivioFattureVenditaOlio::atterraCliente()
{
    // The buyer's name and data beside the code the document holds (browsing sets the code
    // alone, without the picker's confirmation that would fill the name).
    const std::initializer_list<QLineEdit *> dati = {
        Cliente->TxtRagioneS(), TxtPiva, TxtCap, TxtCitta, txtprov, TXTCF};
    // Clearing first means that an empty, non-numeric or unknown code leaves blanks rather than
    // the previous buyer's details.
    for (QLineEdit *t : dati)
        t->clear();
    bool ok = false;
    const qint64 codice = Cliente->txtcodice()->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    // The six columns are in the same order as the boxes in the list above, since the loop below
    // matches them by position only.
    auto st = database().query(QStringLiteral("SELECT RagioneS, PIVA, Cap, Citta, Prov, CF FROM "
                                              "\"Clienti Esterni\" WHERE Codice = ?"),
                               {codice});
    if (!st.next())
        return;
    int i = 0;
    for (QLineEdit *t : dati)
        t->setText(FUNZIONI::TestoNonNullo(st.value(i++)));
}

// Fills what the bindings do not cover. It also runs on an empty archive, where the lists are
// still loaded but the totals stay blank.
void FrmArchivioFattureVenditaOlio::atterra()
{
    const bool vuoto = posizione() < 0;
    db::Database &db = database();
    // The names of the kinds and types; the row boxes start empty.
    ElenchiOlio::riempiTipiOlive(CmbTipoOlive);
    ElenchiOlio::riempiTipiOlio(db, CmbTipoOlio);
    atterraCliente();
    // The stored totals: browsing computes nothing.
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotFattura})
        t->clear();
    if (!vuoto) {
        auto st = db.query(QStringLiteral("SELECT TotImponibile, TotIVA, TotDoc FROM "
                                          "FattureVenditaOlio WHERE ID = ?"),
                           {idCorrente()});
        if (st.next()) {
            int i = 0;
            for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotFattura}) {
                const QVariant v = st.value(i++);
                // A total never stored shows as blank, which keeps it distinct from a true zero.
                t->setText(v.isNull() ? QString()
                                      : Formato::numero(v.toDouble(), MascheraTotaliArchivio));
            }
        }
    }
}

// Reloads memory and grid together so that grid row r is always m_righe[r]; sorting or hiding rows
// in the grid alone would make the remove button act on the wrong one.
void FrmArchivioFattureVenditaOlio::caricaRighe()
{
    m_righe.clear();
    TDBGrid1->setRowCount(0);
    const qint64 id = idCorrente();
    if (id < 0)
        return;
    // A document that can no longer be read leaves the list empty, and so the grid too.
    if (const auto d = DocumentoVenditaOlio::leggi(database(), id))
        m_righe = d->righe;
    TDBGrid1->setRowCount(int(m_righe.size()));
    for (int r = 0; r < int(m_righe.size()); ++r) {
        const auto &riga = m_righe[std::size_t(r)];
        // The tank number appears only for rows marked immediata; for the others the cell is blank
        // instead of showing an id that does not apply.
        const QString valori[] = {riga.descTipoOlive,
                                  riga.descTipoOlio,
                                  Formato::testoNumero(riga.prezzoU),
                                  Formato::testoNumero(riga.qta),
                                  riga.immediata ? QString::number(riga.idPostura) : QString(),
                                  riga.lotto};
        for (int c = 0; c < 6; ++c)
            TDBGrid1->setItem(r, c, new QTableWidgetItem(valori[c]));
    }
}

// Numbers, date and rate are passed on as typed, with parsing left to the code that checks and
// totals the draft. A row still being typed in the entry boxes is not part of it, so it counts in
// neither totals nor saving.
DocumentoVenditaOlio::Bozza FrmArchivioFattureVenditaOlio::bozza()
{
    DocumentoVenditaOlio::Bozza b;
    b.tipoDoc = CmbTipoDOC->currentText();
    b.numero = TxtNFattura->text();
    b.data = Txtdata->text();
    b.codiceCliente = Cliente->txtcodice()->text().trimmed();
    b.causaleScarico = TxtCausaleScarico->text().trimmed();
    b.causale = TxtCausale->currentText();
    b.trasporto = DcmbAMEZZO->currentText();
    b.vettore = DCMBVettore->currentText();
    b.destinazione = TxtDestinazioneMerci->text();
    b.annotazioni = TxtAnnotazioni->text();
    b.rifDDT = TxtRifDDT->text();
    b.aliquota = TxtAliq->text();
    b.ivaInclusa = ChkIVAInclusa->isChecked();
    b.righe = m_righe;
    return b;
}

// Writes only to the read-only boxes; the stored totals change when the header is saved.
void FrmArchivioFattureVenditaOlio::Calcoli()
{
    FinestraVenditaOlio::mostraTotali(DocumentoVenditaOlio::totaliBozza(bozza()), TxtTotImponibile,
                                      TxtTotIva, TxtTotFattura);
}

bool FrmArchivioFattureVenditaOlio::modificabile()
{
    // The flag is read afresh at each request, so an export made since the document was shown is
    // noticed. A null flag converts to 0 and leaves the document open to changes.
    const QVariant esportato = database().scalar(
        QStringLiteral("SELECT FLAG_EXPORT FROM FattureVenditaOlio WHERE ID = ?"), {idCorrente()});
    if (esportato.toLongLong() != 0) {
        Messaggi::corrente().informazione(DocumentoVenditaOlio::MessaggioEsportato);
        return false;
    }
    return true;
}

// A refusal comes back as a message in the outcome, while a database failure arrives as an
// exception that is recorded and shown. Other exceptions pass through to the caller.
bool FrmArchivioFattureVenditaOlio::eliminaDocumento(qint64 id)
{
    Messaggi &messaggi = Messaggi::corrente();
    try {
        const auto esito = ArchivioVenditaOlio::elimina(database(), id);
        if (!esito.messaggio.isEmpty())
            messaggi.informazione(esito.messaggio);
    } catch (const db::DbError &e) {
        messaggi.errore(
            ErroriDatabase::Registra(e, ModuloArchivioVendita, QStringLiteral("cmdelimina_Click")));
    }
    // The archive is read again whatever the outcome.
    return true;
}

void FrmArchivioFattureVenditaOlio::CmdPostura_Click()
{
    if (!FinestraVenditaOlio::scegliPostura(*m_selettore, TxtQuantita, TxtIDPostura))
        return;
    // Text set by code sends no editingFinished, so the tank's check is called by hand. If the
    // choice is cancelled, the method has already returned and the boxes are left alone.
    TxtIDPostura_Validate();
    CmbTipoOlive->setFocus();
}

void FrmArchivioFattureVenditaOlio::TxtIDPostura_Validate()
{
    // The price is proposed only when the tank yielded a category, and directly, because a
    // selection made by code does not send the combo's activated signal.
    if (FinestraVenditaOlio::tipoDaPostura(database(), TxtIDPostura, CmbTipoOlio))
        CmbTipoOlio_Validate();
}

void FrmArchivioFattureVenditaOlio::CmbTipoOlio_Validate()
{
    FinestraVenditaOlio::proponiPrezzo(database(), CmbTipoOlio, CmbTipoOlive, TxtPrezzoU);
}

// Adds the row to the stored document at once, without waiting for the header to be saved. The row
// is first read and checked from the entry boxes; a refusal at that stage leaves them as typed so
// they can be corrected.
void FrmArchivioFattureVenditaOlio::CmdADD_Click()
{
    const qint64 id = idCorrente();
    // Pending header edits are settled first: the row takes the stored number, date and rate.
    if (id < 0 || !assesta())
        return;
    Messaggi &messaggi = Messaggi::corrente();
    db::Database &db = database();
    // Read after the pending edits are settled, so that the row count and transport document
    // reference used below are the ones now stored.
    const auto d = DocumentoVenditaOlio::leggi(db, id);
    if (!d)
        return;
    const DocumentoVenditaOlio::RigaTesto t = FinestraVenditaOlio::rigaTesto(
        TxtIDPostura, TxtQuantita, TxtPrezzoU, CmbTipoOlive, CmbTipoOlio);
    const auto l = DocumentoVenditaOlio::leggiRiga(db, t, d->righe.size(), d->testata.rifDDT);
    if (!l.riga) {
        messaggi.avviso(l.messaggio);
        return;
    }
    try {
        const auto esito = ArchivioVenditaOlio::aggiungiRiga(db, id, *l.riga);
        if (!esito.messaggio.isEmpty())
            messaggi.informazione(esito.messaggio);
    } catch (const db::DbError &e) {
        messaggi.errore(
            ErroriDatabase::Registra(e, ModuloArchivioVendita, QStringLiteral("CmdADD_Click")));
    }
    TxtQuantita->clear();
    // Landing again reloads rows and totals from the database, whether or not the row was
    // accepted. It also ends editing, so editing is switched back on straight after to let the
    // user enter the next row.
    FinestraScheda::vaiA(id);
    abilitaModifica(true);
    CmbTipoOlive->setFocus();
}

void FrmArchivioFattureVenditaOlio::CmdREMOVE_Click()
{
    const qint64 id = idCorrente();
    // The current row is -1 when nothing is selected. The test below runs left to right and
    // settles the edits last, so pressing the button without a row saves nothing.
    const int riga = TDBGrid1->currentRow();
    if (id < 0 || riga < 0 || riga >= int(m_righe.size()) || !assesta())
        return;
    Messaggi &messaggi = Messaggi::corrente();
    if (!messaggi.domanda(QStringLiteral("Eliminare la riga selezionata?"),
                          QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione, true))
        return;
    try {
        const auto esito =
            ArchivioVenditaOlio::eliminaRiga(database(), id, m_righe[std::size_t(riga)].id);
        // The row was identified by its stored id, not by its place in the grid.
        if (!esito.messaggio.isEmpty())
            messaggi.informazione(esito.messaggio);
    } catch (const db::DbError &e) {
        messaggi.errore(
            ErroriDatabase::Registra(e, ModuloArchivioVendita, QStringLiteral("CmdREMOVE_Click")));
    }
    // As after an addition, the document is reloaded on success and failure alike, and editing is
    // resumed.
    FinestraScheda::vaiA(id);
    abilitaModifica(true);
}

// Prints from the stored document, not from the boxes. Invoices of transport documents take their
// own path; the others are checked, compiled and printed, and false is returned as soon as a step
// fails.
bool FrmArchivioFattureVenditaOlio::stampaDocumento(bool anteprima)
{
    // Pending edits were settled first: a refused edit prints nothing.
    Messaggi &messaggi = Messaggi::corrente();
    db::Database &db = database();
    const auto d = DocumentoVenditaOlio::leggi(db, idCorrente());
    if (!d)
        return false;
    // An invoice of transport documents has no tank: it is printed again as its run printed it.
    if (FattureDifferiteOlio::differita(db, idCorrente())) {
        Stampa::ImpostazioniStampa imp =
            Stampa::ImpostaStampa(QString::fromLatin1(FattureDifferiteOlio::CodiceStampa));
        // Only the preview choice is overridden; the other settings stay as configured for that
        // print code.
        imp.ModoAnteprima = anteprima;
        return FattureDifferiteOlio::stampa(db, qint32(idCorrente()), imp);
    }
    // The stored document is turned into a draft so that it passes the same check as an edited
    // one.
    const QString errore =
        DocumentoVenditaOlio::controllo(db, ArchivioVenditaOlio::bozzaDa(*d), false);
    if (!errore.isEmpty()) {
        messaggi.informazione(errore);
        return false;
    }
    DocumentoStampa doc;
    int mancanti = 0;
    if (!DocumentoVenditaOlio::compila(doc, db, idCorrente(),
                                       DocumentoVenditaOlio::Descrizioni::Archivio, &mancanti))
        return false;
    // One notice is given for each missing tank, so two missing tanks give two messages, and the
    // print still goes ahead.
    for (int i = 0; i < mancanti; ++i)
        messaggi.informazione(DocumentoVenditaOlio::MessaggioPosturaMancante);
    QString motivo;
    const bool stampata = DocumentoVenditaOlio::stampa(doc, d->testata, anteprima, &motivo);
    // A print that ends without a reason stays silent.
    if (!stampata && !motivo.isEmpty())
        messaggi.informazione(motivo);
    return stampata;
}

// The record passed in is ignored: the check runs on the boxes, and an empty message means that
// the draft is accepted.
bool FrmArchivioFattureVenditaOlio::ControlloScheda(const Scheda &, QString &MsgErr)
{
    MsgErr = DocumentoVenditaOlio::controllo(database(), bozza(), false);
    return MsgErr.isEmpty();
}

// Replaces a plain field-by-field save with the archive's own correction, fed by the draft. The
// key returned is the id held before, since a correction keeps the same record.
EsitoScheda FrmArchivioFattureVenditaOlio::scriviScheda(db::Database &db, Scheda &,
                                                        const ArchivioSchede::Opzioni &)
{
    EsitoScheda e;
    const qint64 id = idCorrente();
    const auto esito = ArchivioVenditaOlio::correggi(db, id, bozza());
    e.ok = esito.salvato;
    e.chiave = id;
    e.messaggio = esito.messaggio;
    return e;
}

void FrmArchivioFattureVenditaOlio::mostraGiacenza()
{
    // The chosen tank's own stock: what a row added to the stored document may draw.
    FinestraVenditaOlio::mostraGiacenza(database(), TxtIDPostura, {}, LblGiacenza, FrameQuantita);
}

// Focus events are acted on but not consumed, so the quantity box still gets them; the stock is
// therefore looked up again each time the box is entered and hidden when it is left.
bool FrmArchivioFattureVenditaOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtQuantita && evento->type() == QEvent::FocusIn)
        Guardia::esegui(ModuloArchivioVendita, QStringLiteral("TxtQuantita_GotFocus"),
                        [this] { mostraGiacenza(); });
    else if (oggetto == TxtQuantita && evento->type() == QEvent::FocusOut)
        FrameQuantita->setVisible(false);
    else if (oggetto == TxtQuantita && evento->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent *>(evento)->text() == QStringLiteral("q")) {
        // A lower-case "q" in the quantity box works as the add button. Returning true swallows
        // the key, so the letter is not typed into the box; a capital "Q" does not match.
        Guardia::esegui(ModuloArchivioVendita, QStringLiteral("TxtQuantita_q"),
                        [this] { CmdADD_Click(); });
        return true;
    } else if (oggetto == Cliente->txtcodice() && evento->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
        // Escape closes the window only from the buyer's code box; elsewhere it follows the base
        // window's handling.
        close();
        return true;
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}
