/*
 * Shows, corrects, deletes and prints the stored pomace hand-over documents of one archive,
 * self-invoices or invoices, fixed at construction in m_archivio. descrizioneCessione gives the
 * base class the archive's queries and messages as callbacks, and costruisci binds the boxes to
 * the columns of DocCessioneSansa. Checks, totals and prints start from testi, which reads the
 * boxes; documentoMostrato turns those texts into the document whose figures are displayed, stored
 * and printed. The boxes must therefore be filled before any of these run. The dialog at the end
 * prints the current self-invoice or a run of them, moving the archive window from one to the
 * next.
 */
#include "pomace/ui/FrmArchivioCessioneSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/LettureFattura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/LavoroUnico.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString MascheraCessione = QStringLiteral("###,###,##0.00");

// The first row's columns carry no digit: indices 0, 1 and 2 give Quantita, Quantita2 and
// Quantita3.
QString suffissoRiga(int i)
{
    return i == 0 ? QString() : QString::number(i + 1);
}

// The callbacks are called long after this function has returned, so they capture the archive by
// value; a reference to the parameter would dangle.
FinestraArchivio::Descrizione descrizioneCessione(ArchivioCessioneSansa::Archivio archivio)
{
    const auto &c = ArchivioCessioneSansa::configurazione(archivio);
    FinestraArchivio::Descrizione d;
    d.invioAvanza = true;
    d.parola = c.parola;
    d.domandaElimina = c.domandaElimina;
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("DocCessioneSansa"), QStringLiteral("NDOC"),
                                        QStringLiteral("DATADOC")};
    d.testoGuida = QStringLiteral("Guida in linea non disponibile");
    d.fineModifica = FinestraArchivio::Descrizione::FineModifica::Documento;
    d.elenco = [archivio](db::Database &db) {
        return ArchivioCessioneSansa::elenco(db, archivio);
    };
    // Only a document of this archive.
    d.perNumero = [archivio](db::Database &db, const QVariant &numero) {
        return ArchivioCessioneSansa::perNumero(
            db, archivio, static_cast<qint64>(FUNZIONI::ValoreNumerico(numero)));
    };
    d.elimina = ArchivioCessioneSansa::elimina;
    d.lista = [archivio](db::Database &db) {
        const auto l = ArchivioCessioneSansa::lista(db, archivio);
        FinestraArchivio::Descrizione::Lista lista;
        lista.apertura.tipo = ArchivioCessioneSansa::configurazione(archivio).tipoLista;
        lista.apertura.sql = l.sql;
        FinestraArchivioSansa::colonneFatture(lista.apertura, l.piedi);
        lista.chiave = {{QStringLiteral("NDoc"), QStringLiteral("NDOC")},
                        {QStringLiteral("DataDoc"), QStringLiteral("DATADOC")}};
        // The invoice list does not position its archive.
        if (archivio == ArchivioCessioneSansa::Archivio::Autofatture)
            lista.documento = [archivio](db::Database &dati, const QVariantMap &campi) {
                // The row chosen in the list is sought by number and date together, while
                // perNumero above searches by the number alone.
                return ArchivioCessioneSansa::perNumero(
                    dati, archivio, campi.value(QStringLiteral("NDoc")).toLongLong(),
                    Formato::giorno(campi.value(QStringLiteral("DataDoc"))));
            };
        return lista;
    };
    // A self-invoice's number goes through its series; the kind is the document's own.
    d.numerazione = FinestraArchivio::Descrizione::Numerazione{
        .campoNumero = QStringLiteral("NDOC"),
        .campoData = QStringLiteral("DATADOC"),
        .assente =
            QStringLiteral("Il documento non è più in archivio: chiudere e riaprire l'archivio."),
        .registra = [](db::Database &db, const auto &correzione, const auto &scrivi) {
            // The kind is read from TIPODOC of the corrected record, which is why this callback
            // captures no archive. The write itself is not done here: scrivi is passed on together
            // with the number and date details.
            return ArchivioCessioneSansa::registraCorrezione(
                db,
                CessioneSansa::daTesto(
                    correzione.corretta.valore(QStringLiteral("TIPODOC")).toString()),
                correzione.estremi, scrivi);
        }};
    return d;
}

} // namespace

FrmArchivioCessioneSansa::FrmArchivioCessioneSansa(Archivio archivio, QWidget *parent)
    : FinestraArchivioSansa(
          ArchivioSchede(QStringLiteral("DocCessioneSansa"), QStringLiteral("rowid")),
          descrizioneCessione(archivio), parent)
    , m_archivio(archivio)
{
    const auto &c = ArchivioCessioneSansa::configurazione(archivio);
    setObjectName(c.nome);
    setWindowTitle(c.titolo);
    // stampaCorrente prints through this member. The kind selects the print settings and the
    // routine: Fattura goes to StampaFattura, any other kind to StampaAutofattura, which is also
    // told whether the document is a Ricevuta. The preview flag is set on a local copy of the
    // settings, so it holds for this print alone.
    stampa = [](DocumentoStampa &d, CessioneSansa::Tipo tipo, bool ivaInclusa, bool anteprima) {
        auto imp = Stampa::ImpostaStampa(CessioneSansa::codiceStampa(tipo));
        imp.ModoAnteprima = anteprima;
        if (tipo == CessioneSansa::Tipo::Fattura)
            return Stampa::StampaFattura(d, false, true, ivaInclusa, imp);
        return Stampa::StampaAutofattura(d, true, ivaInclusa, true,
                                         tipo == CessioneSansa::Tipo::Ricevuta, imp);
    };
    // The boxes must exist before documents are read: mostraDocumento and the methods it calls use
    // Destinatario and the total boxes without testing them for null.
    costruisci();
    rileggi();
}

QWidget *FrmArchivioCessioneSansa::CreaAutofatture(QWidget *principale, const QString &)
{
    // With no archive open the factory returns null instead of building a window whose constructor
    // would read the database.
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioCessioneSansa(Archivio::Autofatture, principale);
}

QWidget *FrmArchivioCessioneSansa::CreaFatture(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmArchivioCessioneSansa(Archivio::Fatture, principale);
}

void FrmArchivioCessioneSansa::costruisci()
{
    const auto &conf = ArchivioCessioneSansa::configurazione(m_archivio);
    auto *corpo = new QVBoxLayout;
    auto casella = [this](const QString &nome, QWidget *padre) {
        return FinestraArchivioSansa::casella(nome, padre);
    };

    // The producer's code may be corrected.
    const Testata testa = testataProduttore(
        QStringLiteral("TxtNDoc"), conf.etichettaNumero, QStringLiteral("NDOC"),
        QStringLiteral("Data :"), QStringLiteral("DATADOC"), QStringLiteral("ProduttoreID"), true);
    TxtNDoc = testa.numero;
    TxtData = testa.data;
    Destinatario = testa.destinatario;
    corpo->addLayout(testa.riga);

    // The helper creates the boxes and stores them in the four member arrays, one element for each
    // priced row; the loop below relies on them being filled.
    auto [righe, gRighe] =
        gruppoRighe(QString(),
                    {{"Descrizione", QStringLiteral("TxtTipoOlio"), TxtTipoOlio},
                     {"Quantità (Kg)", QStringLiteral("TxtQta"), TxtQta},
                     {"Prezzo Unitario", QStringLiteral("TxtPrezzoU"), TxtPrezzoU},
                     {"IVA", QStringLiteral("TxtAliquota"), TxtAliquota}},
                    1);
    // Row i is bound to the four columns with the same suffix: i = 1 gives Descrizione2,
    // Quantita2, PrezzoU2 and IVA2.
    for (int i = 0; i < 3; ++i) {
        const std::size_t r = std::size_t(i);
        lega(TxtTipoOlio[r], QStringLiteral("Descrizione") + suffissoRiga(i));
        lega(TxtQta[r], QStringLiteral("Quantita") + suffissoRiga(i));
        lega(TxtPrezzoU[r], QStringLiteral("PrezzoU") + suffissoRiga(i));
        lega(TxtAliquota[r], QStringLiteral("IVA") + suffissoRiga(i));
        // A point typed in a price is the decimal comma.
        virgolaDecimale(TxtPrezzoU[r]);
        for (QLineEdit *t : {TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]})
            // Typed edits only: a document being loaded is read once it is whole.
            connect(t, &QLineEdit::textEdited, this, [this] { CalcolaTotali(); });
    }
    // One number serves as box name, column name and grid row: i = 7 makes TxtDescrizione7, bound
    // to Descrizione7, in grid row 7 across the four columns. Counting starts at 4 because
    // Descrizione, Descrizione2 and Descrizione3 belong to the priced rows, so slots 0 to 3 of
    // this array are not filled and must not be read.
    for (int i = 4; i <= 10; ++i) {
        TxtDescrizione[size_t(i)] =
            casella(QStringLiteral("TxtDescrizione") + QString::number(i), righe);
        gRighe->addWidget(TxtDescrizione[size_t(i)], i, 0, 1, 4);
        lega(TxtDescrizione[size_t(i)], QStringLiteral("Descrizione") + QString::number(i));
    }
    gRighe->setColumnStretch(0, 1);
    corpo->addWidget(righe);

    // The total box, like the other two of the row, is bound to no column: it shows a computed
    // figure, and primaDiScrivere puts the totals in the record.
    TxtTotAutofattura = casella(QStringLiteral("TxtTotAutofattura"), Frame);
    corpo->addLayout(rigaTotali(TxtTotAutofattura, conf.etichettaTotale));
    // False because testataProduttore has already placed the counter beside the number and the
    // date.
    disponi(corpo, TxtNDoc, false);
}

// Completes what the bindings do not cover. Both calls derive their output from the boxes, so the
// bound fields have to be loaded first.
void FrmArchivioCessioneSansa::mostraDocumento()
{
    mostraProduttore();
    CalcolaTotali();
}

void FrmArchivioCessioneSansa::mostraProduttore()
{
    Destinatario->mostra(database(), haScheda());
}

// A document on show states its own kind in TIPODOC. The archive supplies one just when there is
// no document: Fattura for the invoices, Autofattura for the self-invoices.
CessioneSansa::Tipo FrmArchivioCessioneSansa::tipoCorrente()
{
    if (!haScheda())
        return m_archivio == Archivio::Fatture ? CessioneSansa::Tipo::Fattura
                                               : CessioneSansa::Tipo::Autofattura;
    return CessioneSansa::daTesto(scheda().valore(QStringLiteral("TIPODOC")).toString());
}

// Takes a snapshot of the boxes as text, unsaved typing included. Nothing is converted or checked
// at this stage; that is left to the functions of ArchivioCessioneSansa that receive it.
ArchivioCessioneSansa::Testi FrmArchivioCessioneSansa::testi()
{
    ArchivioCessioneSansa::Testi t;
    t.tipo = tipoCorrente();
    t.numero = TxtNDoc->text();
    t.data = TxtData->text();
    t.codice = Destinatario->txtcodice->text();
    for (std::size_t i = 0; i < 3; ++i)
        t.righe[i] = {TxtTipoOlio[i]->text(), TxtQta[i]->text(), TxtPrezzoU[i]->text(),
                      TxtAliquota[i]->text()};
    // Same 4 to 10 range as in costruisci, since the lower slots hold no box.
    for (int i = 4; i <= 10; ++i)
        t.descrizioni[size_t(i)] = TxtDescrizione[size_t(i)]->text();
    // The five heading texts have no box in this window, so they are taken from the stored record;
    // without a document they keep their initial value.
    if (haScheda())
        for (int i = 1; i <= 5; ++i)
            t.intestazioni[size_t(i)] = FUNZIONI::TestoNonNullo(
                scheda().valore(QStringLiteral("Header") + QString::number(i)));
    return t;
}

CessioneSansa::Documento FrmArchivioCessioneSansa::documentoMostrato()
{
    // Whether prices include VAT is asked of the settings at each call, not of the record, so the
    // figures follow the settings in force now, even for a document stored earlier.
    return ArchivioCessioneSansa::documento(
        testi(), CessioneSansa::prezzoSansaIvaInclusa(ContestoParametri::corrente()));
}

void FrmArchivioCessioneSansa::CalcolaTotali()
{
    // Without a document nothing is computed. The invoice archive then shows zero in the amount
    // mask, the self-invoice archive shows blank boxes.
    if (!haScheda()) {
        const QString zero = Formato::numero(0, MascheraCessione);
        for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotAutofattura})
            t->setText(m_archivio == Archivio::Fatture ? zero : QString());
        return;
    }
    const auto d = documentoMostrato();
    mostraTotali(d.totImponibile, d.totIva, d.totDoc);
}

bool FrmArchivioCessioneSansa::confermaEliminazione(qint64 rowid)
{
    // The question is put only for a document already exported to the accounts: for any other the
    // first operand is true and the deletion goes on without asking here.
    return !ArchivioCessioneSansa::esportato(database(), rowid) ||
           Messaggi::corrente().domanda(
               QStringLiteral(
                   "Il documento è già stato esportato in contabilità. Eliminarlo comunque?"),
               QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione, true);
}

bool FrmArchivioCessioneSansa::primaDiStampare()
{
    // The check runs even with no document on show, because its outcome decides below between a
    // silent refusal and a message.
    const auto rifiuto =
        ArchivioCessioneSansa::controlla(database(), m_archivio, testi(), campagna());
    // No document and no complaint: printing is refused without a word.
    if (!haScheda() && rifiuto.messaggio.isEmpty())
        return false;
    if (rifiuto.messaggio.isEmpty())
        return true;
    // With a document the user reads the reason found by the check. Without one that reason would
    // concern empty boxes, so a fixed text for the archive replaces it.
    Messaggi::corrente().informazione(haScheda()
                                          ? rifiuto.messaggio
                                          : (m_archivio == Archivio::Autofatture
                                                 ? QStringLiteral("N° Autofattura Non Valido!")
                                                 : QStringLiteral("Codice Non Valido!")));
    return false;
}

bool FrmArchivioCessioneSansa::stampaCorrente(bool anteprima)
{
    if (!haScheda())
        return false;
    // Computed once, so the printed rows, the totals and the kind that selects the print routine
    // come from the same reading of the boxes.
    const CessioneSansa::Documento d = documentoMostrato();
    DocumentoStampa record =
        ArchivioCessioneSansa::documentoStampa(database(), ContestoParametri::corrente(), d);
    return stampa(record, d.tipo,
                  CessioneSansa::prezziIvaInclusa(d.tipo, ContestoParametri::corrente()),
                  anteprima);
}

bool FrmArchivioCessioneSansa::stampaDocumento(bool anteprima)
{
    // Pending corrections were written first (or refused, and nothing shows): what shows is
    // what is stored.
    return stampaCorrente(anteprima);
}

void FrmArchivioCessioneSansa::comandoStampa()
{
    // Nothing is printed, and the dialog does not open, unless the window reports itself ready.
    if (!prontaStampa(false))
        return;
    // An invoice prints directly, whereas self-invoices first ask for one document or a range. The
    // dialog calls back into this window, which outlives it because exec returns before this
    // method does.
    if (m_archivio == Archivio::Fatture)
        stampaCorrente(false);
    else
        FrmArchivioAutofattureCessioneSansaStampa(this).exec();
}

bool FrmArchivioCessioneSansa::stampaSoloCorrente()
{
    // The range print comes through here for each of its documents, so assesta is asked again
    // after every move; when it fails, that document is not printed and the caller gets false.
    if (!assesta())
        return false;
    return stampaCorrente(false);
}

// Lists the document numbers in browsing order from the current one to the last. Element k belongs
// to position p + k, the correspondence that lets the dialog turn a count into positions: from
// position 3 of 10 documents it returns seven numbers, for positions 3 to 9.
std::vector<qint32> FrmArchivioCessioneSansa::numeriDaCorrente()
{
    std::vector<qint32> numeri;
    const int p = posizione();
    // Tested before the conversion to size_t, where a negative position would become a huge index.
    if (p < 0)
        return numeri;
    db::Database &db = database();
    // The order holds rowids, the key given to the constructor, so each number needs a query of
    // its own.
    for (std::size_t i = std::size_t(p); i < ordine().chiavi().size(); ++i)
        numeri.push_back(static_cast<qint32>(
            db.scalar(QStringLiteral("SELECT NDOC FROM DocCessioneSansa WHERE rowid = ?"),
                      {ordine().chiavi()[i]})
                .toLongLong()));
    return numeri;
}

bool FrmArchivioCessioneSansa::ControlloScheda(const Scheda &, QString &MsgErr)
{
    // The record passed in is ignored: the check reads the boxes through testi, with the same call
    // as primaDiStampare, so saving and printing apply the same rules. The field at fault is
    // handed on with the message.
    const auto rifiuto =
        ArchivioCessioneSansa::controlla(database(), m_archivio, testi(), campagna());
    return esitoControllo(rifiuto.messaggio, rifiuto.campo, MsgErr);
}

void FrmArchivioCessioneSansa::primaDiScrivere(Scheda &s)
{
    FinestraScheda::primaDiScrivere(s);
    // The stored totals are the printed figures of the corrected rows.
    const auto d = documentoMostrato();
    // Set after the base class has done its part, so these values are the ones left in the record.
    // No box is bound to the three columns; without these lines a corrected quantity or price
    // would be stored beside the old totals.
    s.imposta(QStringLiteral("TotImponibile"), d.totImponibile);
    s.imposta(QStringLiteral("TotIVA"), d.totIva);
    s.imposta(QStringLiteral("TotDoc"), d.totDoc);
}

void FrmArchivioCessioneSansa::campoLasciato(QLineEdit *campo)
{
    // The registry is searched when the code box is left, not at each key, so a half-typed code
    // starts no query. The other boxes need nothing here.
    if (campo == Destinatario->txtcodice)
        mostraProduttore();
}

FrmArchivioAutofattureCessioneSansaStampa::FrmArchivioAutofattureCessioneSansaStampa(
    FrmArchivioCessioneSansa *archivio)
    : QDialog(archivio)
    , m_archivio(archivio)
{
    setObjectName(QStringLiteral("FrmArchivioAutofattureCessioneSansaStampa"));
    setWindowTitle(QStringLiteral("Stampa Autofatture Cessione Sansa"));
    OptStampaSingola = new QRadioButton(QStringLiteral("Autofattura Corrente"), this);
    OptStampaSingola->setObjectName(QStringLiteral("OptStampaSingola"));
    OptStampaSingola->setChecked(true);
    // Both radio buttons have the dialog as parent, which is enough for Qt to make them exclude
    // each other without a button group.
    OptStampaMultipla =
        new QRadioButton(QStringLiteral("Dall'Autofattura Corrente all'Autofattura Numero:"), this);
    OptStampaMultipla->setObjectName(QStringLiteral("OptStampaMultipla"));
    TxtNumeroFinale = new QLineEdit(this);
    TxtNumeroFinale->setObjectName(QStringLiteral("TxtNumeroFinale"));
    // Disabled to match the initial choice of a single document; from here on the toggled signal
    // enables the box while the range is selected and disables it otherwise.
    TxtNumeroFinale->setEnabled(false);
    connect(OptStampaMultipla, &QRadioButton::toggled, TxtNumeroFinale, &QLineEdit::setEnabled);
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdStampa->setToolTip(QStringLiteral("Stampa il documento corrente (F12)"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OptStampaSingola);
    auto *riga = new QHBoxLayout;
    riga->addWidget(OptStampaMultipla);
    riga->addWidget(TxtNumeroFinale);
    layout->addLayout(riga);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    layout->addLayout(pulsanti);
    // Connected through Guardia, as the focus handlers of the archive windows are run through it.
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmArchivioAutofattureCessioneSansaStampa::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmArchivioAutofattureCessioneSansaStampa::CmdStampa_Click()
{
    // The single print needs no final number, so the text box is not read on this path.
    if (OptStampaSingola->isChecked()) {
        m_archivio->stampaSoloCorrente();
        accept();
        return;
    }
    // The first number passed is that of the current document, so the count returned in quante
    // starts from it.
    const auto r =
        ArchivioCessioneSansa::intervallo(m_archivio->numeriDaCorrente(), TxtNumeroFinale->text());
    // An unusable final number leaves the dialog open, so the user can correct it and try again;
    // nothing has been printed yet.
    if (!r.errore.isEmpty()) {
        Messaggi::corrente().informazione(r.errore);
        return;
    }
    // Read before the loop, because vaiAPosizione changes the archive's position and a later
    // reading would shift the range. With inizio 4 and quante 3 the documents at positions 4, 5
    // and 6 are printed.
    const int inizio = m_archivio->posizione();
    {
        // The range goes out as one print job.
        Stampa::LavoroUnico lavoro(QStringLiteral("Autofatture cessione sansa"));
        for (int i = 0; i < r.quante; ++i) {
            // The first document that cannot be reached or printed ends the run, so none after it
            // is printed and the archive window stays where the loop stopped.
            if (!m_archivio->vaiAPosizione(inizio + i) || !m_archivio->stampaSoloCorrente())
                break;
        }
        // Reached after an early stop too, so the documents already gathered in the job are still
        // sent.
        lavoro.invia();
    }
    accept();
}
