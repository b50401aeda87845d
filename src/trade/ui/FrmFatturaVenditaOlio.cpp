/*
 * Draws up one new oil sale document: a header, a list of rows each tied to a tank, and totals
 * that follow every change. The draft is split in two, with the rows and the proposed number in
 * m_bozza and the header texts only in the boxes, and bozza() joins them whenever the totals or
 * the save need the whole. On saving, controllaBozza freezes that whole in m_daSalvare, and the
 * number question and the storing work on the frozen copy. Printing reads the stored document back
 * by its id. FinestraVenditaOlio supplies the shared boxes, buttons and save steps, and this class
 * fills in its hooks.
 */
#include "trade/ui/FrmFatturaVenditaOlio.h"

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
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "tanks/ElencoPosture.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/Giacenze.h"
#include "trade/LottiOlio.h"
#include "trade/TipiOlio.h"
#include "trade/ui/ElenchiOlio.h"
#include "trade/ui/FrmCommercio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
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

// Passed to the base window and to every guarded call of the event filter, so errors from either
// are reported under one module name.
const QString ModuloVenditaOlio = QStringLiteral("FrmFatturaVenditaOlio");
const QString PrefissoVendita = QStringLiteral("Nuova Fattura di Scarico : ");

} // namespace

// Creates the widgets first, then lays them out, and connects signals and event filters last, when
// all the pointers they use are set.
FrmFatturaVenditaOlio::FrmFatturaVenditaOlio(QWidget *parent)
    : FinestraVenditaOlio(parent, {.modulo = ModuloVenditaOlio,
                                   .flags = Qt::Dialog | Qt::CustomizeWindowHint |
                                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                                   .destinazioneCliente = true,
                                   .tornaDopoIlSalvataggio = true,
                                   .nonStampato = DocumentoVenditaOlio::MessaggioNonStampato})
{
    setWindowTitle(QStringLiteral(" Nuovo Doc Vendita Olio : CESSIONE A TERZI"));

    CmbTipoDOC = Controlli::elenco(this, "CmbTipoDOC");
    // The order of these entries matters: nuovaBozza opens each document on entry 0, and
    // aggiornaTipo finds the type from the entry's text.
    CmbTipoDOC->addItems(NumerazioneVenditaOlio::tipi());
    TxtNFattura = creaNumeroData("TxtNFattura");
    creaCausaleScarico();

    QGroupBox *acquirente = riquadroCliente(QStringLiteral("ACQUIRENTE"));

    auto *trasporto = new QGroupBox(this);
    DCMBVettore = creaTrasporto(trasporto, true, "DCMBVettore");
    CmbAnnotazioni = Controlli::elenco(trasporto, "CmbAnnotazioni", {}, true);
    TxtRifDDT = Controlli::casella(trasporto, "TxtRifDDT");
    TxtRifDDT->setMaxLength(250);
    auto *gt = new QGridLayout(trasporto);
    disponiTrasporto(gt);
    gt->addWidget(new QLabel(QStringLiteral("Vettore :")), 0, 4);
    gt->addWidget(DCMBVettore, 0, 5);
    gt->addWidget(new QLabel(QStringLiteral("Annotazioni :")), 1, 0);
    gt->addWidget(CmbAnnotazioni, 1, 1, 1, 3);
    gt->addWidget(new QLabel(QStringLiteral("Rif. DDT:")), 1, 4);
    gt->addWidget(TxtRifDDT, 1, 5);

    auto *corpo = new QGroupBox(QStringLiteral("Righe corpo documento"), this);
    TxtIDPostura = Controlli::casella(corpo, "TxtIDPostura");
    CmdPostura = Controlli::pulsante(corpo, "CmdPostura", QStringLiteral("Postura"));
    TxtLotto = Controlli::casella(corpo, "TxtLotto");
    CmdLotto = Controlli::pulsante(corpo, "CmdLotto", QStringLiteral("Lotto"));
    CmbTipoOlive = Controlli::elenco(corpo, "CmbTipoOlive");
    CmbTipoOlio = Controlli::elenco(corpo, "CmbTipoOlio");
    TxtQuantita = Controlli::casella(corpo, "TxtQuantita");
    TxtPrezzoU = Controlli::casella(corpo, "TxtPrezzoU");
    Controlli::virgolaDecimale(TxtQuantita);
    Controlli::virgolaDecimale(TxtPrezzoU);
    CmdConverti = Controlli::pulsante(corpo, "CmdConverti", QStringLiteral("Converti Litri->Kg"));
    // The conversion sits beside the stock figure.
    riquadroGiacenza(corpo)->layout()->addWidget(CmdConverti);
    CmdADD = Controlli::pulsante(corpo, "CmdADD", QStringLiteral("+"));
    CmdREMOVE = Controlli::pulsante(corpo, "CmdREMOVE", QStringLiteral("-"));
    // The six headings must keep the order in which mostraRighe lists a row's values, since cells
    // are filled by column number alone.
    TDBGrid1 = tabellaRighe(corpo, "TDBGrid1",
                            {QStringLiteral("Postura"), QStringLiteral("Tipo Olio"),
                             QStringLiteral("Tipo Olive"), QStringLiteral("Prezzo"),
                             QStringLiteral("Q.tà"), QStringLiteral("Lotto")},
                            150);
    auto *gc = new QGridLayout(corpo);
    gc->addWidget(new QLabel(QStringLiteral("Postura")), 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("Lotto")), 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Tipo Olive")), 0, 4);
    gc->addWidget(new QLabel(QStringLiteral("Tipo Olio")), 0, 5);
    gc->addWidget(new QLabel(QStringLiteral("Q.tà (Kg)")), 0, 6);
    gc->addWidget(new QLabel(QStringLiteral("Prezzo (Kg)")), 0, 7);
    gc->addWidget(TxtIDPostura, 1, 0);
    gc->addWidget(CmdPostura, 1, 1);
    gc->addWidget(TxtLotto, 1, 2);
    gc->addWidget(CmdLotto, 1, 3);
    gc->addWidget(CmbTipoOlive, 1, 4);
    gc->addWidget(CmbTipoOlio, 1, 5);
    gc->addWidget(TxtQuantita, 1, 6);
    gc->addWidget(TxtPrezzoU, 1, 7);
    gc->addWidget(CmdADD, 1, 8);
    gc->addWidget(FrameQuantita, 2, 4, 1, 4);
    gc->addWidget(TDBGrid1, 3, 0, 2, 8);
    gc->addWidget(CmdREMOVE, 3, 8, Qt::AlignTop);

    TxtAliq = Controlli::casella(this, "TxtAliq");
    ChkIVAInclusa = new QCheckBox(QStringLiteral("Prezzi IVA Inclusa"), this);
    ChkIVAInclusa->setObjectName(QStringLiteral("ChkIVAInclusa"));
    TxtTotImponibile = Controlli::casella(this, "TxtTotImponibile", true);
    TxtTotIva = Controlli::casella(this, "TxtTotIva", true);
    TxtTotFattura = Controlli::casella(this, "TxtTotFattura", true);
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotFattura})
        t->setAlignment(Qt::AlignRight);

    // The Tab order runs from save to print and close.
    QHBoxLayout *piede = rigaPulsanti(OrdinePulsanti::SalvaPrima);

    QHBoxLayout *testa = rigaTesta({new QLabel(QStringLiteral("Tipo :")), CmbTipoDOC},
                                   QStringLiteral("CS :"), 0, QStringLiteral("N° Doc  :"));
    auto *totali = new QHBoxLayout;
    totali->addWidget(new QLabel(QStringLiteral("Aliq.")));
    totali->addWidget(TxtAliq);
    totali->addWidget(ChkIVAInclusa);
    totali->addStretch();
    totali->addWidget(new QLabel(QStringLiteral("Tot. Imponibile")));
    totali->addWidget(TxtTotImponibile);
    totali->addWidget(new QLabel(QStringLiteral("Tot. IVA")));
    totali->addWidget(TxtTotIva);
    totali->addWidget(new QLabel(QStringLiteral("Tot. Fattura")));
    totali->addWidget(TxtTotFattura);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(testa);
    layout->addWidget(acquirente);
    layout->addWidget(trasporto);
    layout->addWidget(corpo);
    layout->addLayout(totali);
    layout->addLayout(piede);

    casellaQuantita(TxtQuantita, QStringLiteral("TxtQuantita_GotFocus"));
    // eventFilter recognises these boxes by pointer, so one missing from this list would silently
    // lose its check on leaving or its key handling. The casts give the list a single element
    // type.
    for (QWidget *w : {static_cast<QWidget *>(Txtdata), static_cast<QWidget *>(TxtIDPostura),
                       static_cast<QWidget *>(CmbTipoOlio), static_cast<QWidget *>(TxtNFattura),
                       static_cast<QWidget *>(Cliente->txtcodice())})
        w->installEventFilter(this);
    // activated is emitted only for a choice made by the user. The setCurrentIndex in nuovaBozza
    // therefore does not come through here and does not replace the draft's number with a fresh
    // proposal.
    Guardia::collega(CmbTipoDOC, &QComboBox::activated, this,
                     &FrmFatturaVenditaOlio::CmbTipoDOC_Click);
    Guardia::collega(CmdPostura, &QPushButton::clicked, this,
                     &FrmFatturaVenditaOlio::CmdPostura_Click);
    Guardia::collega(CmdLotto, &QPushButton::clicked, this, &FrmFatturaVenditaOlio::CmdLotto_Click);
    Guardia::collega(CmbTipoOlio, &QComboBox::activated, this,
                     &FrmFatturaVenditaOlio::CmbTipoOlio_Validate);
    Guardia::collega(CmdConverti, &QPushButton::clicked, this,
                     &FrmFatturaVenditaOlio::CmdConverti_Click);
    Guardia::collega(CmdADD, &QPushButton::clicked, this, &FrmFatturaVenditaOlio::CmdADD_Click);
    Guardia::collega(CmdREMOVE, &QPushButton::clicked, this,
                     &FrmFatturaVenditaOlio::CmdREMOVE_Click);
    // clicked ignores setChecked, so aggiornaTipo can set the tick itself and has to call Calcoli
    // on its own account.
    Guardia::collega(ChkIVAInclusa, &QCheckBox::clicked, this, &FrmFatturaVenditaOlio::Calcoli);
    Guardia::collega(TxtAliq, &QLineEdit::editingFinished, this, &FrmFatturaVenditaOlio::Calcoli);
}

// Asks before opening when there is no oil in stock, and returns nullptr if the user declines.
// Opened from the warehouse window, it takes the figure from the label shown there; otherwise it
// computes the stock. The figure is rounded to two decimals first, so a remainder of 0.004 counts
// as zero and brings up the question. A label that cannot be read as a number counts as zero too.
QWidget *FrmFatturaVenditaOlio::Crea(QWidget *principale, const QString &)
{
    db::Database &db = ArchivioAperto::corrente().database();
    // The TOTALE GENERALE stock as the warehouse shows it, under its olive filter.
    double giacenza = 0;
    if (auto *magazzino = qobject_cast<FrmCommercio *>(principale))
        giacenza = Formato::arrotonda(
            Formato::leggiNumero(magazzino->LblTotaleGiacenza->text()).value_or(0), 2);
    else
        giacenza =
            Formato::arrotonda(Giacenze::CalcolaGiacenzaGenerali(db, -1).totale.giacenza(), 2);
    if (giacenza <= 0 &&
        !Messaggi::corrente().domanda(
            QStringLiteral("Impossibile emettere un fattura immediata di vendita olio se "
                           "l'esistenza in magazzino è uguale a zero. Continuare ugualmente?"),
            QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione))
        return nullptr;
    return apriNuovo<FrmFatturaVenditaOlio>(principale);
}

// Replaces m_bozza, and with it any rows of the previous document, then brings the boxes into
// line. The rate must be in its box before aggiornaTipo runs, because that call works out the
// totals from the boxes.
void FrmFatturaVenditaOlio::nuovaBozza(db::Database &db)
{
    m_bozza = DocumentoVenditaOlio::nuova(db, GLOBALI::dataLavoroOOggi());
    ElenchiOlio::riempiTipiOlive(CmbTipoOlive);
    const auto categorie = ElenchiOlio::riempiTipiOlio(db, CmbTipoOlio);
    TxtPrezzoU->clear();
    // The standard category with its kind-A price; without one no type and no price.
    if (const auto tipo = TipiOlio::standard(db, categorie)) {
        // Set from code, so CmbTipoOlio_Validate does not run by way of the signal; the price is
        // looked up directly in the next lines. A category without a price leaves the box empty.
        CmbTipoOlio->setCurrentIndex(CmbTipoOlio->findData(*tipo));
        const auto prezzo = TipiOlio::prezzoVendita(db, *tipo, 0);
        TxtPrezzoU->setText(prezzo ? Formato::testoNumero(*prezzo) : QString());
    }
    CmbAnnotazioni->clear();
    auto note = db.query(QStringLiteral("SELECT DISTINCT Annotazioni FROM FattureVenditaOlio "
                                        "WHERE Annotazioni IS NOT NULL AND Annotazioni <> '' "
                                        "ORDER BY Annotazioni"));
    while (note.next())
        CmbAnnotazioni->addItem(note.value(0).toString());
    // Adding the first item to an empty combo box makes it the current one. Without this line the
    // first stored note would slip into each new document.
    CmbAnnotazioni->setCurrentText(QString());
    TxtAliq->setText(m_bozza.aliquota);
    TxtNFattura->setText(m_bozza.numero);
    CmbTipoDOC->setCurrentIndex(0);
    // False keeps the number just taken from the draft; only the VAT tick and the totals are
    // brought into line with the type.
    aggiornaTipo(false);
    Txtdata->setText(m_bozza.data);
    // CmdADD_Click disables the date with the first row, so a new document has to free it again.
    Txtdata->setEnabled(true);
    TxtCausale->setCurrentText(m_bozza.causale);
    DcmbAMEZZO->setCurrentText(m_bozza.trasporto);
    TxtCausaleScarico->setText(m_bozza.causaleScarico);
}

// The new draft has its own rows, so the grid is redrawn to drop those of the document before.
void FrmFatturaVenditaOlio::dopoNuovo()
{
    mostraRighe();
}

// Starts from a copy of m_bozza, which brings the rows and the proposed number, and lays the
// current box contents over it. m_bozza itself is not updated, so its header texts remain those of
// the opening; code that needs what the user sees must call this method.
DocumentoVenditaOlio::Bozza FrmFatturaVenditaOlio::bozza()
{
    DocumentoVenditaOlio::Bozza b = m_bozza;
    b.tipoDoc = CmbTipoDOC->currentText();
    b.numero = TxtNFattura->text();
    b.data = Txtdata->text();
    b.codiceCliente = codiceClienteScelto();
    b.causaleScarico = TxtCausaleScarico->text().trimmed();
    b.causale = TxtCausale->currentText();
    b.trasporto = DcmbAMEZZO->currentText();
    b.vettore = vettoreScelto();
    b.destinazione = TxtDestinazioneMerci->text();
    b.annotazioni = CmbAnnotazioni->currentText();
    b.rifDDT = TxtRifDDT->text();
    b.aliquota = TxtAliq->text();
    b.ivaInclusa = ChkIVAInclusa->isChecked();
    return b;
}

// Brings number, VAT tick and totals into line with the chosen type. A text that matches no type
// changes nothing. With proponiNumero true, a number typed by hand is overwritten by the proposal
// for the new type.
void FrmFatturaVenditaOlio::aggiornaTipo(bool proponiNumero)
{
    const auto tipo = NumerazioneVenditaOlio::tipoDa(CmbTipoDOC->currentText());
    if (!tipo)
        return;
    if (proponiNumero) {
        // Kept in the draft beside the box's text, so that bozza() hands on both the number
        // proposed and the number finally typed.
        m_bozza.numeroProposto =
            NumerazioneVenditaOlio::proponi(ArchivioAperto::corrente().database(), *tipo);
        TxtNFattura->setText(QString::number(m_bozza.numeroProposto));
    }
    const bool obbligata = NumerazioneVenditaOlio::ivaInclusaObbligata(*tipo);
    // The tick follows the type in both directions: moving from a type that requires VAT-inclusive
    // prices to one that does not clears it and enables the box, even if the user had ticked it
    // before.
    ChkIVAInclusa->setChecked(obbligata);
    // Receipts and takings documents print the rows' sum as their total: always VAT-inclusive.
    ChkIVAInclusa->setEnabled(!obbligata);
    Calcoli();
}

void FrmFatturaVenditaOlio::CmbTipoDOC_Click()
{
    aggiornaTipo(true);
}

// Shows the description of the discharge code in the window title. An empty description means the
// code is not recognised: the title then holds the bare prefix, a message appears and the focus
// goes back to the code.
void FrmFatturaVenditaOlio::CausaleScarico_Validate()
{
    const QString descrizione =
        DocumentoVenditaOlio::descrizioneCausale(TxtCausaleScarico->text().trimmed());
    setWindowTitle(PrefissoVendita + descrizione);
    if (descrizione.isEmpty()) {
        Messaggi::corrente().informazione(DocumentoVenditaOlio::MessaggioCausale);
        TxtCausaleScarico->setFocus();
    }
}

// The draft's unstored rows go to the picker too, since the store knows nothing of them yet.
// Nothing changes when no tank is chosen.
void FrmFatturaVenditaOlio::CmdPostura_Click()
{
    if (!scegliPostura(*m_selettore, TxtQuantita, TxtIDPostura,
                       DocumentoVenditaOlio::inSospeso(m_bozza.righe)))
        return;
    // The picker writes the tank by code, so the box has no FocusOut of its own to start this
    // check.
    TxtIDPostura_Validate();
    CmbTipoOlive->setFocus();
}

// When the tank yields an oil type, that type is put in the combo box from code, which emits no
// activated signal; the price proposal is therefore called here.
void FrmFatturaVenditaOlio::TxtIDPostura_Validate()
{
    if (tipoDaPostura(ArchivioAperto::corrente().database(), TxtIDPostura, CmbTipoOlio))
        CmbTipoOlio_Validate();
}

// Proposes the lot for the tank in the box, taking the draft's rows into account. An empty box
// does nothing, while text that is not a whole number is passed on as tank 0.
void FrmFatturaVenditaOlio::CmdLotto_Click()
{
    bool ok = false;
    const qint32 postura = TxtIDPostura->text().trimmed().toInt(&ok);
    if (TxtIDPostura->text().trimmed().isEmpty())
        return;
    const qint32 id = DocumentoVenditaOlio::proponiIDLotto(ArchivioAperto::corrente().database(),
                                                           ok ? postura : 0, 0, m_bozza.righe);
    TxtLotto->setText(LottiOlio::codiceLotto(id));
}

// Reached from a choice in the list, from leaving the list and from a change of tank. In pomace
// plant mode no price is proposed, so the one already in the box stays.
void FrmFatturaVenditaOlio::CmbTipoOlio_Validate()
{
    if (!GLOBALI::ModoSansificio())
        proponiPrezzo(ArchivioAperto::corrente().database(), CmbTipoOlio, CmbTipoOlive, TxtPrezzoU);
}

// The result takes the place of the litres in the same box, because the row's quantity and price
// are both in kilograms.
void FrmFatturaVenditaOlio::CmdConverti_Click()
{
    TxtQuantita->setText(QString::number(DDTVenditaOlio::litriInKg(TxtQuantita->text())));
}

// Turns the input boxes into a draft row in two steps: leggiRiga parses the texts, then
// controllaRiga tests the parsed row against the rows already there. Nothing is added unless both
// pass. Price, tank and types stay in their boxes for the next row; quantity and lot are emptied.
void FrmFatturaVenditaOlio::CmdADD_Click()
{
    using Campo = DocumentoVenditaOlio::LetturaRiga::Campo;
    db::Database &db = ArchivioAperto::corrente().database();
    DocumentoVenditaOlio::RigaTesto t =
        rigaTesto(TxtIDPostura, TxtQuantita, TxtPrezzoU, CmbTipoOlive, CmbTipoOlio);
    t.lotto = TxtLotto->text();
    auto l = DocumentoVenditaOlio::leggiRiga(db, t, m_bozza.righe.size(), TxtRifDDT->text());
    // Only a row that was parsed can be checked further. If the second check objects, its result
    // replaces the first, so the message and the field to return to come from the same check.
    if (l.riga) {
        // Its bounds and its tank's stock less the rows not stored yet.
        const auto c = DocumentoVenditaOlio::controllaRiga(db, *l.riga, m_bozza.righe);
        if (!c.messaggio.isEmpty())
            l = c;
    }
    if (!l.riga || !l.messaggio.isEmpty()) {
        Messaggi::corrente().avviso(l.messaggio);
        // Puts the cursor in the box the message is about. For other fields the focus stays where
        // it is.
        switch (l.campo) {
        case Campo::Prezzo:
            TxtPrezzoU->setFocus();
            break;
        case Campo::Quantita:
            TxtQuantita->setFocus();
            break;
        case Campo::Postura:
            TxtIDPostura->setFocus();
            break;
        case Campo::TipoOlio:
            CmbTipoOlio->setFocus();
            break;
        default:
            break;
        }
        return;
    }
    DocumentoVenditaOlio::Riga r = *l.riga;
    // Worked out before push_back, so the list passed in holds only the earlier rows. The id comes
    // from the tank in every case; a lot code typed by the user is kept as the row's text, and an
    // empty one is filled from the id.
    r.idLotto = DocumentoVenditaOlio::proponiIDLotto(db, r.idPostura, 0, m_bozza.righe);
    if (r.lotto.isEmpty())
        r.lotto = LottiOlio::codiceLotto(r.idLotto);
    m_bozza.righe.push_back(r);
    mostraRighe();
    Calcoli();
    TxtQuantita->clear();
    TxtLotto->clear();
    // The date is fixed from the first row on and opens again with the next new document.
    Txtdata->setEnabled(false);
    TxtIDPostura->setFocus();
}

// The grid's row number is used directly as an index into the draft, which holds because
// mostraRighe draws the rows in list order. With rows 0, 1 and 2, removing 1 turns the old 2 into
// 1, so the grid must be redrawn straight after. With no row selected currentRow is -1 and nothing
// is removed.
void FrmFatturaVenditaOlio::CmdREMOVE_Click()
{
    const int riga = TDBGrid1->currentRow();
    if (riga >= 0 && riga < int(m_bozza.righe.size()) &&
        Messaggi::corrente().domanda(QStringLiteral("Eliminare la riga selezionata?"),
                                     QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione,
                                     true)) {
        m_bozza.righe.erase(m_bozza.righe.begin() + riga);
        mostraRighe();
    }
    Calcoli();
}

// Works from bozza(), so it takes in texts not yet saved, and writes only the three total boxes.
// Every change to rows, rate, type or VAT tick has to end here.
void FrmFatturaVenditaOlio::Calcoli()
{
    mostraTotali(DocumentoVenditaOlio::totaliBozza(bozza()), TxtTotImponibile, TxtTotIva,
                 TxtTotFattura);
}

// Takes the snapshot that the rest of the save works on, so it must run before chiediNumero and
// memorizzaBozza; a later change in the boxes does not reach m_daSalvare. The date goes back to
// the caller through dataDoc.
QString FrmFatturaVenditaOlio::controllaBozza(db::Database &db, QString &dataDoc)
{
    m_daSalvare = bozza();
    dataDoc = m_daSalvare.data;
    return DocumentoVenditaOlio::controllo(db, m_daSalvare);
}

// Uses the number in the snapshot, not the one in the box.
bool FrmFatturaVenditaOlio::chiediNumero(db::Database &db)
{
    return DocumentoVenditaOlio::chiediNumero(db, m_daSalvare, Messaggi::corrente());
}

// A document without rows is allowed, but only after the user agrees; a refusal returns false
// before anything is stored.
bool FrmFatturaVenditaOlio::memorizzaBozza(db::Database &db)
{
    if (m_daSalvare.righe.empty() && !Messaggi::corrente().domanda(QStringLiteral(
                                         "Il corpo della fattura è vuoto. Continuare?")))
        return false;
    Calcoli();
    return memorizza([&] { return DocumentoVenditaOlio::salva(db, m_daSalvare); });
}

// Builds the print from the stored document, so idSalvato() must already refer to a saved one. The
// header is read separately, and the && chain keeps salvato from being dereferenced when it is
// empty or when the document could not be composed.
bool FrmFatturaVenditaOlio::stampaSalvato(db::Database &db)
{
    DocumentoStampa doc;
    int mancanti = 0;
    const bool compilato = DocumentoVenditaOlio::compila(
        doc, db, idSalvato(), DocumentoVenditaOlio::Descrizioni::Entrata, &mancanti);
    // The message is repeated once for each missing tank counted by compila, and printing still
    // goes ahead.
    for (int i = 0; i < mancanti; ++i)
        Messaggi::corrente().informazione(DocumentoVenditaOlio::MessaggioPosturaMancante);
    const auto salvato = DocumentoVenditaOlio::leggi(db, idSalvato());
    return compilato && salvato && DocumentoVenditaOlio::stampa(doc, salvato->testata, false);
}

// Redraws the whole grid from the draft. Setting the row count first drops surplus rows after a
// removal. The table owns each item given to setItem and deletes the one it replaces, so nothing
// has to be freed here.
void FrmFatturaVenditaOlio::mostraRighe()
{
    TDBGrid1->setRowCount(int(m_bozza.righe.size()));
    for (int r = 0; r < int(m_bozza.righe.size()); ++r) {
        const auto &riga = m_bozza.righe[std::size_t(r)];
        const QString valori[] = {QString::number(riga.idPostura),
                                  riga.descTipoOlio,
                                  riga.descTipoOlive,
                                  Formato::testoNumero(riga.prezzoU),
                                  Formato::testoNumero(riga.qta),
                                  riga.lotto};
        // 6 has to match both the length of valori and the number of headings given to the grid.
        for (int c = 0; c < 6; ++c)
            TDBGrid1->setItem(r, c, new QTableWidgetItem(valori[c]));
    }
}

// The call is qualified with the base class because this method hides the base's one of the same
// name, which takes the boxes as arguments.
void FrmFatturaVenditaOlio::mostraGiacenza()
{
    // The chosen tank's own stock less the draft's rows from it: what a row may still draw.
    FinestraVenditaOlio::mostraGiacenza(ArchivioAperto::corrente().database(), TxtIDPostura,
                                        m_bozza.righe, LblGiacenza, FrameQuantita);
}

// Holds the checks made on entering and leaving boxes, and two key shortcuts. Only the shortcuts
// return true and swallow their event; everything else goes on to the base window's filter.
bool FrmFatturaVenditaOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    const auto tipo = evento->type();
    if (tipo == QEvent::FocusOut && oggetto == TxtIDPostura) {
        Guardia::esegui(ModuloVenditaOlio, QStringLiteral("TxtIDPostura_Validate"),
                        [this] { TxtIDPostura_Validate(); });
    } else if (tipo == QEvent::FocusOut && oggetto == CmbTipoOlio) {
        Guardia::esegui(ModuloVenditaOlio, QStringLiteral("CmbTipoOlio_Validate"),
                        [this] { CmbTipoOlio_Validate(); });
    } else if (tipo == QEvent::FocusIn && oggetto == Txtdata) {
        // Fills in the work date only when no digit has been typed. An empty masked box still
        // returns its slashes, so "//" becomes empty once they are removed and is filled, whereas
        // a half-typed "12//" leaves "12" and is kept for the user to finish.
        if (!Formato::leggiData(Txtdata->text()).isValid() &&
            Txtdata->text().remove(QLatin1Char('/')).trimmed().isEmpty())
            Txtdata->setText(Formato::data(GLOBALI::stato().DataLavoro));
    } else if (tipo == QEvent::FocusOut && oggetto == Txtdata && isVisible()) {
        if (!Formato::leggiData(Txtdata->text()).isValid()) {
            Messaggi::corrente().avviso(QStringLiteral("Data non valida!"));
            Txtdata->setFocus();
        }
    } else if (tipo == QEvent::FocusOut && oggetto == TxtNFattura && isVisible()) {
        // Tests only that the text reads as a number; whether the number can be used is left to
        // the save.
        if (!Formato::leggiNumero(TxtNFattura->text())) {
            Messaggi::corrente().avviso(QStringLiteral("Numero di fattura non valido"));
            TxtNFattura->setFocus();
        }
    } else if (tipo == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Returning true keeps the letter itself out of the quantity. CmdADD_Click ends with the
        // focus on the tank box or on a faulty field, so it is then moved back to the quantity.
        if (oggetto == TxtQuantita && k->text() == QStringLiteral("q")) {
            // "q" adds the row and the cursor stays in the quantity box.
            Guardia::esegui(ModuloVenditaOlio, QStringLiteral("TxtQuantita_q"), [this] {
                CmdADD_Click();
                TxtQuantita->setFocus();
            });
            return true;
        }
        // Esc is caught before the customer code box sees it and closes the window through the
        // same method as the close button.
        if (oggetto == Cliente->txtcodice() && k->key() == Qt::Key_Escape) {
            Guardia::esegui(ModuloVenditaOlio, QStringLiteral("Esc"),
                            [this] { CmdChiudi_Click(); });
            return true;
        }
    }
    return FinestraVenditaOlio::eventFilter(oggetto, evento);
}
