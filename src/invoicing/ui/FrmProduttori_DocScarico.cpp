/*
 * Lets the user fill in one oil invoice from a producer to an outside customer and stores it
 * before closing. The widgets hold the working copy: fattura() gathers them into one value, and
 * the totals, the checks, the store and the print all start from it. Save and print both go
 * through memorizza(), which writes the stored number back into its box, so the print that follows
 * reads the final one. The addressee's details are for display and are read from the archive by
 * mostraDestinatario() for the code currently chosen. Calling preimposta() after construction also
 * fixes the proposed number handed to the store; without it that number stays 0.
 */
#include "invoicing/ui/FrmProduttori_DocScarico.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "registries/ui/Anagrafiche.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Widgets are built first, signals joined next, and the two refreshes run last, because Calcoli()
// and mostraDestinatario() use nearly all the boxes without null tests.
FrmProduttori_DocScarico::FrmProduttori_DocScarico(qint64 codProduttore, QWidget *parent)
    : QDialog(parent)
    , m_codProduttore(codProduttore)
{
    using Controlli::pulsante;
    setObjectName(QStringLiteral("FrmProduttori_DocScarico"));
    setWindowTitle(QStringLiteral("  PRODUTTORI - FATTURA DI VENDITA OLIO "));
    // Preview mode is global state, and a window such as FrmRegistroCorrispettivi can leave it
    // set, so it is cleared when this one opens.
    GLOBALI::stato().ModoAnteprima = false;

    auto *testa = new QGroupBox(this);
    TxtTipoDoc = Controlli::casella(testa, QStringLiteral("TxtTipoDoc"), true);
    TxtCodMittente = Controlli::casella(testa, QStringLiteral("TxtCodMittente"), true);
    TxtNDOC = Controlli::casella(testa, QStringLiteral("TxtNDOC"));
    TxtDataDOC = Controlli::casella(testa, QStringLiteral("TxtDataDOC"));
    // With this mask an untouched box reads "//" and not an empty string, so an isEmpty() test on
    // its text would not detect a missing date.
    TxtDataDOC->setInputMask(QStringLiteral("99/99/9999;_"));
    TxtTipoDoc->setText(QStringLiteral("FATTURA"));
    // Shown for information: fattura() takes the producer from m_codProduttore, not from this box.
    TxtCodMittente->setText(QString::number(codProduttore));
    auto *g = new QGridLayout(testa);
    g->addWidget(TxtTipoDoc, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("CodMittente :")), 0, 1);
    g->addWidget(TxtCodMittente, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("N° Fattura  :")), 1, 1);
    g->addWidget(TxtNDOC, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Data Documento :")), 2, 1);
    g->addWidget(TxtDataDOC, 2, 2);

    auto *acquirente = new QGroupBox(QStringLiteral("ACQUIRENTE"), this);
    Destinatario = new SceltaCliente(acquirente);
    CmdNuovo = pulsante(acquirente, "CmdNuovo", QStringLiteral("Nuovo Cliente Esterno"));
    TxtCitta = Controlli::casella(acquirente, QStringLiteral("TxtCitta"), true);
    TxtProv = Controlli::casella(acquirente, QStringLiteral("TxtProv"), true);
    TxtCap = Controlli::casella(acquirente, QStringLiteral("TxtCap"), true);
    TxtPIVA = Controlli::casella(acquirente, QStringLiteral("TxtPIVA"), true);
    TxtCF = Controlli::casella(acquirente, QStringLiteral("TxtCF"), true);
    TxtDestinazioneMerci =
        Controlli::casella(acquirente, QStringLiteral("TxtDestinazioneMerci"), true);
    auto *ga = new QGridLayout(acquirente);
    ga->addWidget(Destinatario, 0, 0, 1, 4);
    ga->addWidget(CmdNuovo, 1, 0);
    const std::pair<const char *, QWidget *> campi[] = {
        {"Comune  :", TxtCitta},  {"Prov :", TxtProv},
        {"Cap :", TxtCap},        {"Partita Iva :", TxtPIVA},
        {"Codice Fisc :", TxtCF}, {"Dest. Merci :", TxtDestinazioneMerci}};
    Controlli::coppie(ga, campi, 2);

    auto *tabellare = new QGroupBox(QStringLiteral("TABELLARE"), this);
    auto *gt = new QGridLayout(tabellare);
    // The four arrays must be completely filled here, since the loop below and fattura()
    // dereference every element.
    Controlli::righe(
        gt,
        {{"Descrizione", QStringLiteral("TxtDescrizione"), TxtDescrizione},
         {"Quantità", QStringLiteral("TxtQta"), TxtQta},
         {"Prezzo Unitario", QStringLiteral("TxtPrezzoU"), TxtPrezzoU},
         {"IVA", QStringLiteral("TxtAliquota"), TxtAliquota}},
        0, [tabellare](const QString &nome) { return Controlli::casella(tabellare, nome); });
    // The totals and notes boxes do not exist yet while these signals are being connected. Giving
    // a line box some text before they are created would run Calcoli() on null pointers.
    for (int i = 0; i < DocProduttori::Righe; ++i) {
        for (QLineEdit *c : {TxtQta[size_t(i)], TxtPrezzoU[size_t(i)], TxtAliquota[size_t(i)]}) {
            // The sweep over all line edits further down installs this filter again. Qt moves a
            // filter that is already installed instead of adding it twice, so a key press is still
            // handled once.
            c->installEventFilter(this);
            Controlli::virgolaDecimale(c);
            connect(c, &QLineEdit::textChanged, this, [this] { Calcoli(); });
        }
    }
    TxtTotImponibile = Controlli::casella(tabellare, QStringLiteral("TxtTotImponibile"), true);
    TxtTotIva = Controlli::casella(tabellare, QStringLiteral("TxtTotIva"), true);
    TxtTotDoc = Controlli::casella(tabellare, QStringLiteral("TxtTotDoc"), true);
    const std::pair<const char *, QWidget *> totali[] = {{"Tot. Imponibile :", TxtTotImponibile},
                                                         {"Tot. Iva :", TxtTotIva},
                                                         {"Tot. Docum. :", TxtTotDoc}};
    Controlli::coppie(gt, totali, 4, 1, 2);
    TxtAnnotazioni = new QPlainTextEdit(this);
    TxtAnnotazioni->setObjectName(QStringLiteral("TxtAnnotazioni"));
    // Tab leaves the notes instead of inserting a tab character. Enter still starts a new line
    // here, because the event filter is installed on line edits and not on this widget.
    TxtAnnotazioni->setTabChangesFocus(true);

    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("Guida"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("Chiudi"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    CmdSalva = pulsante(this, "CmdSalva", QStringLiteral("Salva "));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Here Enter has
    // to move between boxes, and an accidental press could store the invoice.
    for (QPushButton *p : {CmdGuida, CmdChiudi, CmdStampa, CmdSalva, CmdNuovo})
        p->setAutoDefault(false);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdGuida, CmdChiudi, CmdStampa, CmdSalva})
        pulsanti->addWidget(p);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(testa);
    layout->addWidget(acquirente);
    layout->addWidget(tabellare);
    layout->addWidget(new QLabel(QStringLiteral("Annotazioni :"), this));
    layout->addWidget(TxtAnnotazioni);
    layout->addLayout(pulsanti);

    // Enter moves on in every box; the number, date and line boxes select their text on entry.
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->installEventFilter(this);
    // Named explicitly because the F2 shortcut depends on the filter seeing this box's keys; a
    // repeated installation has no further effect.
    txtcodice()->installEventFilter(this);

    Guardia::collega(CmdNuovo, &QPushButton::clicked, this,
                     &FrmProduttori_DocScarico::CmdNuovo_Click);
    // The lambda drops the bool result, which serves callers that invoke the method directly.
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
    });
    // The details follow both a change of the current row in the list and a confirmed code, so the
    // two ways of choosing show the same data.
    Guardia::collega(Destinatario->elenco(), &ElencoRicerca::rigaCorrenteCambiata, this,
                     [this] { mostraDestinatario(); });
    Guardia::collega(Destinatario, &SceltaCliente::confermato, this,
                     [this] { mostraDestinatario(); });
    // Run once by hand so that totals and addressee are consistent even if the opener presets
    // nothing.
    Calcoli();
    mostraDestinatario();
}

QLineEdit *FrmProduttori_DocScarico::txtcodice() const
{
    return Destinatario->txtcodice();
}

// The number is kept twice: as editable text and in m_proposta, which later typing does not touch.
// If 12 is proposed and the user types 20, memorizza() passes "20" inside the invoice and 12
// beside it, so the store can tell them apart.
void FrmProduttori_DocScarico::preimposta(qint32 numero, const QDate &dataDoc)
{
    m_proposta = numero;
    TxtNDOC->setText(QString::number(numero));
    TxtDataDOC->setText(Formato::data(dataDoc));
    Destinatario->imposta(1);
    // Refreshed directly, so the details are right whether or not the preset code makes the
    // addressee widget emit a signal.
    mostraDestinatario();
}

// Boxes are copied as text and only the number is trimmed; judging the content is left to
// DocProduttori. Blank rows are copied too, so index i in the result is row i on the screen.
DocProduttori::Fattura FrmProduttori_DocScarico::fattura() const
{
    DocProduttori::Fattura f;
    f.codProduttore = m_codProduttore;
    f.numero = TxtNDOC->text().trimmed();
    f.data = TxtDataDOC->text();
    f.codDestinatario = Destinatario->codice();
    for (int i = 0; i < DocProduttori::Righe; ++i)
        f.righe[size_t(i)] = {TxtDescrizione[size_t(i)]->text(), TxtQta[size_t(i)]->text(),
                              TxtPrezzoU[size_t(i)]->text(), TxtAliquota[size_t(i)]->text()};
    f.note = TxtAnnotazioni->toPlainText();
    return f;
}

// Runs on each change of a quantity, price or rate, so it also receives half-typed numbers. All
// rows are totalled again each time, which leaves no running sum to keep in step.
void FrmProduttori_DocScarico::Calcoli()
{
    const DocProduttori::Totali t = DocProduttori::TotaliFattura(fattura().righe);
    TxtTotImponibile->setText(DocProduttori::Importo(t.imponibile));
    TxtTotIva->setText(DocProduttori::Importo(t.iva));
    TxtTotDoc->setText(DocProduttori::Importo(t.totale));
}

// When no code is chosen, or the code finds no customer, an empty Cliente is shown, which blanks
// every box instead of leaving the previous addressee's details beside a new code.
void FrmProduttori_DocScarico::mostraDestinatario()
{
    std::optional<DocProduttori::Cliente> c;
    if (const auto codice = Destinatario->codice())
        c = DocProduttori::LeggiCliente(ArchivioAperto::corrente().database(), *codice);
    const DocProduttori::Cliente v = c.value_or(DocProduttori::Cliente{});
    // The leading space is added only for a customer that was found; otherwise the box is truly
    // empty.
    Destinatario->TxtRagioneS()->setText(c ? QLatin1Char(' ') + v.ragioneS : QString());
    TxtCitta->setText(v.citta);
    TxtProv->setText(v.prov);
    TxtCap->setText(v.cap);
    TxtPIVA->setText(v.piva);
    TxtCF->setText(v.cf);
    TxtDestinazioneMerci->setText(v.destinazioneMerci);
}

// Checks, asks about the date, then stores, in that order, so nothing is written before both
// earlier steps have passed. Each refusal returns false with the boxes as typed, and the callers
// close the window only on true.
bool FrmProduttori_DocScarico::memorizza()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const DocProduttori::Fattura f = fattura();
    // An empty result means the invoice is acceptable; otherwise it carries the message and the
    // name of the field at fault.
    if (const auto r = DocProduttori::Controllo(db, f)) {
        Messaggi::corrente().informazione(r->messaggio);
        // The addressee's code box is the fallback: any field name not matched below puts the
        // focus there.
        QWidget *campo = txtcodice();
        if (r->campo == QLatin1String("NDOC"))
            campo = TxtNDOC;
        else if (r->campo == QLatin1String("DataDoc"))
            campo = TxtDataDOC;
        // Line fields are named with a zero-based row number, so "PREZZOU0" leads to
        // TxtPrezzoU[0], the price box of the first row.
        for (int i = 0; i < DocProduttori::Righe; ++i) {
            const QString k = QString::number(i);
            if (r->campo == QLatin1String("QUANTITA") + k)
                campo = TxtQta[size_t(i)];
            else if (r->campo == QLatin1String("PREZZOU") + k)
                campo = TxtPrezzoU[size_t(i)];
            else if (r->campo == QLatin1String("IVA") + k)
                campo = TxtAliquota[size_t(i)];
        }
        campo->setFocus();
        return false;
    }
    // Asked only after the checks have passed, so the user does not confirm the date of an invoice
    // that would then be refused.
    if (!Campagna::confermaDataDocumento(Formato::leggiData(f.data), ContestoParametri::corrente(),
                                         Messaggi::corrente()))
        return false;
    // Declared outside the try block because the result is read after it. The store fails in two
    // ways: a DbError is recorded and reported with its reason, while an orderly refusal comes
    // back as ok == false with its own message.
    DocProduttori::EsitoMemorizza e;
    try {
        e = DocProduttori::Memorizza(db, f, m_proposta);
    } catch (const db::DbError &errore) {
        Messaggi::corrente().errore(Messaggi::conMotivo(
            QStringLiteral("La fattura non è stata salvata"),
            ErroriDatabase::Registra(errore, objectName(), QStringLiteral("CmdSalva_Click"))));
        return false;
    }
    if (!e.ok) {
        Messaggi::corrente().avviso(e.messaggio);
        TxtNDOC->setFocus();
        return false;
    }
    // The stored number can differ from the typed one. It must be in the box before returning,
    // because CmdStampa_Click() builds the printed document from the boxes.
    TxtNDOC->setText(QString::number(e.numero));
    // A message can accompany a successful store too; it is then shown as information and does not
    // stop the window from closing.
    if (!e.messaggio.isEmpty())
        Messaggi::corrente().informazione(e.messaggio);
    return true;
}

bool FrmProduttori_DocScarico::CmdSalva_Click()
{
    if (!memorizza())
        return false;
    accept();
    return true;
}

bool FrmProduttori_DocScarico::CmdStampa_Click()
{
    if (!memorizza())
        return false;
    // Gathered again after the store, not before it, so that the document carries the number
    // actually stored.
    const DocProduttori::Fattura f = fattura();
    DocProduttori::StampaEntrata(DocProduttori::Documento(ArchivioAperto::corrente().database(),
                                                          f.codProduttore, f.codDestinatario,
                                                          f.numero, f.data, f.righe, f.note));
    // The window closes without looking at a result from the print, since the invoice is already
    // in the archive by then.
    accept();
    return true;
}

void FrmProduttori_DocScarico::CmdNuovo_Click()
{
    // The outside customers' registry: the customer the user closed it on becomes the addressee;
    // left another way, the addressee stays.
    const auto scelto = Anagrafiche::ClientiEsterni(this);
    if (!scelto)
        return;
    // The code is entered as text and then confirmed. The details are reread explicitly, which
    // also covers picking the customer that was already the addressee.
    txtcodice()->setText(QString::number(*scelto));
    Destinatario->conferma();
    mostraDestinatario();
}

// Returning true consumes a key: Enter must not travel on to the dialog, and F2 is finished once
// the registry has closed. The focus event is only observed and still reaches the box.
bool FrmProduttori_DocScarico::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *casella = qobject_cast<QLineEdit *>(oggetto);
    if (casella && evento->type() == QEvent::FocusIn && casella != txtcodice())
        casella->selectAll();
    if (casella && evento->type() == QEvent::KeyPress) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (casella == txtcodice() && tasto->key() == Qt::Key_F2) {
            // An event filter is not a connection made through Guardia::collega, so the call is
            // wrapped here to get the same handling as the button.
            Guardia::esegui(objectName(), QStringLiteral("CmdNuovo_Click"),
                            [this] { CmdNuovo_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
