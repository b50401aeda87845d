/*
 * Shows purchase documents, either invoices or self-invoices, one at a time with three rows of
 * goods, and lets the user correct, delete, print or list them. Table, field names, calculations
 * and deletion come from a Descrizione, so the same window serves different archives. The
 * documents' rowids are held in m_ids and m_posizione points into them; rileggi loads that list
 * and vaiAPosizione moves within it. Whatever changes the shown document ends in riposiziona,
 * which refreshes the counter, the editing state, the subject's name and the totals. Saving passes
 * through ControlloScheda and then scriviScheda, where invoices and self-invoices take separate
 * paths.
 */
#include "trade/ui/FrmArchivioDocAcquisto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The fixed zeros keep a digit before the decimals and two after them, so an empty total reads as
// zero with two decimals and 1234.5 gets a thousands separator and a second decimal.
const QString MascheraTotaliDocAcquisto = QStringLiteral("###,###,##0.00");

} // namespace

// The base class is initialised first, so descrizione.tabella is read before the description is
// moved into the member. From then on the parameter is spent, and the body works through d, a
// reference to the member.
FrmArchivioDocAcquisto::FrmArchivioDocAcquisto(Descrizione descrizione, const QString &tipo,
                                               QWidget *parent)
    : FinestraScheda(ArchivioSchede(descrizione.tabella, QStringLiteral("rowid")), parent)
    , m_descrizione(std::move(descrizione))
    , m_tipo(tipo)
{
    using Controlli::pulsante;
    const Descrizione &d = m_descrizione;
    const bool af = autofatture();
    const QString documenti = af ? QStringLiteral("Autofatture") : QStringLiteral("Fatture");
    setObjectName(QStringLiteral("FrmArchivio") + documenti + QStringLiteral("Acquisto") + d.merce);
    setWindowTitle(QStringLiteral(" Archivio ") + documenti + QStringLiteral(" Acquisto ") +
                   d.merce);
    TxtNDoc = Controlli::casella(this, QStringLiteral("TxtNDoc"));
    TxtData = Controlli::casella(this, QStringLiteral("TxtData"));
    txtcodice = Controlli::casella(this, QStringLiteral("txtcodice"));
    if (d.testaStretta)
        for (QLineEdit *c : {TxtNDoc, TxtData, txtcodice})
            Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    LblSoggetto = new QLabel(this);
    LblSoggetto->setObjectName(d.nomeEtichettaSoggetto);
    // Field names come from the description because they differ between archives; the subject's
    // code is IDPRODUTTORE in each of them.
    lega(TxtNDoc, d.campoNumero);
    legaData(TxtData, d.campoData);
    lega(txtcodice, QStringLiteral("IDPRODUTTORE"));
    auto *righe = new QGridLayout;
    const QString titoli[4] = {d.titoloDescrizione, QStringLiteral("Quantità (Kg)"),
                               QStringLiteral("Prezzo Unitario"), QStringLiteral("IVA")};
    for (int c = 0; c < 4; ++c)
        righe->addWidget(new QLabel(titoli[c], this), 0, c);
    for (int r = 0; r < 3; ++r) {
        const QString n = QString::number(r + 1);
        TxtTipoOlio[r] = Controlli::casella(this, QStringLiteral("TxtTipoOlio") + n);
        TxtQta[r] = Controlli::casella(this, QStringLiteral("TxtQta") + n);
        TxtPrezzoU[r] = Controlli::casella(this, QStringLiteral("TxtPrezzoU") + n);
        TxtAliquota[r] = Controlli::casella(this, QStringLiteral("TxtAliquota") + n);
        // The order of this array is the column order of the grid and the first argument of
        // campoRiga: 0 description, 1 quantity, 2 price, 3 VAT. All three must agree, or a box
        // would be bound to another column's field.
        QLineEdit *caselle[4] = {TxtTipoOlio[r], TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]};
        for (int c = 0; c < 4; ++c) {
            // Grid row 0 holds the titles, so the goods start one row lower. The second row, r =
            // 1, has the box TxtQta2 in grid row 2, bound to QUANTITA2.
            righe->addWidget(caselle[c], r + 1, c);
            lega(caselle[c], campoRiga(c, r));
        }
        Misure::adattaCasella(TxtTipoOlio[r], d.esempioDescrizione);
    }
    righe->setColumnStretch(0, 1);
    // The totals are labels without a binding: riposiziona computes them for display, and
    // scriviScheda stores them separately when the document is saved.
    TxtTotImponibile = new QLabel(this);
    TxtTotImponibile->setObjectName(QStringLiteral("TxtTotImponibile"));
    TxtTotIva = new QLabel(this);
    TxtTotIva->setObjectName(QStringLiteral("TxtTotIva"));
    TxtTotAutofattura = new QLabel(this);
    TxtTotAutofattura->setObjectName(QStringLiteral("TxtTotAutofattura"));

    CmdIndietro = pulsante(this, "CmdIndietro", QStringLiteral("<"));
    CmdAvanti = pulsante(this, "CmdAvanti", QStringLiteral(">"));
    CmdRicerca = pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"));
    CmdVisualizza = pulsante(this, "CmdVisualizza", QStringLiteral("Lista"));
    CmdModifica = pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    cmdelimina = pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    // The preview and guide buttons exist only if the description asks for them. Code that uses
    // either pointer has to test it first, as the button row, rileggi and the F11 key do.
    if (d.anteprima)
        CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    if (d.guida)
        CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    auto *testa = new QFormLayout;
    testa->addRow(af ? QStringLiteral("N° AutoFattura :") : QStringLiteral("N° Fattura :"),
                  TxtNDoc);
    testa->addRow(QStringLiteral("Data :"), TxtData);
    testa->addRow(QStringLiteral("Codice :"), txtcodice);
    testa->addRow(af ? QStringLiteral("DESTINATARIO") : QStringLiteral("MITTENTE"), LblSoggetto);
    auto *totali = new QFormLayout;
    totali->addRow(QStringLiteral("Tot. Imponibile :"), TxtTotImponibile);
    totali->addRow(QStringLiteral("Tot. Iva :"), TxtTotIva);
    totali->addRow(af ? QStringLiteral("Tot. Autofattura :") : QStringLiteral("Tot. Fattura :"),
                   TxtTotAutofattura);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdRicerca, CmdVisualizza, CmdModifica,
                           cmdelimina, CmdAnteprima, CmdStampa, CMBGUIDA, CmdChiudi})
        if (p)
            pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(testa);
    layout->addLayout(righe);
    layout->addLayout(totali);
    layout->addLayout(pulsanti);

    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    setPulsanteChiudi(CmdChiudi);
    // The limits keep both buttons inside the list. On the first document, going back asks for
    // position 0 again, which vaiAPosizione treats as settling the pending correction without
    // moving.
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this,
                     [this] { vaiAPosizione(std::max(0, m_posizione - 1)); });
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this,
                     [this] { vaiAPosizione(std::min(quante() - 1, m_posizione + 1)); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] {
        modifica(true);
        TxtNDoc->setFocus();
    });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { elimina(); });
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this, [this] { CmdRicerca_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { lista(); });
    if (CmdAnteprima)
        Guardia::collega(CmdAnteprima, &QPushButton::clicked, this,
                         [this] { StampaDocumento(true); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { StampaDocumento(false); });
    if (CMBGUIDA)
        Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
            Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
        });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    // Totals are refreshed when a box is left or Enter is pressed, not at each keystroke. The VAT
    // boxes do this in every archive; quantity and price only where the description asks for it.
    for (int r = 0; r < 3; ++r) {
        if (d.totaliDaOgniValore)
            for (QLineEdit *c : {TxtQta[r], TxtPrezzoU[r]})
                Guardia::collega(c, &QLineEdit::editingFinished, this, [this] { riposiziona(); });
        Guardia::collega(TxtAliquota[r], &QLineEdit::editingFinished, this,
                         [this] { riposiziona(); });
    }
    // Connected before rileggi, so that the first document shown also gets its counter, subject
    // and totals.
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { riposiziona(); });
    rileggi({});
}

// Builds the field name of a row's box: the first row has the bare name and the others add their
// number. Column 1 of riga 2 gives QUANTITA3, column 2 of riga 0 gives PREZZOU. Column 0 takes its
// name from the description, hence the shift by one into valori.
QString FrmArchivioDocAcquisto::campoRiga(int campo, int riga) const
{
    static const QString valori[3] = {QStringLiteral("QUANTITA"), QStringLiteral("PREZZOU"),
                                      QStringLiteral("IVA")};
    const QString &nome = campo == 0 ? m_descrizione.campoDescrizione : valori[campo - 1];
    return riga == 0 ? nome : nome + QString::number(riga + 1);
}

// Only this exact text selects the self-invoice behaviour; any other type is handled as an invoice
// in titles, number limits and saving.
bool FrmArchivioDocAcquisto::autofatture() const
{
    return m_tipo == QStringLiteral("AUTOFATTURA");
}

// True when the shown document is tied to a lot's movement. The description's message doubles as
// the switch: an archive that leaves it empty has no lots. A missing IDMovimento converts to 0 and
// counts as no lot.
bool FrmArchivioDocAcquisto::conLotto()
{
    return !m_descrizione.messaggioQuantitaLotto.isEmpty() && haScheda() &&
           scheda().valore(QStringLiteral("IDMovimento")).toLongLong() != 0;
}

// Loads the list of documents again and lands on the one with the given key. An invalid key, or
// one no longer in the list, lands on the first document.
void FrmArchivioDocAcquisto::rileggi(const QVariant &chiave)
{
    m_ids = m_descrizione.documenti(ArchivioAperto::corrente().database(), m_tipo);
    int p = 0;
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (chiave.isValid() && m_ids[i] == chiave.toLongLong())
            p = static_cast<int>(i);
    // The position is made invalid so that vaiAPosizione really loads the document. Otherwise,
    // landing on the index already current would take its shortcut and leave the old content on
    // screen.
    m_posizione = -1;
    // The buttons follow the window's own documents.
    const bool vuoto = m_ids.empty();
    for (QPushButton *b : {CmdStampa, CmdAnteprima, CmdModifica, cmdelimina, CmdRicerca,
                           CmdVisualizza, CmdAvanti, CmdIndietro})
        if (b)
            b->setEnabled(!vuoto);
    // Overrides the loop above for this button, which also needs the list window to be available.
    // CmdChiudi is in neither place, so an empty archive can still be closed.
    CmdVisualizza->setEnabled(!vuoto && ElencoDocumenti::disponibile());
    if (vuoto) {
        mostraNessuna();
        riposiziona();
        return;
    }
    vaiAPosizione(p);
}

// Moves to an index of m_ids and returns false when it is out of range or the move is refused.
// Asking for the current index does not reload; it only settles the pending correction.
bool FrmArchivioDocAcquisto::vaiAPosizione(int posizione)
{
    if (posizione < 0 || posizione >= quante())
        return false;
    if (posizione == m_posizione)
        return assesta();
    if (!vaiA(m_ids[posizione]))
        return false;
    // The index changes only after vaiA has succeeded, so a refused move leaves counter and
    // document in step. riposiziona is called after it because the counter is computed from
    // m_posizione.
    m_posizione = posizione;
    riposiziona();
    return true;
}

// Finds only documents in the list read by rileggi: one of another type, or one stored since then,
// gives false and the window stays where it is.
bool FrmArchivioDocAcquisto::vaiADocumento(qint64 rowid)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == rowid)
            return vaiAPosizione(static_cast<int>(i));
    return false;
}

// Switches every text box of the window at once. The state is kept in m_modifica and applied again
// by riposiziona, so editing stays on while moving between documents and the lot's restriction is
// worked out for each one.
void FrmArchivioDocAcquisto::modifica(bool attiva)
{
    m_modifica = attiva;
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->setReadOnly(!attiva);
    // The kilograms a lot's purchase moved are corrected by deleting and buying again.
    if (conLotto())
        TxtQta[0]->setReadOnly(true);
}

// Brings everything outside the bound boxes into line with the shown document. It can be repeated
// freely, since it reads the row and the boxes and changes only labels and read-only states.
void FrmArchivioDocAcquisto::riposiziona()
{
    // Positions count from 0 and the label from 1: index 3 in a list of 12 reads 4 di 12. Without
    // a document the first number is 0.
    LblCurrentRecord->setText((autofatture() ? QStringLiteral("Autofattura %1 di %2")
                                             : QStringLiteral("Fattura %1 di %2"))
                                  .arg(m_posizione < 0 || !haScheda() ? 0 : m_posizione + 1)
                                  .arg(quante()));
    modifica(m_modifica);
    if (!haScheda()) {
        LblSoggetto->clear();
        for (QLabel *l : {TxtTotImponibile, TxtTotIva, TxtTotAutofattura})
            if (m_descrizione.totaliZeroSenzaDocumento)
                l->setText(Formato::numero(0, MascheraTotaliDocAcquisto));
            else
                l->clear();
        return;
    }
    QString testo;
    // A code that is not a number, or that has no subject in the archive, leaves the name blank;
    // it is ControlloScheda that refuses such a code on saving.
    if (const auto codice = Formato::leggiNumero(txtcodice->text()))
        testo = m_descrizione
                    .soggetto(ArchivioAperto::corrente().database(), static_cast<qint64>(*codice))
                    .value_or(QString());
    LblSoggetto->setText(testo);
    // The totals as the print computes them from the rows shown: nothing is written by looking.
    const auto t = m_descrizione.totali(scheda());
    TxtTotImponibile->setText(Formato::numero(t.totImponibile, MascheraTotaliDocAcquisto));
    TxtTotIva->setText(Formato::numero(t.totIva, MascheraTotaliDocAcquisto));
    TxtTotAutofattura->setText(Formato::numero(t.totDocumento, MascheraTotaliDocAcquisto));
}

// The checks run in order and stop at the first failure, which leaves its message in MsgErr and
// marks the box concerned. Nothing is written here.
bool FrmArchivioDocAcquisto::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    const Descrizione &d = m_descrizione;
    if (!s.valore(d.campoData).toDate().isValid()) {
        MsgErr = QStringLiteral("La data del documento non è valida: scriverla come gg/mm/aaaa.");
        segnalaCampo(TxtData);
        return false;
    }
    // A self-invoice number starts from 1, while for invoices the description sets the lowest
    // value. The upper limit is the one the numbering itself uses.
    const auto numero = Formato::leggiCasella(TxtNDoc->text(),
                                              autofatture() ? QStringLiteral("N° AutoFattura")
                                                            : QStringLiteral("N° Fattura"),
                                              {true,
                                               true,
                                               {},
                                               autofatture() ? 1.0 : d.numeroMinimoFattura,
                                               static_cast<double>(Progressivi::NumeroMassimo)});
    if (!numero.ok()) {
        MsgErr = numero.messaggio;
        segnalaCampo(TxtNDoc);
        return false;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    const auto codice = Formato::leggiNumero(txtcodice->text());
    if (!codice || !d.soggetto(db, static_cast<qint64>(*codice))) {
        // Both values are put in by a single arg call, so a percent sign typed in the code box is
        // not taken for a placeholder. %1 occurs twice and is replaced in both places.
        MsgErr = QStringLiteral("Il %1 %2 non è in archivio: indicare il codice di un %1.")
                     .arg(d.parolaSoggetto, txtcodice->text().trimmed());
        segnalaCampo(txtcodice);
        return false;
    }
    // An empty box passes and is stored as no value; only text that cannot be read as a number is
    // refused. Descriptions are free text and are left out.
    for (int r = 0; r < 3; ++r)
        for (QLineEdit *c : {TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]})
            if (!c->text().trimmed().isEmpty() && !Formato::leggiNumero(c->text())) {
                MsgErr = QStringLiteral("Valore non numerico: %1. Scrivere un numero o lasciare "
                                        "vuoto.")
                             .arg(c->text());
                segnalaCampo(c);
                return false;
            }
    if (conLotto() && !isNuova()) {
        // The box is already read-only for a lot's document, and this compares it with the table
        // before saving as well. The stored value is read afresh and not taken from the row in
        // memory; an empty box counts as 0.
        const double memorizzata = FUNZIONI::ValoreNumerico(
            db.scalar(QStringLiteral("SELECT QUANTITA FROM %1 WHERE rowid = ?").arg(d.tabella),
                      {chiaveCorrente()}));
        if (Formato::leggiNumero(TxtQta[0]->text()).value_or(0) != memorizzata) {
            MsgErr = d.messaggioQuantitaLotto;
            segnalaCampo(TxtQta[0]);
            return false;
        }
    }
    // Applies only where the description supplies the check and the document is already stored. It
    // receives the new quantity of the first row and answers with the reason for a refusal, or
    // with an empty text.
    if (d.carichiTolti && !isNuova()) {
        MsgErr = d.carichiTolti(db, chiaveCorrente().toLongLong(),
                                Formato::leggiNumero(TxtQta[0]->text()).value_or(0));
        if (!MsgErr.isEmpty()) {
            segnalaCampo(TxtQta[0]);
            return false;
        }
    }
    return true;
}

// Prepares the values and then writes along one of two paths. An invoice is written in a
// transaction opened here; a self-invoice goes through scriviNumerata, because correcting its
// number also concerns the series. An unconfirmed date ends with an empty outcome before any value
// is changed.
EsitoScheda FrmArchivioDocAcquisto::scriviScheda(db::Database &db, Scheda &s,
                                                 const ArchivioSchede::Opzioni &opzioni)
{
    const Descrizione &d = m_descrizione;
    if (!confermaDataDocumento(s, d.campoData))
        return {};
    // Row values typed as text are stored as numbers; the totals by the print's rule.
    const int ultimaNumerica = d.ivaNumerica ? 3 : 2;
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c <= ultimaNumerica; ++c) {
            // Empty or unreadable text is stored as null and not as 0. The loop starts from 1 to
            // skip the description, and when ivaNumerica is false it stops at 2, leaving the VAT
            // text as typed.
            const QVariant v = s.valore(campoRiga(c, r));
            const auto n = v.isNull() ? std::nullopt : Formato::leggiNumero(v.toString());
            s.imposta(campoRiga(c, r), n ? QVariant(*n) : QVariant());
        }
    // The totals are computed after the conversion above, so they come from the same values that
    // will be stored.
    const auto t = d.totali(s);
    s.imposta(QStringLiteral("TotImponibile"), t.totImponibile);
    s.imposta(QStringLiteral("TotIVA"), t.totIva);
    s.imposta(QStringLiteral("TotDoc"), t.totDocumento);
    // The tank the document loaded, checked again inside the write transaction: another
    // workstation may have sold its oil since the check before the questions.
    const auto carichiTolti = [&]() -> QString {
        // A new document has loaded no tank yet, so there is nothing to check. An empty answer
        // means the write may go on.
        if (!d.carichiTolti || s.isNuova())
            return {};
        return d.carichiTolti(db, s.chiaveLetta().toLongLong(),
                              FUNZIONI::ValoreNumerico(s.valore(campoRiga(1, 0))));
    };
    if (!autofatture()) {
        // An immediate transaction takes the write lock at once, so no other workstation can
        // change the tank between the check and the write. A deferred one would take it only at
        // the first write, after the check. Only a successful outcome reaches the commit.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        EsitoScheda rifiuto;
        rifiuto.messaggio = carichiTolti();
        if (!rifiuto.messaggio.isEmpty()) {
            // Names the first row's quantity field as the cause, the same one ControlloScheda
            // marks for this refusal.
            rifiuto.campo = campoRiga(1, 0);
            return rifiuto;
        }
        EsitoScheda e = FinestraScheda::scriviScheda(db, s, opzioni);
        if (e.ok)
            tx.commit();
        return e;
    }
    return scriviNumerata(
        db, s, opzioni, d.campoNumero, QStringLiteral("Il documento non è più in archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            if (QString rifiuto = carichiTolti(); !rifiuto.isEmpty()) {
                // In this path the refusal has to travel as an outcome of the numbering, so the
                // reason is packed as an excluded number and the callback that writes the row is
                // not called.
                Progressivi::Esito e;
                e.stato = Progressivi::Esito::Stato::Escluso;
                e.motivo = rifiuto;
                return e;
            }
            // The old number is taken from the row as read, because s already carries the
            // corrected one.
            const auto vecchio = static_cast<qint32>(letta.valore(d.campoNumero).toLongLong());
            return Progressivi::correggi(db, d.serieAutofatture(db),
                                         correzione(letta, s, d.campoData, d.campoNumero),
                                         [&](qint32 numero) {
                                             // The row is written first and only then is
                                             // numeroCorretto told, with the old and the new
                                             // number, so that it works on a document already
                                             // stored under its new number.
                                             scrivi(numero);
                                             if (d.numeroCorretto)
                                                 d.numeroCorretto(db, letta, vecchio, numero);
                                         });
        });
}

// Settles the pending correction before opening the search, so the user does not leave a document
// with unsaved changes.
void FrmArchivioDocAcquisto::CmdRicerca_Click()
{
    const Descrizione &d = m_descrizione;
    if (m_ids.empty() || !assesta())
        return;
    const auto numero =
        FrmArchiviRicerca::Cerca(this, {d.tabella, d.campoNumero, d.campoDataRicerca});
    if (!numero)
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(d.campoNumero, d.tabella);
    // Compares the numbers of this window's own documents, with one query each, so a match of
    // another type in the same table is ignored. When a number occurs more than once the first in
    // list order is shown; when it is not found the window does not move.
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (db.scalar(sql, {m_ids[i]}).toLongLong() == numero->toLongLong()) {
            vaiAPosizione(static_cast<int>(i));
            return;
        }
}

// The description's own check comes before the question, so the user is not asked to confirm a
// deletion that would be refused.
void FrmArchivioDocAcquisto::elimina()
{
    if (!haScheda() || isNuova())
        return;
    if (m_descrizione.eliminabile &&
        !m_descrizione.eliminabile(ArchivioAperto::corrente().database(),
                                   chiaveCorrente().toLongLong(), objectName()))
        return;
    const bool si =
        autofatture()
            ? Messaggi::corrente().domanda(QStringLiteral("Eliminare L'Autofattura Corrente ?"),
                                           QStringLiteral("Elimina Autofattura"),
                                           Messaggi::Icona::Esclamazione, true)
            : Messaggi::corrente().domanda(QStringLiteral("Eliminare la Fattura Corrente ?"),
                                           QStringLiteral("Eliminazione"),
                                           Messaggi::Icona::Esclamazione, true);
    if (!si)
        return;
    // Pending corrections are dropped before the deletion; otherwise leaving the document would
    // try to check and write a row that is gone. If the deletion fails the window stays on the
    // document, and if it succeeds the first one is shown.
    scarta();
    if (!m_descrizione.elimina(ArchivioAperto::corrente().database(), chiaveCorrente().toLongLong(),
                               objectName()))
        return;
    rileggi({});
}

bool FrmArchivioDocAcquisto::StampaDocumento(bool anteprima)
{
    // assesta comes last so that corrections are settled only when there is a stored document to
    // print. If it refuses, nothing prints, so paper and archive agree.
    if (m_ids.empty() || !haScheda() || isNuova() || !assesta())
        return false;
    return m_descrizione.stampa(*this, anteprima);
}

void FrmArchivioDocAcquisto::lista()
{
    const Descrizione &d = m_descrizione;
    if (m_ids.empty() || !assesta())
        return;
    ElencoDocumenti::Apertura a = d.elenco(ArchivioAperto::corrente().database(), m_tipo);
    a.filtro = false;
    // Passes the current number and date so the list can open on the document being shown.
    if (haScheda())
        a.chiave = {{QStringLiteral("NDoc"), scheda().valore(d.campoNumero)},
                    {QStringLiteral("DataDoc"), scheda().valore(d.campoData)}};
    // The list positions this archive only, on a document of its own kind.
    a.vaiA = [this](const QVariantMap &campi) {
        const Descrizione &desc = m_descrizione;
        // Table and column names are set into the text, while the values are bound as parameters.
        // Only the first ten characters of the date are compared, so a stored time after the day
        // does not prevent a match. Type, number and day together pick the row, and LIMIT 1 keeps
        // one if several agree.
        const QVariant id = ArchivioAperto::corrente().database().scalar(
            QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? AND %3 = ? AND substr(%4, 1, 10) = "
                           "? ORDER BY %4, %3 LIMIT 1")
                .arg(desc.tabella, desc.campoTipo, desc.campoNumero, desc.campoData),
            {m_tipo, campi.value(QStringLiteral("NDoc")),
             campi.value(QStringLiteral("DataDoc")).toString().left(10)});
        if (!id.isNull())
            vaiADocumento(id.toLongLong());
    };
    ElencoDocumenti::apri(this, a);
}

// F12 prints and F11 previews by clicking the buttons, so the keys follow the same path. A
// disabled button still consumes its key; in an archive without a preview button F11 goes on to
// the base class.
void FrmArchivioDocAcquisto::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        if (CmdStampa->isEnabled())
            CmdStampa->click();
        return;
    }
    if (e->key() == Qt::Key_F11 && CmdAnteprima) {
        if (CmdAnteprima->isEnabled())
            CmdAnteprima->click();
        return;
    }
    FinestraScheda::keyPressEvent(e);
}
