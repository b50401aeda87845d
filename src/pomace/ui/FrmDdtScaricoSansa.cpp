/*
 * Enters a new transport document for pomace, starting from a proposal, then stores it and prints
 * it on request. The accepted reason steers the window: it selects which registry the search list
 * reads, which addressee is shown and whether the quantity comes from a producer's lots. carica
 * fills the boxes in an order that respects this, reason first, then code, then destination.
 * Saving and printing both go through controllaESalva, which must succeed before dopoSalvataggio
 * closes the window. m_proposta stays in use after loading, to recognise values left as proposed
 * and to supply those that have no box.
 */
#include "pomace/ui/FrmDdtScaricoSansa.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "movements/DDTRitiro.h"
#include "pomace/GiacenzaSansa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"
#include "registries/ui/Anagrafiche.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("FrmDdtScaricoSansa");
const QString FinestraElenco = QStringLiteral("FrmElencoDDTScaricoSansa");
const QString Torchivar = QStringLiteral("Torchivar");

// CalcolaTotali reads its boxes back after writing them in this format, so the two decimals here
// also set the rounding of the sums.
QString testoImporto(double v)
{
    return Formato::numero(v, QStringLiteral("###,###,##0.00"));
}
} // namespace

// costruisci comes first because carica writes into its boxes. The signals are connected by then,
// so the values loaded already set off the handlers.
FrmDdtScaricoSansa::FrmDdtScaricoSansa(const AvvioDDTSansa::Proposta &proposta, QWidget *parent)
    : QDialog(parent)
    , m_proposta(proposta)
{
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral(" Nuovo DDT Scarico Sansa"));
    costruisci();
    carica();
}

void FrmDdtScaricoSansa::costruisci()
{
    // Installs the event filter on every box it makes; without it eventFilter would not see the
    // focus arrive or leave.
    auto casella = [this](const char *nome, int lunghezza = 255) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(lunghezza);
        t->installEventFilter(this);
        return t;
    };
    // A box for display only. Without a focus policy it is skipped by Tab, and by Enter, which
    // moves on through focusNextChild.
    auto sola = [&](const char *nome) {
        QLineEdit *t = casella(nome);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        return t;
    };
    auto lista = [this](const char *nome, const QStringList &voci, bool modificabile) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(modificabile);
        c->addItems(voci);
        c->installEventFilter(this);
        return c;
    };

    TxtNddt = casella("TxtNddt", 10);
    Txtdata = casella("Txtdata", 10);
    TxtOra = casella("TxtOra", 8);
    TxtCausaleScarico = casella("TxtCausaleScarico", 2);
    SSCommand1 = Controlli::pulsante(this, "SSCommand1", QStringLiteral("..."),
                                     QStringLiteral("Sceglie la causale di scarico"));
    Check1 = new QCheckBox(QStringLiteral("Conto Terzi"), this);
    Check1->setObjectName(QStringLiteral("Check1"));

    LblDestinatario = new QLabel(QStringLiteral("DESTINATARIO - SANSIFICIO"), this);
    LblDestinatario->setObjectName(QStringLiteral("LblDestinatario"));
    Elenco = new ElencoRicerca(this);
    Elenco->setObjectName(QStringLiteral("DBGrid2"));
    // This box belongs to the search list and does not come from casella, so it needs the event
    // filter installed by hand for F2 and for leaving the code.
    txtcodice = Elenco->casella();
    txtcodice->installEventFilter(this);
    Elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                        {QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale")},
                        {QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo")},
                        {QStringLiteral("Citta"), QStringLiteral("Comune")}});
    Elenco->setCampioni({{QStringLiteral("RagioneS"), QStringLiteral("WWWWWWWWWWWWWWWWWWWW")},
                         {QStringLiteral("Indirizzo"), QStringLiteral("WWWWWWWWWWWWWWW")}});
    Elenco->griglia()->setMinimumHeight(110);
    CmdNuovo = Controlli::pulsante(this, "CmdNuovo", QStringLiteral("Nuovo "),
                                   QStringLiteral("Aggiunge un destinatario (F2)"));
    TxtRagioneS = sola("TxtRagioneS");
    TxtCitta = sola("TxtCitta");
    txtprov = sola("txtprov");
    TxtCap = sola("TxtCap");
    TxtPiva = sola("TxtPiva");
    TXTCF = sola("TXTCF");
    Misure::adattaCodiceFiscale(TXTCF);
    TxtDestinazioneMerci = casella("TxtDestinazioneMerci", 255);

    CmbDescrizione = lista("CmbDescrizione",
                           {QStringLiteral("SANSA"), QStringLiteral("NOCCIOLINO DI SANSA")}, true);
    TxtUm = casella("TxtUm", 20);
    TxtQta = casella("TxtQta", 20);
    FrameQuantita = new QFrame(this);
    auto *fq = new QHBoxLayout(FrameQuantita);
    fq->setContentsMargins(0, 0, 0, 0);
    fq->addWidget(new QLabel(QStringLiteral("Sansa residua (Kg) "), FrameQuantita));
    LblGiacenza = new QLabel(FrameQuantita);
    LblGiacenza->setObjectName(QStringLiteral("LblGiacenza"));
    fq->addWidget(LblGiacenza);
    // Keeps the place of the frame while it is hidden, so the row does not shift each time the
    // quantity box gains or loses the focus.
    Misure::riservaSpazio(FrameQuantita);
    FrameQuantita->hide();
    TxtPrezzoUnitario = casella("TxtPrezzoUnitario", 20);
    TxtTotImponibile = sola("TxtTotImponibile");
    TxtTotIva = sola("TxtTotIva");
    TxtTotDoc = sola("TxtTotDoc");

    TxtCausale =
        lista("TxtCausale", {QStringLiteral("VENDITA"), QStringLiteral("RESTITUZIONE")}, true);
    CMBAMezzo = lista(
        "CMBAMezzo",
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")},
        false);
    // Left empty here; carica adds the carriers, which come from the database.
    DCMBVettore = lista("DCMBVettore", {}, true);
    TxtAspettoBeni = casella("TxtAspettoBeni", 50);
    TxtNColli = casella("TxtNColli", 10);
    TxtAnnotazioni = lista(
        "TxtAnnotazioni",
        {QStringLiteral("PESO DA ACCERTARE"), QStringLiteral("SPARGIMENTO SU TERRENO")}, true);

    cmdSalva = Controlli::pulsante(this, "cmdSalva", QStringLiteral("&Salva"),
                                   QStringLiteral("Registra il DDT"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("&Stampa"),
                                    QStringLiteral("Stampa e salva il ddt corrente"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));

    // Layout: document, addressee beside its search list, goods and transport.
    auto *radice = new QVBoxLayout(this);
    auto *doc = new QGroupBox(QStringLiteral("Documento"), this);
    auto *gd = new QGridLayout(doc);
    gd->addWidget(new QLabel(QStringLiteral("Numero"), doc), 0, 0);
    gd->addWidget(TxtNddt, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Data "), doc), 0, 2);
    gd->addWidget(Txtdata, 0, 3);
    gd->addWidget(new QLabel(QStringLiteral("Ora"), doc), 0, 4);
    gd->addWidget(TxtOra, 0, 5);
    gd->addWidget(new QLabel(QStringLiteral("Causale di scarico "), doc), 0, 6);
    auto *causale = new QHBoxLayout;
    causale->addWidget(TxtCausaleScarico);
    causale->addWidget(SSCommand1);
    gd->addLayout(causale, 0, 7);
    gd->addWidget(Check1, 0, 8);
    radice->addWidget(doc);

    auto *dest = new QGroupBox(this);
    auto *hd = new QHBoxLayout(dest);
    auto *gdest = new QGridLayout;
    gdest->addWidget(LblDestinatario, 0, 0, 1, 4);
    int r = 1;
    // Places label and box on the current row without moving r, so that a line can take more: the
    // code box spans columns 1 and 2 of row 1, CmdNuovo joins it in column 3, and the r++ there
    // opens row 2.
    auto campo = [&](const char *etichetta, QWidget *w, int colonna = 0, int span = 3) {
        gdest->addWidget(new QLabel(QString::fromUtf8(etichetta), dest), r, colonna);
        gdest->addWidget(w, r, colonna + 1, 1, span);
    };
    campo("Codice ", txtcodice, 0, 2);
    gdest->addWidget(CmdNuovo, r++, 3);
    campo("Ragione S. ", TxtRagioneS);
    ++r;
    campo("Comune  ", TxtCitta, 0, 1);
    gdest->addWidget(new QLabel(QStringLiteral("Prov "), dest), r, 2);
    gdest->addWidget(txtprov, r++, 3);
    campo("Cap ", TxtCap, 0, 1);
    ++r;
    campo("Partita Iva ", TxtPiva);
    ++r;
    campo("Codice Fisc ", TXTCF);
    ++r;
    campo("Dest. Merci ", TxtDestinazioneMerci);
    hd->addLayout(gdest, 1);
    hd->addWidget(Elenco, 1);
    radice->addWidget(dest);

    auto *merce = new QGroupBox(QStringLiteral("Merce e trasporto"), this);
    auto *gm = new QGridLayout(merce);
    gm->addWidget(new QLabel(QStringLiteral("Descrizione "), merce), 0, 0);
    gm->addWidget(CmbDescrizione, 0, 1);
    gm->addWidget(new QLabel(QStringLiteral("UM "), merce), 0, 2);
    gm->addWidget(TxtUm, 0, 3);
    gm->addWidget(new QLabel(QStringLiteral("Quantità "), merce), 0, 4);
    gm->addWidget(TxtQta, 0, 5);
    gm->addWidget(FrameQuantita, 0, 6, 1, 2);
    gm->addWidget(new QLabel(QStringLiteral("Prezzo U."), merce), 1, 0);
    gm->addWidget(TxtPrezzoUnitario, 1, 1);
    gm->addWidget(new QLabel(QStringLiteral("Tot. Imponibile"), merce), 1, 2);
    gm->addWidget(TxtTotImponibile, 1, 3);
    gm->addWidget(new QLabel(QStringLiteral("Tot. IVA"), merce), 1, 4);
    gm->addWidget(TxtTotIva, 1, 5);
    gm->addWidget(new QLabel(QStringLiteral("Tot. Documento"), merce), 1, 6);
    gm->addWidget(TxtTotDoc, 1, 7);
    gm->addWidget(new QLabel(QStringLiteral("Causale "), merce), 2, 0);
    gm->addWidget(TxtCausale, 2, 1);
    gm->addWidget(new QLabel(QStringLiteral("Trasporto "), merce), 2, 2);
    gm->addWidget(CMBAMezzo, 2, 3);
    gm->addWidget(new QLabel(QStringLiteral("Vettore "), merce), 2, 4);
    gm->addWidget(DCMBVettore, 2, 5, 1, 3);
    gm->addWidget(new QLabel(QStringLiteral("Aspetto Beni "), merce), 3, 0);
    gm->addWidget(TxtAspettoBeni, 3, 1);
    gm->addWidget(new QLabel(QStringLiteral("NColli "), merce), 3, 2);
    gm->addWidget(TxtNColli, 3, 3);
    gm->addWidget(new QLabel(QStringLiteral("Annotazioni "), merce), 3, 4);
    gm->addWidget(TxtAnnotazioni, 3, 5, 1, 3);
    radice->addWidget(merce);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);

    Guardia::collega(cmdSalva, &QPushButton::clicked, this, [this] { cmdSalva_Click(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, [this] { CmdNuovo_Click(); });
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    // textChanged also fires for text set by the program, so quantities and prices written by
    // carica or lasciaCodice refresh the totals too.
    Guardia::collega(TxtQta, &QLineEdit::textChanged, this, [this] { CalcolaTotali(); });
    Guardia::collega(TxtPrezzoUnitario, &QLineEdit::textChanged, this, [this] { CalcolaTotali(); });
    Guardia::collega(CMBAMezzo, &QComboBox::currentTextChanged, this,
                     [this] { aggiornaVettore(); });
    Guardia::collega(Elenco, &ElencoRicerca::rigaCorrenteCambiata, this,
                     [this](const QVariant &codice) { mostraDestinatario(codice); });
    // textEdited fires only for what the user types, so the setText below does not call this
    // handler again.
    Guardia::collega(TxtCausaleScarico, &QLineEdit::textEdited, this, [this](const QString &t) {
        // Letters typed become capitals.
        if (t != t.toUpper()) {
            // setText sends the caret to the end; putting it back lets the user go on typing in
            // the middle of the text.
            const int cursore = TxtCausaleScarico->cursorPosition();
            TxtCausaleScarico->setText(t.toUpper());
            TxtCausaleScarico->setCursorPosition(cursore);
        }
    });
}

// Copies the proposal into the boxes. The order matters: the reason must be accepted before the
// code is searched, and the destination is written after the addressee has been shown.
void FrmDdtScaricoSansa::carica()
{
    const DDTSansa::Documento &d = m_proposta.documento;
    db::Database &db = ArchivioAperto::corrente().database();
    DCMBVettore->addItems(DDTRitiro::vettori(db));
    // Filling an empty combo selects its first entry, so the proposed carrier has to be set after
    // the items are added.
    DCMBVettore->setCurrentText(d.vettore);
    TxtNddt->setText(d.numero);
    Txtdata->setText(d.data);
    TxtOra->setText(d.ora);
    Check1->setChecked(d.contoTerzi);
    CmbDescrizione->setCurrentText(d.descrizione);
    TxtUm->setText(d.um);
    TxtQta->setText(d.quantita);
    TxtPrezzoUnitario->setText(d.prezzo);
    TxtCausale->setCurrentText(d.causaleTrasporto);
    CMBAMezzo->setCurrentText(d.trasporto);
    TxtAspettoBeni->setText(d.aspettoBeni);
    TxtNColli->setText(d.colli);
    TxtAnnotazioni->setCurrentText(d.annotazioni);
    LblGiacenza->setText(Formato::testoNumero(m_proposta.residua));
    TxtCausaleScarico->setText(d.causale);
    TxtCausaleScarico->setEnabled(!m_proposta.causaleBloccata);
    SSCommand1->setEnabled(!m_proposta.causaleBloccata);
    // Gives the search list the statements for the proposed reason and sets m_causaleAccettata;
    // without it the code below would have nothing to be searched with.
    TxtCausaleScarico_Validate();
    {
        // Holds back the box's signals while the code is written, so the search is the single
        // aggiorna that follows and not one set off by the change.
        const QSignalBlocker blocco(txtcodice);
        txtcodice->setText(d.codice);
    }
    Elenco->aggiorna();
    mostraDestinatario(Elenco->chiaveCorrente());
    // The proposal's destination ("IDEM" for an addressee without one) stays.
    TxtDestinazioneMerci->setText(d.destinazione);
    aggiornaVettore();
    CalcolaTotali();
}

// Takes a snapshot of the boxes for checking and saving. Values stay text, some of them trimmed,
// and those left as proposed are recognised by comparing them with m_proposta.
DDTSansa::Documento FrmDdtScaricoSansa::documento() const
{
    DDTSansa::Documento d;
    d.numero = TxtNddt->text().trimmed();
    // Compared as text: with "12" proposed, "12" counts as the proposal and "012" as the user's
    // own number. mostraNumeroLibero updates the proposal, so a number it offers counts as
    // proposed as well.
    d.numeroProposto = d.numero == m_proposta.documento.numero;
    d.data = Txtdata->text().trimmed();
    d.ora = TxtOra->text().trimmed();
    // The time proposed when the window opened, left as it was, becomes the time of the save:
    // the document leaves when it is stored, not when its window was opened.
    if (d.ora == m_proposta.documento.ora)
        d.ora = Ambiente::adesso().time().toString(QStringLiteral("HH:mm"));
    d.causale = TxtCausaleScarico->text().trimmed();
    d.codice = txtcodice->text().trimmed();
    d.destinazione = TxtDestinazioneMerci->text();
    d.descrizione = CmbDescrizione->currentText();
    d.um = TxtUm->text();
    d.quantita = TxtQta->text();
    d.prezzo = TxtPrezzoUnitario->text();
    d.causaleTrasporto = TxtCausale->currentText();
    d.trasporto = CMBAMezzo->currentText();
    // A disabled carrier box may still show a name; it is left out of the document unless the
    // transport is by carrier.
    d.vettore = DCMBVettore->isEnabled() ? DCMBVettore->currentText() : QString();
    d.aspettoBeni = TxtAspettoBeni->text();
    d.colli = TxtNColli->text();
    d.annotazioni = TxtAnnotazioni->currentText();
    d.contoTerzi = Check1->isChecked();
    // Has no box on screen, so it can only come from the proposal.
    d.nMovimento = m_proposta.documento.nMovimento;
    return d;
}

// Accepts the reason in the box and points the addressee search at the matching registry. On an
// unknown reason it warns and returns false, while the last accepted reason and its list stay in
// force.
bool FrmDdtScaricoSansa::TxtCausaleScarico_Validate()
{
    const QString codice = TxtCausaleScarico->text().trimmed();
    const DDTSansa::Causale *c = DDTSansa::causale(codice);
    if (!c) {
        Messaggi::corrente().informazione(
            QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                           "selezionare le causali possibili"),
            Torchivar);
        return false;
    }
    // Leaving the box unchanged must not rebuild the list, or the row already chosen could be
    // lost.
    if (codice == m_causaleAccettata)
        return true;
    // Set before the list is refreshed, because a change of its current row calls
    // mostraDestinatario, which looks the code up under this reason.
    m_causaleAccettata = codice;
    // Returns go to producers and CS to a plant; the remaining reasons, such as CE and AU, share
    // the external customers.
    LblDestinatario->setText(c->restituzione ? QStringLiteral("DESTINATARIO - PRODUTTORI")
                             : codice == QLatin1String("CS")
                                 ? QStringLiteral("DESTINATARIO - SANSIFICIO")
                                 : QStringLiteral("DESTINATARIO - CLIENTE ESTERNO"));
    const auto s = DDTSansa::ricercaDestinatari(codice);
    Elenco->setStatementi({s.select, s.perNumero, s.perTesto, s.tutti});
    Elenco->aggiorna();
    return true;
}

// Shows the addressee of the list's current row. With no row, no accepted reason or no match the
// boxes are emptied, so the data of one addressee cannot stay beside another's code.
void FrmDdtScaricoSansa::mostraDestinatario(const QVariant &codice)
{
    std::optional<DDTSansa::Destinatario> d;
    if (!codice.isNull() && !m_causaleAccettata.isEmpty())
        d = DDTSansa::destinatario(ArchivioAperto::corrente().database(), m_causaleAccettata,
                                   codice.toLongLong());
    TxtRagioneS->setText(d ? d->ragioneS : QString());
    TxtCitta->setText(d ? d->citta : QString());
    txtprov->setText(d ? d->prov : QString());
    TxtCap->setText(d ? d->cap : QString());
    TxtPiva->setText(d ? d->piva : QString());
    TXTCF->setText(d ? d->cf : QString());
    // The destination follows the list only while the user is in the code box. When carica or a
    // change of reason moves the row, the text already there is kept.
    if (d && txtcodice->hasFocus())
        TxtDestinazioneMerci->setText(d->destinazione);
}

// Settles the choice when the code box is left: code, destination and, for some returns, the
// quantity are taken from the list's current row.
void FrmDdtScaricoSansa::lasciaCodice()
{
    // Leaving the box takes the code of the list's current row; an empty list keeps the text.
    const QVariant codice = Elenco->chiaveCorrente();
    if (codice.isNull())
        return;
    // The text may be something other than the row's code, such as part of a name used for the
    // search. It is replaced by the code and searched again; when the two already agree the query
    // is spared.
    if (txtcodice->text().trimmed() != codice.toString()) {
        txtcodice->setText(codice.toString());
        Elenco->aggiorna();
    }
    // mostraDestinatario fills the destination only while the code box has the focus, which is
    // gone by the time the box is left, so it is written here.
    if (const auto d = DDTSansa::destinatario(ArchivioAperto::corrente().database(),
                                              m_causaleAccettata, codice.toLongLong()))
        TxtDestinazioneMerci->setText(d->destinazione);
    // A return from the stock gives back the pomace the producer's lots still hold at the mill.
    if (m_causaleAccettata == QLatin1String("RP") && m_proposta.documento.nMovimento == 0) {
        // Reached only when the proposal has no movement behind it (nMovimento 0); with one, the
        // proposed quantity stays.
        TxtQta->setText(AvvioDDTSansa::quantitaDaRestituire(ArchivioAperto::corrente().database(),
                                                            codice.toLongLong()));
        // Asked for outright, since textChanged stays silent when the new quantity equals the old
        // one.
        CalcolaTotali();
    }
}

// The comparison needs the exact word offered by CMBAMezzo. Disabling the box also keeps the
// carrier out of documento().
void FrmDdtScaricoSansa::aggiornaVettore()
{
    DCMBVettore->setEnabled(CMBAMezzo->currentText() == QLatin1String("VETTORE"));
}

void FrmDdtScaricoSansa::CalcolaTotali()
{
    // Empty or unreadable text counts as 0, so the totals stay defined while a number is being
    // typed. Quantity and price keep three decimals.
    const double quantita = Formato::arrotonda(Formato::leggiNumero(TxtQta->text()).value_or(0), 3);
    const double prezzo =
        Formato::arrotonda(Formato::leggiNumero(TxtPrezzoUnitario->text()).value_or(0), 3);
    TxtTotImponibile->setText(testoImporto(quantita * prezzo));
    // Read back from the box on purpose: the VAT is computed on the rounded amount the user sees.
    const double imponibile = Formato::leggiNumero(TxtTotImponibile->text()).value_or(0);
    // A rate that is no number counts as no VAT.
    const double aliquota =
        Formato::leggiNumero(FUNZIONI::TestoNonNullo(ContestoParametri::corrente().valore(
                                 QStringLiteral("Iva sansa normale"))))
            .value_or(0);
    TxtTotIva->setText(testoImporto(imponibile * aliquota / 100));
    const double iva = Formato::leggiNumero(TxtTotIva->text()).value_or(0);
    TxtTotDoc->setText(testoImporto(iva + imponibile));
}

// Opens the registry that matches the accepted reason: plants for CS, external customers for the
// others. Producers cannot be added from here, so RP stops at a warning.
void FrmDdtScaricoSansa::CmdNuovo_Click()
{
    std::optional<qint64> codice;
    if (m_causaleAccettata == QLatin1String("RP")) {
        Messaggi::corrente().avviso(QStringLiteral("Impossibile aggiungere un produttore"),
                                    Torchivar);
        return;
    }
    if (m_causaleAccettata == QLatin1String("CS")) {
        codice = Anagrafiche::Sansifici(this);
    } else {
        codice = Anagrafiche::ClientiEsterni(this);
    }
    // No code means nothing was chosen, and the current addressee stays.
    if (!codice)
        return;
    // The new code goes in through the box, so it takes the same path as one typed by hand, with
    // destination included.
    txtcodice->setText(QString::number(*codice));
    lasciaCodice();
}

void FrmDdtScaricoSansa::SSCommand1_Click()
{
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("FrmCausaleScaricoSansa"));
    dialogo.setWindowTitle(QStringLiteral(" Causale di scarico della sansa"));
    auto *v = new QVBoxLayout(&dialogo);
    QString scelta = QStringLiteral("CS");
    // RP is not offered: a return is started from the stock window, and here it arrives only with
    // the proposal.
    const std::pair<const char *, const char *> voci[] = {
        {"CS", "CS = Cessione al sansificio"},
        {"CE", "CE = Cessione a terzi diversi dal sansificio"},
        {"AU", "AU = Altra destinazione"}};
    for (const auto &[codice, testo] : voci) {
        auto *b = new QPushButton(QString::fromLatin1(testo), &dialogo);
        b->setObjectName(QStringLiteral("Opt") + QLatin1String(codice));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setChecked(scelta == QLatin1String(codice));
        // Switching buttons fires toggled twice, off for the old one and on for the new, and only
        // the second counts. The code is captured by value because the loop variable is gone when
        // the click comes; scelta can be a reference because exec() returns before it goes out of
        // scope.
        connect(b, &QPushButton::toggled, &dialogo,
                [&scelta, c = QString::fromLatin1(codice)](bool on) {
                    if (on)
                        scelta = c;
                });
        v->addWidget(b);
    }
    QPushButton *ok = Controlli::pulsante(&dialogo, "CmdOK", QStringLiteral("&OK"));
    connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    v->addWidget(ok);
    dialogo.exec();
    TxtCausaleScarico->setText(scelta);
    // setText does not set off textEdited, and the box has not been left, so the choice has to be
    // validated by hand to switch the list.
    TxtCausaleScarico_Validate();
    TxtCausaleScarico->setFocus();
}

// Runs the steps in order: check the data, confirm the date, settle the number, store. A failed
// step returns false with the window still open and its boxes filled; true means the document is
// in the archive and m_rowid and m_numeroSalvato are set.
bool FrmDdtScaricoSansa::controllaESalva()
{
    Messaggi &messaggi = Messaggi::corrente();
    const ContestoParametri &parametri = ContestoParametri::corrente();
    // One snapshot serves all the steps, so the data checked are the data stored, apart from what
    // settling the number may change.
    DDTSansa::Documento d = documento();
    const QString campagna =
        FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("CampagnaOlearia")));
    const QString errore = DDTSansa::Controllo(d, campagna);
    if (!errore.isEmpty()) {
        messaggi.informazione(errore, Torchivar);
        return false;
    }
    if (!Campagna::confermaDataDocumento(Formato::leggiData(d.data), parametri, messaggi))
        return false;
    if (!DDTSansa::chiediNumero(ArchivioAperto::corrente().database(), d, messaggi)) {
        // After a refusal d.numero is the number to offer, and it is put in the box for the next
        // attempt.
        mostraNumeroLibero(d.numero);
        return false;
    }
    DDTSansa::Esito e;
    // A database error is recorded and shown here, so the window stays open and the user can try
    // again without retyping.
    try {
        e = DDTSansa::salva(ArchivioAperto::corrente().database(), d);
    } catch (const db::DbError &rifiuto) {
        messaggi.errore(
            ErroriDatabase::Registra(rifiuto, Modulo, QStringLiteral("cmdSalva_Click")));
        return false;
    }
    if (!e.salvato) {
        messaggi.avviso(e.messaggio, Torchivar);
        // A refusal may bring the next free number. It is offered only when above 0; otherwise the
        // number in the box is left alone.
        if (e.prossimo > 0)
            mostraNumeroLibero(QString::number(e.prossimo));
        return false;
    }
    // A successful save can have something to say too; this message does not stop it.
    if (!e.messaggio.isEmpty())
        messaggi.informazione(e.messaggio, Torchivar);
    // Kept for the steps after saving: CmdStampa_Click reads the stored document by rowid, and
    // dopoSalvataggio passes both values to the list.
    m_rowid = e.rowid;
    m_numeroSalvato = e.numero;
    TxtNddt->setText(QString::number(e.numero));
    return true;
}

void FrmDdtScaricoSansa::mostraNumeroLibero(const QString &numero)
{
    // The series' next number, offered as the program's own proposal.
    m_proposta.documento.numero = numero;
    TxtNddt->setText(numero);
    TxtNddt->setFocus();
}

// Closes the window once the document is stored and, for a sale, opens the document list on it. It
// must run only after controllaESalva has returned true, since it uses the number and rowid set
// there.
void FrmDdtScaricoSansa::dopoSalvataggio()
{
    // There may be no pomace context; the recalculation is then skipped.
    if (ContestoSansa *c = ContestoSansa::corrente())
        c->richiediCalcolo();
    const bool vendita = m_causaleAccettata != QLatin1String("RP");
    // Number first, then rowid: document 57 stored in row 1203 gives "DDT;57;1203".
    const QString argomento = QStringLiteral("DDT;%1;%2").arg(m_numeroSalvato).arg(m_rowid);
    // Taken before accept() closes this window, so the list is opened under the parent and not
    // under a dialogue that is going away.
    QWidget *padre = parentWidget();
    accept();
    // A sale document: the list of documents stands on it, where its weight will be recorded.
    if (vendita && ComandiFinestre::disponibile(FinestraElenco))
        ComandiFinestre::apri(FinestraElenco, padre, argomento);
}

void FrmDdtScaricoSansa::cmdSalva_Click()
{
    if (controllaESalva())
        dopoSalvataggio();
}

// Stores first and prints what was stored, read back by m_rowid and not from the boxes. A failed
// print does not undo the save; the user is told to reprint from the archive.
void FrmDdtScaricoSansa::CmdStampa_Click()
{
    if (!controllaESalva())
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    auto doc = DDTSansa::documentoStampa(db, ContestoParametri::corrente(), m_rowid);
    bool stampato = false;
    // If the stored document cannot be read back, stampato stays false and the same warning covers
    // both cases.
    if (doc)
        stampato = Stampa::StampaDDT(*doc, false, Stampa::ImpostaStampa(DDTSansa::CodiceStampa));
    if (!stampato)
        Messaggi::corrente().avviso(
            QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio."),
            Torchivar);
    // Runs whether or not the print worked: the document is already in the archive, and an open
    // window would invite a second save.
    dopoSalvataggio();
}

// F10 and F12 do the work of the two buttons. They call the handlers directly, not through a
// connected click, so they need their own Guardia::esegui.
void FrmDdtScaricoSansa::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10:
        Guardia::esegui(Modulo, QStringLiteral("cmdSalva_Click"), [this] { cmdSalva_Click(); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(Modulo, QStringLiteral("CmdStampa_Click"), [this] { CmdStampa_Click(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next box. Passed on to QDialog it could press a default button and
        // save a half-filled document.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Prepares boxes as the focus arrives and checks them as it leaves. Only F2 in the code box is
// swallowed; the other events go on to QDialog::eventFilter, so the widgets still handle them.
bool FrmDdtScaricoSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && oggetto == txtcodice &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        Guardia::esegui(Modulo, QStringLiteral("CmdNuovo_Click"), [this] { CmdNuovo_Click(); });
        return true;
    }
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == TxtCausale) {
            const QString c = TxtCausaleScarico->text();
            // The transport reason is proposed anew from the discharge reason each time the box
            // gains the focus: spreading for AU, return for RP, sale for the rest. It is selected,
            // so typing replaces it.
            TxtCausale->setCurrentText(c == QLatin1String("AU")
                                           ? QStringLiteral("SPARGIMENTO SUL TERRENO")
                                       : c == QLatin1String("RP") ? QStringLiteral("RESTITUZIONE")
                                                                  : QStringLiteral("VENDITA"));
            if (TxtCausale->lineEdit())
                TxtCausale->lineEdit()->selectAll();
        } else if (oggetto == TxtQta && m_causaleAccettata != QLatin1String("RP")) {
            // The residual pomace concerns what leaves the mill's stock by sale, so it is not
            // shown for a return, whose quantity comes from the producer's lots.
            FrameQuantita->show();
        } else if (oggetto == TxtUm) {
            TxtUm->setText(DDTSansa::UnitaKg);
            TxtUm->selectAll();
        } else if (oggetto == Txtdata && Txtdata->text().trimmed().isEmpty()) {
            // Only an empty date is filled, so one already typed survives coming back to the box.
            Txtdata->setText(Formato::data(GLOBALI::stato().DataLavoro));
        }
    } else if (evento->type() == QEvent::FocusOut) {
        // A reason locked by the proposal has its box disabled and is not checked again, so a
        // return started from the stock window does not meet the warning below.
        if (oggetto == TxtCausaleScarico && TxtCausaleScarico->isEnabled()) {
            Guardia::esegui(Modulo, QStringLiteral("TxtCausaleScarico_Validate"), [this] {
                if (!TxtCausaleScarico_Validate())
                    return;
                // RP passes the validation because it is a known reason, so typing it by hand has
                // to be caught separately. The text stays in the box.
                if (TxtCausaleScarico->text() == QLatin1String("RP"))
                    Messaggi::corrente().avviso(
                        QStringLiteral("Impossibile emettere il ddt di restituzione sansa da "
                                       "questa fase. Procedere attraverso l'apposito tasto "
                                       "presente sulla schermata gestione sansa."),
                        Torchivar);
            });
        } else if (oggetto == txtcodice) {
            Guardia::esegui(Modulo, QStringLiteral("txtcodice_LostFocus"),
                            [this] { lasciaCodice(); });
        } else if (oggetto == TxtQta && m_causaleAccettata != QLatin1String("RP")) {
            // Hidden before the number is read, so the frame goes away even when the quantity
            // cannot be read.
            FrameQuantita->hide();
            const auto q = Formato::leggiNumero(TxtQta->text());
            // Warns without refusing the value: with 500 left, 500 passes in silence and 501
            // brings the message. A quantity that is no number gives no warning here.
            if (q && *q > m_proposta.residua)
                Messaggi::corrente().avviso(QStringLiteral("Sansa Residua ") +
                                                Formato::testoNumero(m_proposta.residua),
                                            QStringLiteral("Valore Indicato Non Valido"));
        } else if (oggetto == CMBAMezzo) {
            aggiornaVettore();
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
