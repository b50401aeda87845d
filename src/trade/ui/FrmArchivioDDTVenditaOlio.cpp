/*
 * Shows stored oil sale transport documents one at a time and lets the user correct, print or
 * delete them and change the tank draws behind them. A description built before the window tells
 * the base class how to find, list and renumber documents; the window itself supplies the boxes
 * and the steps that depend on a document. Landing on a document fills the bound boxes first, and
 * from their codes the addressee, the two oil lists and the grid of draws are looked up.
 * Corrections go through the base class's check and write, while draws are stored at once by their
 * own buttons. The checks and writes belong to ArchivioDDTVenditaOlio; this code collects values
 * and shows the refusals.
 */
#include "trade/ui/FrmArchivioDDTVenditaOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Pulsanti.h"
#include "movements/DDTRitiro.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"
#include "tanks/ElencoPosture.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/TipiOlio.h"
#include "trade/ui/ElenchiOlio.h"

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

const QString ModuloArchivioOlio = QStringLiteral("FrmArchivioDDTVenditaOlio");

// Gathers what the base window needs for this archive as data and callbacks. The callbacks capture
// nothing and get the database as an argument, so they stay valid after this function returns and
// do not depend on the window being built.
FinestraArchivio::Descrizione descrizioneDdt()
{
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = QStringLiteral("Ddt ");
    d.domandaElimina =
        QStringLiteral("Eliminare il ddt di vendita olio e riportare l'olio in giacenza ?");
    d.titoloElimina = QStringLiteral("Elimina DDT");
    d.ricerca = RicercaArchivi::Origine{DDTVenditaOlio::Tabella, QStringLiteral("NDDT"),
                                        QStringLiteral("Data")};
    // Landing on a document always ends editing.
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    d.elenco = ArchivioDDTVenditaOlio::elenco;
    d.perNumero = [](db::Database &db, const QVariant &numero) {
        return ArchivioDDTVenditaOlio::perNumero(db, FUNZIONI::ValoreNumerico(numero));
    };
    d.lista = [](db::Database &db) {
        const ArchivioDDTVenditaOlio::Lista elenco = ArchivioDDTVenditaOlio::lista(db);
        FinestraArchivio::Descrizione::Lista l(2, elenco.sql);
        // The widths pair with the query's columns by position, and the footers in elenco.piedi by
        // the same index. A column added to the query needs a seventh width and a higher loop
        // bound, or it gets no entry here.
        const int larghezze[] = {945, 1454, 2200, 2085, 1470, 1700};
        for (int c = 0; c < 6; ++c)
            l.apertura.colonne.append({larghezze[c], {}, elenco.piedi.value(c)});
        l.apertura.filtro = true;
        // Each pair joins a column name of the list to the field of the document's row. The list
        // names must match the column names the query produces, because the callback below reads
        // the chosen row by "N°DDT".
        l.chiave = {{QStringLiteral("N°DDT"), QStringLiteral("NDDT")},
                    {QStringLiteral("Data"), QStringLiteral("Data")}};
        l.documento = [](db::Database &dati, const QVariantMap &campi) {
            return ArchivioDDTVenditaOlio::perNumero(
                dati, campi.value(QStringLiteral("N°DDT")).toLongLong());
        };
        return l;
    };
    // A corrected number is carried into the series; a date corrected outside the open season
    // is asked about, as at the entry.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione::perModulo(
        QStringLiteral("NDDT"), QStringLiteral("Data"),
        QStringLiteral("Il DDT non è più in archivio: chiudere e riaprire l'archivio."),
        ArchivioDDTVenditaOlio::registraCorrezione);
    // The destination tank's load is checked again inside the write transaction: another
    // workstation may have sold its oil since the check before the questions.
    d.numerazione->registra = [](db::Database &db,
                                 const FinestraArchivio::Descrizione::Numerazione::Correzione &c,
                                 const std::function<void(qint32)> &scrivi) {
        // The ID comes from the row as it was read, the tank and the quantity from the corrected
        // row, so the new values are checked against the document already stored. The writing
        // callback is handed on so that check, number and row are handled in one call.
        return ArchivioDDTVenditaOlio::registraCorrezione(
            db, c.letta.valore(QStringLiteral("ID")).toLongLong(),
            c.corretta.valore(QStringLiteral("IDPosturaDest")),
            FUNZIONI::ValoreNumerico(c.corretta.valore(QStringLiteral("Quantita"))), c.estremi,
            scrivi);
    };
    return d;
}

} // namespace

// The order matters: costruisci creates the boxes that mostraDocumento and atterra use, so
// rileggi, which shows a document, can only come last. Running it here and not in the base
// constructor also lets the virtual calls reach this class's overrides.
FrmArchivioDDTVenditaOlio::FrmArchivioDDTVenditaOlio(QWidget *parent)
    : FinestraArchivio(ArchivioSchede(DDTVenditaOlio::Tabella, QStringLiteral("ID")),
                       descrizioneDdt(), parent)
{
    setObjectName(ModuloArchivioOlio);
    setWindowTitle(QStringLiteral(" Archivio DDT Vendita Olio"));
    m_selettoreFinestra = std::make_unique<SelettoreFinestra>(this);
    // Tanks are chosen through m_selettore alone; the unique_ptr only owns the default selector.
    // impostaSelettore replaces the plain pointer without taking ownership, so whoever passes
    // another selector must keep it alive as long as this window may use it.
    m_selettore = m_selettoreFinestra.get();
    costruisci();
    rileggi();
}

QWidget *FrmArchivioDDTVenditaOlio::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioDDTVenditaOlio(principale);
}

// Builds the widgets, binds them to the fields of the row and connects the buttons, in that order,
// since binding and connecting need the widgets to exist. It runs once, from the constructor.
void FrmArchivioDDTVenditaOlio::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    radice->addWidget(LblCurrentRecord);

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    auto *g = new QGridLayout(Frame);
    auto casella = [this](const char *nome) {
        auto *t = new QLineEdit(Frame);
        t->setObjectName(QLatin1String(nome));
        return t;
    };
    auto combo = [this](const char *nome, bool modificabile) {
        auto *c = new QComboBox(Frame);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(modificabile);
        return c;
    };
    // Puts a label in column c and its widget in the next one, stretched over larghezza columns.
    // TxtVettore at row 7, column 4, width 2 has its label in column 4 and its box in columns 5
    // and 6. The label is made without a parent; the layout gives it to Frame.
    auto metti = [g](const QString &etichetta, QWidget *w, int r, int c, int larghezza = 1) {
        g->addWidget(new QLabel(etichetta), r, c);
        g->addWidget(w, r, c + 1, 1, larghezza);
    };
    TxtNddt = casella("TxtNddt");
    TxtData = casella("TxtData");
    TxtCausaleScarico = casella("TxtCausaleScarico");
    TxtCausaleScarico->setMaxLength(4);
    Check1 = new QCheckBox(QStringLiteral("Fatturato"), Frame);
    Check1->setObjectName(QStringLiteral("Check1"));
    metti(QStringLiteral("N° DDT :"), TxtNddt, 0, 0);
    metti(QStringLiteral("DATA DDT :"), TxtData, 0, 2);
    metti(QStringLiteral("CS :"), TxtCausaleScarico, 0, 4);
    g->addWidget(Check1, 0, 6);

    txtcodice = casella("txtcodice");
    TxtCognome = casella("TxtCognome");
    txtindirizzo = casella("txtindirizzo");
    TxtCap = casella("TxtCap");
    TxtCitta = casella("TxtCitta");
    txtprov = casella("txtprov");
    TXTCF = casella("TXTCF");
    TxtPiva = casella("TxtPiva");
    // The addressee is the registry's row: shown, never edited here.
    for (QLineEdit *t :
         {txtcodice, TxtCognome, txtindirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva}) {
        t->setReadOnly(true);
        // Without focus the Tab key skips these boxes and moves through the fields that can be
        // corrected. The first of them, txtcodice, is bound to the row, and the other seven are
        // filled by atterra from that code.
        t->setFocusPolicy(Qt::NoFocus);
    }
    metti(QStringLiteral("Codice :"), txtcodice, 1, 0);
    metti(QStringLiteral("Ragione Sociale :"), TxtCognome, 1, 2, 3);
    metti(QStringLiteral("Indirizzo :"), txtindirizzo, 2, 0, 3);
    metti(QStringLiteral("Cap :"), TxtCap, 2, 4);
    metti(QStringLiteral("Città :"), TxtCitta, 3, 0, 3);
    metti(QStringLiteral("Prov :"), txtprov, 3, 4);
    metti(QStringLiteral("C.F. :"), TXTCF, 4, 0, 3);
    metti(QStringLiteral("P.iva :"), TxtPiva, 4, 4);
    TxtDestinazione = casella("TxtDestinazione");
    metti(QStringLiteral("Dest. :"), TxtDestinazione, 5, 0, 5);

    CmbDescrizione = combo("CmbDescrizione", false);
    CmbTipoOlive = combo("CmbTipoOlive", false);
    // The two lists above are not bound to the row; these hidden boxes are. atterra turns the
    // stored codes into a selection, and the activated handlers turn a user's choice back into
    // codes. A change to one direction needs the same change in the other.
    TxtCodTipoOlio = casella("TxtCodTipoOlio");
    TxtCodTipoOlive = casella("TxtCodTipoOlive");
    TxtCodTipoOlio->hide();
    TxtDescTipoOlio = casella("TxtDescTipoOlio");
    TxtDescTipoOlio->hide();
    TxtCodTipoOlive->hide();
    TxtQta = casella("TxtQta");
    TxtCausale = casella("TxtCausale");
    TxtTrasportoAMezzo = combo("TxtTrasportoAMezzo", true);
    TxtTrasportoAMezzo->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    // The carrier names are read once, while the window is built, so a carrier added later appears
    // when the window is opened again. The list is editable: a name missing from it can still be
    // typed.
    TxtVettore = combo("TxtVettore", true);
    TxtVettore->addItems(DDTRitiro::vettori(database()));
    TxtAnnotazioni = casella("TxtAnnotazioni");
    TxtAspettoBeni = casella("TxtAspettoBeni");
    TxtNFusti = casella("TxtNFusti");
    Text2 = casella("Text2");
    Text1 = casella("Text1");
    metti(QStringLiteral("Tipo Olio :"), CmbDescrizione, 6, 0);
    metti(QStringLiteral("Tipo Olive :"), CmbTipoOlive, 6, 2);
    metti(QStringLiteral("Qtà :"), TxtQta, 6, 4);
    metti(QStringLiteral("Causale Trasporto  :"), TxtCausale, 7, 0);
    metti(QStringLiteral("Trasporto a mezzo : "), TxtTrasportoAMezzo, 7, 2);
    metti(QStringLiteral("Vettore :"), TxtVettore, 7, 4, 2);
    metti(QStringLiteral("Annotazioni             :"), TxtAnnotazioni, 8, 0, 5);
    metti(QStringLiteral("AspettoBeni           :"), TxtAspettoBeni, 9, 0);
    metti(QStringLiteral("Num. Fusti  :"), TxtNFusti, 9, 2);
    metti(QStringLiteral("Lotto Confezionato:"), Text2, 10, 0);
    metti(QStringLiteral("Postura Dest. Conf:"), Text1, 10, 2);

    // Four columns are visible; the key of each draw is kept out of sight in the first cell, where
    // caricaPosture puts it and CmdEliminaPostura_Click reads it.
    TDBGrid1 = new QTableWidget(0, 4, Frame);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Lotto"), QStringLiteral("Postura"),
                                         QStringLiteral("Descrizione"),
                                         QStringLiteral("Quantità")});
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);
    TDBGrid1->setMinimumHeight(100);
    CmdAggiungiPostura =
        Controlli::pulsante(Frame, "CmdAggiungiPostura", QStringLiteral("Aggiungi"));
    CmdEliminaPostura = Controlli::pulsante(Frame, "CmdEliminaPostura", QStringLiteral("Elimina"));
    g->addWidget(new QLabel(QStringLiteral("Posture Origine:")), 11, 0, Qt::AlignTop);
    g->addWidget(TDBGrid1, 11, 1, 2, 5);
    g->addWidget(CmdAggiungiPostura, 11, 6);
    g->addWidget(CmdEliminaPostura, 12, 6, Qt::AlignTop);
    radice->addWidget(Frame, 1);
    setCorniceModifica(Frame, TxtData);

    // From here each box is tied to a field of the current row. atterra, codiceTipoOlio and
    // ControlloScheda read these boxes rather than the row, so they depend on the binding having
    // filled them.
    lega(TxtNddt, QStringLiteral("NDDT"));
    legaData(TxtData, QStringLiteral("Data"));
    lega(TxtCausaleScarico, QStringLiteral("CausaleScarico"));
    lega(Check1, QStringLiteral("Fatturato"));
    lega(txtcodice, QStringLiteral("IdClienteEsterno"));
    lega(TxtDestinazione, QStringLiteral("DestinazioneMerci"));
    lega(TxtCodTipoOlio, QStringLiteral("TipoOlio"));
    lega(TxtDescTipoOlio, QStringLiteral("Descrizione"));
    lega(TxtCodTipoOlive, QStringLiteral("TipoOlive"));
    lega(TxtQta, QStringLiteral("Quantita"));
    lega(TxtCausale, QStringLiteral("Causale"));
    lega(TxtTrasportoAMezzo, QStringLiteral("AMezzo"));
    lega(TxtVettore, QStringLiteral("Vettore"));
    lega(TxtAnnotazioni, QStringLiteral("Annotazioni"));
    lega(TxtAspettoBeni, QStringLiteral("ASPETTOBENI"));
    lega(TxtNFusti, QStringLiteral("NFUSTI"));
    lega(Text2, QStringLiteral("LOTTO"));
    lega(Text1, QStringLiteral("IDPOSTURADEST"));

    radice->addLayout(rigaPulsanti());

    Guardia::collega(CmdAggiungiPostura, &QPushButton::clicked, this,
                     [this] { CmdAggiungiPostura_Click(); });
    Guardia::collega(CmdEliminaPostura, &QPushButton::clicked, this,
                     [this] { CmdEliminaPostura_Click(); });
    // A choice in a list writes its position; typed text writes nothing.
    connect(CmbDescrizione, &QComboBox::activated, this, [this](int i) {
        // The category's id and its name, which the document prints.
        TxtCodTipoOlio->setText(CmbDescrizione->itemData(i).toString());
        // The name is stored beside the id, so both boxes must change together. The activated
        // signal comes from the user's choice and not from setCurrentIndex, so the selections
        // atterra makes while showing a document do not write into the bound boxes.
        TxtDescTipoOlio->setText(CmbDescrizione->itemText(i));
    });
    // The position in the list is itself the stored code, so the order in which riempiTipiOlive
    // fills the list is part of the data: reordering it would change the meaning of documents
    // already saved.
    connect(CmbTipoOlive, &QComboBox::activated, this,
            [this](int i) { TxtCodTipoOlive->setText(QString::number(i)); });
    // textEdited fires for typing and not for setText, so writing the capitals back does not call
    // this handler again. setText moves the cursor to the end, hence the saved position: typing b
    // between A and C gives ABC with the cursor still at 2, after the B.
    connect(TxtCausaleScarico, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = TxtCausaleScarico->cursorPosition();
        TxtCausaleScarico->setText(t.toUpper());
        TxtCausaleScarico->setCursorPosition(pos);
    });
}

// Returns -1 when no document is shown. caricaPosture and CmdAggiungiPostura_Click test for a
// negative id and stop before touching the database.
qint64 FrmArchivioDDTVenditaOlio::idCorrente() const
{
    return haScheda() ? chiaveCorrente().toLongLong() : -1;
}

void FrmArchivioDDTVenditaOlio::mostraDocumento()
{
    atterra();
    caricaPosture();
}

// Fills what the row does not hold itself: the addressee's details and the selections of the two
// lists. It starts from the text of the bound boxes, so these must already show the current
// document.
void FrmArchivioDDTVenditaOlio::atterra()
{
    const bool vuoto = posizione() < 0;
    db::Database &db = database();
    for (QLineEdit *t : {TxtCognome, txtindirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva})
        t->clear();
    bool ok = false;
    const qint64 codice = txtcodice->text().trimmed().toLongLong(&ok);
    // The addressee's boxes were cleared above, so an empty archive, a code that is not a number
    // or a code without a customer leaves them blank and does not show the previous document's
    // customer.
    if (!vuoto && ok) {
        auto st = db.query(QStringLiteral("SELECT RagioneS, Indirizzo, Cap, Citta, Prov, CF, PIVA"
                                          " FROM \"Clienti Esterni\" WHERE Codice = ?"),
                           {codice});
        if (st.next()) {
            int i = 0;
            // Boxes and selected columns pair by position: value 0, RagioneS, goes into TxtCognome
            // and value 6, PIVA, into TxtPiva. The order here and in the SELECT must change
            // together.
            for (QLineEdit *t :
                 {TxtCognome, txtindirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva})
                t->setText(FUNZIONI::TestoNonNullo(st.value(i++)));
        }
    }
    ElenchiOlio::riempiTipiOlive(CmbTipoOlive);
    // An empty or unreadable code converts to 0 and selects the first entry; any other number
    // selects the second.
    CmbTipoOlive->setCurrentIndex(TxtCodTipoOlive->text().trimmed().toInt() == 0 ? 0 : 1);
    ElenchiOlio::riempiTipiOlio(db, CmbDescrizione);
    const qint64 tipo = TxtCodTipoOlio->text().trimmed().toLongLong(&ok);
    // A code missing from the list makes findData return -1, which leaves the list without a
    // selection. The hidden box keeps the code, so a document whose category is no longer listed
    // is not changed by being shown.
    CmbDescrizione->setCurrentIndex(ok ? CmbDescrizione->findData(tipo) : -1);
}

// Reads the hidden box and not the list's selection, so a stored category that the list no longer
// offers is still returned. An empty box fails the conversion and gives -1, which keeps it apart
// from a category numbered 0.
qint32 FrmArchivioDDTVenditaOlio::codiceTipoOlio() const
{
    bool ok = false;
    const qint32 tipo = TxtCodTipoOlio->text().trimmed().toInt(&ok);
    return ok ? tipo : -1;
}

// Rebuilds the grid from the table each time rather than patching rows, so after a draw is added
// or removed it shows what is stored. The rows are dropped before the id is tested, which leaves
// an empty grid when there is no document.
void FrmArchivioDDTVenditaOlio::caricaPosture()
{
    TDBGrid1->setRowCount(0);
    const qint64 id = idCorrente();
    if (id < 0)
        return;
    // The LEFT JOIN keeps a draw visible even if its tank has no row in Posture; only the
    // description is then blank.
    auto st = database().query(
        QStringLiteral("SELECT p.ID, p.Lotto, p.IDPostura, Posture.Descrizione, p.Quantita"
                       " FROM DDTVenditaOlioPosture p LEFT JOIN Posture ON p.IDPostura = Posture.ID"
                       " WHERE p.IDDDT = ? ORDER BY p.ID"),
        {id});
    while (st.next()) {
        const int r = TDBGrid1->rowCount();
        TDBGrid1->insertRow(r);
        for (int c = 0; c < 4; ++c) {
            // Field 0 is the draw's key, so the visible columns are shifted by one: grid column 0
            // shows field 1, Lotto, and column 3 shows field 4, Quantita.
            auto *cella = new QTableWidgetItem(FUNZIONI::TestoNonNullo(st.value(c + 1)));
            if (c == 0)
                cella->setData(Qt::UserRole, st.value(0));
            TDBGrid1->setItem(r, c, cella);
        }
    }
}

// Tries the deletion's conditions and reports the refusal without deleting. A database error also
// answers false, so a check that could not be completed stops the deletion.
bool FrmArchivioDDTVenditaOlio::eliminabile(qint64 id)
{
    Messaggi &messaggi = Messaggi::corrente();
    try {
        QString rifiuto;
        const auto esito = ArchivioDDTVenditaOlio::provaEliminazione(database(), id, &rifiuto);
        if (esito == ArchivioDDTVenditaOlio::EsitoEliminazione::Fatturato) {
            messaggi.informazione(ArchivioDDTVenditaOlio::MessaggioFatturato);
            return false;
        }
        if (esito == ArchivioDDTVenditaOlio::EsitoEliminazione::Giacenza) {
            messaggi.avviso(rifiuto);
            return false;
        }
    } catch (const db::DbError &e) {
        messaggi.errore(
            ErroriDatabase::Registra(e, ModuloArchivioOlio, QStringLiteral("cmdelimina_Click")));
        return false;
    }
    return true;
}

// The outcomes of eliminabile are handled a second time because the document can be invoiced, or
// its oil drawn, while the question is on screen. Each failure reads the archive again on the same
// id, so the user sees the document as it now stands.
bool FrmArchivioDDTVenditaOlio::eliminaDocumento(qint64 id)
{
    Messaggi &messaggi = Messaggi::corrente();
    try {
        QString rifiuto;
        const auto esito = ArchivioDDTVenditaOlio::elimina(database(), id, &rifiuto);
        if (esito == ArchivioDDTVenditaOlio::EsitoEliminazione::Fatturato) {
            // An invoiced document stays, shown as it was.
            messaggi.informazione(ArchivioDDTVenditaOlio::MessaggioFatturato);
            rileggi(id);
            return false;
        }
        if (esito == ArchivioDDTVenditaOlio::EsitoEliminazione::Giacenza) {
            messaggi.avviso(rifiuto);
            rileggi(id);
            return false;
        }
    } catch (const db::DbError &e) {
        messaggi.errore(
            ErroriDatabase::Registra(e, ModuloArchivioOlio, QStringLiteral("cmdelimina_Click")));
        rileggi(id);
        return false;
    }
    return true;
}

void FrmArchivioDDTVenditaOlio::CmdAggiungiPostura_Click()
{
    const qint64 id = idCorrente();
    if (id < 0)
        return;
    Messaggi &messaggi = Messaggi::corrente();
    db::Database &db = database();
    // What remains is worked out from the quantity now in the box, including a correction not yet
    // saved. At zero or below, the document is already covered and no tank is asked for.
    const qint64 resta = ArchivioDDTVenditaOlio::daPrelevare(db, id, TxtQta->text());
    if (resta <= 0) {
        messaggi.informazione(DDTVenditaOlio::MessaggioGiaScaricato);
        return;
    }
    // The remainder is 64 bits wide and the selector takes 32, so it is capped before the cast:
    // 3000000000 becomes 2147483647, where a plain cast would give a negative quantity.
    qint32 quantita = qint32(std::min<qint64>(resta, std::numeric_limits<qint32>::max()));
    // A selection that does not convert to a number gives 0, so the test below treats it like a
    // cancelled choice and nothing is drawn.
    const qint32 postura =
        m_selettore->seleziona(quantita, ElencoPosture::Scarico, QString()).toInt();
    if (postura <= 0)
        return;
    // The draft serves only to carry the oil type into the tank check; the other fields keep their
    // defaults. An empty type box passes -1.
    DDTVenditaOlio::Bozza tipo;
    tipo.tipoOlio = codiceTipoOlio();
    const QString rifiuto = DDTVenditaOlio::controllaPostura(db, tipo, postura);
    if (!rifiuto.isEmpty()) {
        messaggi.informazione(rifiuto);
        return;
    }
    // Cancelling the prompt and confirming it empty both end here, before anything is written: a
    // draw needs a lot.
    const auto lotto = messaggi.input(QStringLiteral("Lotto:"), QStringLiteral("Torchivar"), {});
    if (!lotto || lotto->isEmpty())
        return;
    try {
        if (const QString oltre =
                ArchivioDDTVenditaOlio::aggiungiPrelievo(db, id, postura, quantita, *lotto);
            !oltre.isEmpty())
            messaggi.informazione(oltre);
    } catch (const db::DbError &e) {
        messaggi.errore(ErroriDatabase::Registra(e, ModuloArchivioOlio,
                                                 QStringLiteral("CmdAggiungiPostura_Click")));
    }
    // Reached after success, after a message and after a database error alike, so the grid matches
    // the table in each case.
    caricaPosture();
}

void FrmArchivioDDTVenditaOlio::CmdEliminaPostura_Click()
{
    const int riga = TDBGrid1->currentRow();
    if (riga < 0)
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare?"), QStringLiteral("Elimina DDT"),
                                      Messaggi::Icona::Esclamazione, true))
        return;
    // The key comes from the first cell's hidden data, not from the row number, which is only a
    // position on screen. The grid is then read again.
    ArchivioDDTVenditaOlio::eliminaPrelievo(
        database(), TDBGrid1->item(riga, 0)->data(Qt::UserRole).toLongLong());
    caricaPosture();
}

bool FrmArchivioDDTVenditaOlio::stampaDocumento(bool anteprima)
{
    // A correction was written first (or refused, and nothing prints): what prints is stored.
    DocumentoStampa doc;
    if (!DDTVenditaOlio::compila(doc, database(), qint32(idCorrente())))
        return false;
    // Preview and print share the same compiled document and stored settings; only ModoAnteprima
    // differs. When the document cannot be compiled the method has already returned false.
    auto impostazioni = Stampa::ImpostaStampa(QString::fromLatin1(DDTVenditaOlio::CodiceStampa));
    impostazioni.ModoAnteprima = anteprima;
    return Stampa::StampaDDT(doc, false, impostazioni);
}

// Builds the correction from the boxes, leaving the row it is handed unused, and passes it with
// the document's id to controlla. An empty message means the correction is accepted. Numbers and
// dates travel as typed text, so controlla is the one to judge them.
bool FrmArchivioDDTVenditaOlio::ControlloScheda(const Scheda &, QString &MsgErr)
{
    ArchivioDDTVenditaOlio::Correzione c;
    c.numero = TxtNddt->text();
    c.data = TxtData->text();
    c.causaleScarico = TxtCausaleScarico->text();
    c.quantita = TxtQta->text();
    c.posturaDestinazione = Text1->text();
    c.tipoOlio = codiceTipoOlio();
    c.tipoOlive = TxtCodTipoOlive->text().trimmed().toInt();
    c.fatturato = Check1->isChecked();
    MsgErr = ArchivioDDTVenditaOlio::controlla(database(), idCorrente(), c);
    return MsgErr.isEmpty();
}

// ActivationChange arrives both when the window gains and when it loses activation; isActiveWindow
// keeps only the gain, and an enabled Frame means editing is on. If assesta refuses, the window
// stays in editing so the correction is not lost. The base handler runs in every case.
void FrmArchivioDDTVenditaOlio::changeEvent(QEvent *e)
{
    // Coming back from another window ends editing, after settling it.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && Frame->isEnabled())
        Guardia::esegui(ModuloArchivioOlio, QStringLiteral("Form_Activate"), [this] {
            if (assesta())
                chiudiModifica();
        });
    FinestraArchivio::changeEvent(e);
}
