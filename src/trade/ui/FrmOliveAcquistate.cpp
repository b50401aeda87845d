/*
 * Records the purchase of the current lot's olives: supplier, parcel, province and, when the lot
 * has no ClienteID, a purchase document. The constructor builds the widgets and then writes the
 * proposals into them; scegliFornitore() sets the supplier and, from him, the document type,
 * provinces and parcels. OK, print and milling all end in registra(), which checks, stores, prints
 * if asked, rereads the lot and closes. The choices live in m_fornitore and m_terreno, where 0
 * means none, while m_proposto remembers the number last offered. These must change together with
 * the boxes that show them.
 */
#include "trade/ui/FrmOliveAcquistate.h"

#include "foundation/DataLavoro.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DataSource.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "milling/ui/FrmMolitura.h"
#include "registries/Fornitori.h"
#include "registries/ui/Anagrafiche.h"
#include "trade/AcquistoOliveArchivi.h"
#include "trade/ui/EsitoAcquisto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Modulo = QStringLiteral("FrmOliveAcquistate");
const QString MascheraImporto = QStringLiteral("###,###,##0.00");

// The supplier's sales: all lots and the lots of the desk's producer.
class FrmFornitore_OliveVendute : public QDialog
{
public:
    FrmFornitore_OliveVendute(const AcquistoOlive::Vendite &tutti,
                              const AcquistoOlive::Vendite &produttore, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("FrmFornitore_OliveVendute"));
        setWindowTitle(QStringLiteral(" Fornitore"));
        auto *layout = new QHBoxLayout(this);
        layout->addWidget(meta(QStringLiteral("TUTTI"), QStringLiteral("_Tutti"), tutti));
        layout->addWidget(meta(QStringLiteral("PRODUTTORE"), QStringLiteral("_Prod"), produttore));
    }

private:
    // Both halves are built here; the suffix keeps their object names apart, as in
    // LblTotOliveVendute_Tutti and LblTotOliveVendute_Prod.
    QWidget *meta(const QString &titolo, const QString &suffisso, const AcquistoOlive::Vendite &v)
    {
        auto *box = new QGroupBox(titolo, this);
        auto *f = new QFormLayout(box);
        auto *tot = new QLabel(Formato::numero(v.totale, QStringLiteral("###,###,##0")), box);
        tot->setObjectName(QStringLiteral("LblTotOliveVendute") + suffisso);
        f->addRow(QStringLiteral("Totale venduto"), tot);
        auto *ultima = new QGroupBox(QStringLiteral("Ultima Vendita"), box);
        auto *fu = new QFormLayout(ultima);
        // Without a last sale there is no day or quantity to show, and a single label takes the
        // place of the two rows.
        if (v.dataUltima) {
            auto *giorno = new QLabel(Formato::data(*v.dataUltima), ultima);
            giorno->setObjectName(QStringLiteral("LblDataUltimaVendita") + suffisso);
            auto *kg =
                new QLabel(Formato::numero(v.kgUltima, QStringLiteral("###,###,##0")), ultima);
            kg->setObjectName(QStringLiteral("LblQuantitaUltimaVendita") + suffisso);
            fu->addRow(QStringLiteral("Data :"), giorno);
            fu->addRow(QStringLiteral("Quantità :"), kg);
        } else {
            auto *nessuna = new QLabel(QStringLiteral("NESSUNA VENDITA"), ultima);
            nessuna->setObjectName(QStringLiteral("FrameUltimaVendita") + suffisso);
            fu->addRow(nessuna);
        }
        f->addRow(ultima);
        return box;
    }
};

} // namespace

FrmOliveAcquistate::FrmOliveAcquistate(ContestoLotto &contesto, QWidget *parent)
    : QDialog(parent)
    , m_contesto(contesto)
{
    setObjectName(QStringLiteral("FrmOliveAcquistate"));
    setWindowTitle(QStringLiteral("Acquisto"));
    // Must come first: everything below writes into widgets that costruisci() creates.
    costruisci();

    // The lot: its kilograms (whole, half to even) and whether it is the mill's own.
    m_kg =
        Formato::arrotonda(FUNZIONI::ValoreNumerico(contesto.campo(QStringLiteral("Kg Olive"))), 0);
    // A ClienteID of 0 means that a document goes with the purchase. The flag also decides where
    // the focus goes after the supplier, whether printing is possible and what
    // AcquistoOlive::salva() is told.
    m_documento = FUNZIONI::ValoreNumerico(contesto.campo(QStringLiteral("ClienteID"))) == 0;
    TxtKgOliveAcquistate->setText(Formato::testoNumero(m_kg));
    FrameDOC->setVisible(m_documento);
    CmdStampa->setVisible(m_documento);
    // Tab and Enter skip the milling button in this mode; a click and F6 still reach it.
    if (GLOBALI::ModoSansificio(contesto.parametri()))
        CmbMolitura->setFocusPolicy(Qt::NoFocus);

    // The proposals: receipt, working date, the lot kind's price and the olive rate.
    const ContestoParametri &par = contesto.parametri();
    const QVariant tipo = contesto.campo(QStringLiteral("TipoOlive"));
    // A null or empty TipoOlive would also convert to 0, so both are ruled out before toInt(). "0"
    // takes PrezzoOliveA; "1", empty and null take PrezzoOliveB.
    const bool tipoA = !tipo.isNull() && !tipo.toString().isEmpty() && tipo.toInt() == 0;
    TxtData->setText(Formato::data(GLOBALI::dataLavoroOOggi()));
    TxtPrezzoU->setText(Formato::testoNumero(FUNZIONI::ValoreNumerico(
        par.valore(tipoA ? QStringLiteral("PrezzoOliveA") : QStringLiteral("PrezzoOliveB")))));
    TxtIVA->setText(
        Formato::testoNumero(FUNZIONI::ValoreNumerico(par.valore(QStringLiteral("Iva Olive")))));
    impostaTipo(AcquistoOlive::Ricevuta);
    // Text set by code does not emit editingFinished, so the first totals need this call, after
    // kilograms, price and rate are in place.
    calcolaImporti();
}

// Returns null when there is no current lot, so the caller must be ready to get no window.
QWidget *FrmOliveAcquistate::Crea(QWidget *principale, const QString &)
{
    ContestoLotto *c = ContestoLotto::corrente();
    if (!c || !c->haLotto())
        return nullptr;
    return new FrmOliveAcquistate(*c, principale);
}

// Creates the widgets, lays them out and connects them last. Qt's default tab order is the order
// of creation, and Enter moves on through focusNextChild(), so moving a creation line changes the
// path the user follows with the keyboard.
void FrmOliveAcquistate::costruisci()
{
    using Controlli::pulsante;
    elenco = new ElencoRicerca(this);
    elenco->setStatementi(Fornitori::Descrizione().ricerca);
    elenco->setCampoChiave(QStringLiteral("Codice"));
    txtcodice = elenco->casella();
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    elenco->griglia()->setObjectName(QStringLiteral("DBGrid2"));
    elenco->aggiorna();
    elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                        {QStringLiteral("RagioneSociale"), QStringLiteral("Ragione Sociale")}});
    Misure::adattaColonna(elenco->griglia(), 1, QStringLiteral("AZIENDA AGRICOLA ROSSI MARIO"));
    elenco->setMaximumHeight(Misure::larghezzaTesto(this, QStringLiteral("M")) * 14);
    TxtRagioneS = Controlli::casella(this, QStringLiteral("TxtRagioneS"), true);
    CmdNuovo = pulsante(this, "CmdNuovo", QStringLiteral("Nuovo "));
    CmdOliveVendute = pulsante(this, "CmdOliveVendute", QStringLiteral("Olive Vendute"));
    txtTerreno = new CasellaSoggetto(AcquistoOlive::ricercaTerreni(),
                                     {QStringLiteral("Comune"), QStringLiteral("Prov"),
                                      QStringLiteral("Localita"), QStringLiteral("Foglio"),
                                      QStringLiteral("Particella"), QStringLiteral("Alias")},
                                     QStringLiteral("ID"), this);
    // Until a supplier is chosen the parcel query is bound to 0; leggiTerreni() binds it again to
    // the real code.
    txtTerreno->setStatementi(AcquistoOlive::ricercaTerreni(), {0});
    txtTerreno->setObjectName(QStringLiteral("txtTerreno"));
    txtTerreno->setIngresso(CasellaSoggetto::Ingresso::Elenca);
    txtTerreno->FrameRicerca->setObjectName(QStringLiteral("FrameTerreni"));
    txtTerreno->DBGrid2->setObjectName(QStringLiteral("TDBGrid1"));
    txtTerreno->FrameRicerca->resize(Misure::larghezzaTesto(this, QString(70, QLatin1Char('M'))),
                                     txtTerreno->FrameRicerca->height());
    // Wide enough for the parcels' grid, which opens under the box.
    setMinimumWidth(Misure::larghezzaTesto(this, QString(80, QLatin1Char('M'))));
    CmdAggiungiTerreno = pulsante(this, "CmdAggiungiTerreno", QStringLiteral("Nuovo"));
    CmdAggiungiTerreno->setToolTip(QStringLiteral("Aggiungi Terreno"));
    TxtProvProduzione = new QComboBox(this);
    TxtProvProduzione->setObjectName(QStringLiteral("TxtProvProduzione"));
    // Editable, because the province may be one that the supplier's list does not hold; registra()
    // takes the text as it stands.
    TxtProvProduzione->setEditable(true);

    FrameDOC = new QFrame(this);
    FrameDOC->setObjectName(QStringLiteral("FrameDOC"));
    CmbTipoDoc = new QComboBox(FrameDOC);
    CmbTipoDoc->setObjectName(QStringLiteral("CmbTipoDoc"));
    // impostaTipo() selects by text, and setCurrentText() on a list that is not editable ignores a
    // text it does not hold. A new document type must therefore be added here too.
    CmbTipoDoc->addItems(
        {AcquistoOlive::Fattura, AcquistoOlive::Autofattura, AcquistoOlive::Ricevuta});
    TxtNdoc = Controlli::casella(FrameDOC, QStringLiteral("TxtNdoc"));
    TxtData = Controlli::casella(FrameDOC, QStringLiteral("TxtData"));
    // With this mask an empty box reads as "//", not as an empty string, and that is what the
    // check and the date reader receive.
    TxtData->setInputMask(QStringLiteral("99/99/9999;_"));
    TxtKgOliveAcquistate =
        Controlli::casella(FrameDOC, QStringLiteral("TxtKgOliveAcquistate"), true);
    // Price, rate and totals share a frame of their own so that impostaTipo() can hide them
    // together and leave number, date and quantity visible.
    FramePrezzo = new QFrame(FrameDOC);
    FramePrezzo->setObjectName(QStringLiteral("FramePrezzo"));
    TxtPrezzoU = Controlli::casella(FramePrezzo, QStringLiteral("TxtPrezzoU"));
    TxtIVA = Controlli::casella(FramePrezzo, QStringLiteral("TxtIVA"));
    TxtTotImponibile = Controlli::casella(FramePrezzo, QStringLiteral("TxtTotImponibile"), true);
    TxtTotIVA = Controlli::casella(FramePrezzo, QStringLiteral("TxtTotIVA"), true);
    TxtTotDoc = Controlli::casella(FramePrezzo, QStringLiteral("TxtTotDoc"), true);
    for (QLineEdit *c : {TxtNdoc, TxtData, TxtKgOliveAcquistate, TxtPrezzoU, TxtIVA})
        Misure::adattaCasella(c, QStringLiteral("0000000000"));
    for (QLineEdit *c : {TxtTotImponibile, TxtTotIVA, TxtTotDoc})
        Misure::adattaCasella(c, QStringLiteral("000.000.000,00"));

    auto *doc = new QFormLayout(FrameDOC);
    doc->addRow(QStringLiteral("Tipo documento "), CmbTipoDoc);
    doc->addRow(QStringLiteral("N° Documento :"), TxtNdoc);
    doc->addRow(QStringLiteral("Data Documento:"), TxtData);
    doc->addRow(QStringLiteral("Quantità"), TxtKgOliveAcquistate);
    doc->addRow(FramePrezzo);
    auto *prezzo = new QFormLayout(FramePrezzo);
    prezzo->setContentsMargins(0, 0, 0, 0);
    prezzo->addRow(QStringLiteral("Prezzo al Kg"), TxtPrezzoU);
    prezzo->addRow(QStringLiteral("Aliquota IVA "), TxtIVA);
    prezzo->addRow(QStringLiteral("Tot. Imponibile"), TxtTotImponibile);
    prezzo->addRow(QStringLiteral("Tot. IVA"), TxtTotIVA);
    prezzo->addRow(QStringLiteral("Totale documento"), TxtTotDoc);

    CmdOk = pulsante(this, "CmdOk", QStringLiteral("&OK"));
    CmdOk->setToolTip(QStringLiteral("F10  Registra il Movimento Corrente."));
    CmbMolitura = pulsante(this, "CmbMolitura", QStringLiteral("Produzione"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("&Stampa Documento"));
    CmdStampa->setToolTip(QStringLiteral("F12 Stampa il Documento Corrente."));
    CmdAnnulla = pulsante(this, "CmdAnnulla", QStringLiteral("&Annulla"));
    CmdAnnulla->setToolTip(QStringLiteral("Annulla il Movimento."));

    auto *sogg = new QGridLayout;
    sogg->addWidget(new QLabel(QStringLiteral("Fornitore   "), this), 0, 0, Qt::AlignTop);
    sogg->addWidget(elenco, 0, 1);
    auto *nomi = new QVBoxLayout;
    nomi->addWidget(TxtRagioneS);
    nomi->addWidget(CmdNuovo);
    nomi->addWidget(CmdOliveVendute);
    nomi->addStretch();
    sogg->addLayout(nomi, 0, 2);
    sogg->addWidget(new QLabel(QStringLiteral("Terreno"), this), 1, 0);
    sogg->addWidget(txtTerreno, 1, 1);
    sogg->addWidget(CmdAggiungiTerreno, 1, 2);
    sogg->addWidget(new QLabel(QStringLiteral("Prov. Prod "), this), 2, 0);
    sogg->addWidget(TxtProvProduzione, 2, 1);
    sogg->setColumnStretch(1, 1);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton *p : {CmdOk, CmbMolitura, CmdStampa, CmdAnnulla})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sogg);
    layout->addWidget(FrameDOC);
    layout->addLayout(pulsanti);

    // The filter sees Enter, Tab and F2 before the box does, which lets Enter and Tab choose the
    // highlighted supplier.
    txtcodice->installEventFilter(this);
    // A typed figure replaces the one proposed: "4" typed over the rate's "4" is 4, not 44.
    for (QLineEdit *c : {TxtNdoc, TxtData, TxtPrezzoU, TxtIVA})
        c->installEventFilter(this);
    // A double click passes true, unlike Enter and Tab: AcquistoOlive::tipoPerScelta() receives
    // the difference when it picks the document type.
    Guardia::collega(elenco->griglia(), &QTableView::doubleClicked, this, [this] {
        const QVariant c = elenco->chiaveCorrente();
        if (!c.isNull())
            scegliFornitore(c.toLongLong(), true);
    });
    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, [this] { nuovoFornitore(); });
    Guardia::collega(CmdOliveVendute, &QPushButton::clicked, this,
                     [this] { CmdOliveVendute_Click(); });
    Guardia::collega(CmdAggiungiTerreno, &QPushButton::clicked, this, [this] { nuovoTerreno(); });
    // The list opens on the parcel already chosen, when it lists it.
    connect(txtTerreno->fonte(), &db::DataSource::refreshed, this, [this] {
        if (m_terreno != 0)
            posizionaTerreno(m_terreno);
    });
    connect(txtTerreno, &CasellaSoggetto::invio, this, [this] { focusNextChild(); });
    connect(txtTerreno, &CasellaSoggetto::doppioClic, this, [this] { focusNextChild(); });
    // Leaving the parcel box is what takes the choice; Enter and double click merely move the
    // focus on, which leads here.
    connect(txtTerreno, &CasellaSoggetto::uscita, this, [this] { prendiTerreno(); });
    // activated is emitted for the user's choice, not for setCurrentText(), so impostaTipo() can
    // set the combo without calling itself again.
    Guardia::collega(CmbTipoDoc, &QComboBox::activated, this,
                     [this] { impostaTipo(CmbTipoDoc->currentText()); });
    Guardia::collega(TxtPrezzoU, &QLineEdit::editingFinished, this, [this] { calcolaImporti(); });
    Guardia::collega(TxtIVA, &QLineEdit::editingFinished, this, [this] { calcolaImporti(); });
    Guardia::collega(CmdOk, &QPushButton::clicked, this, [this] { registra(false, false); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { registra(true, false); });
    Guardia::collega(CmbMolitura, &QPushButton::clicked, this, [this] { registra(false, true); });
    // The button calls the base class directly and closes without a question. Esc and the title
    // bar go through reject() below, which may ask.
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

// isModified() becomes true when the user edits and false again on setText(), so the proposed
// number, date, price and rate do not count as entered data. A chosen supplier or parcel does,
// although its text was written by code.
bool FrmOliveAcquistate::datiInseriti() const
{
    if (m_fornitore != 0 || m_terreno != 0)
        return true;
    for (const QLineEdit *c : {txtcodice, TxtNdoc, TxtData, TxtPrezzoU, TxtIVA}) {
        if (c->isModified())
            return true;
    }
    return false;
}

void FrmOliveAcquistate::reject()
{
    if (datiInseriti() &&
        !Messaggi::corrente().domanda(
            QStringLiteral("Abbandonare l'acquisto delle olive? I dati inseriti non saranno "
                           "registrati."),
            QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true))
        return;
    QDialog::reject();
}

// Two jobs: it selects the whole text of a figure box that gains the focus, and it handles the
// keys of the supplier box, which is left out of the selection.
bool FrmOliveAcquistate::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn && oggetto != txtcodice) {
        if (auto *casella = qobject_cast<QLineEdit *>(oggetto)) {
            // After the focus change has settled: a click would clear the selection at once.
            QPointer<QLineEdit> p = casella;
            QTimer::singleShot(0, casella, [p] {
                if (p)
                    p->selectAll();
            });
        }
    }
    if (oggetto == txtcodice && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
            bool scelto = false;
            Guardia::esegui(QStringLiteral("FrmOliveAcquistate"),
                            QStringLiteral("txtcodice_KeyDown"), [&] {
                                // Works on the row highlighted in the list, not on the typed text.
                                // With no rows or no key, scelto stays false.
                                const QVariant c = elenco->chiaveCorrente();
                                if (!c.isNull() && elenco->righe() > 0)
                                    scelto = scegliFornitore(c.toLongLong(), false);
                            });
            // With the document part hidden its number box cannot take the focus, so the parcel
            // comes next.
            if (scelto) {
                (m_documento ? static_cast<QWidget *>(TxtNdoc) : txtTerreno)->setFocus();
                return true;
            }
            // No supplier was chosen: Enter is swallowed, so it does not move on through
            // keyPressEvent(), while Tab is let through and leaves the box as usual.
            return k->key() != Qt::Key_Tab;
        }
        if (k->key() == Qt::Key_F2) {
            Guardia::esegui(QStringLiteral("FrmOliveAcquistate"), QStringLiteral("CmdNuovo_Click"),
                            [this] { nuovoFornitore(); });
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Makes the supplier current and refreshes all that depends on him. An unknown code returns false
// before anything has changed, so the previous choice stands. m_fornitore must be set before
// leggiTerreni(), which binds the parcel query to it.
bool FrmOliveAcquistate::scegliFornitore(qint64 codice, bool doppioClic)
{
    const auto f = AcquistoOlive::leggiFornitore(m_contesto.database(), codice);
    if (!f)
        return false;
    m_fornitore = codice;
    {
        // This is also the search box of the list, so the chosen code is written without its
        // change signals.
        const QSignalBlocker blocco(txtcodice);
        txtcodice->setText(QString::number(codice));
    }
    TxtRagioneS->setText(f->ragioneSociale());
    // A name longer than the box shows its beginning, not its end.
    TxtRagioneS->setCursorPosition(0);
    // Proposes a number again as well: one already typed in the document box is replaced.
    impostaTipo(AcquistoOlive::tipoPerScelta(*f, doppioClic));
    leggiProvince(*f);
    leggiTerreni();
    return true;
}

// Filling the empty combo makes its first province current, so the proposed one is written last;
// it need not be in the list.
void FrmOliveAcquistate::leggiProvince(const AcquistoOlive::Fornitore &f)
{
    TxtProvProduzione->clear();
    TxtProvProduzione->addItems(f.provinceProduzione);
    TxtProvProduzione->setEditText(f.provinciaProposta());
}

void FrmOliveAcquistate::leggiTerreni()
{
    // Another supplier: his parcels, none chosen yet.
    txtTerreno->setStatementi(AcquistoOlive::ricercaTerreni(), {m_fornitore});
    m_terreno = 0;
    m_descrizioneTerreno.clear();
    // Cleared with signals blocked, so emptying the box is not taken for something the user typed.
    const QSignalBlocker fermo(txtTerreno);
    txtTerreno->clear();
}

// Moves the current row while it searches. With IDs 3, 8 and 12, looking for 8 stops on row 1 and
// returns true; looking for 5 tries all three, goes back to row 0 and returns false. After false
// the current row is therefore not the parcel asked for.
bool FrmOliveAcquistate::posizionaTerreno(qint64 id)
{
    db::DataSource *f = txtTerreno->fonte();
    for (int r = 0; r < f->rowCount(); ++r) {
        f->setCurrentRow(r);
        if (f->value(QStringLiteral("ID")).toLongLong() == id)
            return true;
    }
    if (f->rowCount() > 0)
        f->setCurrentRow(0);
    return false;
}

// With a current row the parcel is taken from it; without one the earlier choice stays. In both
// cases the box gets the description of the parcel held in m_terreno, so unfinished search text
// does not remain and look like a choice.
void FrmOliveAcquistate::prendiTerreno()
{
    if (txtTerreno->haCorrente()) {
        m_terreno = txtTerreno->valore(QStringLiteral("ID")).toLongLong();
        m_descrizioneTerreno =
            AcquistoOlive::descrizioneTerreno(txtTerreno->valore(QStringLiteral("Comune")),
                                              txtTerreno->valore(QStringLiteral("Localita")));
    }
    const QSignalBlocker fermo(txtTerreno);
    txtTerreno->setText(m_descrizioneTerreno);
}

void FrmOliveAcquistate::nuovoFornitore()
{
    // No code comes back when nothing was chosen, and then nothing changes. Otherwise the list is
    // reread first, so that it can show a supplier just added.
    if (const auto c = Anagrafiche::Fornitori(this)) {
        elenco->aggiorna();
        scegliFornitore(*c, false);
    }
}

void FrmOliveAcquistate::nuovoTerreno()
{
    // The parcel is created for a supplier, so one must be chosen first.
    if (m_fornitore == 0) {
        Messaggi::corrente().mostra({QStringLiteral("Selezionare il fornitore")});
        return;
    }
    const auto id = Anagrafiche::NuovoTerreno(this, 2, m_fornitore);
    if (!id || *id < 0)
        return;
    // The list is refreshed before the new parcel is looked up. If it is not found there, the
    // parcel chosen before is kept.
    txtTerreno->filtra(QString());
    if (posizionaTerreno(*id))
        prendiTerreno();
}

// Selects the type and offers the next number of its series, over whatever the number box held.
// m_proposto keeps the offer so that AcquistoOlive::salva() receives it beside the text finally in
// the box; with no offer the box is emptied for typing. For a receipt the price frame is hidden,
// but its boxes keep their values and registra() still passes them on.
void FrmOliveAcquistate::impostaTipo(const QString &tipo)
{
    CmbTipoDoc->setCurrentText(tipo);
    m_proposto = AcquistoOlive::numerazione.proponi(m_contesto.database(), tipo);
    TxtNdoc->setText(m_proposto ? QString::number(*m_proposto) : QString());
    FramePrezzo->setVisible(tipo != AcquistoOlive::Ricevuta);
}

// A price or rate that is empty or cannot be read counts as 0 here, so the totals can be shown
// while the entry is incomplete. Refusing such input is left to Controllo().
void FrmOliveAcquistate::calcolaImporti()
{
    const auto t = AcquistoOlive::totali(m_kg, Formato::leggiNumero(TxtPrezzoU->text()).value_or(0),
                                         Formato::leggiNumero(TxtIVA->text()).value_or(0));
    TxtTotImponibile->setText(Formato::numero(t.totImponibile, MascheraImporto));
    TxtTotIVA->setText(Formato::numero(t.totIva, MascheraImporto));
    TxtTotDoc->setText(Formato::numero(t.totDocumento, MascheraImporto));
}

// Hands the raw texts to AcquistoOlive::Controllo() and returns its message, empty when there is
// nothing to object. A chosen supplier goes by his code; otherwise the typed text is checked, so a
// code typed without Enter can still be accepted.
QString FrmOliveAcquistate::Controllo() const
{
    AcquistoOlive::Campi c;
    c.fornitore = m_fornitore ? QString::number(m_fornitore) : txtcodice->text();
    c.tipo = CmbTipoDoc->currentText();
    c.data = TxtData->text();
    c.kg = TxtKgOliveAcquistate->text();
    c.prezzo = TxtPrezzoU->text();
    c.iva = TxtIVA->text();
    return AcquistoOlive::Controllo(c, m_contesto.parametri());
}

// The common end of OK (false, false), print (true, false) and milling (false, true). It returns
// true when the purchase is stored and the window accepted; on false the window stays open with
// its entries.
bool FrmOliveAcquistate::registra(bool stampa, bool molitura)
{
    // F12 does nothing while the document part is hidden.
    if (stampa && !m_documento)
        return false;
    const QString errore = Controllo();
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return false;
    }
    // The function keys arrive while the cursor is still in a box, before editingFinished, so the
    // totals on screen could lag behind the values about to be stored.
    calcolaImporti();
    AcquistoOlive::Acquisto a;
    a.nMovimento = m_contesto.nMovimento();
    // The same choice as in Controllo(): the selected supplier first, then the code typed in the
    // box.
    a.fornitore =
        m_fornitore ? m_fornitore : AcquistoOlive::codiceFornitore(txtcodice->text()).value_or(0);
    a.terreno = m_terreno;
    a.provincia = TxtProvProduzione->currentText();
    a.documento = m_documento;
    a.tipo = CmbTipoDoc->currentText();
    a.numero = TxtNdoc->text();
    // The number travels twice, as the text of the box and as the number last offered.
    a.proposto = m_proposto;
    a.data = Formato::leggiData(TxtData->text());
    a.kg = m_kg;
    a.prezzo = Formato::leggiNumero(TxtPrezzoU->text()).value_or(0);
    a.iva = Formato::leggiNumero(TxtIVA->text()).value_or(0);
    db::Database &db = m_contesto.database();
    const auto e = EsitoAcquisto::memorizza(
        QStringLiteral("FrmOliveAcquistate"), QStringLiteral("registra"),
        [&] { return AcquistoOlive::salva(db, a, m_contesto.parametri(), Messaggi::corrente()); });
    // No result at all is different from a refusal: there is no next number to offer, and the
    // window simply stays.
    if (!e)
        return false;
    if (!e->ok) {
        // Refused for its number: the box offers the series' next one, as a proposal.
        if (e->prossimo > 0) {
            // Box and m_proposto change together, so the next attempt sends a matching pair.
            // Nothing is stored again until the user confirms once more.
            m_proposto = e->prossimo;
            TxtNdoc->setText(QString::number(e->prossimo));
        }
        return false;
    }
    // A purchase without a document has no id to print and goes straight on. stampaMemorizzato()
    // returns false when the stored purchase has been withdrawn, and the window must then not
    // close as if it were there.
    if (stampa && m_documento && e->idDocumento != 0 && !stampaMemorizzato(*e)) {
        // Taken back: the lot is as before the store, the window keeps what was typed.
        m_contesto.rileggiCorrente();
        m_contesto.richiediTotali();
        return false;
    }
    // The lot is reread before the milling window opens, so that window works on the lot as the
    // purchase left it.
    m_contesto.rileggiCorrente();
    m_contesto.richiediTotali();
    // This dialog is closed by accept(), so the milling window is opened under its parent.
    QWidget *padre = parentWidget();
    accept();
    if (molitura)
        FrmMolitura::Apri(padre, m_contesto, Formato::testoNumero(m_kg),
                          FrmMolitura::LineaProposta(m_contesto),
                          FrmMolitura::Pagamento::ComeTesto);
    return true;
}

// Prints the stored document and tells whether the purchase still stands. The shared routine gets
// printing and withdrawal as two callbacks and returns true when the purchase was taken back, the
// opposite of what this method returns.
bool FrmOliveAcquistate::stampaMemorizzato(const AcquistoOlive::Esito &e)
{
    db::Database &db = m_contesto.database();
    if (!ControlliAcquisto::ritiratoSeNonStampato(
            e.tipo, QStringLiteral("olive"),
            [&] {
                return AcquistoOlive::stampa(db, m_contesto.parametri(), e.tipo, e.idDocumento);
            },
            [&] { return AcquistoOliveArchivi::ritiraAcquisto(db, e); }, Messaggi::corrente()))
        return true; // printed, or kept in the archive to reprint
    // The number taken back is the series' next again: a proposed one is offered as before.
    if (e.tipo != AcquistoOlive::Fattura && m_proposto) {
        // A Fattura keeps the number in its box, and so does a document for which none had been
        // offered.
        m_proposto = e.numero;
        TxtNdoc->setText(QString::number(e.numero));
    }
    return false;
}

void FrmOliveAcquistate::CmdOliveVendute_Click()
{
    // A supplier picked from the list comes first; otherwise the code typed in the box is enough,
    // so sales can be looked up without choosing him and resetting type and parcel.
    const auto codice = m_fornitore ? std::optional<qint64>(m_fornitore)
                                    : AcquistoOlive::codiceFornitore(txtcodice->text());
    if (!codice) {
        Messaggi::corrente().informazione(QStringLiteral("Selezionare un fornitore!"));
        return;
    }
    db::Database &db = m_contesto.database();
    const auto tutti = AcquistoOlive::venduto(db, *codice);
    // The same query narrowed to the lot's ClienteID, for the second half of the window.
    const auto prod = AcquistoOlive::venduto(db, *codice,
                                             static_cast<qint64>(FUNZIONI::ValoreNumerico(
                                                 m_contesto.campo(QStringLiteral("ClienteID")))));
    // The window is a temporary that lives until exec() returns, so it must stay modal.
    FrmFornitore_OliveVendute(tutti, prod, this).exec();
}

// F10, F12 and F6 do what the OK, print and milling buttons do. F12 is caught even when the print
// button is hidden; registra() then turns it away.
void FrmOliveAcquistate::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10:
        Guardia::esegui(Modulo, QStringLiteral("CmdOk_Click"), [this] { registra(false, false); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(Modulo, QStringLiteral("CmdStampa_Click"),
                        [this] { registra(true, false); });
        return;
    case Qt::Key_F6:
        Guardia::esegui(Modulo, QStringLiteral("CmbMolitura_Click"),
                        [this] { registra(false, true); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes to the next field. Passed on to QDialog it could press the default button and
        // store a half-filled purchase.
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}
