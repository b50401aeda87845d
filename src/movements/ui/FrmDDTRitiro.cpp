/*
 * Issues the transport document by which a producer's oil leaves custody, for the current lot or,
 * in carried-over mode, with no lot to start from. Crea hands out the window only when inizializza
 * could propose a number, an oil category and lots to unload. The quantity lives both in the
 * txtOLIO box and in the daScaricare of the model's rows: typing in the box spreads it through
 * Ripartisci, editing the rows sums it back through totaleDalleRighe. salva checks the fields,
 * asks what is needed, stores through SalvataggioDDT, prints on request and accepts. Closing then
 * passes through done, which opens the follow-up windows once.
 */
#include "movements/ui/FrmDDTRitiro.h"

#include "foundation/Ambiente.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "movements/AzioniBanco.h"
#include "movements/RigheScarico.h"
#include "movements/StampaDDTScarico.h"
#include "movements/ui/ModelloLottiDDT.h"
#include "printing/StampaDDT.h"
#include "registries/ui/Anagrafiche.h"
#include "tanks/ui/FrmSelezionaPostura.h"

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
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Passed together with a handler's name to ErroriDatabase::Registra and Guardia::esegui, to tell
// where an error arose.
const QString Modulo = QStringLiteral("FrmDDTRitiro");
const QString Config = QStringLiteral("Config.ini");
const QString Varie = QStringLiteral("VARIE");
// Windows reached by name through ComandiFinestre; disponibile is asked before each is opened,
// here or when its button is enabled.
const QString FinestraRicevuta = QStringLiteral("FrmArchivioRicevuteCDeposito");
const QString FinestraStampante = QStringLiteral("FrmStampanteCorrente");
const QString FinestraClienti = QStringLiteral("FrmClientiEsterni");
} // namespace

// A non-empty dataMolitura means withdrawal right at milling: the date is fixed and cancelling by
// button or Escape is off. The date goes in before inizializza, which fills the box with the
// working date only when it finds it empty. The outcome is left in m_pronta, so whoever builds the
// window must look at pronta() before using it.
FrmDDTRitiro::FrmDDTRitiro(ContestoLotto &contesto, const QString &dataMolitura, QWidget *parent,
                           bool riporto)
    : QDialog(parent)
    , m_contesto(contesto)
    , m_immediato(!dataMolitura.isEmpty())
    , m_riporto(riporto)
{
    setObjectName(QStringLiteral("FrmDDTRitiro"));
    setWindowTitle(QStringLiteral(" RITIRO O CONSEGNA OLIO PRODOTTO"));
    costruisci();
    if (m_immediato) {
        Txtdata->setText(dataMolitura);
        Txtdata->setEnabled(false);
        cmbannulla->setEnabled(false);
    }
    m_pronta = inizializza();
}

// The argument is the carried-over marker, a milling date, or empty for an ordinary withdrawal.
// Without a shared context, or without a current lot, it returns null with no message; the
// carried-over mode is content with a producer alone. When inizializza fails the user is told and
// null is returned as well.
QWidget *FrmDDTRitiro::Crea(QWidget *principale, const QString &argomento)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    const bool riporto = argomento.trimmed() == QLatin1String(AzioniBanco::ArgomentoRiporto);
    if (!contesto || (!contesto->haLotto() && !(riporto && contesto->haProduttore())))
        return nullptr;
    // Archives opened before the unloading rows had a kind get it now, outside any document
    // transaction.
    RigheScarico::assicuraTipoDocumento(contesto->database());
    // In carried-over mode the argument is the marker and not a date, so an empty date is passed;
    // otherwise the constructor would take the marker for a milling date and lock the box.
    auto *f =
        new FrmDDTRitiro(*contesto, riporto ? QString() : argomento.trimmed(), principale, riporto);
    if (!f->pronta()) {
        Messaggi::corrente().errore(QStringLiteral("Impossibile emettere il ddt di scarico"));
        // Marked as closed so that neither salva nor the follow-ups in done can run while the
        // window waits for its deletion.
        f->m_chiusa = true;
        f->deleteLater();
        return nullptr;
    }
    return f;
}

// Builds the widgets first and connects them at the end, so the handlers find every widget they
// touch already in place.
void FrmDDTRitiro::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("DDT di scarico dell'olio prodotto"), this);
    radice->addWidget(titolo);
    LblAnagraficaProduttore = new QLabel(this);
    LblAnagraficaProduttore->setObjectName(QStringLiteral("LblAnagraficaProduttore"));
    LblAnagraficaProduttore->setWordWrap(true);
    radice->addWidget(LblAnagraficaProduttore);

    // Each box made here reports to eventFilter, which selects its text on entry and checks the
    // number and the date on exit.
    auto casella = [this](const char *nome, int lunghezza) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->setMaxLength(lunghezza);
        t->installEventFilter(this);
        return t;
    };
    auto lista = [this](const char *nome, const QStringList &voci) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nome));
        c->addItems(voci);
        c->installEventFilter(this);
        return c;
    };
    TxtNddt = casella("TxtNddt", 10);
    Txtdata = casella("Txtdata", 10);
    TxtDestinazione = casella("TxtDestinazione", 50);
    CmdCambiaDestinazione = Controlli::pulsante(
        this, "CmdCambiaDestinazione", QStringLiteral("..."),
        QStringLiteral("Permette di Inserire nel ddt come destinazione dell'olio un cliente "
                       "esterno"));
    CmbTipoOlio = casella("CmbTipoOlio", 50);
    CmbTipoOlio->setText(QStringLiteral("OLIO DI OLIVA"));
    // The longest oil description shows whole.
    Misure::adattaCasella(CmbTipoOlio, QStringLiteral("OLIO DI OLIVA EXTRAVERGINE BIOLOGICO"));
    Misure::adattaCasella(TxtDestinazione, QStringLiteral("OLIO DI OLIVA EXTRAVERGINE BIOLOGICO"));
    txtOLIO = casella("txtOLIO", 20);
    CmdSelect = Controlli::pulsante(this, "CmdSelect", QStringLiteral("..."),
                                    QStringLiteral("Permette di Inserire nel ddt come "
                                                   "destinazione dell'olio un cliente esterno"));
    TxtCausale = casella("TxtCausale", 255);
    txtTRASPORTO =
        lista("txtTRASPORTO", {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"),
                               QStringLiteral("VETTORE"), QStringLiteral("INCARICATO")});
    txtsansa = lista("txtsansa", {QStringLiteral("SI"), QStringLiteral("NO")});
    // Editable, so that inizializza can show whatever text the lot holds, empty included, and not
    // just the two entries.
    txtsansa->setEditable(true);
    cmbvettore = lista("cmbvettore", {});
    TxtAnnotazioni = casella("TxtAnnotazioni", 250);
    TxtNColli = casella("TxtNColli", 50);
    txtAspettoBeni = casella("txtAspettoBeni", 50);
    ChkEmettiFatturaRicevuta =
        new QCheckBox(QStringLiteral("Emetti Fattura/Ricevuta di Molitura"), this);
    ChkEmettiFatturaRicevuta->setObjectName(QStringLiteral("ChkEmettiFatturaRicevuta"));
    ChkEmettiAutofattura =
        new QCheckBox(QStringLiteral("Emetti Autofattura/Ricevuta Cessione Sansa"), this);
    ChkEmettiAutofattura->setObjectName(QStringLiteral("ChkEmettiAutofattura"));

    auto *g = new QGridLayout;
    int r = 0;
    // r is captured by reference and moves on with each call, so the order of the calls is the
    // order of the rows on screen.
    auto riga = [&](const char *etichetta, QWidget *w, QWidget *accanto = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(etichetta), this), r, 0);
        g->addWidget(w, r, 1);
        if (accanto)
            g->addWidget(accanto, r, 2);
        ++r;
    };
    riga("Numero", TxtNddt);
    riga("Del", Txtdata);
    riga("Destinazione", TxtDestinazione, CmdCambiaDestinazione);
    // Laid out by hand because riga keeps no pointer to its label, and here the label must be
    // shown and hidden along with the list. leggiCategorie shows both only when there is more than
    // one category to choose from.
    CmbCategoriaRiportata = lista("CmbCategoriaRiportata", {});
    LblCategoriaRiportata = new QLabel(QStringLiteral("Olio riportato"), this);
    g->addWidget(LblCategoriaRiportata, r, 0);
    g->addWidget(CmbCategoriaRiportata, r, 1);
    ++r;
    LblCategoriaRiportata->hide();
    CmbCategoriaRiportata->hide();
    riga("Descrizione", CmbTipoOlio);
    riga("Olio scaricato (Kg)", txtOLIO, CmdSelect);
    riga("Causale del trasporto", TxtCausale);
    riga("Trasporto a cura del", txtTRASPORTO);
    riga("Sansa consegnata  al produttore :", txtsansa);
    riga("Vettore", cmbvettore);
    riga("Annotazioni ", TxtAnnotazioni);
    riga("Numero colli", TxtNColli);
    riga("Aspetto Beni", txtAspettoBeni);
    radice->addLayout(g);
    radice->addWidget(ChkEmettiFatturaRicevuta);
    radice->addWidget(ChkEmettiAutofattura);

    FrameScarico = new QFrame(this);
    FrameScarico->setObjectName(QStringLiteral("FrameScarico"));
    FrameScarico->setFrameShape(QFrame::Box);
    auto *fs = new QVBoxLayout(FrameScarico);
    m_modello = new ModelloLottiDDT(this);
    DBGrid2 = new QTableView(FrameScarico);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setModel(m_modello);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->installEventFilter(this);
    // Each column as wide as its heading and its longest expected text.
    for (int c = 0; c < m_modello->columnCount(); ++c)
        Misure::adattaColonna(DBGrid2, c,
                              c == ModelloLottiDDT::DataMolitura ? QStringLiteral("00/00/0000")
                                                                 : QStringLiteral("0000000"));
    fs->addWidget(DBGrid2);
    auto *piede = new QHBoxLayout;
    LblTotaleCDeposito = new QLabel(FrameScarico);
    LblTotaleCDeposito->setObjectName(QStringLiteral("LblTotaleCDeposito"));
    LblTotaleScarico = new QLabel(FrameScarico);
    LblTotaleScarico->setObjectName(QStringLiteral("LblTotaleScarico"));
    piede->addWidget(new QLabel(QStringLiteral("C/Deposito"), FrameScarico));
    piede->addWidget(LblTotaleCDeposito);
    piede->addWidget(new QLabel(QStringLiteral("Olio da scaricare"), FrameScarico));
    piede->addWidget(LblTotaleScarico);
    CmdCambioCategoria =
        Controlli::pulsante(FrameScarico, "CmdCambioCategoria", QStringLiteral("Cambia Postura"));
    CmdChiudiFrame = Controlli::pulsante(FrameScarico, "CmdChiudiFrame", QStringLiteral("Chiudi"));
    piede->addWidget(CmdCambioCategoria);
    piede->addWidget(CmdChiudiFrame);
    fs->addLayout(piede);
    // The lots' list opens on request or after a message over the lower fields, as a panel of
    // its own: the window neither grows when it appears nor keeps an empty band for it.
    FrameScarico->setAutoFillBackground(true);
    FrameScarico->hide();
    // The panel belongs to no layout, so its Show event is the moment at which eventFilter gives
    // it a place through collocaLotti.
    FrameScarico->installEventFilter(this);

    auto *pulsanti = new QHBoxLayout;
    CmdOk = Controlli::pulsante(this, "CmdOk", QStringLiteral("OK"));
    CmbDDT = Controlli::pulsante(this, "CmbDDT", QStringLiteral("Stampa DDT"));
    cmbannulla = Controlli::pulsante(this, "cmbannulla", QStringLiteral("&Annulla"));
    CmdStampante = Controlli::pulsante(this, "CmdStampante", QStringLiteral("Stampante"));
    for (QPushButton *p : {CmdOk, CmbDDT, cmbannulla, CmdStampante})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);
    // A button whose window is not available stays disabled; scegliStampante relies on this state
    // before opening anything.
    CmdStampante->setEnabled(ComandiFinestre::disponibile(FinestraStampante));
    CmdCambiaDestinazione->setEnabled(ComandiFinestre::disponibile(FinestraClienti));

    Guardia::collega(CmdOk, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    Guardia::collega(CmbDDT, &QPushButton::clicked, this, [this] { CmbDDT_Click(); });
    Guardia::collega(cmbannulla, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CmdStampante, &QPushButton::clicked, this, [this] { scegliStampante(); });
    Guardia::collega(CmdCambiaDestinazione, &QPushButton::clicked, this,
                     [this] { cambiaDestinazione(); });
    Guardia::collega(CmdSelect, &QPushButton::clicked, this,
                     [this] { FrameScarico->setVisible(!FrameScarico->isVisible()); });
    Guardia::collega(CmdChiudiFrame, &QPushButton::clicked, this, [this] { FrameScarico->hide(); });
    Guardia::collega(CmdCambioCategoria, &QPushButton::clicked, this, [this] { cambiaPostura(); });
    // Connected after the list is filled: adding the entries already changes the current text, and
    // trasportoCambiato would then run before cmbvettore exists.
    Guardia::collega(txtTRASPORTO, &QComboBox::currentTextChanged, this,
                     [this] { trasportoCambiato(); });
    // activated comes only from a choice of the user, so leggiCategorie can clear, refill and
    // position the list without setting off categoriaScelta.
    Guardia::collega(CmbCategoriaRiportata, &QComboBox::activated, this,
                     [this](int indice) { categoriaScelta(indice); });
    // A quantity edited in a row goes straight back to the box and to the total under the grid.
    Guardia::collega(m_modello, &ModelloLottiDDT::quantitaCambiate, this,
                     [this] { totaleDalleRighe(); });
}

// Fills the window and returns false when there is nothing to unload: no carried-over category, no
// carried-over custody above 0, or a current lot that is not among the candidates. The category
// must be known before leggiLotti, and the lots must be read before a quantity is proposed, since
// the proposal is written into their rows.
bool FrmDDTRitiro::inizializza()
{
    auto &db = m_contesto.database();
    LblAnagraficaProduttore->setText(m_contesto.rigaProduttore());
    if (m_riporto) {
        // No current lot to start from: the producer's oldest carried-over custody gives the
        // category, and the whole of it in that category is proposed.
        m_nMovimentoCorrente = 0;
        // The lot names the producer when there is one; otherwise the code comes from the
        // producer's own record.
        m_produttore =
            m_contesto.haLotto()
                ? m_contesto.campo(QStringLiteral("ClienteID")).toLongLong()
                : qint64(FUNZIONI::ValoreNumerico(m_contesto.produttore(QStringLiteral("Codice"))));
        if (!leggiCategorie())
            return false;
    } else {
        m_nMovimentoCorrente = m_contesto.nMovimento();
        m_produttore = m_contesto.campo(QStringLiteral("ClienteID")).toLongLong();
        m_tipoOlio = m_contesto.campo(QStringLiteral("TipoOlio"));
    }

    TxtCausale->setText(
        INI_File::LeggiINI(Varie, QStringLiteral("DDTRITIROOLIO_CASUALETRASPORTO"), Config));
    // Remembered besides being shown, so that documento can tell a number left as proposed from
    // one typed by the operator.
    m_numeroProposto = DDTRitiro::proponiNumero(db);
    TxtNddt->setText(QString::number(m_numeroProposto));
    CmbTipoOlio->setText(DDTRitiro::descrizioneTipoOlio(db, m_tipoOlio));
    leggiLotti();
    if (m_riporto) {
        if (!proponiRiportata())
            return false;
    } else {
        const QVariant custodia = m_contesto.campo(QStringLiteral("CDEPOSITO"));
        txtOLIO->setText(custodia.isNull() ? QString() : Formato::testoNumero(custodia.toDouble()));
        bool trovato = false;
        for (auto &l : m_modello->lotti()) {
            if (!l.riporto && l.nMovimento == m_nMovimentoCorrente) {
                // The proposal never exceeds the custody of the row: with 120 in the lot's field
                // and 100 left in the row, 100 is proposed, and totaleDalleRighe below brings the
                // box to 100 too.
                l.daScaricare = std::min(l.cdeposito, FUNZIONI::ValoreNumerico2(txtOLIO->text()));
                trovato = true;
            }
        }
        if (!trovato)
            return false;
    }
    // The rows were written straight through lotti(), outside the grid's editing; every such
    // change in this window is followed by aggiornato.
    m_modello->aggiornato();

    txtsansa->setEditText(
        m_riporto ? QString()
                  : FUNZIONI::TestoNonNullo(m_contesto.campo(QStringLiteral("Sansa ritirata"))));
    TxtDestinazione->setText(
        FUNZIONI::TestoNonNullo(m_contesto.produttore(QStringLiteral("DestinazioneMerci"))));
    cmbvettore->clear();
    // The empty first entry lets a document go out with no carrier named.
    cmbvettore->addItem(QString());
    cmbvettore->addItems(DDTRitiro::vettori(db));
    cmbvettore->setCurrentIndex(0);
    TxtAnnotazioni->clear();
    txtTRASPORTO->setCurrentText(QStringLiteral("DESTINATARIO"));
    // Called outright because the list signals only when its text really changes, and the carrier
    // box must have the right state in either case.
    trasportoCambiato();
    // The milling date set by the constructor stays; only an empty box takes the working date.
    if (Txtdata->text().trimmed().isEmpty())
        Txtdata->setText(Formato::data(GLOBALI::stato().DataLavoro));
    const ContestoParametri &par = m_contesto.parametri();
    // The parameters decide how the two boxes start, but carried-over oil starts with both off.
    // The operator can still tick them, and seguiti reads them as they stand on closing.
    ChkEmettiFatturaRicevuta->setChecked(
        FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("FatturaMolituraImmediata"))) != 0 &&
        !m_riporto);
    ChkEmettiAutofattura->setChecked(
        FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("AutofatturaSansaImmediata"))) != 0 &&
        !m_riporto);
    // Comes last so that the box shows what the rows will really unload and not the custody first
    // written there.
    totaleDalleRighe();
    return true;
}

// Rereads the producer's carried-over categories and sets m_tipoOlio. On a second reading the
// category chosen before is kept if it is still there, wherever it now stands: with A and B listed
// and B chosen, once A is gone B is found at position 0 and stays selected. If it has gone, the
// first one is taken.
bool FrmDDTRitiro::leggiCategorie()
{
    // Both are read before m_categorie is replaced: an empty list means this is the first reading,
    // when m_tipoOlio does not yet hold a choice to look for.
    const QVariant prima = m_tipoOlio;
    const bool primaLetta = !m_categorie.empty();
    m_categorie = DDTRitiro::categorieRiportate(m_contesto.database(), m_produttore);
    CmbCategoriaRiportata->clear();
    int scelta = 0;
    for (std::size_t i = 0; i < m_categorie.size(); ++i) {
        const QVariant &c = m_categorie[i].tipoOlio;
        CmbCategoriaRiportata->addItem(
            DDTRitiro::testoCategoriaRiportata(m_contesto.database(), m_categorie[i]));
        if (primaLetta && DDTRitiro::stessaCategoria(c, prima))
            scelta = int(i);
    }
    const bool piu = m_categorie.size() > 1;
    LblCategoriaRiportata->setVisible(piu);
    CmbCategoriaRiportata->setVisible(piu);
    // m_tipoOlio is left as it was and the caller decides: inizializza gives up, while salva goes
    // on with the category it had.
    if (m_categorie.empty())
        return false;
    CmbCategoriaRiportata->setCurrentIndex(scelta);
    m_tipoOlio = m_categorie[std::size_t(scelta)].tipoOlio;
    return true;
}

// Proposes all the carried-over custody of the category. Only rows marked riporto count towards
// the quantity: with 40.25 and 10.50 carried over and another lot of 30, it is 50.75. Each partial
// sum is rounded to two decimals to keep binary remainders out. With nothing carried over it
// returns false and touches neither rows nor box.
bool FrmDDTRitiro::proponiRiportata()
{
    double riportata = 0;
    for (const auto &l : m_modello->lotti())
        if (l.riporto)
            riportata = Formato::arrotonda(riportata + l.cdeposito, 2);
    if (riportata <= 0)
        return false;
    DDTRitiro::ripartisci(m_modello->lotti(), riportata);
    txtOLIO->setText(Formato::testoNumero(riportata));
    return true;
}

// Starts again from the lots of the chosen category. If proponiRiportata finds nothing it leaves
// the box alone, and totaleDalleRighe then replaces the old text with the sum of the new rows.
void FrmDDTRitiro::categoriaScelta(int indice)
{
    // A list without a current entry gives -1, which must not be used as a position.
    if (indice < 0 || std::size_t(indice) >= m_categorie.size())
        return;
    m_tipoOlio = m_categorie[std::size_t(indice)].tipoOlio;
    CmbTipoOlio->setText(DDTRitiro::descrizioneTipoOlio(m_contesto.database(), m_tipoOlio));
    leggiLotti();
    proponiRiportata();
    m_modello->aggiornato();
    totaleDalleRighe();
}

// Replaces all the rows, so quantities and tanks set in the old ones are lost; callers propose or
// share out a quantity again afterwards. The total shown is the custody available, not the oil to
// unload.
void FrmDDTRitiro::leggiLotti()
{
    m_modello->imposta(DDTRitiro::candidati(m_contesto.database(), m_produttore, m_tipoOlio));
    double totale = 0;
    for (const auto &l : m_modello->lotti())
        totale = Formato::arrotonda(totale + l.cdeposito, 2);
    LblTotaleCDeposito->setText(Formato::testoNumero(totale));
}

// Carries the quantity from the box to the rows, the opposite way to totaleDalleRighe. It runs
// after each typed character and again when a store finds too little custody, and it opens the
// panel so that the user sees how the oil was shared out.
void FrmDDTRitiro::Ripartisci()
{
    FrameScarico->show();
    const auto r =
        DDTRitiro::ripartisci(m_modello->lotti(), FUNZIONI::ValoreNumerico2(txtOLIO->text()));
    m_modello->aggiornato();
    LblTotaleCDeposito->setText(Formato::testoNumero(r.disponibile));
    // More than the custody was asked for: with 150 typed and 100 available, the message is shown
    // and the box goes down to 100. Giving the box the focus also selects its text, so the next
    // digit typed replaces it.
    if (r.oltre) {
        Messaggi::Messaggio m;
        m.testo = DDTRitiro::messaggioOltreCustodia();
        m.icona = Messaggi::Icona::Esclamazione;
        Messaggi::corrente().mostra(m);
        txtOLIO->setText(Formato::testoNumero(r.disponibile));
        txtOLIO->setFocus();
    }
    // Read after the possible correction, so that the total and the box agree.
    LblTotaleScarico->setText(txtOLIO->text());
    if (m_modello->rowCount() > 0)
        DBGrid2->setCurrentIndex(m_modello->index(0, ModelloLottiDDT::DaScaricare));
}

// Carries the quantity from the rows to the box. Setting the text releases no key, so eventFilter
// does not answer by sharing the quantity out again.
void FrmDDTRitiro::totaleDalleRighe()
{
    txtOLIO->setText(Formato::testoNumero(DDTRitiro::totaleDaScaricare(m_modello->lotti())));
    LblTotaleScarico->setText(txtOLIO->text());
}

// A carrier can be picked only when a carrier or an appointed person does the transport.
void FrmDDTRitiro::trasportoCambiato()
{
    const QString t = txtTRASPORTO->currentText();
    cmbvettore->setEnabled(t == QLatin1String("VETTORE") || t == QLatin1String("INCARICATO"));
}

// Changes the tank the current row is unloaded from. It needs a current row and the panel open,
// since the row is the only sign of which lot is meant.
void FrmDDTRitiro::cambiaPostura()
{
    const QModelIndex i = DBGrid2->currentIndex();
    if (!i.isValid() || !FrameScarico->isVisible())
        return;
    // A reference into the model's own rows, taken by the grid's row number: the change lands in
    // the model, and the rows must not be replaced while the selection window is open.
    auto &l = m_modello->lotti()[static_cast<std::size_t>(i.row())];
    // Carried-over custody is in the tank the close found it in.
    if (l.riporto)
        return;
    // The selection works in whole kilos, so 37.6 is passed as 38; the row keeps its decimals.
    qint32 qta = static_cast<qint32>(Formato::arrotonda(l.daScaricare, 0));
    const QString scelta =
        FrmSelezionaPostura::Seleziona(qta, 1, this, QStringLiteral("Seleziona postura"));
    // This answer means that no tank was chosen, and the row keeps the one it had.
    if (scelta == QLatin1String("-1"))
        return;
    l.idPosturaScarico = scelta.toLongLong();
    m_modello->aggiornato();
}

// Both steps may give nothing, no customer chosen or no destination found for the code; the text
// already in the box then stays.
void FrmDDTRitiro::cambiaDestinazione()
{
    if (const auto codice = Anagrafiche::ClientiEsterni(this)) {
        if (const auto d = DDTRitiro::destinazioneCliente(m_contesto.database(), *codice))
            TxtDestinazione->setText(*d);
    }
    TxtDestinazione->setFocus();
}

// The printer window leaves its choice in the global state; it is copied into m_stampante, which
// stampa prefers to the printer of the print settings.
void FrmDDTRitiro::scegliStampante()
{
    if (!CmdStampante->isEnabled())
        return;
    if (ComandiFinestre::apri(FinestraStampante, this))
        m_stampante = GLOBALI::stato().StampanteCorrente;
}

// Takes a picture of boxes and rows at the moment of the call. Later changes to the window do not
// reach it, so salva calls it only once the fields have passed their checks.
SalvataggioDDT::Documento FrmDDTRitiro::documento() const
{
    SalvataggioDDT::Documento d;
    d.numero = DDTRitiro::leggiNumero(TxtNddt->text()).value_or(0);
    // With 42 proposed, 42 in the box counts as the proposal and 40 as the operator's own number.
    // mostraNumeroLibero moves the proposal, so a number it offers counts as proposed at the next
    // OK.
    d.numeroProposto = d.numero == m_numeroProposto;
    d.data = Formato::leggiData(Txtdata->text());
    d.produttore = m_produttore;
    d.codiceProduttore = QString::number(d.produttore);
    d.nMovimentoCorrente = m_nMovimentoCorrente;
    d.destinazione = TxtDestinazione->text();
    d.descrizione = CmbTipoOlio->text();
    d.causale = TxtCausale->text();
    d.trasporto = txtTRASPORTO->currentText();
    d.vettore = cmbvettore->currentText();
    d.annotazioni = TxtAnnotazioni->text();
    d.colli = TxtNColli->text();
    d.aspettoBeni = txtAspettoBeni->text();
    d.sansa = txtsansa->currentText();
    d.ritiroImmediato = m_immediato;
    // These marks belong to the current lot; a carried-over withdrawal does not start from one, so
    // they keep their initial values.
    if (!m_riporto) {
        d.bio = m_contesto.campo(QStringLiteral("BIO")).toLongLong() != 0;
        d.molituraFreddo = m_contesto.campo(QStringLiteral("MolituraFreddo")).toLongLong() != 0;
        d.psf = m_contesto.campo(QStringLiteral("PSF")).toLongLong() != 0;
    }
    d.lotti = m_modello->lotti();
    d.ora = Ambiente::adesso().time();
    return d;
}

// Runs the field checks first, then the questions to the user, then the store. Each false leaves
// the window open to be corrected; true comes only after accept. With conStampa the paper is
// printed after the store and before the window closes.
bool FrmDDTRitiro::salva(bool conStampa)
{
    if (m_chiusa)
        return false;
    auto &msg = Messaggi::corrente();
    DDTRitiro::Campi c;
    c.numero = TxtNddt->text();
    c.data = Txtdata->text();
    c.destinazione = TxtDestinazione->text();
    c.descrizione = CmbTipoOlio->text();
    c.quantita = txtOLIO->text();
    c.causale = TxtCausale->text();
    const auto inCampagna = [this](const QString &d) {
        return FUNZIONI::DataInCampagna(d, m_contesto.parametri());
    };
    std::optional<QString> errore = DDTRitiro::Controllo(c, inCampagna);
    // The quantity is checked only when the other fields are in order, so the user gets one
    // message at a time.
    if (!errore)
        errore = DDTRitiro::ControlloQuantita(m_modello->lotti(),
                                              FUNZIONI::ValoreNumerico2(txtOLIO->text()));
    if (errore) {
        msg.informazione(*errore);
        return false;
    }

    auto &db = m_contesto.database();
    SalvataggioDDT::Documento d = documento();
    if (!Campagna::confermaDataDocumento(d.data, m_contesto.parametri(), msg))
        return false;
    // On a refusal d.numero holds the number to offer in its place, which goes into the box for
    // the next try.
    if (!SalvataggioDDT::chiediNumero(db, d, msg)) {
        mostraNumeroLibero(d.numero);
        return false;
    }
    // The store can find that a tank is needed for the oil left in custody even though the reading
    // just before did not ask for one. The second round reads the remainder again and asks; if the
    // tank is still required after that, the loop ends and nothing is accepted.
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        const auto rimanenza = SalvataggioDDT::rimanenzaCorrente(db, d);
        // The tank chosen stays in d, so a second round does not ask for it again.
        if (rimanenza.serveRicevuta && !d.posturaRicevuta) {
            qint32 qta = static_cast<qint32>(Formato::arrotonda(rimanenza.custodia, 0));
            const QString scelta = FrmSelezionaPostura::Seleziona(qta, 0, this);
            if (scelta == QLatin1String("-1"))
                return false;
            d.posturaRicevuta = scelta.toLongLong();
        }
        // The reason is kept for the next document even when the store fails.
        INI_File::ScriviINI(Varie, QStringLiteral("DDTRITIROOLIO_CASUALETRASPORTO"), c.causale,
                            Config);
        SalvataggioDDT::Esito e;
        // Only database errors are turned into a message here; any other exception goes up to the
        // caller.
        try {
            e = SalvataggioDDT::salva(db, d);
        } catch (const db::DbError &err) {
            msg.errore(ErroriDatabase::Registra(err, Modulo, QStringLiteral("CmdOk_Click")));
            return false;
        }
        using Stato = SalvataggioDDT::Esito::Stato;
        switch (e.stato) {
        case Stato::PosturaRichiesta:
            // Goes on with the loop and not with the switch, whereas the break of a stored
            // document leaves just the switch and reaches the steps below it.
            continue;
        case Stato::LottoCorrenteMancante:
            msg.errore(e.messaggio);
            return false;
        // The custody is no longer what the window showed. Category, lots and shares are read and
        // worked out again, in this order because each depends on the one before, and the user has
        // to confirm the new quantity.
        case Stato::CustodiaInsufficiente:
            msg.mostra({e.messaggio});
            // A category change may have moved carried-over custody meanwhile.
            if (m_riporto && leggiCategorie())
                CmbTipoOlio->setText(DDTRitiro::descrizioneTipoOlio(db, m_tipoOlio));
            leggiLotti();
            Ripartisci();
            totaleDalleRighe();
            return false;
        case Stato::NumeroNonMemorizzato:
            msg.informazione(e.messaggio);
            if (e.prossimo > 0)
                mostraNumeroLibero(e.prossimo);
            return false;
        case Stato::GiacenzaInsufficiente:
        case Stato::QuantitaNulla:
            msg.informazione(e.messaggio);
            return false;
        case Stato::Salvato:
            break;
        }
        // A document that was stored can still bring a message, so this is not a failure.
        if (!e.messaggio.isEmpty())
            msg.informazione(e.messaggio);
        TxtNddt->setText(QString::number(e.numero));
        // The paper carries the quantity the document stored.
        txtOLIO->setText(Formato::testoNumero(e.quantita));
        // stampa reads the boxes, so it comes after they have taken the stored number and
        // quantity. Its result is not looked at: the document is already stored, and a failed
        // print does not keep the window open.
        if (conStampa)
            stampa(e.numero);
        // The context is refreshed before accept, because accept leads through done to seguiti,
        // which reads the producer from it.
        m_contesto.aggiorna();
        m_contesto.trova(m_nMovimentoCorrente);
        m_contesto.richiediTotali();
        // Noted before accept for the same reason: seguiti opens the receipt window only if this
        // is set.
        if (e.ricevuta)
            m_ricevutaSuLotto = m_nMovimentoCorrente;
        accept();
        return true;
    }
    return false;
}

void FrmDDTRitiro::mostraNumeroLibero(qint32 numero)
{
    // The series' next number, offered as the program's own proposal.
    m_numeroProposto = numero;
    TxtNddt->setText(QString::number(numero));
    TxtNddt->setFocus();
}

// Builds the paper from the boxes, the rows and the context's producer, not from the stored
// document, so the window must still show what was stored. It returns false after telling the user
// when the print fails; the document stays in the archive.
bool FrmDDTRitiro::stampa(qint32 numero)
{
    const auto p = [this](const char *campo) {
        return FUNZIONI::TestoNonNullo(m_contesto.produttore(QLatin1String(campo)));
    };
    const StampaDDTScarico::Frantoio &f = m_contesto.infoFrantoio();
    StampaDDTScarico::DatiFinestra d;
    d.numero = QString::number(numero);
    d.data = Txtdata->text();
    d.destinazione = TxtDestinazione->text();
    d.descrizione = CmbTipoOlio->text();
    d.quantita = txtOLIO->text();
    d.causale = TxtCausale->text();
    d.trasporto = txtTRASPORTO->currentText();
    d.vettore = cmbvettore->currentText();
    d.annotazioni = TxtAnnotazioni->text();
    d.colli = TxtNColli->text();
    d.aspettoBeni = txtAspettoBeni->text();
    d.totaleOlive = DDTRitiro::TotaleOliveScaricate(m_modello->lotti());
    d.origine = SalvataggioDDT::descrizioneOrigine(m_modello->lotti());
    d.elencoPosture = DDTRitiro::ElencoPosture(m_modello->lotti());
    if (!m_riporto) {
        d.bio = m_contesto.campo(QStringLiteral("BIO")).toLongLong() != 0;
        d.molituraFreddo = m_contesto.campo(QStringLiteral("MolituraFreddo")).toLongLong() != 0;
        d.psf = m_contesto.campo(QStringLiteral("PSF")).toLongLong() != 0;
    }
    d.codiceProduttore = QString::number(m_produttore);
    d.ragioneSociale = p("Cognome") + QLatin1Char(' ') + p("Nome");
    d.provProduzione = m_contesto.intestazione().provProduzione;
    d.produttore.indirizzo = p("Indirizzo");
    d.produttore.cap = p("Cap");
    d.produttore.citta = p("Citta");
    d.produttore.cf = p("CF");
    d.produttore.piva = p("PIVA");
    d.produttore.enteCertBio = p("EnteCertBio");
    d.produttore.certBio = p("CertBio");

    DocumentoStampa doc;
    StampaDDTScarico::compilaDaFinestra(doc, f,
                                        StampaDDTScarico::serie(m_contesto.parametri().valore(
                                            QStringLiteral("Serie_DDTSCARICOOLIO"))),
                                        d);
    auto impostazioni = Stampa::ImpostaStampa(QString::fromLatin1(StampaDDTScarico::CodiceStampa));
    // A printer chosen from this window wins over the one in the settings; with none chosen the
    // settings stand.
    if (!m_stampante.isEmpty())
        impostazioni.StampanteCorrente = m_stampante;
    if (!Stampa::StampaDDT(doc, false, impostazioni)) {
        Messaggi::corrente().informazione(
            QStringLiteral("DDT salvato in archivio ma non stampato: ristamparlo dall'archivio."));
        return false;
    }
    // The last number and date are recorded only after a successful print, so a document stored
    // with OK alone does not change them.
    INI_File::ScriviINI(Varie, QStringLiteral("ULTIMO_N_DDTSCARICOOLIO"), QString::number(numero),
                        Config);
    INI_File::ScriviINI(Varie, QStringLiteral("ULTIMA_DATA_DDTSCARICOOLIO"), Txtdata->text(),
                        Config);
    return true;
}

// F10 arrives here without going through the button, hence the check that the button is enabled.
void FrmDDTRitiro::CmdOk_Click()
{
    if (CmdOk->isEnabled())
        salva(false);
}

// Reached from F12 as well as from the button, with the same check.
void FrmDDTRitiro::CmbDDT_Click()
{
    if (CmbDDT->isEnabled())
        salva(true);
}

// Both accept and reject end here, so the follow-ups run for a cancelled window as well as for a
// stored one. m_chiusa is set first: a second call only closes, salva refuses to start, and the
// boxes losing the focus no longer complain about their contents.
void FrmDDTRitiro::done(int r)
{
    if (m_chiusa) {
        QDialog::done(r);
        return;
    }
    m_chiusa = true;
    QDialog::done(r);
    Guardia::esegui(Modulo, QStringLiteral("Form_Unload"), [this] { seguiti(); });
}

// Opens the windows that follow the document, with the producer's code and the document's date as
// argument. The two check boxes and two marks on the producer's record decide which ones; those
// not available are passed over without a message.
void FrmDDTRitiro::seguiti()
{
    // The new windows are given this window's parent, since this one is already closing.
    QWidget *principale = parentWidget();
    const QString codice = QString::number(m_produttore);
    const auto vero = [this](const char *campo) {
        return FUNZIONI::ValoreNumerico(m_contesto.produttore(QLatin1String(campo))) != 0;
    };
    const QString argomento =
        SalvataggioDDT::argomentoSeguenti(codice, Formato::leggiData(Txtdata->text()));
    const QStringList finestre = SalvataggioDDT::finestreSeguenti(
        ChkEmettiFatturaRicevuta->isChecked(), ChkEmettiAutofattura->isChecked(),
        vero("RicevutaFiscale"), vero("Occasionale"));
    for (const QString &f : finestre) {
        if (ComandiFinestre::disponibile(f))
            ComandiFinestre::apri(f, principale, argomento);
    }
    if (m_ricevutaSuLotto && ComandiFinestre::disponibile(FinestraRicevuta))
        ComandiFinestre::apri(FinestraRicevuta, principale, QString::number(*m_ricevutaSuLotto));
}

// Enter moves to the next field instead of pressing a button. In the quantity box with the panel
// open, and in the grid, eventFilter takes Enter first. Escape obeys the state of the cancel
// button, so it does nothing in a withdrawal right at milling. The function keys go through
// Guardia::esegui because no connected signal stands behind them.
void FrmDDTRitiro::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_F10:
        Guardia::esegui(Modulo, QStringLiteral("CmdOk_Click"), [this] { CmdOk_Click(); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(Modulo, QStringLiteral("CmbDDT_Click"), [this] { CmbDDT_Click(); });
        return;
    case Qt::Key_Escape:
        if (cmbannulla->isEnabled())
            reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Lays the panel over the fields from TxtCausale down to just above the buttons. With the box at
// 200, the buttons at 520 and a spacing of 6, it starts at 200 and is 314 high. The height is held
// at 0 or more in case the layout has not yet put the buttons below the box.
void FrmDDTRitiro::collocaLotti()
{
    const int alto = TxtCausale->geometry().top();
    const int basso = CmdOk->geometry().top() - layout()->spacing();
    const QRect area = contentsRect().marginsRemoved(layout()->contentsMargins());
    FrameScarico->setGeometry(area.left(), alto, area.width(), std::max(0, basso - alto));
    FrameScarico->raise();
}

void FrmDDTRitiro::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    // No layout moves the panel, so it has to follow the window by hand; while hidden it can wait,
    // as showing it places it again. The first test covers a resize that comes before the panel
    // exists.
    if (FrameScarico && FrameScarico->isVisible())
        collocaLotti();
}

// Gathers the keyboard and focus behaviour of the boxes, the grid and the panel. It swallows only
// Enter in the quantity box with the panel open and Enter in the grid; all other events go on to
// their widget.
bool FrmDDTRitiro::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == FrameScarico && evento->type() == QEvent::Show)
        collocaLotti();
    if (evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (oggetto == txtOLIO && invio && FrameScarico->isVisible()) {
            // With a single lot there is nothing to divide, so the panel closes and the focus
            // moves on; otherwise the user is taken to the first row to adjust the shares.
            if (m_modello->rowCount() == 1) {
                FrameScarico->hide();
                focusNextChild();
            } else {
                DBGrid2->setFocus();
                DBGrid2->setCurrentIndex(m_modello->index(0, ModelloLottiDDT::DaScaricare));
            }
            return true;
        }
        if (oggetto == DBGrid2 && invio) {
            totaleDalleRighe();
            const int riga = DBGrid2->currentIndex().row();
            // Enter walks down the rows: with three of them it goes from 0 to 1 to 2, and on row 2
            // it closes the panel and moves on to the next field. Without a current cell the row
            // is -1, and the walk starts at 0.
            if (riga >= m_modello->rowCount() - 1) {
                FrameScarico->hide();
                txtsansa->setFocus();
            } else {
                DBGrid2->setCurrentIndex(m_modello->index(riga + 1, ModelloLottiDDT::DaScaricare));
            }
            return true;
        }
    } else if (evento->type() == QEvent::KeyRelease && oggetto == txtOLIO) {
        // The release is used because by then the box already holds the typed character. Tab and
        // Enter are left out since they may be released here after bringing the focus from another
        // field, and keys without text, such as the arrows, change no quantity.
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
            !k->text().isEmpty())
            Guardia::esegui(Modulo, QStringLiteral("txtOLIO_KeyUp"), [this] { Ripartisci(); });
    } else if (evento->type() == QEvent::FocusIn) {
        // Queued so that it runs after the event that gave the focus: a mouse click would
        // otherwise place the cursor and undo the selection.
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::FocusOut) {
        // A number that does not begin with a number above 0, or a text that is no date, keeps
        // the focus in its box.
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Switching to another window or opening a popup menu does not count as leaving the box.
        // Without this, the message window itself, by taking the focus, could raise the same
        // message again.
        const bool lasciato = isVisible() && !m_chiusa && motivo != Qt::ActiveWindowFocusReason &&
                              motivo != Qt::PopupFocusReason;
        // The range goes from 1 to the largest qint32, the type in which the document's number is
        // kept.
        const auto numero = Formato::leggiCasella(TxtNddt->text(), QStringLiteral("Numero"),
                                                  {true, true, {}, 1.0, 2147483647.0});
        if (oggetto == TxtNddt && lasciato && !numero.ok()) {
            Messaggi::corrente().informazione(numero.messaggio);
            // Queued because the focus is still on its way to another widget; set at once, it
            // would be overridden when the move completes.
            QMetaObject::invokeMethod(TxtNddt, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        } else if (oggetto == Txtdata && lasciato && Txtdata->isEnabled() &&
                   !FUNZIONI::DataValida(Txtdata->text())) {
            Messaggi::corrente().informazione(QStringLiteral("Data del documento non valida"));
            QMetaObject::invokeMethod(Txtdata, qOverload<>(&QWidget::setFocus),
                                      Qt::QueuedConnection);
        }
        if (oggetto == DBGrid2)
            totaleDalleRighe();
        else if (oggetto == txtOLIO && !DBGrid2->hasFocus() &&
                 !FrameScarico->isAncestorOf(focusWidget()))
            FrameScarico->hide();
    }
    return QDialog::eventFilter(oggetto, evento);
}
