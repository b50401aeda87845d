/*
 * Runs the olive intake dialog, from building its boxes to storing the lot. The constructor
 * creates the widgets and then fills them from the desk context, while dati() later turns them
 * back into one CaricoOlive::Dati, so that the checks and the storing stay in CaricoOlive.
 * Buttons, function keys and focus changes all end in the same handlers. OK, purchase and milling
 * share salva(), which closes the dialog before the next window opens; the receipt print goes its
 * own way and stores nothing. The chosen plot lives in m_terreno, and m_kgSalvati carries the
 * stored weight to the next window.
 */
#include "milling/ui/FrmCarico.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "milling/RicevuteMolitura.h"
#include "milling/ui/FrmMolitura.h"
#include "printing/StampaDDT.h"
#include "registries/ui/Anagrafiche.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Given to Guardia together with the handler's name when a key or a focus change, not a button
// signal, starts the work.
const QString Modulo = QStringLiteral("FrmCarico");
// One key for both uses: it decides whether the purchase button is enabled and it names the window
// that button opens.
const QString FinestraAcquisto = QStringLiteral("FrmOliveAcquistate");

} // namespace

FrmCarico::FrmCarico(ContestoLotto &contesto, QWidget *parent)
    : QDialog(parent)
    , m_contesto(contesto)
{
    setObjectName(QStringLiteral("FrmCarico"));
    setWindowTitle(QStringLiteral(" CARICO"));
    // The order matters: attiva() writes into widgets that costruisci() creates.
    costruisci();
    attiva();
}

// A missing context, a missing producer and an empty producer code in the header all end the same
// way: the message is shown and the caller gets nullptr instead of a window.
QWidget *FrmCarico::Crea(QWidget *principale, const QString &)
{
    ContestoLotto *contesto = ContestoLotto::corrente();
    if (!contesto || !contesto->haProduttore() || contesto->intestazione().codice.isEmpty()) {
        Messaggi::corrente().informazione(
            QStringLiteral("Selezionare il produttore delle olive da caricare"));
        return nullptr;
    }
    return new FrmCarico(*contesto, principale);
}

void FrmCarico::costruisci()
{
    auto *radice = new QVBoxLayout(this);

    auto *produttore = new QGroupBox(this);
    auto *griglia = new QGridLayout(produttore);
    // The position of a caption is the index in LblAnagraficaProduttore that attiva() fills, so
    // the two orders must change together.
    const char *didascalie[] = {"Denominazione", "Indirizzo", "Comune", "C.F./P.IVA",
                                "Codice SIAN"};
    for (int i = 0; i < 5; ++i) {
        griglia->addWidget(new QLabel(QString::fromUtf8(didascalie[i]), produttore), i, 0);
        LblAnagraficaProduttore[i] = new QLabel(produttore);
        LblAnagraficaProduttore[i]->setObjectName(
            QStringLiteral("LblAnagraficaProduttore%1").arg(i));
        griglia->addWidget(LblAnagraficaProduttore[i], i, 1);
    }
    radice->addWidget(produttore);

    auto *dati = new QGridLayout;
    // Boxes made here report to eventFilter(), which selects their text on entry; a box created
    // without this filter would miss that and any check done on leaving.
    auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nome));
        t->installEventFilter(this);
        return t;
    };
    TxtDataEntrata = casella("TxtDataEntrata");
    // With a mask the text of a blank box is "//" and not an empty string, so test it with
    // DataValida() rather than isEmpty().
    TxtDataEntrata->setInputMask(QStringLiteral("99/99/9999"));
    TXTKGOLIVE = casella("TXTKGOLIVE");
    TxtNBC = casella("TxtNBC");
    dati->addWidget(new QLabel(QStringLiteral("Data Entrata"), this), 0, 0);
    dati->addWidget(TxtDataEntrata, 0, 1);
    dati->addWidget(new QLabel(QStringLiteral("Quantità (Kg) "), this), 1, 0);
    dati->addWidget(TXTKGOLIVE, 1, 1);
    dati->addWidget(new QLabel(QStringLiteral("Numero Bolla di carico:"), this), 2, 0);
    dati->addWidget(TxtNBC, 2, 1);
    radice->addLayout(dati);

    FrameFrantoio = new QFrame(this);
    auto *f = new QGridLayout(FrameFrantoio);
    f->addWidget(new QLabel(QStringLiteral("Cestelli"), FrameFrantoio), 0, 0);
    auto *cestelli = new QHBoxLayout;
    // The object names count from 1 and the array from 0: TxtCestello[0] is named "TxtCestello1".
    for (int i = 0; i < 5; ++i) {
        TxtCestello[i] = new QLineEdit(FrameFrantoio);
        TxtCestello[i]->setObjectName(QStringLiteral("TxtCestello%1").arg(i + 1));
        TxtCestello[i]->installEventFilter(this);
        cestelli->addWidget(TxtCestello[i]);
    }
    f->addLayout(cestelli, 0, 1);
    // casella() makes the window their parent; adding their layout to the frame's grid moves them
    // into FrameFrantoio, so they are hidden with it.
    txtNPesata = casella("txtNPesata");
    TxtAltrePesate = casella("TxtAltrePesate");
    f->addWidget(new QLabel(QStringLiteral("Numero Pesata"), FrameFrantoio), 1, 0);
    auto *pesate = new QHBoxLayout;
    pesate->addWidget(txtNPesata);
    pesate->addWidget(TxtAltrePesate);
    f->addLayout(pesate, 1, 1);
    TxtProvProduzione = new QComboBox(FrameFrantoio);
    TxtProvProduzione->setObjectName(QStringLiteral("TxtProvProduzione"));
    // A province that is not in the list can be typed, which is why dati() reads the text and not
    // the index.
    TxtProvProduzione->setEditable(true);
    f->addWidget(new QLabel(QStringLiteral("Provincia Prod "), FrameFrantoio), 2, 0);
    f->addWidget(TxtProvProduzione, 2, 1);
    CmbTipoOlive = new QComboBox(FrameFrantoio);
    CmbTipoOlive->setObjectName(QStringLiteral("CmbTipoOlive"));
    f->addWidget(new QLabel(QStringLiteral("Tipo Olive "), FrameFrantoio), 3, 0);
    f->addWidget(CmbTipoOlive, 3, 1);
    CmbQualita = new QComboBox(FrameFrantoio);
    CmbQualita->setObjectName(QStringLiteral("CmbQualita"));
    f->addWidget(new QLabel(QStringLiteral("Macroarea"), FrameFrantoio), 4, 0);
    f->addWidget(CmbQualita, 4, 1);
    CmbTerreno = new QComboBox(FrameFrantoio);
    CmbTerreno->setObjectName(QStringLiteral("CmbTerreno"));
    CmdAggiungiTerreno =
        Controlli::pulsante(FrameFrantoio, "CmdAggiungiTerreno", QStringLiteral("nuovo"),
                            QStringLiteral("Aggiungi Terreno"));
    auto *terreno = new QHBoxLayout;
    terreno->addWidget(CmbTerreno, 1);
    terreno->addWidget(CmdAggiungiTerreno);
    f->addWidget(new QLabel(QStringLiteral("Terreno"), FrameFrantoio), 5, 0);
    f->addLayout(terreno, 5, 1);
    radice->addWidget(FrameFrantoio);

    FrameCorrispettivoManuale = new QGroupBox(this);
    FrameCorrispettivoManuale->setObjectName(QStringLiteral("FrameCorrispettivoManuale"));
    auto *c = new QGridLayout(FrameCorrispettivoManuale);
    txtEuro = casella("txtEuro");
    txtKgOlio = casella("txtKgOlio");
    c->addWidget(new QLabel(QStringLiteral("Corr. (Euro)"), FrameCorrispettivoManuale), 0, 0);
    c->addWidget(txtEuro, 0, 1);
    c->addWidget(new QLabel(QStringLiteral("Olio/Olive (Kg)"), FrameCorrispettivoManuale), 1, 0);
    c->addWidget(txtKgOlio, 1, 1);
    // Hidden at the start, yet dati() reads its two boxes whether or not they can be seen.
    FrameCorrispettivoManuale->hide();
    radice->addWidget(FrameCorrispettivoManuale);

    auto *pulsanti = new QHBoxLayout;
    CmdOK = Controlli::pulsante(this, "CmdOK", QStringLiteral("OK"),
                                QStringLiteral("Conferma solo il carico (F10)"));
    CmdAcquisto = Controlli::pulsante(this, "CmdAcquisto", QStringLiteral("Olive Acquistate"),
                                      QStringLiteral("Acquisto delle olive da parte del "
                                                     "Frantoio (F9)"));
    CmbMolitura = Controlli::pulsante(this, "CmbMolitura", QStringLiteral("&Produzione"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa Ricevuta"),
                                    QStringLiteral("Stampa una bolletta di carico"));
    cmbannulla = Controlli::pulsante(this, "cmbannulla", QStringLiteral("&Annulla"),
                                     QStringLiteral("Annulla l'operazione (ESC)"));
    for (QPushButton *p : {CmdOK, CmdAcquisto, CmbMolitura, CmdStampa, cmbannulla})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);

    // The olive purchase as soon as its window is registered.
    CmdAcquisto->setEnabled(ComandiFinestre::disponibile(FinestraAcquisto));

    Guardia::collega(CmdOK, &QPushButton::clicked, this, [this] { CmdOk_Click(); });
    Guardia::collega(CmdAcquisto, &QPushButton::clicked, this, [this] { CmdAcquisto_Click(); });
    Guardia::collega(CmbMolitura, &QPushButton::clicked, this, [this] { CmbMolitura_Click(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdAggiungiTerreno, &QPushButton::clicked, this,
                     [this] { CmdAggiungiTerreno_Click(); });
    Guardia::collega(cmbannulla, &QPushButton::clicked, this, [this] { reject(); });
    // The activated signal comes from a choice by the user and not from setCurrentIndex(), so
    // refilling the list in leggiTerreni() neither changes m_terreno nor moves the focus.
    Guardia::collega(CmbTerreno, &QComboBox::activated, this,
                     [this](int indice) { ScegliTerreno(CmbTerreno->itemData(indice).toInt()); });

    // Load: the working date, the mode's captions.
    TxtDataEntrata->setText(Formato::data(GLOBALI::stato().DataLavoro));
    const bool sansificio = GLOBALI::ModoSansificio(m_contesto.parametri());
    // The frame is only hidden: dati() goes on reading the boxes inside it, so they must exist in
    // this mode too.
    FrameFrantoio->setVisible(!sansificio);
    if (sansificio)
        CmdAcquisto->setText(QStringLiteral("Sansa Acquistata"));
}

// Fills the boxes from three sources: the producer's record, the desk header and the settings. It
// reads no intake already stored, so the quantity and the two numbers start empty.
void FrmCarico::attiva()
{
    const auto p = [this](const char *campo) {
        return FUNZIONI::TestoNonNullo(m_contesto.produttore(QLatin1String(campo)));
    };
    // Only the first ten characters are parsed, so a stored "1960-05-12 00:00:00" still gives 12
    // May 1960.
    const QVariant nascita = m_contesto.produttore(QStringLiteral("DataNascita"));
    LblAnagraficaProduttore[0]->setText(
        p("Cognome") + QLatin1Char(' ') + p("Nome") + QLatin1Char(' ') +
        Formato::data(QDate::fromString(nascita.toString().left(10), Qt::ISODate)));
    LblAnagraficaProduttore[1]->setText(p("Indirizzo"));
    // An empty province is shown as "0" after the town.
    const QString prov = p("Prov");
    LblAnagraficaProduttore[2]->setText(p("Cap") + QLatin1Char(' ') + p("Citta") +
                                        QLatin1Char(' ') +
                                        (prov.isEmpty() ? QStringLiteral("0") : prov));
    LblAnagraficaProduttore[3]->setText(m_contesto.intestazione().codiceFiscale);
    LblAnagraficaProduttore[4]->setText(p("CodiceSoggettoSIAN"));

    TxtProvProduzione->clear();
    // The list goes in before the text is set: adding items to an empty box selects the first one,
    // which would overwrite the province.
    TxtProvProduzione->addItems(m_contesto.intestazione().province);
    // The desk's province wins; the producer's own is used when the desk has none.
    const QString provDesk = m_contesto.intestazione().provProduzione;
    TxtProvProduzione->setEditText(provDesk.isEmpty() ? p("ProvProduzione") : provDesk);

    const ContestoParametri &par = m_contesto.parametri();
    const auto testoPar = [&par](const char *campo) {
        return FUNZIONI::TestoNonNullo(par.valore(QLatin1String(campo)));
    };
    CmbTipoOlive->clear();
    // The position is what dati() passes on as the olive type, 0 for A and 1 for B, so these two
    // items must keep their order.
    CmbTipoOlive->addItem(testoPar("TipoOliveA"));
    CmbTipoOlive->addItem(testoPar("TipoOliveB"));
    CmbTipoOlive->setCurrentIndex(0);
    // An empty line reads "0", which is not "NESSUNA".
    const QString linea = p("Linea").isEmpty() ? QStringLiteral("0") : p("Linea");
    // Type A is already selected. The producer's line moves the choice only if it equals one of
    // the two configured lines, and A is tested first, so A also wins when both settings are the
    // same.
    if (linea != QLatin1String("NESSUNA")) {
        if (linea == testoPar("LineaTipoOliveA"))
            CmbTipoOlive->setCurrentIndex(0);
        else if (linea == testoPar("LineaTipoOliveB"))
            CmbTipoOlive->setCurrentIndex(1);
    }

    CmbQualita->clear();
    db::Statement q = m_contesto.database().query(
        QStringLiteral("SELECT ID, Descrizione FROM QualitaOlive ORDER BY ID"));
    while (q.next())
        CmbQualita->addItem(FUNZIONI::TestoNonNullo(q.value(1)), q.value(0));
    // The quality with ID 1 is proposed. If the table has no such row, findData() gives -1,
    // nothing is selected and dati() passes on an invalid value.
    const int uno = CmbQualita->findData(1);
    CmbQualita->setCurrentIndex(uno);

    leggiTerreni();
    // As with the frames, hiding the box does not keep its text out of dati().
    TxtAltrePesate->setVisible(
        FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("AltrePesate"))) != 0);
    // Starting on the quantity means that leaving it, the first thing the user does, brings up the
    // proposed numbers.
    TXTKGOLIVE->setFocus();
}

// Rebuilds the list and finds the choice again by plot ID, since a new plot can shift the
// positions.
void FrmCarico::leggiTerreni()
{
    CmbTerreno->clear();
    db::Statement t = m_contesto.database().query(
        QStringLiteral("SELECT ID, Comune, Prov, Localita, Foglio, Particella, SubParticella, "
                       "Superficie, UPO FROM Catasto WHERE TipoProprietario = 1 AND "
                       "IDProprietario = ? ORDER BY Alias, Comune"),
        {m_contesto.produttore(QStringLiteral("Codice"))});
    while (t.next()) {
        QStringList colonne;
        // Columns 1 to 8 make up the visible line; column 0, the ID, travels as item data. A
        // column added to the query needs a new upper bound here.
        for (int i = 1; i < 9; ++i)
            colonne << FUNZIONI::TestoNonNullo(t.value(i));
        CmbTerreno->addItem(colonne.join(QStringLiteral("  ")), t.value(0));
    }
    // While m_terreno is -1 nothing matches and the box is left without a selection, instead of on
    // the first plot that filling it had selected.
    CmbTerreno->setCurrentIndex(CmbTerreno->findData(m_terreno));
}

// A plain snapshot of the window: nothing is checked here and the figures stay text as typed. Take
// a new one after any step that rewrites a box, because an earlier copy does not follow.
CaricoOlive::Dati FrmCarico::dati() const
{
    CaricoOlive::Dati d;
    d.produttore = m_contesto.produttore(QStringLiteral("Codice")).toLongLong();
    d.dataEntrata = TxtDataEntrata->text();
    d.kgOlive = TXTKGOLIVE->text();
    d.nbc = TxtNBC->text();
    d.nPesata = txtNPesata->text();
    d.altrePesate = TxtAltrePesate->text();
    for (int i = 0; i < 5; ++i)
        d.cestelli[i] = TxtCestello[i]->text();
    d.provProduzione = TxtProvProduzione->currentText();
    d.tipoOlive = CmbTipoOlive->currentIndex();
    d.tipoOliveTesto = CmbTipoOlive->currentText();
    d.qualitaOliveID = CmbQualita->currentData();
    // Taken from the member and not from the box: it stays -1 until a plot is really chosen
    // through ScegliTerreno().
    d.terreno = m_terreno;
    d.euro = txtEuro->text();
    d.kgOlio = txtKgOlio->text();
    return d;
}

// Copies back just the two numbers; the other boxes keep what the user typed.
void FrmCarico::mostraNumeri(const CaricoOlive::Dati &d)
{
    TxtNBC->setText(d.nbc);
    txtNPesata->setText(d.nPesata);
}

// Works on a copy of the fields, lets ProponiNumeri() complete it and shows the result. The
// actions call it themselves because a function key such as F10 can arrive while the cursor is
// still in the quantity box, with no focus change to trigger it. A quantity that cannot be read
// stays as typed.
void FrmCarico::TXTKGOLIVE_Validate()
{
    CaricoOlive::Dati d = dati();
    CaricoOlive::ProponiNumeri(m_contesto.database(), d, m_contesto.parametri());
    mostraNumeri(d);
    // The quantity is read once: the box shows the whole kilograms that will be stored.
    if (const auto kg = CaricoOlive::KgOlive(TXTKGOLIVE->text()))
        TXTKGOLIVE->setText(QString::number(*kg));
}

// Judges the boxes as they stand and proposes nothing, so run TXTKGOLIVE_Validate() first.
bool FrmCarico::Controllo(QString &MsgErr)
{
    return CaricoOlive::Controllo(dati(), MsgErr, m_contesto.parametri());
}

bool FrmCarico::salva()
{
    TXTKGOLIVE_Validate();
    // Read after the validation, so that the copy holds the proposed numbers and the rounded
    // quantity.
    CaricoOlive::Dati d = dati();
    const auto esito =
        CaricoOlive::Salva(m_contesto.database(), d, m_contesto.parametri(), Messaggi::corrente());
    // Comes before the test on the outcome, so the numbers are refreshed after a refusal too.
    mostraNumeri(d);
    // On a refusal the window stays open and neither the members nor the desk's queue have
    // changed.
    if (!esito.salvato())
        return false;
    m_caricoSalvato = true;
    // The weight comes from the outcome, not from the box, so the next window receives the figure
    // that was stored.
    m_kgSalvati = esito.kgOlive;
    // The lot is handed to the desk before the window closes, because the milling window opened
    // next works on the same context.
    m_contesto.accoda(esito.nMovimento);
    accept();
    return true;
}

void FrmCarico::CmdOk_Click()
{
    salva();
}

void FrmCarico::CmdAcquisto_Click()
{
    // F9 calls this method directly, and a disabled button does not stop a key. The other
    // function-key handlers test their button for the same reason.
    if (!CmdAcquisto->isEnabled())
        return;
    if (!salva())
        return;
    // By now accept() has closed this dialog, so the new window is opened on its parent.
    ComandiFinestre::apri(FinestraAcquisto, parentWidget(), QString::number(m_kgSalvati));
}

void FrmCarico::CmbMolitura_Click()
{
    if (!CmbMolitura->isEnabled())
        return;
    QWidget *padre = parentWidget();
    if (!salva())
        return;
    // Reached only after a successful save, with the new lot already in the context.
    FrmMolitura::Apri(padre, m_contesto, QString::number(m_kgSalvati),
                      FrmMolitura::LineaProposta(m_contesto), FrmMolitura::Pagamento::ComeTesto);
}

void FrmCarico::CmdStampa_Click()
{
    if (!CmdStampa->isEnabled())
        return;
    // The fields are checked before the number is asked for, so the user is not questioned about
    // an intake that would be refused anyway.
    TXTKGOLIVE_Validate();
    QString msgErr;
    if (!Controllo(msgErr)) {
        Messaggi::corrente().informazione(msgErr);
        return;
    }
    const auto risposta = Messaggi::corrente().input(
        QStringLiteral("Inserire il numero della bolletta di carico olive: "),
        QStringLiteral("Stampa Bolletta di Carico Olive"), TxtNBC->text());
    // No answer or a blank one ends the print without a message.
    if (!risposta || risposta->trimmed().isEmpty())
        return;
    QString msgNota;
    // The typed number is tried on a copy: if it is refused, the box keeps its previous number.
    CaricoOlive::Dati conNota = dati();
    conNota.nbc = *risposta;
    if (!CaricoOlive::Controllo(conNota, msgNota, m_contesto.parametri())) {
        Messaggi::corrente().informazione(msgNota);
        return;
    }
    TxtNBC->setText(*risposta);
    // dati() is read again because the box has just received the confirmed number.
    DocumentoStampa doc = RicevuteMolitura::BollettaCarico(m_contesto, dati(), *risposta);
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(RicevuteMolitura::CodiceBollettaCarico);
    Stampa::StampaBollettaCarico(doc, imp);
}

void FrmCarico::CmdAggiungiTerreno_Click()
{
    const auto id = Anagrafiche::NuovoTerreno(
        this, 1, m_contesto.produttore(QStringLiteral("Codice")).toLongLong());
    if (!id)
        return;
    // The list is reloaded first, since ScegliTerreno() ignores an ID it cannot find there.
    leggiTerreni();
    ScegliTerreno(*id);
}

// Sets m_terreno only when the plot is in the list; an unknown ID leaves the earlier choice alone.
// The focus moves on to the olive type in both cases.
void FrmCarico::ScegliTerreno(int id)
{
    const int i = CmbTerreno->findData(id);
    if (i >= 0) {
        m_terreno = id;
        CmbTerreno->setCurrentIndex(i);
    }
    CmbTipoOlive->setFocus();
}

void FrmCarico::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    // Enter moves to the next box. Passed to QDialog it would press the default button instead.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_F9:
        if (ctrl)
            FrameCorrispettivoManuale->setVisible(!FrameCorrispettivoManuale->isVisible());
        Guardia::esegui(Modulo, QStringLiteral("CmdAcquisto_Click"),
                        [this] { CmdAcquisto_Click(); });
        return;
    case Qt::Key_F10:
        Guardia::esegui(Modulo, QStringLiteral("CmdOk_Click"), [this] { CmdOk_Click(); });
        return;
    case Qt::Key_F6:
        Guardia::esegui(Modulo, QStringLiteral("CmbMolitura_Click"),
                        [this] { CmbMolitura_Click(); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(Modulo, QStringLiteral("CmdStampa_Click"), [this] { CmdStampa_Click(); });
        return;
    case Qt::Key_F2:
        Guardia::esegui(Modulo, QStringLiteral("CmdAggiungiTerreno_Click"),
                        [this] { CmdAggiungiTerreno_Click(); });
        return;
    // Escape arrives here too, and QDialog answers it by rejecting the window.
    default:
        QDialog::keyPressEvent(e);
    }
}

// Adds reactions to the focus and leaves the event itself to the base class, so the boxes still
// behave as usual.
bool FrmCarico::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        // An invalid date is replaced on entering the box, not on leaving it.
        if (oggetto == TxtDataEntrata && !FUNZIONI::DataValida(TxtDataEntrata->text()))
            TxtDataEntrata->setText(Formato::data(GLOBALI::stato().DataLavoro));
        // Queued because a mouse click gives the focus first and then places the cursor, which
        // would undo a selection made at once.
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (evento->type() == QEvent::FocusOut) {
        if (oggetto == TXTKGOLIVE)
            Guardia::esegui(Modulo, QStringLiteral("TXTKGOLIVE_Validate"),
                            [this] { TXTKGOLIVE_Validate(); });
        // Leaving an empty basket forwards means there are no more of them, so the focus skips to
        // the plot. Enter counts as well, since focusNextChild() uses the Tab reason; Shift+Tab
        // and the mouse do not.
        for (QLineEdit *c : TxtCestello)
            if (oggetto == c && c->text().isEmpty() && c->hasFocus() == false &&
                static_cast<QFocusEvent *>(evento)->reason() == Qt::TabFocusReason)
                CmbTerreno->setFocus();
    }
    return QDialog::eventFilter(oggetto, evento);
}
