/*
 * Lists, corrects and deletes the stored oil sale invoices, held as a header in FattureVenditaOlio
 * and rows in FattureVenditaOlio_Tab. Each change reads the document inside its own transaction,
 * refuses it if already exported, writes, and commits last, so an early return leaves nothing
 * behind. The header stores totals derived from the rows, and the rows repeat the header's number,
 * date and VAT rate; the methods that change one side update the other in the same transaction.
 * Numbers pass through Progressivi, in a series chosen by the kind of document.
 */
#include "trade/ArchivioVenditaOlio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "trade/LottiOlio.h"
#include "trade/NumerazioneVenditaOlio.h"

namespace ArchivioVenditaOlio {

namespace {

using DocumentoVenditaOlio::Documento;

// Writes the totals of document `id` as stored now; inside the caller's transaction.
void scriviTotali(db::Database &db, qint64 id)
{
    // Reads the document again, so a row just inserted or deleted in the same transaction is
    // already counted. It must therefore run after the row change; a missing document is left
    // alone.
    const auto d = DocumentoVenditaOlio::leggi(db, id);
    if (!d)
        return;
    const auto t = totali(*d);
    db.execute(QStringLiteral("UPDATE FattureVenditaOlio SET TotImponibile = ?, TotIVA = ?, "
                              "TotDoc = ?, TotOlio = ? WHERE ID = ?"),
               {t.imponibile, t.iva, t.documento, t.olio, id});
}

// Supplies a general text when the numbering gives none, so that a refused number still reaches
// the user with a message.
QString messaggioNumero(const Progressivi::Esito &e)
{
    const QString m = e.messaggio();
    return m.isEmpty() ? QStringLiteral("Numero Fattura non valido!") : m;
}

} // namespace

std::vector<qint64> elenco(db::Database &db)
{
    std::vector<qint64> ids;
    auto st =
        db.query(QStringLiteral("SELECT ID FROM FattureVenditaOlio ORDER BY Data, NFattura, ID"));
    while (st.next())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

// If a number occurs more than once, the first in elenco's order is returned: earliest date, then
// lowest ID.
std::optional<qint64> perNumero(db::Database &db, qint64 numero)
{
    const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM FattureVenditaOlio WHERE "
                                                 "NFattura = ? ORDER BY Data, NFattura, ID "
                                                 "LIMIT 1"),
                                  {numero});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

// A missing invoice or an unrecognised stored kind is shown as an ordinary invoice, Fattura.
QString tipoDocumento(db::Database &db, qint64 id)
{
    const auto tipo = NumerazioneVenditaOlio::tipoDa(FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT TipoDoc FROM FattureVenditaOlio WHERE ID = ?"), {id})));
    return NumerazioneVenditaOlio::testo(tipo.value_or(NumerazioneVenditaOlio::Tipo::Fattura));
}

// Rewrites only the totals that differ from their rows: with rows of 10 and 15 kg and a stored 20,
// the total becomes 25. IS NOT also catches a NULL total, which a plain <> would skip, and
// COALESCE gives 0 to an invoice without rows. The result of execute is returned.
int allineaTotOlio(db::Database &db)
{
    return db.execute(QStringLiteral(
        "UPDATE FattureVenditaOlio SET TotOlio = (SELECT COALESCE(SUM(r.Qta), 0) FROM "
        "FattureVenditaOlio_Tab r WHERE r.IDFattura = FattureVenditaOlio.ID) WHERE TotOlio IS "
        "NOT (SELECT COALESCE(SUM(r.Qta), 0) FROM FattureVenditaOlio_Tab r WHERE r.IDFattura = "
        "FattureVenditaOlio.ID)"));
}

Lista lista(db::Database &db)
{
    // The oil's footer counts every invoice's rows as they stand.
    allineaTotOlio(db);
    // Must follow allineaTotOlio, because it adds up the stored TotOlio column. Asking for the
    // list can thus write to the database.
    auto st = db.query(QStringLiteral("SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), "
                                      "SUM(TotDoc), SUM(TotOlio) FROM FattureVenditaOlio"));
    st.next();
    // SUM over an empty table is NULL and is shown as "0".
    const auto somma = [&](int i) {
        return st.value(i).isNull() ? QStringLiteral("0")
                                    : Formato::testoNumero(st.value(i).toDouble());
    };
    Lista l;
    // The LEFT JOIN keeps invoices whose buyer isn't found. ID comes last, after the columns that
    // have a footer.
    l.sql = QStringLiteral(
        "SELECT f.NFattura AS \"N° Fattura\", f.Data AS Data, c.RagioneS AS Acquirente, "
        "f.CausaleScarico AS \"Causale Sc\", f.TotOlio AS \"Tot Olio Kg\", f.TotImponibile, "
        "f.TotIVA, f.TotDoc, f.ID AS ID FROM FattureVenditaOlio f "
        "LEFT JOIN \"Clienti Esterni\" c ON CAST(f.IDClienteEsterno AS INTEGER) = c.Codice "
        "ORDER BY f.Data, f.NFattura, f.ID");
    // The indexes follow the totals query, the positions follow the list's columns: oil, fifth in
    // the query, sits before the three amounts. Changing either query's column order means
    // changing this line.
    l.piedi = {
        QStringLiteral("Tot Doc :"), somma(0), {}, {}, somma(4), somma(1), somma(2), somma(3)};
    return l;
}

// Turns a stored document back into an editable draft, with number, date and rate as text. The ID
// and the exported flag aren't filled in, which is why correggi takes the ID separately and reads
// the flag from the database.
DocumentoVenditaOlio::Bozza bozzaDa(const Documento &d)
{
    const auto &t = d.testata;
    DocumentoVenditaOlio::Bozza b;
    b.tipoDoc = t.tipoDoc;
    b.numero = QString::number(t.numero);
    b.numeroProposto = 0;
    b.data = Formato::data(t.data);
    b.ora = t.ora;
    b.codiceCliente = t.codiceCliente;
    b.causaleScarico = t.causaleScarico;
    b.causale = t.causale;
    b.trasporto = t.trasporto;
    b.vettore = t.vettore;
    b.destinazione = t.destinazione;
    b.annotazioni = t.annotazioni;
    b.rifDDT = t.rifDDT;
    b.aliquota = Formato::testoNumero(t.aliquota);
    b.ivaInclusa = t.ivaInclusa;
    b.righe = d.righe;
    return b;
}

// Computes from rows, rate and the VAT-included flag, not from the stored totals. Corrections and
// row changes both come through here, so the same document gets the same totals by either path.
DocumentoVenditaOlio::Totali totali(const Documento &d)
{
    return DocumentoVenditaOlio::calcolaTotali(d.righe, d.testata.aliquota, d.testata.ivaInclusa);
}

namespace {

// One try of the correction, in one transaction: `ammesso` holds the numbers the user agreed to
// leave without a document, `numerazione` receives the outcome of the numbering.
Esito correggiUnaVolta(db::Database &db, qint64 id, const DocumentoVenditaOlio::Bozza &bozza,
                       const std::optional<Progressivi::VuotiSerie> &ammesso,
                       std::optional<Progressivi::Esito> &numerazione)
{
    Esito e;
    db::Transaction tx(db);
    // Read inside the transaction, since the document may have been deleted or exported after the
    // user opened it.
    const auto prima = DocumentoVenditaOlio::leggi(db, id);
    if (!prima) {
        e.messaggio = QStringLiteral("Il documento non è più in archivio.");
        return e;
    }
    if (prima->testata.esportato) {
        e.messaggio = DocumentoVenditaOlio::MessaggioEsportato;
        return e;
    }
    // A correction changes only the header: the rows in the caller's draft are replaced by the
    // stored ones, so the check and the totals use what is really in the archive. Rows change
    // through aggiungiRiga and eliminaRiga.
    DocumentoVenditaOlio::Bozza b = bozza;
    b.righe = prima->righe;
    e.messaggio = DocumentoVenditaOlio::controllo(db, b, false);
    if (!e.messaggio.isEmpty())
        return e;
    Documento dopo = DocumentoVenditaOlio::documento(b);
    dopo.testata.id = qint32(id);
    const auto &p = prima->testata;
    const auto &t = dopo.testata;
    // Run by the numbering, which passes the number to store; that argument is written, not the
    // one in the draft. The totals are computed anew because the rate or the VAT-included flag may
    // have changed.
    const auto scrivi = [&](qint32 numero) {
        const auto tot = totali(dopo);
        db.execute(QStringLiteral("UPDATE FattureVenditaOlio SET TipoDoc = ?, NFattura = ?, "
                                  "Data = ?, IDClienteEsterno = ?, CausaleScarico = ?, "
                                  "Causale = ?, AMezzo = ?, Vettore = ?, DestinazioneMerci = ?, "
                                  "Annotazioni = ?, RifDDT = ?, IvaInclusa = ?, Aliq = ?, "
                                  "TotImponibile = ?, TotIVA = ?, TotDoc = ?, TotOlio = ? "
                                  "WHERE ID = ?"),
                   {t.tipoDoc, numero, t.data, t.codiceCliente, t.causaleScarico, t.causale,
                    t.trasporto, t.vettore, t.destinazione, t.annotazioni, t.rifDDT,
                    t.ivaInclusa ? 1 : 0, t.aliquota, tot.imponibile, tot.iva, tot.documento,
                    tot.olio, id});
        // The rows carry their own copy of number, date and rate; without this update they would
        // disagree with their header.
        db.execute(QStringLiteral("UPDATE FattureVenditaOlio_Tab SET NFattura = ?, Data = ?, "
                                  "Aliq = ? WHERE IDFattura = ?"),
                   {numero, t.data, t.aliquota, id});
    };
    const auto tipoPrima = NumerazioneVenditaOlio::tipoDa(p.tipoDoc);
    const auto tipoDopo = NumerazioneVenditaOlio::tipoDa(t.tipoDoc);
    const auto serieDopo = NumerazioneVenditaOlio::serie(db, *tipoDopo);
    // Holds the old date and number, the new ones, and the gaps the user has accepted, if any.
    Progressivi::Correzione c{p.data, p.numero, t.data, t.numero, ammesso};
    // Another kind of another series moves the document there: its number is freed in the old.
    if (tipoPrima)
        c.seriePrecedente = NumerazioneVenditaOlio::serie(db, *tipoPrima);
    // Numbering and row update share this transaction: if the number isn't stored, neither is the
    // rest of the correction.
    const Progressivi::Esito esito = Progressivi::correggi(db, serieDopo, c, scrivi);
    numerazione = esito;
    if (!esito.memorizzato()) {
        e.messaggio = messaggioNumero(esito);
        return e; // the transaction rolls back
    }
    tx.commit();
    e.salvato = true;
    return e;
}

} // namespace

Esito correggi(db::Database &db, qint64 id, const DocumentoVenditaOlio::Bozza &bozza,
               Messaggi &messaggi)
{
    Esito fatto;
    // A number that would leave numbers without a document is asked about between two tries,
    // outside the write transaction.
    const auto n = Progressivi::correggiChiedendo(
        messaggi, [&](const std::optional<Progressivi::VuotiSerie> &ammesso) {
            // Stays empty when the try stops before the numbering, for example on an exported
            // document; there is then no numbering outcome to ask about, and the message is
            // already in fatto.
            std::optional<Progressivi::Esito> numerazione;
            // Each try overwrites the result, so the caller gets the last one. The second try
            // reads and checks the document afresh, because the first transaction has ended by
            // then.
            fatto = correggiUnaVolta(db, id, bozza, ammesso, numerazione);
            return numerazione;
        });
    // The user declined to leave the gap. That isn't an error to report, so the result is not
    // saved and has an empty message.
    if (n && n->rinuncia)
        fatto.messaggio.clear();
    return fatto;
}

Esito aggiungiRiga(db::Database &db, qint64 id, const DocumentoVenditaOlio::Riga &r)
{
    Esito e;
    db::Transaction tx(db);
    const auto d = DocumentoVenditaOlio::leggi(db, id);
    if (!d) {
        e.messaggio = QStringLiteral("Il documento non è più in archivio.");
        return e;
    }
    if (d->testata.esportato) {
        e.messaggio = DocumentoVenditaOlio::MessaggioEsportato;
        return e;
    }
    // Counts the row about to be added: a document with 4 rows is checked as having 5. The
    // reference to transport documents goes into the same check.
    e.messaggio =
        DocumentoVenditaOlio::controllaNumeroRighe(d->righe.size() + 1, d->testata.rifDDT);
    if (!e.messaggio.isEmpty())
        return e;
    // Its bounds and its tank's stock, read under the write lock.
    e.messaggio = DocumentoVenditaOlio::controllaRiga(db, r, {}).messaggio;
    if (!e.messaggio.isEmpty())
        return e;
    // The lot ID is drawn in the transaction that inserts the row, so a refusal up to this point
    // has used none.
    const qint32 idLotto =
        LottiOlio::nuovoIDLotto(tx, LottiOlio::Tabella::RigheFattura, r.idPostura, qint32(id), {});
    // An empty lot, or one that is just the code generated from the draft row's own lot ID, is
    // replaced by the code of the ID drawn now. Text the user typed is kept as it is.
    const QString lotto = r.lotto.isEmpty() || r.lotto == LottiOlio::codiceLotto(r.idLotto)
                              ? LottiOlio::codiceLotto(idLotto)
                              : r.lotto;
    const auto &t = d->testata;
    // Number, date and rate come from the stored header, not from the row passed in, keeping the
    // row's copies equal to it.
    db.execute(
        QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura, Data, "
                       "IDPostura, IDLotto, Lotto, Qta, PrezzoU, Aliq, TipoOlive, "
                       "TipoOlio, Desc_TipoOlive, Desc_TipoOlio, Immediata) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'SI')"),
        {DatabaseUtil::GetNuovoID(tx, DocumentoVenditaOlio::TabellaRighe, QStringLiteral("ID")), id,
         t.numero, t.data, r.idPostura, idLotto, lotto, r.qta, r.prezzoU, t.aliquota, r.tipoOlive,
         r.tipoOlio, r.descTipoOlive, r.descTipoOlio});
    // Only after the insert, so the new row is included in the totals.
    scriviTotali(db, id);
    tx.commit();
    e.salvato = true;
    return e;
}

Esito eliminaRiga(db::Database &db, qint64 id, qint64 idRiga)
{
    Esito e;
    db::Transaction tx(db);
    // With no such invoice the value is null and reads as 0; the delete below then normally finds
    // no row, and the result is unsaved with no message.
    const QVariant esportato =
        db.scalar(QStringLiteral("SELECT FLAG_EXPORT FROM FattureVenditaOlio WHERE ID = ?"), {id});
    if (esportato.toLongLong() != 0) {
        e.messaggio = DocumentoVenditaOlio::MessaggioEsportato;
        return e;
    }
    // Matching the invoice as well as the row keeps an ID belonging to another invoice from being
    // deleted while the totals of this one are rewritten. No match returns unsaved, with an empty
    // message.
    if (db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE ID = ? AND "
                                  "IDFattura = ?"),
                   {idRiga, id}) == 0)
        return e;
    scriviTotali(db, id);
    tx.commit();
    e.salvato = true;
    return e;
}

Esito elimina(db::Database &db, qint64 id)
{
    Esito e;
    db::Transaction tx(db);
    const auto d = DocumentoVenditaOlio::leggi(db, id);
    // A document already gone gives an unsaved result with an empty message, unlike correggi and
    // aggiungiRiga, which report it.
    if (!d)
        return e;
    if (d->testata.esportato) {
        e.messaggio = DocumentoVenditaOlio::MessaggioEsportato;
        return e;
    }
    db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE IDFattura = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio WHERE ID = ?"), {id});
    // Transport documents this invoice had taken lose both mark and link. Otherwise
    // ArchivioDDTVenditaOlio would go on treating them as invoiced, refusing to delete them or
    // change their main values.
    db.execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 0, IDFattura = NULL "
                              "WHERE IDFattura = ?"),
               {id});
    const auto &t = d->testata;
    // Uses the header read before the delete. The number is freed only when the kind is
    // recognised, the number is above 0 and the date is valid; otherwise the document goes without
    // touching a series.
    if (const auto tipo = NumerazioneVenditaOlio::tipoDa(t.tipoDoc);
        tipo && t.numero > 0 && t.data.isValid())
        Progressivi::libera(db, NumerazioneVenditaOlio::serie(db, *tipo), t.data, t.numero);
    tx.commit();
    e.salvato = true;
    return e;
}

} // namespace ArchivioVenditaOlio
