/*
 * Lists, deletes, corrects and reprints stored olive purchase receipts and documents, each
 * addressed by its rowid. A deletion reads the row first, because its type, number, date and
 * supplier are still needed after the DELETE to release the number and clear the references on
 * Movimenti and Movimenti_Carico. Each change runs in one transaction, so the row, its number and
 * the lot references change together. Taking back a purchase just stored tries to restore the lot
 * and the weighing, and clears their references only when that does not succeed for both.
 */
#include "trade/AcquistoOliveArchivi.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"

namespace AcquistoOliveArchivi {

namespace {

// Returns the first column of the rows in query order, so the sorting rests entirely on the ORDER
// BY of the caller's SQL. No rows give an empty vector.
std::vector<qint64> chiavi(db::Database &db, const QString &sql, const QVariantList &valori = {})
{
    std::vector<qint64> v;
    auto st = db.query(sql, valori);
    while (st.next())
        v.push_back(st.value(0).toLongLong());
    return v;
}

// Clears on the lots and weighings the references to the document of `tipo`, `numero`, `data`
// and `fornitore`, so that a number issued again never names this lot.
void liberaLotti(db::Database &db, const QString &tipo, qint32 numero, const QDate &data,
                 qint64 fornitore, qint64 nMovimento = 0)
{
    // Only the first ten characters of the stored date are compared, so a time stored after the
    // day does not prevent the match with the ISO date bound below.
    const QString condizione = QStringLiteral(
        " WHERE OliveAcquistate_TipoDoc = ? AND OliveAcquistate_NumeroDoc = ? AND "
        "substr(OliveAcquistate_DataDoc, 1, 10) = ? AND OliveAcquistate_CodiceFornitore = ?");
    const QVariantList valori{tipo, numero, data.toString(Qt::ISODate), fornitore};
    QVariantList lotto = valori;
    QString perLotto = condizione;
    // A movement key replaces the whole condition: number, date and supplier are no longer
    // compared. The type is still tested, so a lot now tied to a document of another type keeps
    // its references. Both updates share this clause and its values.
    if (nMovimento != 0) {
        perLotto = QStringLiteral(" WHERE NMovimento = ? AND OliveAcquistate_TipoDoc = ?");
        lotto = {nMovimento, tipo};
    }
    db.execute(QStringLiteral("UPDATE Movimenti SET NDocAcquistoOlive = NULL, "
                              "OliveAcquistate_TipoDoc = NULL, OliveAcquistate_NumeroDoc = NULL, "
                              "OliveAcquistate_DataDoc = NULL") +
                   perLotto,
               lotto);
    db.execute(QStringLiteral("UPDATE Movimenti_Carico SET OliveAcquistate_TipoDoc = NULL, "
                              "OliveAcquistate_NumeroDoc = NULL, OliveAcquistate_DataDoc = NULL") +
                   perLotto,
               lotto);
}

} // namespace

std::vector<qint64> ricevute(db::Database &db)
{
    return chiavi(db, QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlive ORDER BY Data, "
                                     "NRicevuta, rowid"));
}

std::vector<qint64> documenti(db::Database &db, const QString &tipo)
{
    return chiavi(db,
                  QStringLiteral("SELECT rowid FROM DocAcquistoOlive WHERE TipoDoc = ? ORDER BY "
                                 "DATADOC, NDoc, rowid"),
                  {tipo});
}

QString eliminaRicevuta(db::Database &db, qint64 id)
{
    db::Transaction tx(db);
    const auto r = AcquistoOlive::leggiRicevuta(db, id);
    if (!r)
        return QStringLiteral("La ricevuta non è più in archivio.");
    if (r->fatturata)
        return MessaggioFatturata;
    db.execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlive WHERE rowid = ?"), {id});
    // Without a valid date and a positive number there is no place in a series to release; the lot
    // references are cleared all the same.
    if (r->data.isValid() && r->numero > 0)
        Progressivi::libera(db, AcquistoOlive::numerazione.serieRicevute(db), r->data, r->numero);
    liberaLotti(db, AcquistoOlive::Ricevuta, r->numero, r->data, r->fornitore);
    tx.commit();
    return {};
}

std::optional<qint64> quantitaDaRisposta(const QString &risposta, const QString &attuale)
{
    // Both texts are rounded before they are compared: an answer of "1250.5" becomes 1250, which
    // equals a current "1250" and gives nothing, while "1251.5" becomes 1252 and is returned.
    const double nuova = Formato::arrotonda(Formato::leggiNumeroIniziale(risposta), 0);
    const double ora = Formato::arrotonda(Formato::leggiNumeroIniziale(attuale), 0);
    if (nuova <= 0 || nuova == ora)
        return std::nullopt;
    return static_cast<qint64>(nuova);
}

QString cambiaQuantita(db::Database &db, qint64 id, qint64 quantita)
{
    db::Transaction tx(db);
    const auto r = AcquistoOlive::leggiRicevuta(db, id);
    if (!r)
        return QStringLiteral("La ricevuta non è più in archivio.");
    // The billed flag is read in the transaction that writes the quantity, and a refusal returns
    // before any write.
    if (r->fatturata)
        return MessaggioFatturata;
    db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlive SET Quantita = ? WHERE rowid = ?"),
               {quantita, id});
    tx.commit();
    return {};
}

void eliminaDocumento(db::Database &db, qint64 id)
{
    db::Transaction tx(db);
    const auto d = AcquistoOlive::leggiDocumento(db, id);
    if (!d)
        return;
    db.execute(QStringLiteral("DELETE FROM DocAcquistoOlive WHERE rowid = ?"), {id});
    // Only a self-invoice releases a number here; a document of another type is deleted without
    // touching a series.
    if (d->tipo == AcquistoOlive::Autofattura && d->data.isValid() && d->numero > 0)
        Progressivi::libera(db, AcquistoOlive::numerazione.serieAutofatture(db), d->data,
                            d->numero);
    if (d->nMovimento != 0)
        liberaLotti(db, d->tipo, d->numero, d->data, d->fornitore, d->nMovimento);
    tx.commit();
}

CorsaStampa::Ritiro ritiraAcquisto(db::Database &db, const AcquistoOlive::Esito &m)
{
    if (m.tipo.isEmpty() || m.idDocumento == 0)
        return {};
    // The write lock is taken at the start, so no other connection can issue a number between the
    // checks and the deletion.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const bool ricevuta = m.tipo == AcquistoOlive::Ricevuta;
    const QString tabella =
        ricevuta ? QStringLiteral("RicevuteAcquistoOlive") : QStringLiteral("DocAcquistoOlive");
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(tabella), {m.idDocumento})
            .isNull())
        return {};
    const CorsaStampa::Ritiro r =
        AcquistoOlive::numerazione.ritira(db, m.tipo, m.data, m.numero, [&] {
            db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabella),
                       {m.idDocumento});
            // Both restores run before either result is tested, so a lot that cannot be restored
            // does not keep the weighing from being tried.
            const bool lotto = ControlliAcquisto::ripristina(db, m.lotto);
            const bool pesata = ControlliAcquisto::ripristina(db, m.pesata);
            // A receipt passes 0 and is matched by type, number, date and supplier; a document is
            // matched by its movement key.
            if (!lotto || !pesata)
                liberaLotti(db, m.tipo, m.numero, m.data, m.fornitore, ricevuta ? 0 : m.nMovimento);
        });
    tx.commit();
    return r;
}

DocumentoStampa documentoRicevuta(const AcquistoOlive::RicevutaLetta &r,
                                  const AcquistoOlive::Fornitore &f,
                                  const AcquistoOlive::Frantoio &m)
{
    DocumentoStampa doc;
    doc.Mittente_Riga1 = m.ragioneSociale + QStringLiteral(" - P.IVA ") + m.piva;
    doc.Destinatario_Riga1 =
        QString::number(r.fornitore) + QLatin1Char(' ') + f.cognome + QLatin1Char(' ') + f.nome;
    doc.Destinatario_Riga2 = f.indirizzo;
    doc.Destinatario_Riga3 = f.cap + QStringLiteral(" - ") + f.citta + QLatin1Char(' ') + f.prov;
    doc.Destinatario_Riga4 = f.cf;
    doc.Destinatario_Riga5 = f.piva;
    doc.NDOC = QString::number(r.numero);
    doc.DataDoc = Formato::data(r.data);
    doc.Quantita[1] = Formato::testoNumero(r.quantita);
    doc.DESCRIZIONE[1] = r.descrizione;
    return doc;
}

} // namespace AcquistoOliveArchivi
