/*
 * Browses, inserts, edits, deletes and prints olive sale documents, one at a time, in a modal
 * window. mostraDocumento loads a record into the frame and dopoMostra copies it to the boxes; on
 * the way back documento() gathers the box texts for the totals, the checks and the storing.
 * m_modo tells browsing, inserting and editing apart, and m_numeroProposto keeps the number last
 * offered for a new document. Code that changes the shown record or the mode must call
 * ImpostaModalita afterwards, because the buttons and the status line are set only there.
 */
#include "trade/ui/FrmDocVenditaOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "movements/DDTRitiro.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaFattureVendita.h"
#include "registries/ui/Anagrafiche.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace {

const QString ModuloOlive = QStringLiteral("FrmDocVenditaOlive");
const QString MascheraImportoOlive = QStringLiteral("###,###,##0.00");

db::Database &archivioOlive()
{
    return ArchivioAperto::corrente().database();
}

// Turns a time field into HH:mm:ss whether the database hands back a time, a date with time or
// plain text. Null gives an empty string.
QString testoOra(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QTime || v.typeId() == QMetaType::QDateTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    const QString t = v.toString().trimmed();
    // Only the last eight characters are parsed, so a text with a date in front still works:
    // "1899-12-30 14:05:00" gives "14:05:00". A text that does not end in such a time is shown
    // trimmed but otherwise unchanged.
    const QTime o = QTime::fromString(t.right(8), QStringLiteral("HH:mm:ss"));
    return o.isValid() ? o.toString(QStringLiteral("HH:mm:ss")) : t;
}

// A null field stays an empty box instead of showing as zero, so a missing quantity or price can
// be told from a real 0.
QString testoNumeroCampo(const QVariant &v)
{
    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
}

} // namespace

// The order matters: costruisci creates the boxes that dopoMostra fills, the signal is connected
// before the first record is shown, and ImpostaModalita comes last because it reads corrente() to
// enable the buttons. The window opens on the last document, or on empty boxes if there is none.
FrmDocVenditaOlive::FrmDocVenditaOlive(QWidget *parent)
    : FinestraDocumentoCliente(ArchivioSchede(DocVenditaOlive::Tabella, QStringLiteral("Id")),
                               ModuloOlive, parent)
{
    setModal(true);
    setWindowTitle(GLOBALI::ModoSansificio() ? QStringLiteral("Vendita Sansa")
                                             : QStringLiteral("Vendita Olive"));
    // Moves and close are open in browse mode only, where nothing is pending.
    setPoliticaSpostamento(Politica::Scarta);
    setPoliticaChiusura(Politica::Scarta);
    costruisci();
    connect(this, &FinestraScheda::schedaMostrata, this, [this] {
        Guardia::esegui(ModuloOlive, QStringLiteral("MostraDocumento"), [this] { dopoMostra(); });
    });
    mostraDocumento(DocVenditaOlive::ultimo(archivioOlive()));
    ImpostaModalita(Consulta);
}

QWidget *FrmDocVenditaOlive::Crea(QWidget *principale, const QString &)
{
    return new FrmDocVenditaOlive(principale);
}

// Builds the widgets, binds part of them to record fields and connects the handlers. All the data
// boxes sit inside FrameDati, so ImpostaModalita can lock or open them with a single call, while
// the status line and the buttons stay outside it.
void FrmDocVenditaOlive::costruisci()
{
    const auto etichetta = [this](const QString &t) {
        return new QLabel(t, this);
    };
    auto *radice = new QVBoxLayout(this);
    FrameDati = new QWidget(this);
    FrameDati->setObjectName(QStringLiteral("FrameDati"));
    auto *dati = new QVBoxLayout(FrameDati);
    dati->setContentsMargins(0, 0, 0, 0);

    // Number, date, time.
    auto *frameNdoc = new QGroupBox(FrameDati);
    frameNdoc->setObjectName(QStringLiteral("FrameNdoc"));
    auto *gn = new QHBoxLayout(frameNdoc);
    TxtNumero = Controlli::casella(this, "TxtNumero");
    TxtData = Controlli::casella(this, "TxtData");
    // With this mask an empty box does not read as an empty string: text() still returns the
    // separators, "//". Code that looks for a missing date must allow for that.
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    TxtData->setMinimumWidth(
        TxtData->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    TxtOra = Controlli::casella(this, "TxtOra");
    for (QLineEdit *t : {TxtNumero, TxtOra})
        t->setMaximumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00:00:000000")));
    gn->addWidget(etichetta(QStringLiteral("Numero")));
    gn->addWidget(TxtNumero);
    gn->addWidget(etichetta(QStringLiteral("Data")));
    gn->addWidget(TxtData);
    gn->addWidget(etichetta(QStringLiteral("Ora")));
    gn->addWidget(TxtOra);
    gn->addStretch();
    dati->addWidget(frameNdoc);

    // The addressee.
    auto *frameDest = new QGroupBox(QStringLiteral("DESTINATARIO"), FrameDati);
    frameDest->setObjectName(QStringLiteral("FrameDestinatario"));
    auto *gd = new QGridLayout(frameDest);
    Cliente = new SceltaCliente(frameDest);
    Cliente->setObjectName(QStringLiteral("Cliente"));
    Cliente->txtcodice()->setObjectName(QStringLiteral("TxtCodice"));
    // Must run before the arrays below, which copy the address box pointers to lay them out.
    creaIndirizzo("TxtCitta", "TxtCap", "txtprov", "TXTCF", "TxtPiva");
    TxtDestinazioneMerci = Controlli::casella(this, "TxtDestinazioneMerci");
    CmdNuovoCliente =
        Controlli::pulsante(frameDest, "CmdNuovoCliente", QStringLiteral("Nuovo Cliente "));
    gd->addWidget(Cliente, 0, 0, 1, 5);
    gd->addWidget(CmdNuovoCliente, 0, 5, Qt::AlignTop);
    const std::pair<const char *, QWidget *> luogo[] = {
        {"Comune ", TxtCitta}, {"Cap ", TxtCap}, {"Prov", TxtProv}};
    const std::pair<const char *, QWidget *> codici[] = {{"Codice Fisc", TXTCF},
                                                         {"Partita Iva :", TxtPiva}};
    Controlli::coppie(gd, luogo, 1, 3);
    Controlli::coppie(gd, codici, 2);
    gd->addWidget(etichetta(QStringLiteral("Dest. Merci")), 3, 0);
    gd->addWidget(TxtDestinazioneMerci, 3, 1, 1, 5);
    dati->addWidget(frameDest);

    // The goods, the totals, transport and notes.
    auto *frameTab = new QGroupBox(QStringLiteral("DETTAGLI"), FrameDati);
    frameTab->setObjectName(QStringLiteral("FrameTabellare"));
    auto *gt = new QGridLayout(frameTab);
    TxtQuantita = Controlli::casella(this, "TxtQuantita");
    TxtDescrizione = Controlli::casella(this, "TxtDescrizione");
    TxtPrezzoUnitario = Controlli::casella(this, "TxtPrezzoUnitario");
    TxtAliquotaIVA = Controlli::casella(this, "TxtAliquotaIVA");
    for (QLineEdit *t : {TxtQuantita, TxtPrezzoUnitario, TxtAliquotaIVA})
        ConvenzioniTastiera::segnaNumerico(t);
    TxtTotaleImponibile = Controlli::casella(this, "TxtTotaleImponibile", true);
    TxtTotaleIVA = Controlli::casella(this, "TxtTotaleIVA", true);
    TxtTotaleDocumento = Controlli::casella(this, "TxtTotaleDocumento", true);
    CmbTrasporto = new QComboBox(frameTab);
    CmbTrasporto->setObjectName(QStringLiteral("CmbTrasporto"));
    CmbTrasporto->setEditable(true);
    // The box accepts free text, but what is typed is not added to the three choices. Index -1
    // below leaves it with no choice made.
    CmbTrasporto->setInsertPolicy(QComboBox::NoInsert);
    CmbTrasporto->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    CmbTrasporto->setCurrentIndex(-1);
    CmbVettore = new QComboBox(frameTab);
    CmbVettore->setObjectName(QStringLiteral("CmbVettore"));
    // The blank first entry stands for no carrier. PulisciCampi and CmbTrasporto_LostFocus select
    // index 0 to get it, so it must stay first.
    CmbVettore->addItem(QString());
    CmbVettore->addItems(DDTRitiro::vettori(archivioOlive()));
    TxtNumeroColli = Controlli::casella(this, "TxtNumeroColli");
    TxtAspettoBeni = Controlli::casella(this, "TxtAspettoBeni");
    TxtNote = Controlli::casella(this, "TxtNote");
    int r = 0;
    coppia(gt, r, QStringLiteral("Quantità (Kg) "), TxtQuantita, QStringLiteral("Imponibile"),
           TxtTotaleImponibile);
    coppia(gt, r, QStringLiteral("Prezzo Unitario"), TxtPrezzoUnitario,
           QStringLiteral("Totale IVA"), TxtTotaleIVA);
    coppia(gt, r, QStringLiteral("Aliquota IVA"), TxtAliquotaIVA,
           QStringLiteral("Totale Documento"), TxtTotaleDocumento);
    gt->addWidget(etichetta(QStringLiteral("Descrizione")), r, 0);
    gt->addWidget(TxtDescrizione, r, 1, 1, 3);
    ++r;
    gt->addWidget(etichetta(QStringLiteral("TRASPORTO E NOTE")), r++, 0, 1, 4);
    coppia(gt, r, QStringLiteral("Trasporto"), CmbTrasporto, QStringLiteral("Vettore"), CmbVettore);
    coppia(gt, r, QStringLiteral("N.Colli:"), TxtNumeroColli, QStringLiteral("Aspetto Beni"),
           TxtAspettoBeni);
    gt->addWidget(etichetta(QStringLiteral("Note")), r, 0);
    gt->addWidget(TxtNote, r, 1, 1, 3);
    dati->addWidget(frameTab);
    radice->addWidget(FrameDati);

    LblStato = new QLabel(this);
    LblStato->setObjectName(QStringLiteral("LblStato"));
    radice->addWidget(LblStato);

    auto *piede = new QHBoxLayout;
    CmdPrecedente = Controlli::pulsante(this, "CmdPrecedente", QStringLiteral("<"),
                                        QStringLiteral("Documento precedente"));
    CmdSuccessivo = Controlli::pulsante(this, "CmdSuccessivo", QStringLiteral(">"),
                                        QStringLiteral("Documento successivo"));
    CmdNuovo = Controlli::pulsante(this, "CmdNuovo", QStringLiteral("Nuovo"));
    CmdModifica = Controlli::pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    CmdSalva = Controlli::pulsante(this, "CmdSalva", QStringLiteral("Salva "));
    CmdAnnulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("&Annulla"));
    CmdElimina = Controlli::pulsante(this, "CmdElimina", QStringLiteral("&Elimina"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmdPrecedente, CmdSuccessivo, CmdNuovo, CmdModifica, CmdSalva,
                           CmdAnnulla, CmdElimina, CmdStampa, CmdChiudi})
        piede->addWidget(p);
    radice->addLayout(piede);

    // Texts limited to their fields' sizes by the frame.
    lega(TxtDestinazioneMerci, QStringLiteral("DestinazioneMerci"));
    lega(TxtDescrizione, QStringLiteral("Descrizione"));
    lega(TxtAliquotaIVA, QStringLiteral("Aliquota"));
    lega(TxtNote, QStringLiteral("Note"));
    lega(TxtNumeroColli, QStringLiteral("NumeroColli"));
    lega(TxtAspettoBeni, QStringLiteral("AspettoBeni"));
    lega(CmbTrasporto, QStringLiteral("Trasporto"));
    lega(CmbVettore, QStringLiteral("Vettore"));

    // Each click runs inside Guardia::esegui under the handler's own name. The function and the
    // name pointer are captured by value because the connection outlives costruisci; the name must
    // therefore be a string literal, which stays valid.
    const auto azione = [this](QPushButton *p, const char *nome, auto fn) {
        connect(p, &QPushButton::clicked, this, [this, nome, fn] {
            Guardia::esegui(ModuloOlive, QString::fromLatin1(nome), [this, fn] { fn(this); });
        });
    };
    azione(CmdNuovo, "CmdNuovo_Click", [](FrmDocVenditaOlive *f) { f->CmdNuovo_Click(); });
    azione(CmdModifica, "CmdModifica_Click", [](FrmDocVenditaOlive *f) { f->CmdModifica_Click(); });
    azione(CmdSalva, "CmdSalva_Click", [](FrmDocVenditaOlive *f) { f->CmdSalva_Click(); });
    azione(CmdAnnulla, "CmdAnnulla_Click", [](FrmDocVenditaOlive *f) { f->CmdAnnulla_Click(); });
    azione(CmdElimina, "CmdElimina_Click", [](FrmDocVenditaOlive *f) { f->CmdElimina_Click(); });
    azione(CmdPrecedente, "CmdPrecedente_Click",
           [](FrmDocVenditaOlive *f) { f->CmdPrecedente_Click(); });
    azione(CmdSuccessivo, "CmdSuccessivo_Click",
           [](FrmDocVenditaOlive *f) { f->CmdSuccessivo_Click(); });
    azione(CmdStampa, "CmdStampa_Click", [](FrmDocVenditaOlive *f) { f->CmdStampa_Click(); });
    collegaNuovoCliente(Cliente->txtcodice(), CmdNuovoCliente,
                        [this](qint64 codice) { Cliente->imposta(codice); });
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    // Confirming a customer goes through prendiCliente, which may replace the goods destination.
    // Code that sets the customer without wanting this has to block the selector's signals, as
    // dopoMostra does.
    connect(Cliente, &SceltaCliente::confermato, this, [this] {
        Guardia::esegui(ModuloOlive, QStringLiteral("TxtCodice_LostFocus"),
                        [this] { prendiCliente(); });
    });
    // The totals follow the three figures they depend on as soon as one of these boxes is left or
    // Enter is accepted in it.
    for (QLineEdit *t : {TxtQuantita, TxtPrezzoUnitario, TxtAliquotaIVA})
        connect(t, &QLineEdit::editingFinished, this, [this] {
            Guardia::esegui(ModuloOlive, QStringLiteral("CalcolaTotali"),
                            [this] { CalcolaTotali(); });
        });
    // The carrier rule is applied when this box loses focus, which eventFilter picks up.
    CmbTrasporto->installEventFilter(this);
}

// The id of the stored document on show. It is empty with no record, with a new one not yet
// stored, or with a null key, so callers can use it as the test for "there is something to edit,
// delete or print".
std::optional<qint32> FrmDocVenditaOlive::corrente() const
{
    if (!haScheda() || isNuova() || chiaveCorrente().isNull())
        return std::nullopt;
    return qint32(chiaveCorrente().toLongLong());
}

// An empty id and an id whose row can no longer be read end the same way: no record and cleared
// boxes. PulisciCampi is needed there because dopoMostra returns at once without a record and
// would leave the previous document's texts in place.
void FrmDocVenditaOlive::mostraDocumento(std::optional<qint32> id)
{
    if (id) {
        if (const auto s = archivio().leggi(archivioOlive(), *id)) {
            mostra(*s);
            return;
        }
    }
    mostraNessuna();
    PulisciCampi();
}

// Empties the boxes but gives date and time a starting value: the working date of the program and
// the clock's current time. The status line and the buttons are left to ImpostaModalita.
void FrmDocVenditaOlive::PulisciCampi()
{
    for (QLineEdit *t :
         {TxtNumero, TxtDestinazioneMerci, TxtDescrizione, TxtQuantita, TxtAliquotaIVA,
          TxtPrezzoUnitario, TxtTotaleImponibile, TxtTotaleIVA, TxtTotaleDocumento, TxtNumeroColli,
          TxtAspettoBeni, TxtNote, TxtCitta, TxtCap, TxtProv, TXTCF, TxtPiva})
        t->clear();
    Cliente->txtcodice()->clear();
    Cliente->TxtRagioneS()->clear();
    CmbTrasporto->setCurrentIndex(-1);
    CmbTrasporto->setEditText(QString());
    CmbVettore->setCurrentIndex(0);
    TxtData->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtOra->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// Fills by hand the boxes that costruisci does not bind with lega: number, date, time, quantity,
// price and customer. The totals are not read from the record but worked out again from the boxes.
void FrmDocVenditaOlive::dopoMostra()
{
    if (!haScheda())
        return;
    const Scheda &s = scheda();
    const QVariant numero = s.valore(QStringLiteral("Numero"));
    TxtNumero->setText(numero.isNull() ? QString() : QString::number(numero.toLongLong()));
    TxtData->setText(Formato::data(s.valore(QStringLiteral("Data")).toDate()));
    TxtOra->setText(testoOra(s.valore(QStringLiteral("Ora"))));
    TxtQuantita->setText(testoNumeroCampo(s.valore(QStringLiteral("Quantita"))));
    TxtPrezzoUnitario->setText(testoNumeroCampo(s.valore(QStringLiteral("PrezzoUnitario"))));
    const QVariant codice = s.valore(QStringLiteral("ClienteId"));
    {
        // Showing a document keeps its own destination.
        const QSignalBlocker blocco(Cliente);
        if (codice.isNull()) {
            Cliente->txtcodice()->clear();
            Cliente->TxtRagioneS()->clear();
        } else {
            Cliente->imposta(codice.toLongLong());
        }
    }
    // The blocked signal also kept prendiCliente from running, so the address boxes have to be
    // refreshed explicitly.
    mostraCliente();
    // The totals come before FormattaPrezzo, which rewrites the price with two decimals. In this
    // order they use the price text as it came from the record, not the shortened one.
    CalcolaTotali();
    FormattaPrezzo();
    // In browse mode FrameDati keeps the carrier box disabled whatever is set here. Qt remembers
    // the box's own state, so when an edit enables the frame the box opens only if the transport
    // is "VETTORE".
    CmbVettore->setEnabled(CmbTrasporto->currentText() == QLatin1String("VETTORE"));
}

// Looks the customer up from the code box. An empty code or one such as "12a" fails the
// conversion, and no address is passed on, just as for a customer that is not found.
void FrmDocVenditaOlive::mostraCliente()
{
    bool ok = false;
    const qint64 codice = Cliente->txtcodice()->text().trimmed().toLongLong(&ok);
    const auto c = ok ? DocVenditaOlive::cliente(archivioOlive(), codice) : std::nullopt;
    mostraIndirizzo(
        c ? std::optional<Indirizzo>(Indirizzo{c->citta, c->cap, c->prov, c->cf, c->piva})
          : std::nullopt);
}

// Runs when the user confirms a customer. In browse mode only the address is refreshed; while
// inserting or editing, the customer's own destination replaces the text in the destination box,
// or empties it if the customer is not found.
void FrmDocVenditaOlive::prendiCliente()
{
    mostraCliente();
    if (m_modo == Consulta)
        return;
    const auto codice = Cliente->codice();
    if (!codice)
        return;
    const auto c = DocVenditaOlive::cliente(archivioOlive(), *codice);
    TxtDestinazioneMerci->setText(c ? c->destinazione : QString());
}

// Collects the boxes as text, without converting the figures; that is left to the DocVenditaOlive
// functions. Totals, checks and saving all start from here, so they see the same input, including
// what has been typed but not yet stored.
DocVenditaOlive::Documento FrmDocVenditaOlive::documento() const
{
    DocVenditaOlive::Documento d;
    d.numero = TxtNumero->text().trimmed();
    d.data = TxtData->text();
    d.ora = TxtOra->text();
    d.codiceCliente = Cliente->txtcodice()->text().trimmed();
    d.destinazione = TxtDestinazioneMerci->text();
    d.descrizione = TxtDescrizione->text();
    d.quantita = TxtQuantita->text().trimmed();
    d.prezzo = TxtPrezzoUnitario->text().trimmed();
    d.aliquota = TxtAliquotaIVA->text().trimmed();
    d.note = TxtNote->text();
    d.colli = TxtNumeroColli->text();
    d.aspettoBeni = TxtAspettoBeni->text();
    d.trasporto = CmbTrasporto->currentText();
    d.vettore = CmbVettore->currentText();
    return d;
}

void FrmDocVenditaOlive::CalcolaTotali()
{
    const DocVenditaOlive::Totali t = DocVenditaOlive::totali(documento());
    TxtTotaleImponibile->setText(Formato::numero(t.imponibile, MascheraImportoOlive));
    TxtTotaleIVA->setText(Formato::numero(t.iva, MascheraImportoOlive));
    TxtTotaleDocumento->setText(Formato::numero(t.documento, MascheraImportoOlive));
}

// Rewrites the price with two decimals. A text that importo cannot read is left as typed so the
// user can correct it, and the test for blank text keeps an empty box from turning into a figure.
void FrmDocVenditaOlive::FormattaPrezzo()
{
    const auto p = DocVenditaOlive::importo(TxtPrezzoUnitario->text());
    if (p && !TxtPrezzoUnitario->text().trimmed().isEmpty())
        TxtPrezzoUnitario->setText(Formato::numero(*p, MascheraImportoOlive));
}

// Call it after the record has changed, not before: it reads corrente() and counts the archive
// again to decide what is enabled. Browsing locks the data and opens new, close and the moves;
// inserting and editing do the reverse, so the user leaves those modes through save or cancel.
void FrmDocVenditaOlive::ImpostaModalita(int modo)
{
    m_modo = modo;
    if (modo < Consulta || modo > Modifica)
        return;
    const bool consulta = modo == Consulta;
    db::Database &db = archivioOlive();
    const qint64 quanti = DocVenditaOlive::conta(db);
    const auto id = corrente();
    CmdNuovo->setEnabled(consulta);
    CmdChiudi->setEnabled(consulta);
    CmdModifica->setEnabled(consulta && id);
    CmdElimina->setEnabled(consulta && id);
    // Printing stays available during an insert, when there is no id yet, because CmdStampa_Click
    // stores the document first.
    CmdStampa->setEnabled(!consulta || id);
    CmdSalva->setEnabled(!consulta);
    CmdAnnulla->setEnabled(!consulta);
    CmdPrecedente->setEnabled(consulta && quanti > 0);
    CmdSuccessivo->setEnabled(consulta && quanti > 0);
    FrameDati->setEnabled(!consulta);
    if (!consulta) {
        LblStato->setText(modo == Inserimento ? QStringLiteral("Inserimento")
                                              : QStringLiteral("Modifica"));
        return;
    }
    // Shows for instance "Documento 3 di 12", or the empty archive text when no stored document is
    // on show.
    if (id)
        LblStato->setText(QStringLiteral("Documento %1 di %2")
                              .arg(DocVenditaOlive::posizione(db, *id))
                              .arg(quanti));
    else
        LblStato->setText(QStringLiteral("Archivio vuoto"));
}

// Prepares a new record with the next number of the series, the working date and the current time.
// The number is also kept in m_numeroProposto, which chiediNumero and salva later receive beside
// the number typed in the box.
bool FrmDocVenditaOlive::proponiNuova(db::Database &db, Scheda &scheda)
{
    m_numeroProposto = DocVenditaOlive::prossimoNumero(db);
    scheda.imposta(QStringLiteral("Numero"), m_numeroProposto);
    scheda.imposta(QStringLiteral("Data"), GLOBALI::stato().DataLavoro);
    scheda.imposta(QStringLiteral("Ora"),
                   QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    // No box shows the document type, so this is where a new record gets it.
    scheda.imposta(QStringLiteral("TipoDoc"), QStringLiteral("Fattura"));
    return true;
}

void FrmDocVenditaOlive::proponiNumero(qint32 numero)
{
    // The series' next number offered after a refusal: it counts as proposed.
    m_numeroProposto = numero;
    TxtNumero->setText(QString::number(numero));
}

// If the frame refuses to start a new record, the mode stays as it was and the boxes remain
// locked.
void FrmDocVenditaOlive::CmdNuovo_Click()
{
    if (!nuovo())
        return;
    ImpostaModalita(Inserimento);
    TxtNumero->setFocus();
}

void FrmDocVenditaOlive::CmdModifica_Click()
{
    if (!corrente())
        return;
    ImpostaModalita(Modifica);
    TxtNumero->setFocus();
}

// Checks the texts in the boxes, not the record passed in. An empty message means the document can
// be saved; otherwise the text returned in MsgErr says why not.
bool FrmDocVenditaOlive::ControlloScheda(const Scheda &, QString &MsgErr)
{
    MsgErr = DocVenditaOlive::controllo(archivioOlive(), documento(), isNuova());
    return MsgErr.isEmpty();
}

// Carries the box texts into the record, field by field as valori prepares them. The number is
// converted here, and a text that is not a number becomes 0.
void FrmDocVenditaOlive::primaDiScrivere(Scheda &scheda)
{
    const DocVenditaOlive::Documento d = documento();
    for (const auto &[campo, valore] : DocVenditaOlive::valori(d, qint32(d.numero.toLongLong())))
        scheda.imposta(campo, valore);
}

// Writes in stages, and each can stop the save: the date is confirmed first, then for a new
// document the number, and only then is scriviDocumento called. An early return gives back a
// default result with nothing written by this method.
EsitoScheda FrmDocVenditaOlive::scriviScheda(db::Database &db, Scheda &scheda,
                                             const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(scheda, QStringLiteral("Data")))
        return {};
    if (scheda.isNuova()) {
        const CorsaStampa::Inizio inizio =
            DocVenditaOlive::chiediNumero(db, documento(), m_numeroProposto, Messaggi::corrente());
        // After a refusal the box already holds the next number of the series, so the user can
        // simply save again. If 12 was refused and 13 is free, both the box and m_numeroProposto
        // become 13.
        if (!inizio.prosegui) {
            proponiNumero(inizio.prossimo);
            return {};
        }
    }
    return scriviDocumento(
        db, scheda, opzioni, QStringLiteral("Numero"),
        [&] {
            // The storing may still fail on the number after the question above. A positive
            // prossimo is then offered in the box, while zero means there is no other number to
            // propose.
            const DocVenditaOlive::Esito e =
                DocVenditaOlive::salva(db, documento(), m_numeroProposto);
            if (!e.salvato && e.prossimo > 0)
                proponiNumero(e.prossimo);
            return Memorizzato{e.salvato, e.id, e.messaggio};
        },
        [&](const Scheda &letta, const std::function<void(qint32)> &scrivi) {
            // The correction is built from the record as read and as edited, comparing date and
            // number. The writing function is handed to Progressivi::correggi instead of being
            // called here.
            return Progressivi::correggi(
                db, DocVenditaOlive::serie(db),
                correzione(letta, scheda, QStringLiteral("Data"), QStringLiteral("Numero")),
                scrivi);
        });
}

// Returns true only when the document has been stored and the window is back in browse mode;
// CmdStampa_Click relies on this to decide whether to go on.
bool FrmDocVenditaOlive::CmdSalva_Click()
{
    if (!haScheda()) {
        // Nothing shown: the check names what is missing.
        const QString msg = DocVenditaOlive::controllo(archivioOlive(), documento(), true);
        Messaggi::corrente().informazione(msg.isEmpty() ? QStringLiteral("Numero non valido!")
                                                        : msg);
        return false;
    }
    if (!salva())
        return false;
    ImpostaModalita(Consulta);
    return true;
}

// Discarding may leave no record on show, for example after cancelling an insert in an empty
// archive. The boxes are then cleared here, since dopoMostra fills nothing without a record.
void FrmDocVenditaOlive::CmdAnnulla_Click()
{
    scarta();
    if (!haScheda())
        PulisciCampi();
    ImpostaModalita(Consulta);
}

void FrmDocVenditaOlive::CmdElimina_Click()
{
    const auto id = corrente();
    if (!id)
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Confermi eliminazione ?"),
                                      QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true))
        return;
    db::Database &db = archivioOlive();
    // The neighbour is looked up before the deletion, while the document's row is still there to
    // be compared with.
    const auto prima = DocVenditaOlive::precedente(db, *id);
    try {
        DocVenditaOlive::elimina(db, *id);
    } catch (const db::DbError &e) {
        // The database error is handled here so that a failed deletion leaves the document on show
        // and the mode unchanged. The text shown is the one Registra returns.
        Messaggi::corrente().mostra(
            {ErroriDatabase::Registra(e, ModuloOlive, QStringLiteral("CmdElimina_Click")),
             QStringLiteral("Torchivar"), Messaggi::Icona::Critico});
        return;
    }
    // Without a previous document the first remaining one is shown; if the archive is now empty,
    // mostraDocumento clears the boxes.
    mostraDocumento(prima ? prima : DocVenditaOlive::primo(db));
    ImpostaModalita(Consulta);
}

// On the first document there is no previous one, so the first is simply loaded again. The same
// happens when no document is on show.
void FrmDocVenditaOlive::CmdPrecedente_Click()
{
    db::Database &db = archivioOlive();
    const auto id = corrente();
    auto altro = id ? DocVenditaOlive::precedente(db, *id) : std::nullopt;
    mostraDocumento(altro ? altro : DocVenditaOlive::primo(db));
    ImpostaModalita(Consulta);
}

// Mirrors CmdPrecedente_Click at the other end: past the last document, or with none on show, it
// loads the last one.
void FrmDocVenditaOlive::CmdSuccessivo_Click()
{
    db::Database &db = archivioOlive();
    const auto id = corrente();
    auto altro = id ? DocVenditaOlive::successivo(db, *id) : std::nullopt;
    mostraDocumento(altro ? altro : DocVenditaOlive::ultimo(db));
    ImpostaModalita(Consulta);
}

void FrmDocVenditaOlive::CmdStampa_Click()
{
    // What prints is the stored document: an insert or an edit is stored first.
    if (m_modo != Consulta || !corrente()) {
        if (!CmdSalva_Click())
            return;
    } else {
        // A document already stored is checked again before printing, this time not as a new one,
        // and a message stops the print.
        const QString msg = DocVenditaOlive::controllo(archivioOlive(), documento(), false);
        if (!msg.isEmpty()) {
            Messaggi::corrente().informazione(msg);
            return;
        }
    }
    // Read only now, because a new document has no id until it has been saved above.
    const auto id = corrente();
    if (!id)
        return;
    DocumentoStampa doc;
    if (!DocVenditaOlive::compila(doc, archivioOlive(), *id)) {
        Messaggi::corrente().informazione(QStringLiteral("Il documento non è più in archivio."));
        return;
    }
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QString::fromLatin1(DocVenditaOlive::CodiceStampa));
    // The print always opens as a preview, whatever the stored settings say.
    imp.ModoAnteprima = true;
    Stampa::StampaFatturaAccompagnatoria(doc, false, false, false, imp);
}

void FrmDocVenditaOlive::CmdNuovoCliente_Click()
{
    nuovoCliente();
}

// Only the transport "VETTORE" takes a carrier: the box is then enabled and gets the focus. With
// other texts the carrier goes back to the blank entry, so one chosen earlier is not stored with
// the document.
void FrmDocVenditaOlive::CmbTrasporto_LostFocus()
{
    if (CmbTrasporto->currentText() == QLatin1String("VETTORE")) {
        CmbVettore->setEnabled(true);
        CmbVettore->setFocus();
    } else {
        CmbVettore->setCurrentIndex(0);
        CmbVettore->setEnabled(false);
    }
}

// F10 saves and F12 prints under the same guard names as their buttons. Enter moves to the next
// box and stops here, so it does not reach the QDialog handling that presses the default button.
// Other keys go on to the base class.
void FrmDocVenditaOlive::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F10:
        Guardia::esegui(ModuloOlive, QStringLiteral("CmdSalva_Click"),
                        [this] { CmdSalva_Click(); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(ModuloOlive, QStringLiteral("CmdStampa_Click"),
                        [this] { CmdStampa_Click(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        break;
    }
    FinestraDocumentoCliente::keyPressEvent(evento);
}

// Only watches the event: the base class still decides whether it is consumed, so the transport
// box goes through its normal loss of focus afterwards.
bool FrmDocVenditaOlive::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == CmbTrasporto && evento->type() == QEvent::FocusOut)
        Guardia::esegui(ModuloOlive, QStringLiteral("CmbTrasporto_LostFocus"),
                        [this] { CmbTrasporto_LostFocus(); });
    return FinestraDocumentoCliente::eventFilter(oggetto, evento);
}
