/*
 * Runs the window where olive producers are looked up, edited, added and deleted: a search list on
 * the left, the record's fields on the right, the actions along the bottom. The constructor
 * creates the three detail boxes, whose controls are tied to record fields by name with lega, then
 * the buttons, and connects list and fields last. From then on the list leads: moving its row
 * changes the record shown, and the actions reposition the list rather than load a record
 * themselves. aggiornaStato turns the state of the record (none, new or stored) into what is
 * enabled and is called after each action that can change it. The chosen code leaves the window
 * through the global state and setCodiceScelto.
 */
#include "registries/ui/FrmProduttori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Produttori.h"
#include "registries/ui/SceltaComune.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Serves the check boxes only; the line edits come from the qualified Controlli::casella, so the
// two names must not be swapped.
QCheckBox *casella(QWidget *padre, const char *nome, const QString &testo)
{
    auto *c = new QCheckBox(testo, padre);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

using Controlli::pulsante;

// Adds a caption and its field on one row of `griglia`, from `colonna`.
void riga(QGridLayout *griglia, int r, int colonna, const QString &etichetta, QWidget *w,
          int ampiezza = 1)
{
    // The caption's parent is taken from the grid, so the grid must already be installed on its
    // box, as it is when built with the box as argument. With colonna 0 and ampiezza 5 the caption
    // sits in column 0 and the field covers columns 1 to 5.
    auto *l = new QLabel(etichetta, griglia->parentWidget());
    l->setBuddy(w);
    griglia->addWidget(l, r, colonna);
    griglia->addWidget(w, r, colonna + 1, 1, ampiezza);
}

} // namespace

// The order of the steps matters: the detail boxes create CmdCodiceFiscale, CmdCodiciContabili and
// other buttons that costruisciPulsanti then connects, and aggiornaStato touches controls from
// both. Loading the list comes after all of these, because its first row already fills the detail.
FrmProduttori::FrmProduttori(QWidget *parent)
    : FinestraScheda(Produttori::Archivio(), parent)
{
    setObjectName(QStringLiteral("FrmProduttori"));
    setWindowTitle(QStringLiteral(" Produttori"));
    // Moving to another producer checks and writes what was typed; Close discards it.
    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::Scarta);

    // The search area.
    auto *ricerca = new QWidget(this);
    auto *layoutRicerca = new QVBoxLayout(ricerca);
    layoutRicerca->setContentsMargins(0, 0, 0, 0);
    auto *etichettaRicerca = new QLabel(QStringLiteral("Ricerca "), ricerca);
    auto *suggerimento = new QLabel(QStringLiteral("Codice, Cognome o Ragione Sociale"), ricerca);
    Elenco = new ElencoRicerca(ricerca);
    Elenco->setObjectName(QStringLiteral("Elenco"));
    // These are the statements for searching; the one the list opens with is set separately at the
    // end of the constructor, when the fields are ready to follow it.
    Elenco->setStatementi(Produttori::Ricerca());
    // Each pair is the name of a result column and the heading shown for it. The first names must
    // match the columns that the statements return, while the headings can be changed freely.
    Elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                        {QStringLiteral("RagioneSociale"), QStringLiteral("Produttore")},
                        {QStringLiteral("DataNascita"), QStringLiteral("Data di nascita")},
                        {QStringLiteral("Privacy"), QStringLiteral("Privacy")},
                        {QStringLiteral("TrasmessoSIAN"), QStringLiteral("SIAN")},
                        {QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("Codice SIAN")}});
    Elenco->setCampiSpunta({QStringLiteral("TrasmessoSIAN"), QStringLiteral("Privacy")});
    Elenco->setCampioni(
        {{QStringLiteral("Codice"), QStringLiteral("000000")},
         {QStringLiteral("RagioneSociale"), QStringLiteral("SOCIETA' AGRICOLA OLIVICOLA ROSSI")},
         {QStringLiteral("DataNascita"), QStringLiteral("00/00/0000")},
         {QStringLiteral("CodiceSoggettoSIAN"), QStringLiteral("0000000000")}});
    layoutRicerca->addWidget(etichettaRicerca);
    layoutRicerca->addWidget(suggerimento);
    // The stretch of 1 gives the list all the height that the two captions above it leave over.
    layoutRicerca->addWidget(Elenco, 1);

    // The detail.
    auto *dettaglio = new QWidget(this);
    // This layout must exist before the three calls below: each ends by adding its box to
    // pagina->layout(), which would be null without it. The order of the calls is the order of the
    // boxes from top to bottom.
    auto *layoutDettaglio = new QVBoxLayout(dettaglio);
    layoutDettaglio->setContentsMargins(0, 0, 0, 0);
    costruisciAnagrafica(dettaglio);
    costruisciSecondoRiquadro(dettaglio);
    costruisciAltriDati(dettaglio);

    auto *divisore = new QSplitter(Qt::Horizontal, this);
    divisore->addWidget(ricerca);
    // The detail scrolls when the screen is lower than its fields need.
    divisore->addWidget(Misure::scorrevole(dettaglio));
    // The factors are weights for sharing out the width, with the larger one on the detail; they
    // do not fix the panes at 2 to 3, and the user can still drag the divider.
    divisore->setStretchFactor(0, 2);
    divisore->setStretchFactor(1, 3);

    costruisciPulsanti();
    // The order in this list is the order on screen, independent of the order in which
    // costruisciPulsanti creates the buttons.
    auto *barra = new QHBoxLayout;
    for (QPushButton *p : {cmdElimina, cmdIndietro, cmdAvanti, cmdnew, cmdSalva, cmdMagazzino,
                           cmdMovimenti, CmdChiudi})
        barra->addWidget(p);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(divisore, 1);
    layout->addLayout(barra);

    // The list and the field bindings are joined only now, when the three boxes have declared
    // their fields with lega. A field bound after collegaCampi would miss this step.
    setElenco(Elenco);
    collegaCampi();
    ConvenzioniTastiera::installa(this);

    // The list opens by surname and given name; the detail follows its first row.
    Elenco->setStatemento(Produttori::StatementoApertura());
    // The list keeps its columns whole; on a narrow screen the detail, which scrolls, gives
    // up the width.
    Elenco->parentWidget()->setMinimumWidth(Elenco->sizeHint().width());
    // Called directly so that the buttons are right even when the list opens empty: with no
    // record, previous, next and delete are off and New is on.
    aggiornaStato();
}

// Works in three passes over the same controls: creation, placing in the grid, binding to the
// record. A new field needs a line in each, and one without its lega line would show on screen but
// never reach the record.
void FrmProduttori::costruisciAnagrafica(QWidget *pagina)
{
    auto *riquadro = new QGroupBox(QStringLiteral("Anagrafica"), pagina);
    auto *g = new QGridLayout(riquadro);
    txtCodice = Controlli::casella(riquadro, "txtCodice");
    // Only a new producer's code can be typed (see aggiornaStato); it is out of the tab order.
    txtCodice->setValidator(new QIntValidator(0, 2147483647, txtCodice));
    txtCodice->setFocusPolicy(Qt::ClickFocus);
    // Qt's default Tab order follows creation order, not grid position, so moving these lines can
    // change how the keyboard travels through the box.
    txtCognome = Controlli::casella(riquadro, "txtCognome");
    txtNome = Controlli::casella(riquadro, "txtNome");
    txtSesso = Controlli::casella(riquadro, "txtSesso");
    txtDataNascita = Controlli::casella(riquadro, "txtDataNascita");
    txtIndirizzo = Controlli::casella(riquadro, "txtIndirizzo");
    txtFrazione = Controlli::casella(riquadro, "txtFrazione");
    cboComune = new SceltaComune(riquadro);
    cboComune->setObjectName(QStringLiteral("cboComune"));
    txtProv = Controlli::casella(riquadro, "txtProv");
    txtCap = Controlli::casella(riquadro, "txtCap");
    txtIstat = Controlli::casella(riquadro, "txtIstat");
    // Like the code box, it can be reached with the mouse but is skipped by Tab.
    txtIstat->setFocusPolicy(Qt::ClickFocus);
    txtPIVA = Controlli::casella(riquadro, "txtPIVA");
    txtCF = Controlli::casella(riquadro, "txtCF");
    CmdCodiceFiscale = pulsante(riquadro, "CmdCodiceFiscale", QStringLiteral("C.F."),
                                QStringLiteral("Calcolo del codice fiscale (F9)"));
    txtTelefono = Controlli::casella(riquadro, "txtTelefono");
    txtFax = Controlli::casella(riquadro, "txtFax");
    // The municipality of birth has its own province and postcode boxes, bound to fields separate
    // from those of the address; unlike the address it has no ISTAT box.
    cboComuneNascita = new SceltaComune(riquadro);
    cboComuneNascita->setObjectName(QStringLiteral("cboComuneNascita"));
    txtProvNascita = Controlli::casella(riquadro, "txtProvNascita");
    txtCapNascita = Controlli::casella(riquadro, "txtCapNascita");
    txtCodiceSian = Controlli::casella(riquadro, "txtCodiceSian");
    chkPrivacy = casella(riquadro, "chkPrivacy", QStringLiteral("Privacy"));
    chkTrasmessoSian = casella(riquadro, "chkTrasmessoSian", QStringLiteral("Trasmesso Sian"));

    // The grid has six columns, used as three pairs of caption and field (0-1, 2-3, 4-5). A width
    // of 3 from column 0 fills columns 1 to 3 and leaves 4 and 5 for another pair, as with the
    // address and Frazione; the two check boxes, which carry their own text, take one column each.
    riga(g, 0, 0, QStringLiteral("Codice "), txtCodice);
    riga(g, 0, 2, QStringLiteral("Codice SIAN"), txtCodiceSian);
    g->addWidget(chkPrivacy, 0, 4);
    g->addWidget(chkTrasmessoSian, 0, 5);
    riga(g, 1, 0, QStringLiteral("Cognome o Ragione Sociale "), txtCognome, 5);
    riga(g, 2, 0, QStringLiteral("Nome"), txtNome, 3);
    riga(g, 2, 4, QStringLiteral("Sesso"), txtSesso);
    riga(g, 3, 0, QStringLiteral("Indirizzo"), txtIndirizzo, 3);
    riga(g, 3, 4, QStringLiteral("Frazione"), txtFrazione);
    riga(g, 4, 0, QStringLiteral("Comune"), cboComune, 3);
    riga(g, 4, 4, QStringLiteral("Prov"), txtProv);
    riga(g, 5, 0, QStringLiteral("CAP"), txtCap);
    riga(g, 5, 2, QStringLiteral("Codice ISTAT"), txtIstat);
    riga(g, 6, 0, QStringLiteral("Partita IVA"), txtPIVA);
    // The field covers columns 3 and 4, which leaves column 5 of the same row for the button that
    // calculates the code.
    riga(g, 6, 2, QStringLiteral("Codice Fiscale"), txtCF, 2);
    g->addWidget(CmdCodiceFiscale, 6, 5);
    riga(g, 7, 0, QStringLiteral("Telefono"), txtTelefono);
    riga(g, 7, 2, QStringLiteral("Fax"), txtFax);
    riga(g, 8, 0, QStringLiteral("Data di Nascita"), txtDataNascita);
    riga(g, 8, 2, QStringLiteral("Comune di Nascita"), cboComuneNascita, 3);
    riga(g, 9, 0, QStringLiteral("Prov"), txtProvNascita);
    riga(g, 9, 2, QStringLiteral("CAP"), txtCapNascita);
    pagina->layout()->addWidget(riquadro);

    lega(txtCodice, QStringLiteral("Codice"));
    lega(txtCognome, QStringLiteral("Cognome"));
    lega(txtNome, QStringLiteral("Nome"));
    lega(txtSesso, QStringLiteral("Sesso"));
    // The date goes through legaData, not lega, because the box holds text while the field is a
    // date.
    legaData(txtDataNascita, QStringLiteral("DataNascita"));
    lega(txtIndirizzo, QStringLiteral("Indirizzo"));
    lega(txtFrazione, QStringLiteral("Frazione"));
    // The field name differs from the caption and from the control's name: the address
    // municipality is stored in Citta, the birth one in ComuneNascita.
    lega(cboComune, QStringLiteral("Citta"));
    lega(txtProv, QStringLiteral("Prov"));
    lega(txtCap, QStringLiteral("Cap"));
    lega(txtIstat, QStringLiteral("ISTAT"));
    lega(txtPIVA, QStringLiteral("PIVA"));
    lega(txtCF, QStringLiteral("CF"));
    lega(txtTelefono, QStringLiteral("Telefono"));
    lega(txtFax, QStringLiteral("Fax"));
    lega(cboComuneNascita, QStringLiteral("ComuneNascita"));
    lega(txtProvNascita, QStringLiteral("ProvNascita"));
    lega(txtCapNascita, QStringLiteral("CapNascita"));
    lega(txtCodiceSian, QStringLiteral("CodiceSoggettoSIAN"));
    lega(chkPrivacy, QStringLiteral("Privacy"));
    lega(chkTrasmessoSian, QStringLiteral("TrasmessoSian"));
    // The entry lengths of the window, within the fields' own sizes.
    txtSesso->setMaxLength(1);
    // A QLineEdit also cuts text set by the program, not just typing, so none of these limits may
    // be shorter than the values the field can hold. A VAT number has 11 digits; a tax code has 16
    // characters for a person and 11 for a company, so both kinds fit in 16.
    txtProv->setMaxLength(2);
    txtCap->setMaxLength(5);
    txtIstat->setMaxLength(6);
    txtPIVA->setMaxLength(11);
    txtCF->setMaxLength(16);
    Misure::adattaCodiceFiscale(txtCF);
    txtProvNascita->setMaxLength(2);
    txtCapNascita->setMaxLength(5);
}

void FrmProduttori::costruisciSecondoRiquadro(QWidget *pagina)
{
    auto *riquadro = new QGroupBox(pagina);
    auto *g = new QGridLayout(riquadro);
    txtAlias = Controlli::casella(riquadro, "txtAlias");
    txtDestinazioneMerci = Controlli::casella(riquadro, "txtDestinazioneMerci");
    // The control names here, the field names below and txtProvProduzione are read with the same
    // index, so the three must keep the same length and order. The first has no number: index 0 is
    // ProvProduzione, index 3 is ProvProduzione3.
    static const char *nomi[] = {"txtProvProduzione", "txtProvProduzione1", "txtProvProduzione2",
                                 "txtProvProduzione3", "txtProvProduzione4"};
    static const char *campi[] = {"ProvProduzione", "ProvProduzione1", "ProvProduzione2",
                                  "ProvProduzione3", "ProvProduzione4"};
    auto *province = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        txtProvProduzione[i] = Controlli::casella(riquadro, nomi[i]);
        txtProvProduzione[i]->setToolTip(QStringLiteral("Provincia di provenienza olive"));
        province->addWidget(txtProvProduzione[i]);
    }
    cboLinea =
        Controlli::elenco(riquadro, "cboLinea",
                          {QStringLiteral("NESSUNA"), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")},
                          true);
    cboPagamento = Controlli::elenco(riquadro, "cboPagamento",
                                     {QStringLiteral("DENARO"), QStringLiteral("NATURA")}, true);
    cboAutofattura = Controlli::elenco(riquadro, "cboAutofattura",
                                       {QStringLiteral("SI"), QStringLiteral("NO")}, true);
    chkRicevutaFiscale =
        casella(riquadro, "chkRicevutaFiscale", QStringLiteral("Ricevuta Fiscale"));
    chkOccasionale = casella(riquadro, "chkOccasionale", QStringLiteral("Produttore Occasionale:"));
    // This button and the two after it are only created and placed here; costruisciPulsanti
    // disables them at first and connects them, so it has to run after this method.
    CmdCodiciContabili =
        pulsante(riquadro, "CmdCodiciContabili", QStringLiteral("Codici Contabilità"),
                 QStringLiteral("Permette di inserire i codici per export in contabilità (F7)"));
    CmdUlterioriDati = pulsante(riquadro, "CmdUlterioriDati", QStringLiteral("Ulteriori Dati "),
                                QStringLiteral("Visualizza ulteriori dati del produttore (F5)"));
    CmdStampaDatiPersonali =
        pulsante(riquadro, "CmdStampaDatiPersonali", QStringLiteral("Stampa Dati Personali"));

    riga(g, 0, 0, QStringLiteral("Alias"), txtAlias);
    riga(g, 0, 2, QStringLiteral("Destinazione Merci"), txtDestinazioneMerci);
    // A plain label instead of riga, because one caption stands for five boxes and riga pairs a
    // caption with a single widget.
    g->addWidget(new QLabel(QStringLiteral("Provincia di provenienza olive"), riquadro), 1, 0);
    g->addLayout(province, 1, 1, 1, 3);
    riga(g, 2, 0, QStringLiteral("Linea Preferita"), cboLinea);
    riga(g, 2, 2, QStringLiteral("Pagamento"), cboPagamento);
    riga(g, 3, 0, QStringLiteral("Autofattura :"), cboAutofattura);
    g->addWidget(chkRicevutaFiscale, 3, 2);
    g->addWidget(chkOccasionale, 3, 3);
    auto *laterali = new QHBoxLayout;
    laterali->addWidget(CmdCodiciContabili);
    laterali->addWidget(CmdUlterioriDati);
    laterali->addWidget(CmdStampaDatiPersonali);
    g->addLayout(laterali, 4, 0, 1, 4);
    pagina->layout()->addWidget(riquadro);

    lega(txtAlias, QStringLiteral("Alias"));
    lega(txtDestinazioneMerci, QStringLiteral("DestinazioneMerci"));
    // A separate binding for each box: the five provinces are five fields of the record, not one
    // list.
    for (int i = 0; i < 5; ++i)
        lega(txtProvProduzione[i], QString::fromLatin1(campi[i]));
    lega(cboLinea, QStringLiteral("Linea"));
    lega(cboPagamento, QStringLiteral("Pagamento"));
    lega(cboAutofattura, QStringLiteral("Autofattura"));
    lega(chkRicevutaFiscale, QStringLiteral("RicevutaFiscale"));
    lega(chkOccasionale, QStringLiteral("Occasionale"));
}

// Shows data that is not edited in this window. The controls are bound like the others, so they
// follow the record on display, and are then locked at the end of the method.
void FrmProduttori::costruisciAltriDati(QWidget *pagina)
{
    auto *riquadro = new QGroupBox(QStringLiteral("Altri Dati"), pagina);
    auto *g = new QGridLayout(riquadro);
    chkPSF = casella(riquadro, "chkPSF", QStringLiteral("Prima Spremitura a Freddo"));
    chkMF = casella(riquadro, "chkMF", QStringLiteral("Molitura a Freddo"));
    txtEnteCertBio = Controlli::casella(riquadro, "txtEnteCertBio");
    txtCertBio = new QPlainTextEdit(riquadro);
    txtCertBio->setObjectName(QStringLiteral("txtCertBio"));
    txtTotPagato = Controlli::casella(riquadro, "txtTotPagato");
    txtSuperficie = Controlli::casella(riquadro, "txtSuperficie");
    txtCodColtura = Controlli::casella(riquadro, "txtCodColtura");
    txtSconto = Controlli::casella(riquadro, "txtSconto");
    txtAssociazione = Controlli::casella(riquadro, "txtAssociazione");
    txtAnnotazioni = new QPlainTextEdit(riquadro);
    txtAnnotazioni->setObjectName(QStringLiteral("txtAnnotazioni"));
    txtCodPassepartout = Controlli::casella(riquadro, "txtCodPassepartout");
    txtCodPassepartout_Fornitore = Controlli::casella(riquadro, "txtCodPassepartout_Fornitore");
    // Three line heights in all, the frame included: with a font height of 16 pixels the box is at
    // most 48 pixels high, and longer text scrolls.
    for (QPlainTextEdit *t : {txtCertBio, txtAnnotazioni})
        t->setMaximumHeight(fontMetrics().height() * 3);

    g->addWidget(chkPSF, 0, 0, 1, 2);
    g->addWidget(chkMF, 0, 2, 1, 2);
    // The captions of the further-data and accounting-codes windows, which edit these fields.
    riga(g, 1, 0, QStringLiteral("Ente che certifica"), txtEnteCertBio);
    riga(g, 1, 2, QStringLiteral("Certificato di conformità olive biologiche"), txtCertBio);
    riga(g, 2, 0, QStringLiteral("Tot. pagato :"), txtTotPagato);
    riga(g, 2, 2, QStringLiteral("Superficie Ha :"), txtSuperficie);
    riga(g, 3, 0, QStringLiteral("Coltura Prevalente :"), txtCodColtura);
    riga(g, 3, 2, QStringLiteral("Sconto :"), txtSconto);
    riga(g, 4, 0, QStringLiteral("Associazione  :"), txtAssociazione);
    riga(g, 4, 2, QStringLiteral("Annotazioni :"), txtAnnotazioni);
    riga(g, 5, 0, QStringLiteral("Cod. Cliente :"), txtCodPassepartout);
    riga(g, 5, 2, QStringLiteral("Cod. Fornit.  :"), txtCodPassepartout_Fornitore);
    pagina->layout()->addWidget(riquadro);

    lega(chkPSF, QStringLiteral("PSF"));
    lega(chkMF, QStringLiteral("MF"));
    lega(txtEnteCertBio, QStringLiteral("EnteCertBio"));
    lega(txtCertBio, QStringLiteral("CertBio"));
    lega(txtTotPagato, QStringLiteral("TotPagato"));
    lega(txtSuperficie, QStringLiteral("Superficie"));
    lega(txtCodColtura, QStringLiteral("CodColtura"));
    lega(txtSconto, QStringLiteral("Sconto"));
    lega(txtAssociazione, QStringLiteral("Associazione"));
    lega(txtAnnotazioni, QStringLiteral("Annotazioni"));
    lega(txtCodPassepartout, QStringLiteral("CodPassepartout"));
    lega(txtCodPassepartout_Fornitore, QStringLiteral("CodPassepartout_Fornitore"));

    // The entry lengths of these boxes, where the archive declares no size of its own.
    const std::pair<QLineEdit *, int> lunghezze[] = {
        {txtEnteCertBio, 50},    {txtTotPagato, 50},
        {txtSuperficie, 50},     {txtCodColtura, 5},
        {txtSconto, 5},          {txtAssociazione, 50},
        {txtCodPassepartout, 5}, {txtCodPassepartout_Fornitore, 5}};
    // Inside this loop casella is the line edit taken from the pair and hides the helper function
    // of the same name. The two multi-line boxes are not in the table because QPlainTextEdit has
    // no maximum length.
    for (const auto &[casella, lunghezza] : lunghezze)
        casella->setMaxLength(lunghezza);

    // The further-data and accounting-codes windows change these; here they are only shown.
    for (QLineEdit *t : {txtEnteCertBio, txtTotPagato, txtSuperficie, txtCodColtura, txtSconto,
                         txtAssociazione, txtCodPassepartout, txtCodPassepartout_Fornitore})
        t->setReadOnly(true);
    // Read-only rather than disabled, so that long notes can still be scrolled, selected and
    // copied.
    txtCertBio->setReadOnly(true);
    txtAnnotazioni->setReadOnly(true);
    // A QCheckBox has no read-only state, so disabling it is what stops the user from changing the
    // tick.
    chkPSF->setEnabled(false);
    chkMF->setEnabled(false);
}

// Creates the buttons of the bottom bar and connects them together with those made by the detail
// boxes, so that the links from button to action are in one place.
void FrmProduttori::costruisciPulsanti()
{
    cmdElimina = pulsante(this, "cmdElimina", QStringLiteral("&Elimina"),
                          QStringLiteral("Elimina il produttore corrente "));
    cmdIndietro = pulsante(this, "cmdIndietro", QStringLiteral("&Indietro"),
                           QStringLiteral("Produttore precedente"));
    cmdAvanti = pulsante(this, "cmdAvanti", QStringLiteral("&Avanti"),
                         QStringLiteral("Produttore successivo"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"),
                         QStringLiteral("Chiude la schermata produttori"));
    cmdSalva = pulsante(this, "cmdSalva", QStringLiteral("&Salva "),
                        QStringLiteral("Conferma i dati inseriti registrando il produttore (F10)"));
    cmdnew = pulsante(this, "cmdnew", QStringLiteral("&Nuovo "),
                      QStringLiteral("Aggiunge un nuovo produttore (F2)"));
    cmdMagazzino = pulsante(this, "cmdMagazzino", QStringLiteral("&Magazzino "));
    // The P1 statement has no button: its key and the setting that enables it are told here.
    cmdMovimenti = pulsante(this, "cmdMovimenti", QStringLiteral("&Movimenti"),
                            QStringLiteral("Movimenti del produttore.\nCtrl+F9: prospetto P1 del "
                                           "produttore, attivo con [PERSONALIZZAZIONI] P1=1 "
                                           "in Config.ini"));

    // The side windows follow the row shown (aggiornaLati).
    for (QPushButton *p :
         {cmdMagazzino, cmdMovimenti, CmdCodiciContabili, CmdUlterioriDati, CmdStampaDatiPersonali})
        p->setEnabled(false);
    Guardia::collega(CmdUlterioriDati, &QPushButton::clicked, this,
                     &FrmProduttori::CmdUlterioriDati_Click);
    Guardia::collega(cmdMagazzino, &QPushButton::clicked, this, &FrmProduttori::cmdMagazzino_Click);
    Guardia::collega(cmdMovimenti, &QPushButton::clicked, this, &FrmProduttori::cmdMovimenti_Click);
    Guardia::collega(CmdCodiciContabili, &QPushButton::clicked, this,
                     &FrmProduttori::CmdCodiciContabili_Click);
    Guardia::collega(CmdStampaDatiPersonali, &QPushButton::clicked, this,
                     &FrmProduttori::CmdStampaDatiPersonali_Click);

    Guardia::collega(cmdElimina, &QPushButton::clicked, this, &FrmProduttori::cmdElimina_Click);
    Guardia::collega(cmdIndietro, &QPushButton::clicked, this, &FrmProduttori::cmdIndietro_Click);
    Guardia::collega(cmdAvanti, &QPushButton::clicked, this, &FrmProduttori::cmdAvanti_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmProduttori::CmdChiudi_Click);
    Guardia::collega(cmdSalva, &QPushButton::clicked, this, &FrmProduttori::cmdSalva_Click);
    Guardia::collega(cmdnew, &QPushButton::clicked, this, &FrmProduttori::cmdnew_Click);
    Guardia::collega(CmdCodiceFiscale, &QPushButton::clicked, this,
                     &FrmProduttori::CmdCodiceFiscale_Click);
    // F2 and F10 act whatever modifier is held.
    for (Qt::KeyboardModifier m :
         {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        // A key sequence matches its modifiers exactly, so a shortcut is needed for each case:
        // four modifier values by two keys make eight. The shortcuts belong to the window and not
        // to the buttons, so they fire even when the button is disabled, and the action called
        // must check for itself whether it may run.
        auto *f2 = new QShortcut(QKeySequence(m | Qt::Key_F2), this);
        // The shortcut is given no object name, so the name of the matching button is passed as
        // text.
        Guardia::collega(f2, &QShortcut::activated, this, &FrmProduttori::cmdnew_Click,
                         QStringLiteral("cmdnew"));
        auto *f10 = new QShortcut(QKeySequence(m | Qt::Key_F10), this);
        Guardia::collega(f10, &QShortcut::activated, this, &FrmProduttori::cmdSalva_Click,
                         QStringLiteral("cmdSalva"));
    }
}

// --- the actions ---

void FrmProduttori::cmdnew_Click()
{
    // The enabled test is needed because F2 arrives here without passing through the button:
    // during an insertion New is off and a second F2 does nothing. assesta runs only after that
    // test and before the list is read again, and if it answers false the window stays as it is.
    if (!cmdnew->isEnabled() || !assesta())
        return;
    // The list is read again (rows other workstations added) but stays on the producer shown,
    // which a Close without Save hands back.
    const QVariant prima = Elenco->chiaveCorrente();
    // The key is taken before this call because reading the list again can move the current row.
    // With an empty list the key is null and there is no row to return to.
    Elenco->aggiorna();
    if (!prima.isNull())
        Elenco->posiziona(prima);
    // If no new record is started, the list has been refreshed and is back on its row, and the
    // state of the buttons is still valid.
    if (!nuovo())
        return;
    // Now that the record is new, this opens the code box for typing and turns New off. The cursor
    // then goes to the surname, since the code already holds a proposal or can be clicked.
    aggiornaStato();
    txtCognome->setFocus();
}

// Applies the checks to the record on display; the rules themselves are in Produttori::Controllo,
// which reports a refusal through MsgErr.
bool FrmProduttori::Controllo(QString &MsgErr)
{
    return ControlloScheda(scheda(), MsgErr);
}

bool FrmProduttori::ControlloScheda(const Scheda &scheda, QString &MsgErr)
{
    // The code is passed as the text in the box, not as the value in the record, so the check sees
    // what is typed. For this reason scheda has to be the record this window is showing.
    return Produttori::Controllo(scheda, txtCodice->text(), MsgErr);
}

void FrmProduttori::cmdSalva_Click()
{
    // On failure nothing else happens: the list does not move and what was typed stays in the
    // fields.
    if (!salva())
        return;
    // The list shows every producer by code, standing on the one saved.
    const QVariant codice = scheda().chiave();
    // The key was copied before the list is touched, because reloading and moving the list changes
    // the record that scheda() returns.
    GLOBALI::stato().CodiceScelto = codice.toString();
    // Showing all the rows comes before positioning: if a search were still narrowing the list,
    // the producer just saved might not be among its rows.
    Elenco->mostraTutti();
    Elenco->posiziona(codice);
    // This must come before the focus change: it turns New back on after an insertion, and a
    // disabled button cannot take the focus.
    aggiornaStato();
    cmdnew->setFocus();
}

void FrmProduttori::cmdElimina_Click()
{
    // A new record is not in the archive yet, so there is nothing to delete; it is abandoned by
    // closing.
    if (!haScheda() || isNuova())
        return;
    const qint64 codice = scheda().chiave().toLongLong();
    QString msg;
    // The first of two refusals, based on the code alone; msg is filled with the reason. The
    // second looks for rows in other tables that name the producer.
    if (!Produttori::CodiceEliminabile(codice, msg)) {
        Messaggi::corrente().errore(msg);
        return;
    }
    // A producer that something names is refused before the question, as the consignments'
    // message always was (critical icon).
    const EsitoEliminazione esito = archivio().controllaRiferimenti(
        ArchivioAperto::corrente().database(), codice, Produttori::Riferimenti());
    if (!esito.ok) {
        Messaggi::corrente().errore(esito.messaggio);
        return;
    }
    // The result is not examined: whether the user agrees or declines, aggiornaStato reads the
    // state again, which also covers the case where the last producer is gone.
    elimina(QStringLiteral("Eliminare il produttore corrente?"), QStringLiteral("Torchivar"));
    aggiornaStato();
}

void FrmProduttori::cmdIndietro_Click()
{
    // Moves the list and lets the detail follow, so the moving policy set in the constructor
    // applies: typed changes are checked and written before the record changes. cmdAvanti_Click
    // works the same way.
    Elenco->indietro();
}

void FrmProduttori::cmdAvanti_Click()
{
    Elenco->avanti();
}

void FrmProduttori::CmdChiudi_Click()
{
    // Discarding comes first, so that the code handed back is the one of the list's row and not
    // that of an unsaved insertion.
    scarta();
    const QVariant corrente = Elenco->chiaveCorrente();
    // Stays without a value when the list has no current row, and in that case no deletion is
    // attempted.
    std::optional<qint64> codice;
    if (!corrente.isNull())
        codice = corrente.toLongLong();
    // A row with neither surname nor given name is not kept; its code is not handed back.
    if (codice && Produttori::EliminaSenzaNome(ArchivioAperto::corrente().database(), *codice))
        codice.reset();
    // The same result goes out in two forms: code 125 becomes the text "125" here and the number
    // 125 in setCodiceScelto, while no choice becomes an empty string and an optional without
    // value.
    GLOBALI::stato().CodiceScelto = codice ? QString::number(*codice) : QString();
    setCodiceScelto(codice);
    // The dialog is accepted even when no producer is chosen, so a caller has to look at the code
    // and not at the dialog's result.
    accept();
}

void FrmProduttori::Posiziona(qint64 codice)
{
    Elenco->posiziona(codice);
}

void FrmProduttori::preimposta(const QString &argomento)
{
    // The comparison is exact, capitals included; with another argument the focus is left alone.
    if (argomento == QLatin1String("RICERCA"))
        Elenco->casella()->setFocus();
}

bool FrmProduttori::proponiNuova(db::Database &db, Scheda &scheda)
{
    // The defaults are written first, because the SIAN code read on the next line is one of the
    // values of the record after they are set. It is kept in m_sianProposto for
    // opzioniSalvataggio.
    Produttori::Proposte(db, ContestoParametri::corrente(), scheda);
    m_sianProposto = scheda.valore(QStringLiteral("CodiceSoggettoSIAN"));
    return true;
}

ArchivioSchede::Opzioni FrmProduttori::opzioniSalvataggio() const
{
    // Hands over the code as it was proposed, not as it now stands in the box, so that the save
    // can tell the two apart.
    return Produttori::OpzioniSalvataggio(m_sianProposto);
}

std::vector<Riferimento> FrmProduttori::riferimenti() const
{
    // The same list that cmdElimina_Click checks before asking, so a new reference added in
    // Produttori::Riferimenti takes effect in both places.
    return Produttori::Riferimenti();
}

void FrmProduttori::primaDiScrivere(Scheda &scheda)
{
    // The record is passed by reference, so changes made here are part of what is written.
    Produttori::PrimaDiScrivere(scheda);
}

// Tells three cases apart. With no record, the code is locked, New is on and the record buttons
// are off; with a new one, the code can be typed and New is off; with a stored one, the code is
// locked and all four buttons are on.
void FrmProduttori::aggiornaStato()
{
    const bool nuova = haScheda() && isNuova();
    const bool memorizzata = haScheda() && !nuova;
    if (memorizzata)
        m_ultimaMostrata = chiaveCorrente();
    // The code is the record's key, so it is open only until the first save; with no record shown
    // it is locked as well.
    txtCodice->setReadOnly(!nuova);
    for (QPushButton *p : {cmdIndietro, cmdAvanti, cmdElimina})
        p->setEnabled(memorizzata);
    cmdnew->setEnabled(!nuova);
    // These two run at each call, whatever the case, so that the controls depending on the
    // Occasionale tick and the side buttons never lag behind the record shown.
    chkOccasionale_Change();
    aggiornaLati();
}
