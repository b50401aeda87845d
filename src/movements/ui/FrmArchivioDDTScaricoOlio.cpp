/*
 * Shows the stored oil withdrawal documents one at a time, for reading, changing, printing and
 * deleting. descrizioneDdt gives the base window FinestraArchivio its texts, queries and
 * functions; costruisci binds the fields edited in place to their columns with lega, and
 * mostraDocumento fills the others from the archive. Number, date and quantity are not typed in
 * place: eventFilter turns a key in one of them into a question, and the matching method passes
 * the answer to ArchivioDDTScarico and reloads the same document.
 */
#include "movements/ui/FrmArchivioDDTScaricoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "movements/ArchivioDDTScarico.h"
#include "movements/DDTRitiro.h"
#include "movements/RigheScarico.h"
#include "movements/StampaDDTScarico.h"
#include "printing/StampaDDT.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
const QString Modulo = QStringLiteral("FrmArchivioDDTScaricoOlio");

// Builds what the base window needs to know about DDTSCARICO. The functions in it capture nothing
// and receive the database as an argument, so the description can be made in the constructor's
// initializer list, before the window's own fields exist.
FinestraArchivio::Descrizione descrizioneDdt()
{
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = QStringLiteral("Ddt ");
    d.domandaElimina = ArchivioDDTScarico::domandaElimina();
    d.titoloElimina = QStringLiteral("Elimina DDT");
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("DDTSCARICO"), QStringLiteral("NDDT"),
                                        QStringLiteral("Data")};
    // Moving to another document always ends editing.
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    d.elenco = ArchivioDDTScarico::elenco;
    // The first document with that number in the window's order; a number with decimals
    // names none.
    d.perNumero = [](db::Database &db, const QVariant &numero) -> std::optional<qint64> {
        // The test comes before the cast, which would otherwise cut 12.5 down to 12 and open
        // document 12.
        const double cercato = FUNZIONI::ValoreNumerico(numero);
        if (cercato != std::floor(cercato))
            return std::nullopt;
        return ArchivioDDTScarico::perNumero(db, static_cast<qint64>(cercato));
    };
    d.elimina = ArchivioDDTScarico::elimina;
    d.moduloElimina = Modulo;
    d.lista = [](db::Database &db) {
        // Read when the function runs, not when the description is built, so the totals follow
        // changes made while the window is open.
        const auto t = ArchivioDDTScarico::totali(db);
        FinestraArchivio::Descrizione::Lista l;
        ElencoDocumenti::Apertura &a = l.apertura;
        a.tipo = 0;
        a.sql = ArchivioDDTScarico::queryElenco();
        // The first two entries carry the label and the count of documents, the last the summed
        // quantity, written with the same pattern that entry names.
        a.colonne = {{989, {}, QStringLiteral("Tot Doc :")},
                     {989, {}, QString::number(t.documenti)},
                     {2850, {}, {}},
                     {1365, {}, {}},
                     {2385, {}, {}},
                     {795, QStringLiteral("###,###,##0"),
                      Formato::numero(t.quantita, QStringLiteral("###,###,##0"))}};
        // l.documento looks its values up under these same two names, N°DDT and Data, so a rename
        // has to be made in both places.
        l.chiave = {{QStringLiteral("N°DDT"), QStringLiteral("NDDT")},
                    {QStringLiteral("Data"), QStringLiteral("Data")}};
        l.documento = [](db::Database &dati, const QVariantMap &campi) {
            // The first ten characters are the ISO day, whether or not a time follows: 2015-11-08
            // 00:00:00 gives 8 November 2015.
            const QDate giorno = QDate::fromString(
                campi.value(QStringLiteral("Data")).toString().left(10), Qt::ISODate);
            // More than one document can bear the same number, so the day of the chosen row is
            // passed along to pick it out.
            return ArchivioDDTScarico::perNumero(
                dati, campi.value(QStringLiteral("N°DDT")).toLongLong(), giorno);
        };
        return l;
    };
    return d;
}
} // namespace

FrmArchivioDDTScaricoOlio::FrmArchivioDDTScaricoOlio(qint64 rowid, QWidget *parent)
    : FinestraArchivio(ArchivioSchede(QStringLiteral("DDTSCARICO"), QStringLiteral("rowid")),
                       descrizioneDdt(), parent)
{
    setObjectName(QStringLiteral("FrmArchivioDDTScaricoOlio"));
    setWindowTitle(QStringLiteral(" Archivio DDT Scarico Olio"));
    // The widgets have to exist before rileggi, because showing a document clears and fills them
    // through their pointers.
    costruisci();
    rileggi(rowid);
}

// Opens the window on the document that argomento names. Empty text, or TIMER in upper or lower
// case, leaves the rowid at 0, which asks for no particular document. Text that matches no
// document shows a message and returns null, so the caller must be ready to get no window.
QWidget *FrmArchivioDDTScaricoOlio::Crea(QWidget *principale, const QString &argomento)
{
    auto &db = database();
    RigheScarico::assicuraTipoDocumento(db);
    qint64 rowid = 0;
    const QString a = argomento.trimmed();
    if (!a.isEmpty() && a.compare(QLatin1String("TIMER"), Qt::CaseInsensitive) != 0) {
        const auto trovato = ArchivioDDTScarico::perArgomento(db, a);
        if (!trovato) {
            Messaggi::corrente().informazione(
                QStringLiteral("Impossibile aprire il ddt associato"));
            return nullptr;
        }
        rowid = *trovato;
    }
    return new FrmArchivioDDTScaricoOlio(rowid, principale);
}

// Creates the widgets from top to bottom. A field handed to lega is tied to the column named
// there; the number, the date, the quantity and the addressee's fields are not, and
// mostraDocumento has to fill them.
void FrmArchivioDDTScaricoOlio::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    // Each box made here sends its events through eventFilter, which tells the boxes apart by
    // pointer. One made without it would raise no question on a key and would not select its text
    // on focus.
    auto casella = [this](const char *nome, QWidget *padre) {
        auto *t = new QLineEdit(padre);
        t->setObjectName(QLatin1String(nome));
        t->installEventFilter(this);
        return t;
    };
    auto *testa = new QHBoxLayout;
    TxtNddt = casella("TxtNddt", this);
    Txtdata = casella("Txtdata", this);
    testa->addWidget(new QLabel(QStringLiteral("N° DDT :"), this));
    testa->addWidget(TxtNddt);
    testa->addWidget(new QLabel(QStringLiteral("DATA DDT :"), this));
    testa->addWidget(Txtdata);
    testa->addWidget(LblCurrentRecord);
    radice->addLayout(testa);

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    auto *g = new QGridLayout(Frame);
    int r = 0;
    // The row counter is captured by reference and grows with each call, so the order of the calls
    // is the order on the screen. The labels are read as UTF-8 because some hold accented letters.
    auto riga = [&](const char *etichetta, QWidget *w) {
        g->addWidget(new QLabel(QString::fromUtf8(etichetta), Frame), r, 0);
        g->addWidget(w, r, 1);
        ++r;
    };
    txtcodice = casella("txtcodice", Frame);
    TxtCognome = casella("TxtCognome", Frame);
    TxtNome = casella("TxtNome", Frame);
    txtindirizzo = casella("txtindirizzo", Frame);
    TxtCitta = casella("TxtCitta", Frame);
    TXTCF = casella("TXTCF", Frame);
    TxtPiva = casella("TxtPiva", Frame);
    // The code comes from the document and the rest from the producer's row, and none of them is
    // bound to a column, so they are for reading only.
    for (QLineEdit *t : {txtcodice, TxtCognome, TxtNome, txtindirizzo, TxtCitta, TXTCF, TxtPiva})
        t->setReadOnly(true);
    riga("Codice :", txtcodice);
    riga("Cognome :", TxtCognome);
    riga("Nome :", TxtNome);
    riga("Indirizzo :", txtindirizzo);
    riga("Città :", TxtCitta);
    riga("C.F. :", TXTCF);
    riga("P.iva :", TxtPiva);
    TxtQta = casella("TxtQta", Frame);
    // Not bound to a column: the quantity changes through cambiaQuantita, which eventFilter
    // starts.
    riga("Quantità (Kg ) :", TxtQta);
    for (int i = 0; i < 6; ++i) {
        TxtDescrizione[i] = casella("TxtDescrizione", Frame);
        // casella has given all six boxes the same object name, so each gets its own here, counted
        // from 1: index 0 becomes TxtDescrizione1 and is bound to Descrizione1.
        TxtDescrizione[i]->setObjectName(QStringLiteral("TxtDescrizione%1").arg(i + 1));
        lega(TxtDescrizione[i], QStringLiteral("Descrizione%1").arg(i + 1));
        riga("Descrizione :", TxtDescrizione[i]);
    }
    TxtDestinazione = casella("TxtDestinazione", Frame);
    lega(TxtDestinazione, QStringLiteral("DESTINAZIONE"));
    riga("Destinazione Merci :", TxtDestinazione);
    TxtTrasportoAMezzo = new QComboBox(Frame);
    TxtTrasportoAMezzo->setObjectName(QStringLiteral("TxtTrasportoAMezzo"));
    // Editable, so a text other than the three entries can be typed.
    TxtTrasportoAMezzo->setEditable(true);
    TxtTrasportoAMezzo->addItems(
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    lega(TxtTrasportoAMezzo, QStringLiteral("TRASPORTO"));
    riga("Trasporto a mezzo : ", TxtTrasportoAMezzo);
    TxtVettore = new QComboBox(Frame);
    TxtVettore->setObjectName(QStringLiteral("TxtVettore"));
    TxtVettore->setEditable(true);
    // The carriers offered are read once, while the window is being built.
    TxtVettore->addItems(DDTRitiro::vettori(database()));
    lega(TxtVettore, QStringLiteral("VETTORE"));
    riga("Vettore :", TxtVettore);
    TxtCausale = casella("TxtCausale", Frame);
    lega(TxtCausale, QStringLiteral("CAUSALE"));
    riga("Causale Trasporto  :", TxtCausale);
    TxtAnnotazioni = casella("TxtAnnotazioni", Frame);
    lega(TxtAnnotazioni, QStringLiteral("ANNOTAZIONI"));
    riga("Annotazioni             :", TxtAnnotazioni);
    TxtColli = casella("TxtColli", Frame);
    lega(TxtColli, QStringLiteral("Colli"));
    riga("Totale colli  :", TxtColli);
    txtAspettoBeni = casella("txtAspettoBeni", Frame);
    lega(txtAspettoBeni, QStringLiteral("AspettoBeni"));
    riga("Aspetto beni            :", txtAspettoBeni);
    radice->addWidget(Frame);
    setCorniceModifica(Frame, Txtdata);

    radice->addLayout(rigaPulsanti());
}

// The rowid of the document shown, or 0 when there is none.
qint64 FrmArchivioDDTScaricoOlio::rowidCorrente() const
{
    return haScheda() ? chiaveCorrente().toLongLong() : 0;
}

// Fills the fields that are not bound to a column. They are cleared first, so an empty archive or
// a document that cannot be read leaves them blank instead of showing the previous document's
// values.
void FrmArchivioDDTScaricoOlio::mostraDocumento()
{
    const qint64 corrente = rowidCorrente();
    const bool vuoto = ordine().vuoto() || !haScheda();
    for (QLineEdit *t : {TxtNddt, Txtdata, TxtQta, txtcodice, TxtCognome, TxtNome, txtindirizzo,
                         TxtCitta, TXTCF, TxtPiva})
        t->clear();
    if (vuoto)
        return;
    const auto d = ArchivioDDTScarico::leggi(database(), corrente);
    if (!d)
        return;
    TxtNddt->setText(QString::number(d->numero));
    Txtdata->setText(Formato::data(d->data));
    TxtQta->setText(Formato::testoNumero(d->olio));
    txtcodice->setText(d->produttore);
    // Without ancheZero, a document whose producer code is 0 shows no addressee here.
    mostraDestinatario(d->produttore, false);
}

// Looks the addressee up again when the code box loses the focus. Here ancheZero is true, so code
// 0 brings up the row of code 0, unlike the first display in mostraDocumento.
void FrmArchivioDDTScaricoOlio::txtcodice_LostFocus()
{
    if (haScheda())
        mostraDestinatario(txtcodice->text(), true);
}

void FrmArchivioDDTScaricoOlio::mostraDestinatario(const QString &codice, bool ancheZero)
{
    const auto p = StampaDDTScarico::leggiProduttore(database(), codice, ancheZero);
    TxtCognome->setText(p.cognome);
    TxtNome->setText(p.nome);
    txtindirizzo->setText(p.indirizzo);
    // Postcode, town and province share one box: 06049, Spoleto and PG read "06049 Spoleto PG".
    TxtCitta->setText(p.cap + QLatin1Char(' ') + p.citta + QLatin1Char(' ') + p.prov);
    TXTCF->setText(p.cf);
    TxtPiva->setText(p.piva);
}

// Gives false before anything is sent when the document's row is missing, which includes rowid 0;
// otherwise the result is that of StampaDDT. Preview and print use the same record and differ only
// in ModoAnteprima.
bool FrmArchivioDDTScaricoOlio::stampaDocumento(bool anteprima)
{
    DocumentoStampa doc;
    if (!StampaDDTScarico::compilaDaArchivio(doc, database(), rowidCorrente()))
        return false;
    auto impostazioni = Stampa::ImpostaStampa(QString::fromLatin1(StampaDDTScarico::CodiceStampa));
    impostazioni.ModoAnteprima = anteprima;
    return Stampa::StampaDDT(doc, false, impostazioni);
}

// Asks for a new date and leaves the checks and the writing to ArchivioDDTScarico. If assesta
// refuses, nothing is asked. A cancelled question is not dropped here: it goes on as empty text,
// and the archive's function decides what that means.
void FrmArchivioDDTScaricoOlio::cambiaData()
{
    if (!assesta())
        return;
    const auto risposta =
        Messaggi::corrente().input(QStringLiteral("Inserire la nuova data per questo ddt :"),
                                   QStringLiteral("Modifica DATA DDT SCARICO OLIO"), QString());
    // Taken before the change, so the reload returns to this document even if its new date gives
    // it another place in the order.
    const qint64 rowid = rowidCorrente();
    const auto &parametri = ContestoParametri::corrente();
    const auto e = ArchivioDDTScarico::cambiaData(
        database(), rowid, risposta.value_or(QString()), [&parametri](const QDate &d) {
            // The season check takes text, so the date already read is written out again for it.
            return FUNZIONI::DataInCampagna(Formato::data(d), parametri);
        });
    if (e.tipo == ArchivioDDTScarico::Esito::Tipo::Avviso)
        Messaggi::corrente().avviso(e.messaggio);
    else if (e.tipo == ArchivioDDTScarico::Esito::Tipo::Errore)
        Messaggi::corrente().errore(e.messaggio);
    // Runs after a refusal too, so the boxes show what the archive holds and not what was asked
    // for.
    rileggi(rowid);
}

// Follows the same course as cambiaData, without a season check: the rowid is taken first, a
// cancelled question goes on as empty text, and the document is reloaded whatever the outcome.
void FrmArchivioDDTScaricoOlio::cambiaNumero()
{
    if (!assesta())
        return;
    const auto risposta =
        Messaggi::corrente().input(QStringLiteral("Inserire il nuovo numero per questo ddt :"),
                                   QStringLiteral("Modifica N° DDT SCARICO OLIO"), QString());
    const qint64 rowid = rowidCorrente();
    const auto e =
        ArchivioDDTScarico::cambiaNumero(database(), rowid, risposta.value_or(QString()));
    if (e.tipo == ArchivioDDTScarico::Esito::Tipo::Avviso)
        Messaggi::corrente().avviso(e.messaggio);
    else if (e.tipo == ArchivioDDTScarico::Esito::Tipo::Errore)
        Messaggi::corrente().errore(e.messaggio);
    rileggi(rowid);
}

void FrmArchivioDDTScaricoOlio::cambiaQuantita()
{
    if (!assesta())
        return;
    const qint64 rowid = rowidCorrente();
    // The two lookups come before the question.
    const auto prova = ArchivioDDTScarico::cambiaQuantita(database(), rowid, QString());
    // The trial call above carries empty text. A Semplice result from it ends the command with its
    // message, before the user is asked for a quantity that could not be used.
    if (prova.tipo == ArchivioDDTScarico::Esito::Tipo::Semplice) {
        Messaggi::corrente().mostra({prova.messaggio});
        return;
    }
    const auto risposta =
        Messaggi::corrente().input(QStringLiteral("Modifica Quantita di olio scaricato:"),
                                   QStringLiteral("Modifica"), QString());
    const auto e =
        ArchivioDDTScarico::cambiaQuantita(database(), rowid, risposta.value_or(QString()));
    if (e.tipo == ArchivioDDTScarico::Esito::Tipo::Avviso)
        Messaggi::corrente().avviso(e.messaggio);
    else if (e.tipo == ArchivioDDTScarico::Esito::Tipo::Semplice)
        Messaggi::corrente().mostra({e.messaggio});
    rileggi(rowid);
}

bool FrmArchivioDDTScaricoOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress &&
        (oggetto == Txtdata || oggetto == TxtNddt || oggetto == TxtQta)) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Keys that move between fields, and keys without text such as the arrows or Shift, go to
        // the base window, so walking through the boxes raises no question.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab ||
            k->key() == Qt::Key_Backtab || k->text().isEmpty())
            return FinestraArchivio::eventFilter(oggetto, evento);
        // The number and date boxes lie outside Frame and still receive keys while it is disabled,
        // so its state is tested here. The key is swallowed and the box keeps its text.
        if (!haScheda() || !Frame->isEnabled())
            return true;
        // These three fields are carried into the rows and the lots: a key asks for the value.
        Guardia::esegui(Modulo, QStringLiteral("Modifica"), [this, oggetto] {
            if (oggetto == Txtdata)
                cambiaData();
            else if (oggetto == TxtNddt)
                cambiaNumero();
            else
                cambiaQuantita();
        });
        // The key that started the change is used up: a 7 typed in the date box opens the question
        // but is not written in the box.
        return true;
    }
    if (evento->type() == QEvent::FocusOut && oggetto == txtcodice)
        Guardia::esegui(Modulo, QStringLiteral("txtcodice_LostFocus"),
                        [this] { txtcodice_LostFocus(); });
    if (evento->type() == QEvent::FocusIn) {
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return FinestraArchivio::eventFilter(oggetto, evento);
}
