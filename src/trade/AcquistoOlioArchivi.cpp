/*
 * Deletes, corrects, takes back and looks up stored oil purchases, keeping the document row, its
 * lot in Movimenti, the lot's oil-out row and the number series in step. The paths that move oil
 * share one order inside a transaction: read the stored row, note the tank accounts, write, then
 * let ElencoPosture::ControllaDopo judge the result and commit only when it returns no message.
 * restituisci is the common step that gives oil back to custody. The trial deletions run the same
 * writes as the real ones and leave out the commit. numeroCorretto opens no transaction, so its
 * caller's has to span its two updates.
 */
#include "trade/AcquistoOlioArchivi.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "movements/RigheScarico.h"
#include "tanks/ElencoPosture.h"
#include "trade/AcquistoOlio.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

namespace AcquistoOlioArchivi {

namespace {

// What a deletion or correction needs from a stored receipt. A `lotto` of 0 stands for no lot: a
// deletion then leaves Movimenti alone, while a quantity correction is refused.
struct RicevutaArchivio
{
    qint64 id = 0;
    qint32 numero = 0;
    QDate data;
    qint64 produttore = 0;
    qint64 lotto = 0;
    double quantita = 0;
};

std::optional<RicevutaArchivio> leggiRicevutaArchivio(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT ID, NRicevuta, Data, IDPRODUTTORE, IDMovimento, "
                                      "QUANTITA FROM RicevuteAcquistoOlio WHERE ID = ? "
                                      "ORDER BY rowid LIMIT 1"),
                       {id});
    if (!st.next())
        return std::nullopt;
    RicevutaArchivio r;
    r.id = st.value(0).toLongLong();
    r.numero = static_cast<qint32>(st.value(1).toLongLong());
    // Only the first ten characters are parsed, so a stored time of day does not spoil the date;
    // text that is not an ISO date gives an invalid QDate.
    r.data = QDate::fromString(st.value(2).toString().left(10), Qt::ISODate);
    r.produttore = st.value(3).toLongLong();
    r.lotto = st.value(4).toLongLong();
    r.quantita = FUNZIONI::ValoreNumerico(st.value(5));
    return r;
}

// The refusal for a receipt listed in a purchase document, or an empty string when none lists it.
// The attachment rows are matched on producer, number and day together, because the number alone
// could belong to another receipt.
QString documentoDi(db::Database &db, const RicevutaArchivio &r)
{
    auto st = db.query(QStringLiteral("SELECT d.NDOC, d.DATADOC FROM DocAcquisto_Allegato a "
                                      "JOIN DocAcquisto d ON d.ID = a.ID_DOC WHERE "
                                      "a.IDProduttore = ? AND a.NRicevuta = ? AND "
                                      "substr(a.DataRicevuta, 1, 10) = ? LIMIT 1"),
                       {r.produttore, r.numero, r.data.toString(Qt::ISODate)});
    if (!st.next())
        return {};
    return QStringLiteral("Ricevuta compresa nel documento N. %1 del %2: eliminare prima il "
                          "documento.")
        .arg(st.value(0).toLongLong())
        .arg(Formato::data(QDate::fromString(st.value(1).toString().left(10), Qt::ISODate)));
}

// Gives purchase `id` of `tipo` (number `numero`, `q` kilograms) back to lot `nLotto` when
// it is still stored: custody up, bought oil down, the own account back to fee plus what is
// still bought, "MOLITO", the removal date emptied when all its oil is in custody again, the
// lot's references to this document cleared (a receipt number becomes 0, which the lot's
// readers take for none, and its purchase document becomes its last purchase still stored);
// the purchase's oil-out row removed.
void restituisci(db::Database &db, const QString &tipo, qint64 id, qint32 numero, qint64 nLotto,
                 double q)
{
    // A purchase without a lot, or whose lot is gone, has nothing to give back; the caller still
    // goes on to delete the document itself.
    const auto lotto = nLotto != 0 ? AcquistoOlio::leggiLotto(db, nLotto) : std::nullopt;
    if (!lotto)
        return;
    const bool ricevuta = tipo == AcquistoOlio::Ricevuta;
    // On the lot's side an invoice counts as number 0, not the producer's own number: its oil-out
    // row is sought with 0 and the NDocAcquisto step at the end is skipped.
    const qint32 numeroLotto = tipo == AcquistoOlio::Fattura ? 0 : numero;
    // Rounding to two decimals removes floating-point residue, which the equality test on "Kg
    // Olio" below depends on. Example: a lot of 500 kg with 300 bought and 200 in custody gives
    // back 300; bought becomes 0, custody 500, and since 500 equals "Kg Olio" the removal date is
    // emptied. Giving back only 100 leaves custody at 300 and keeps the date.
    const double acquistato = Formato::arrotonda(lotto->olioAcquistato - q, 2);
    const double deposito = Formato::arrotonda(lotto->cDeposito + q, 2);
    db.execute(
        QStringLiteral("UPDATE Movimenti SET OlioAcquistato = ?, CDEPOSITO = ?, "
                       "CPROPRIO = ? + COALESCE(Molenda, 0), Stato = 'MOLITO', "
                       "\"Data Scarico\" = CASE WHEN ? = COALESCE(\"Kg Olio\", 0) THEN NULL "
                       "ELSE \"Data Scarico\" END, "
                       "NRicevutaAcquistoOlio = CASE WHEN ? AND NRicevutaAcquistoOlio = ? THEN "
                       "0 ELSE NRicevutaAcquistoOlio END WHERE NMovimento = ?"),
        {acquistato, deposito, acquistato, deposito, ricevuta, QString::number(numero), nLotto});
    if (const auto riga = RigheScarico::rigaAcquisto(db, nLotto, tipo, id, numeroLotto))
        db.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"), {riga->rowid});
    // The lot's purchase document is its last purchase still stored, or none: never the number
    // this document gives back to its series.
    if (numeroLotto != 0) {
        // This has to follow the removal of the oil-out row, or the loop could pick the very
        // purchase being given back. With purchases 12 and 15 on the lot in that order, giving
        // back 15 leaves 12 here; with 15 alone it leaves 0. The WHERE clause keeps a lot that
        // already refers to another document unchanged.
        qint32 ultimo = 0;
        for (const auto &r : RigheScarico::righeLotto(db, nLotto))
            if (!r.ddt)
                ultimo = r.nddt;
        db.execute(QStringLiteral("UPDATE Movimenti SET NDocAcquisto = ? WHERE NMovimento = ? AND "
                                  "NDocAcquisto = ?"),
                   {ultimo, nLotto, numeroLotto});
    }
}

// The tanks a purchase's correction or deletion touches, as they stand: the tank the purchase
// loaded (`propria`) and the tank holding its lot's custody oil, for the check after the writes
// (ElencoPosture::ControllaDopo).
std::map<qint32, ElencoPosture::Conti> contiAcquisto(db::Database &db, const QVariant &propria,
                                                     qint64 nLotto)
{
    // Call this before the first write, since the later check needs the earlier state. Both tanks
    // may be the same one; the result is keyed by tank, so it still appears once. A null or
    // non-positive tank, or a lot whose oil is in no tank, adds nothing.
    std::vector<qint32> posture;
    if (!propria.isNull() && propria.toLongLong() > 0)
        posture.push_back(qint32(propria.toLongLong()));
    if (const auto lotto = AcquistoOlio::posturaLotto(db, nLotto))
        posture.push_back(qint32(*lotto));
    return ElencoPosture::LeggiConti(db, posture);
}

// The same for a receipt.
std::map<qint32, ElencoPosture::Conti> contiRicevuta(db::Database &db, qint64 idRicevuta,
                                                     qint64 nLotto)
{
    return contiAcquisto(
        db,
        db.scalar(QStringLiteral("SELECT IDPostura FROM RicevuteAcquistoOlio WHERE ID = ?"),
                  {idRicevuta}),
        nLotto);
}

QDate giornoArchivio(const QVariant &v)
{
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

// An empty answer means either that no document lists the receipt or that the receipt is gone, so
// it does not prove the receipt exists.
QString documentoCheLaComprende(db::Database &db, qint64 idRicevuta)
{
    const auto r = leggiRicevutaArchivio(db, idRicevuta);
    return r ? documentoDi(db, *r) : QString();
}

namespace {

// The receipt's delete, committed only when `scrivi`: without it the transaction is rolled
// back, and the answer says what a delete would do now.
Esito eliminazioneRicevuta(db::Database &db, qint64 idRicevuta, bool scrivi)
{
    Esito e;
    // Opened before the receipt is read, so the checks and the writes work on the same data. Each
    // return ahead of the commit drops the transaction and with it whatever was written.
    db::Transaction tx(db);
    const auto r = leggiRicevutaArchivio(db, idRicevuta);
    if (!r) {
        e.messaggio = QStringLiteral("La ricevuta non è più in archivio.");
        return e;
    }
    e.messaggio = documentoDi(db, *r);
    if (!e.messaggio.isEmpty())
        return e;
    // Taken before restituisci and the DELETE: afterwards the receipt's own tank could no longer
    // be read from its row.
    const auto prima = contiRicevuta(db, r->id, r->lotto);
    restituisci(db, AcquistoOlio::Ricevuta, r->id, r->numero, r->lotto, r->quantita);
    db.execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlio WHERE ID = ?"), {r->id});
    Progressivi::libera(db, AcquistoOlio::numerazione.serieRicevute(db), r->data, r->numero);
    // The oil goes back to the producer's custody: the mill may have sold it meanwhile.
    e.messaggio = ElencoPosture::ControllaDopo(db, prima, true);
    if (!e.messaggio.isEmpty())
        return e;
    // A trial reaches this point with the writes and the tank check already done, so it reports
    // `ok` under the same conditions as a real deletion.
    if (scrivi)
        tx.commit();
    e.ok = true;
    e.messaggio.clear();
    return e;
}

} // namespace

Esito eliminaRicevuta(db::Database &db, qint64 idRicevuta)
{
    return eliminazioneRicevuta(db, idRicevuta, true);
}

// Answers by carrying out the deletion and rolling it back, so its refusals are those of
// eliminaRicevuta on the same data. The answer holds only for that moment; the real deletion
// repeats the checks.
Esito provaEliminaRicevuta(db::Database &db, qint64 idRicevuta)
{
    return eliminazioneRicevuta(db, idRicevuta, false);
}

// Moves the difference between the old and new quantity between custody and bought oil. From 300
// to 350 kg, 50 leave custody and join the bought oil; from 300 to 250, 50 go back. An `ok` of
// false with an empty message means there was nothing to change, while a refusal carries its text.
Esito modificaQuantita(db::Database &db, qint64 idRicevuta, const QString &risposta)
{
    Esito e;
    // Rounded to whole kilograms, as the stored quantity is below, so an answer of 300.2 over a
    // stored 300 counts as no change.
    const double b = Formato::arrotonda(Formato::leggiNumeroIniziale(risposta), 0);
    db::Transaction tx(db);
    const auto r = leggiRicevutaArchivio(db, idRicevuta);
    if (!r) {
        e.messaggio = QStringLiteral("La ricevuta non è più in archivio.");
        return e;
    }
    const double a = Formato::arrotonda(r->quantita, 0);
    if (b <= 0 || b == a)
        return e;
    e.messaggio = documentoDi(db, *r);
    if (!e.messaggio.isEmpty())
        return e;
    // Unlike a deletion, a correction needs the lot, because the difference has to be taken from
    // or returned to its custody.
    const auto lotto = r->lotto != 0 ? AcquistoOlio::leggiLotto(db, r->lotto) : std::nullopt;
    if (!lotto) {
        e.messaggio = MessaggioLottoAssente;
        return e;
    }
    const double d = b - a;
    // Only an increase draws on custody: with 40 kg left, raising 300 to 350 is refused. For a
    // decrease `d` is negative, so any custody of 0 or more passes.
    if (lotto->cDeposito < d) {
        e.messaggio = MessaggioDepositoInsufficiente;
        return e;
    }
    const auto prima = contiRicevuta(db, r->id, r->lotto);
    const double acquistato = Formato::arrotonda(lotto->olioAcquistato + d, 2);
    const double deposito = Formato::arrotonda(lotto->cDeposito - d, 2);
    // The own account is rebuilt from the bought oil plus the fee instead of being shifted by `d`.
    // The exact test of custody against 0 relies on the rounding just above: an emptied lot
    // becomes "SCARICATO", any other "MOLITO".
    db.execute(QStringLiteral("UPDATE Movimenti SET OlioAcquistato = ?, "
                              "CPROPRIO = ? + COALESCE(Molenda, 0), CDEPOSITO = ?, Stato = ? "
                              "WHERE NMovimento = ?"),
               {acquistato, acquistato, deposito,
                deposito == 0 ? QStringLiteral("SCARICATO") : QStringLiteral("MOLITO"), r->lotto});
    // The oil-out row carries the same kilograms as the receipt, so both are set to `b`; when no
    // such row is found, only the lot and the receipt change.
    if (const auto riga =
            RigheScarico::rigaAcquisto(db, r->lotto, AcquistoOlio::Ricevuta, r->id, r->numero))
        db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET Olio = ? WHERE rowid = ?"),
                   {b, riga->rowid});
    db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET QUANTITA = ? WHERE ID = ?"),
               {b, r->id});
    // A lower quantity gives oil back to custody that the mill may have sold meanwhile.
    e.messaggio = ElencoPosture::ControllaDopo(db, prima, true);
    if (!e.messaggio.isEmpty())
        return e;
    tx.commit();
    e.ok = true;
    e.messaggio.clear();
    return e;
}

// Oldest first; the number and then the rowid settle ties, so the order stays the same from one
// call to the next.
std::vector<qint64> ricevute(db::Database &db)
{
    std::vector<qint64> ids;
    auto st = db.query(QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlio ORDER BY Data, "
                                      "NRicevuta, rowid"));
    while (st.next())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

std::vector<qint64> documenti(db::Database &db, const QString &tipo)
{
    std::vector<qint64> ids;
    auto st = db.query(QStringLiteral("SELECT rowid FROM DocAcquisto WHERE TIPODOC = ? ORDER BY "
                                      "DATADOC, NDOC, rowid"),
                       {tipo});
    while (st.next())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

// Reads the text argomentoRicevuta builds. "12;345" is receipt 12 of lot 345; "12" or "12;" is the
// latest receipt numbered 12, whatever its lot. A number or lot that is not an integer, as in
// "12;x", gives nothing instead of falling back to a wider search.
std::optional<qint64> ricevutaDaArgomento(db::Database &db, const QString &argomento)
{
    const QStringList parti = argomento.split(QLatin1Char(';'));
    bool ok = false;
    const qint64 numero = parti.value(0).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    QVariant id;
    if (parti.size() > 1 && !parti[1].trimmed().isEmpty()) {
        bool okLotto = false;
        const qint64 lotto = parti[1].trimmed().toLongLong(&okLotto);
        if (!okLotto)
            return std::nullopt;
        id = db.scalar(QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlio WHERE NRicevuta = ? "
                                      "AND IDMovimento = ? ORDER BY Data DESC, rowid DESC LIMIT 1"),
                       {numero, lotto});
    } else {
        id = db.scalar(QStringLiteral("SELECT rowid FROM RicevuteAcquistoOlio WHERE NRicevuta = ? "
                                      "ORDER BY Data DESC, rowid DESC LIMIT 1"),
                       {numero});
    }
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

// A lot of 0 is written out too: "12;0" makes the reader look for lot 0, not for any lot.
QString argomentoRicevuta(const QString &numero, qint64 lotto)
{
    return numero.trimmed() + QLatin1Char(';') + QString::number(lotto);
}

// Carries a document's corrected number over to its lot and oil-out row. Invoices are left out
// because the lot's side holds 0 for them. Each reference changes only where it still holds the
// old number: correcting 15 to 18 turns an NDocAcquisto of 15 into 18 but leaves one of 12, which
// belongs to another purchase.
void numeroCorretto(db::Database &db, const QString &tipo, qint64 id, qint64 lotto, qint32 vecchio,
                    qint32 nuovo)
{
    if (lotto == 0 || vecchio == nuovo || tipo == AcquistoOlio::Fattura)
        return;
    const bool ricevuta = tipo == AcquistoOlio::Ricevuta;
    db.execute(QStringLiteral("UPDATE Movimenti SET NDocAcquisto = CASE WHEN NDocAcquisto = ? "
                              "THEN ? ELSE NDocAcquisto END, NRicevutaAcquistoOlio = CASE WHEN ? "
                              "AND NRicevutaAcquistoOlio = ? THEN ? ELSE NRicevutaAcquistoOlio "
                              "END WHERE NMovimento = ?"),
               {vecchio, nuovo, ricevuta, QString::number(vecchio), QString::number(nuovo), lotto});
    // The row is sought under `vecchio` because it still carries the old number until this update.
    if (const auto riga = RigheScarico::rigaAcquisto(db, lotto, tipo, id, vecchio))
        db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET NDDT = ? WHERE rowid = ?"),
                   {nuovo, riga->rowid});
}

Stampa::TotaliIVA totaliDocumento(const std::array<RigaDocumento, 3> &righe)
{
    std::vector<Stampa::RigaIVA> r;
    for (const RigaDocumento &x : righe) {
        const double q = FUNZIONI::ValoreNumerico(x.quantita);
        const double p = FUNZIONI::ValoreNumerico(x.prezzo);
        // A row with neither quantity nor price is blank and is skipped even if it has a rate; a
        // row with just one of the two still goes into the totals.
        if (q == 0 && p == 0)
            continue;
        r.push_back({q, p, FUNZIONI::ValoreNumerico(x.iva)});
    }
    return Stampa::CalcolaTotaliIVA(r, false);
}

namespace {

// The document's delete, committed only when `scrivi` (as the receipt's).
Esito eliminazioneDocumento(db::Database &db, qint64 rowid, bool scrivi)
{
    Esito e;
    db::Transaction tx(db);
    qint64 id = 0, lotto = 0;
    QString tipo;
    qint32 numero = 0;
    QDate data;
    double quantita = 0;
    QVariant postura;
    {
        // The row is found by rowid, while its attachments and the lot's oil-out row are found by
        // the ID read here. The braces end the query before the first write.
        auto st = db.query(QStringLiteral("SELECT ID, TIPODOC, NDOC, DATADOC, IDMovimento, "
                                          "QUANTITA, IDPostura FROM DocAcquisto WHERE rowid = ?"),
                           {rowid});
        if (!st.next()) {
            e.messaggio = QStringLiteral("Il documento non è più in archivio.");
            return e;
        }
        id = st.value(0).toLongLong();
        tipo = st.value(1).toString();
        numero = static_cast<qint32>(st.value(2).toLongLong());
        data = giornoArchivio(st.value(3));
        lotto = st.value(4).toLongLong();
        quantita = FUNZIONI::ValoreNumerico(st.value(5));
        postura = st.value(6);
    }
    const auto prima = contiAcquisto(db, postura, lotto);
    // The receipts it listed may be billed again.
    db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET Fatturata = 0 WHERE EXISTS "
                              "(SELECT 1 FROM DocAcquisto_Allegato a WHERE a.ID_DOC = ? AND "
                              "a.IDProduttore = RicevuteAcquistoOlio.IDPRODUTTORE AND "
                              "a.NRicevuta = RicevuteAcquistoOlio.NRicevuta AND "
                              "substr(a.DataRicevuta, 1, 10) = substr(RicevuteAcquistoOlio.Data, "
                              "1, 10))"),
               {id});
    // Must come after the update above, which finds the receipts to release through these same
    // rows.
    db.execute(QStringLiteral("DELETE FROM DocAcquisto_Allegato WHERE ID_DOC = ?"), {id});
    restituisci(db, tipo, id, numero, lotto, quantita);
    db.execute(QStringLiteral("DELETE FROM DocAcquisto WHERE rowid = ?"), {rowid});
    // Only a self-invoice takes its number from a series of the mill; an invoice bears the
    // producer's number, so there is none to give back.
    if (tipo == AcquistoOlio::Autofattura)
        Progressivi::libera(db, AcquistoOlio::numerazione.serieAutofatture(db), data, numero);
    // The oil bought leaves the mill's account of its tank, and what the lot still holds goes
    // back to custody: the mill may have sold or moved that oil meanwhile.
    e.messaggio = ElencoPosture::ControllaDopo(db, prima, true);
    if (!e.messaggio.isEmpty())
        return e;
    if (scrivi)
        tx.commit();
    e.ok = true;
    return e;
}

} // namespace

// Takes a rowid, as returned by documenti, and not the document's ID.
Esito eliminaDocumento(db::Database &db, qint64 rowid)
{
    return eliminazioneDocumento(db, rowid, true);
}

Esito provaEliminaDocumento(db::Database &db, qint64 rowid)
{
    return eliminazioneDocumento(db, rowid, false);
}

// Undoes a purchase using the result salva gave for it: kind, ID, number, date and the lot's
// columns before and after. An empty result is returned when the document is no longer stored.
CorsaStampa::Ritiro ritiraAcquisto(db::Database &db, const AcquistoOlio::Esito &m)
{
    // Immediate mode takes the write lock before the first read, so the document and lot cannot
    // change between being read and being undone.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const bool ricevuta = m.tipo == AcquistoOlio::Ricevuta;
    // A table name cannot be bound as a query parameter, so one of two fixed names is put into the
    // SQL text.
    const QString tabella =
        ricevuta ? QStringLiteral("RicevuteAcquistoOlio") : QStringLiteral("DocAcquisto");
    qint64 lotto = 0;
    double quantita = 0;
    QVariant postura;
    {
        auto st = db.query(QStringLiteral("SELECT IDMovimento, QUANTITA, IDPostura FROM %1 "
                                          "WHERE ID = ? ORDER BY rowid LIMIT 1")
                               .arg(tabella),
                           {m.id});
        if (!st.next())
            return {};
        lotto = st.value(0).toLongLong();
        quantita = FUNZIONI::ValoreNumerico(st.value(1));
        postura = st.value(2);
    }
    const auto prima = contiAcquisto(db, postura, lotto);
    const CorsaStampa::Ritiro r =
        AcquistoOlio::numerazione.ritira(db, m.tipo, m.data, m.numero, [&] {
            // First choice is to put back the lot's recorded columns; the oil-out row is then
            // removed here. When ripristina answers false, restituisci works from the lot's
            // present figures and removes that row itself. Either way the document is deleted
            // afterwards.
            if (ControlliAcquisto::ripristina(db, m.lotto)) {
                const qint32 numeroLotto = m.tipo == AcquistoOlio::Fattura ? 0 : m.numero;
                if (const auto riga =
                        RigheScarico::rigaAcquisto(db, lotto, m.tipo, m.id, numeroLotto))
                    db.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"),
                               {riga->rowid});
            } else {
                restituisci(db, m.tipo, m.id, m.numero, lotto, quantita);
            }
            db.execute(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(tabella), {m.id});
        });
    // An empty `ritirate` means no document was taken back, so there is no movement of oil for the
    // tanks to be checked against.
    if (!r.ritirate.empty()) {
        // The oil goes back to the producer's custody: the mill may have drawn it meanwhile.
        if (QString motivo = ElencoPosture::ControllaDopo(db, prima, true); !motivo.isEmpty()) {
            // A fresh result carrying only the reason: `r` already lists the purchase as taken
            // back, yet returning here rolls that back and the document stays stored.
            CorsaStampa::Ritiro tenuto;
            tenuto.motivo = std::move(motivo);
            return tenuto;
        }
    }
    tx.commit();
    return r;
}

} // namespace AcquistoOlioArchivi
