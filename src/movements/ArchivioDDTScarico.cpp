/*
 * Finds, lists, corrects and deletes the oil withdrawal documents in DDTSCARICO. A document's oil
 * is also recorded in its rows in Movimenti_Scarico and in the custody and withdrawn oil of each
 * lot in Movimenti, so a change has to reach all three, and carried-over custody where the
 * document drew on it. The change functions read the document, check the answer, write inside one
 * transaction and report through Esito; a return before the commit leaves the data as it was. The
 * rows are collected under the document's old number and date before either is changed.
 */
#include "movements/ArchivioDDTScarico.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "movements/DDTRitiro.h"
#include "movements/RigheScarico.h"
#include "movements/SalvataggioDDT.h"
#include "tanks/CustodiaRiportata.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ArchivioDDTScarico {

namespace {

const QString MessaggioDuplicato =
    QStringLiteral("DDT già esistente in archivio. Modifica non apportata");

Progressivi::Serie serie(db::Database &db)
{
    return SalvataggioDDT::serie(db);
}

// The rows are looked up by ID, number and date together, as a stored document may have no ID.
std::vector<RigheScarico::Riga> righe(db::Database &db, const Documento &d)
{
    return RigheScarico::righeDocumento(db, {d.id, d.numero, d.data});
}

const QString MessaggioQuantitaRiportata =
    QStringLiteral("Il DDT scarica olio in conto deposito riportato dalla campagna precedente: "
                   "per cambiarne la quantità eliminarlo ed emetterne uno nuovo. Modifica non "
                   "apportata");

// A lot's oil as stored: custodia is what is still held for the producer, ritirato what has been
// withdrawn. When the lot does not exist, trovato stays false and the figures stay zero.
struct Lotto
{
    bool trovato = false;
    double custodia = 0;
    double ritirato = 0;
    QString stato;
    qint64 nddt = 0;
};

Lotto leggiLotto(db::Database &db, qint64 n)
{
    Lotto l;
    auto st = db.query(QStringLiteral("SELECT CDEPOSITO, OlioRitirato, Stato, NDDTSCARICO "
                                      "FROM Movimenti WHERE NMovimento = ?"),
                       {n});
    if (st.next()) {
        l.trovato = true;
        l.custodia = st.value(0).toDouble();
        l.ritirato = st.value(1).toDouble();
        l.stato = st.value(2).toString();
        l.nddt = st.value(3).toLongLong();
    }
    return l;
}

// Gives `olio` of a row back to its lot. A row taking back all the oil the lot shows as
// withdrawn clears the lot's withdrawal; otherwise the lot keeps its last document.
void restituisci(db::Database &db, qint64 n, double olio)
{
    const Lotto l = leggiLotto(db, n);
    if (!l.trovato)
        return;
    const double custodia = Formato::arrotonda(l.custodia + olio, 2);
    // With 40 in custody and 60 withdrawn, giving back 60 leaves 100 and 0, and the lot loses its
    // document and date. Giving back 25 leaves 65 and 35, with both kept. In either case the lot
    // holds oil again, so its state returns to MOLITO.
    if (olio >= l.ritirato) {
        db.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = ?, NDDTSCARICO = 0, "
                                  "\"Data Scarico\" = NULL, OlioRitirato = 0, Stato = 'MOLITO' "
                                  "WHERE NMovimento = ?"),
                   {custodia, n});
    } else {
        db.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = ?, OlioRitirato = ?, "
                                  "Stato = 'MOLITO' WHERE NMovimento = ?"),
                   {custodia, Formato::arrotonda(l.ritirato - olio, 2), n});
    }
}

// Moves `delta` kilograms (positive: drawn, negative: given back) between a lot's custody and
// its withdrawn oil; the state follows the custody.
void sposta(db::Database &db, qint64 n, double delta)
{
    const Lotto l = leggiLotto(db, n);
    // Rounding to two decimals comes before the comparison with zero, so a tiny remainder of the
    // subtraction cannot keep an emptied lot in MOLITO.
    const double custodia = Formato::arrotonda(l.custodia - delta, 2);
    QString stato = l.stato;
    if (custodia == 0 && stato == QLatin1String("MOLITO"))
        stato = QStringLiteral("SCARICATO");
    else if (custodia > 0 && stato == QLatin1String("SCARICATO"))
        stato = QStringLiteral("MOLITO");
    db.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = ?, OlioRitirato = ?, Stato = ? "
                              "WHERE NMovimento = ?"),
               {custodia, Formato::arrotonda(l.ritirato + delta, 2), stato, n});
}

} // namespace

std::optional<Documento> leggi(db::Database &db, qint64 rowid)
{
    auto st = db.query(QStringLiteral("SELECT rowid, ID, NDDT, Data, OLIO, IDPRODUTTORE "
                                      "FROM DDTSCARICO WHERE rowid = ?"),
                       {rowid});
    if (!st.next())
        return std::nullopt;
    Documento d;
    d.rowid = st.value(0).toLongLong();
    // The id stays unset for a NULL, so that callers can tell a document without ID from one whose
    // ID is 0.
    if (!st.value(1).isNull())
        d.id = st.value(1).toLongLong();
    d.numero = static_cast<qint32>(st.value(2).toLongLong());
    // Only the first ten characters are read, so a time stored after the date does no harm.
    d.data = QDate::fromString(st.value(3).toString().left(10), Qt::ISODate);
    d.olio = st.value(4).toDouble();
    d.produttore = st.value(5).toString();
    return d;
}

// The order is the same as in queryElenco: date, then number.
std::vector<qint64> elenco(db::Database &db)
{
    std::vector<qint64> v;
    auto st = db.query(QStringLiteral("SELECT rowid FROM DDTSCARICO ORDER BY Data, NDDT"));
    while (st.next())
        v.push_back(st.value(0).toLongLong());
    return v;
}

std::optional<qint64> perID(db::Database &db, qint64 id)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE ID = ? LIMIT 1"), {id});
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// A number can occur under more than one date. A valid date narrows the search to that day;
// without one the first document by date is returned.
std::optional<qint64> perNumero(db::Database &db, qint64 numero, const QDate &data)
{
    const QVariant v =
        data.isValid()
            ? db.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE NDDT = ? AND "
                                       "substr(Data, 1, 10) = ? ORDER BY Data, NDDT LIMIT 1"),
                        {numero, data})
            : db.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE NDDT = ? "
                                       "ORDER BY Data, NDDT LIMIT 1"),
                        {numero});
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// Writes a document as a text that perArgomento can read back. An ID is enough by itself;
// otherwise number 12 of 5 November 2024 becomes "NDDT=12;DATA=2024-11-05", and without a date
// "NDDT=12;DATA=".
QString argomento(const RigheScarico::Documento &documento)
{
    if (documento.id)
        return QString::number(*documento.id);
    return QStringLiteral("NDDT=%1;DATA=%2")
        .arg(documento.numero)
        .arg(documento.data.isValid() ? documento.data.toString(Qt::ISODate) : QString());
}

// The form with number and date finds only documents without ID, because argomento writes it for
// those alone. An empty date means a stored date of NULL, not any date. Other text is taken as an
// ID, and text that is no number finds nothing.
std::optional<qint64> perArgomento(db::Database &db, const QString &argomento)
{
    const QString a = argomento.trimmed();
    static const QRegularExpression senzaID(
        QStringLiteral("^NDDT=(-?\\d+);DATA=(\\d{4}-\\d{2}-\\d{2})?$"));
    if (const auto m = senzaID.match(a); m.hasMatch()) {
        const qint64 numero = m.captured(1).toLongLong();
        const QString data = m.captured(2);
        const QVariant v =
            data.isEmpty()
                ? db.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE ID IS NULL AND "
                                           "NDDT = ? AND Data IS NULL ORDER BY rowid LIMIT 1"),
                            {numero})
                : db.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE ID IS NULL AND "
                                           "NDDT = ? AND substr(Data, 1, 10) = ? "
                                           "ORDER BY rowid LIMIT 1"),
                            {numero, data});
        return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
    }
    bool ok = false;
    const qint64 id = a.toLongLong(&ok);
    return ok ? perID(db, id) : std::nullopt;
}

// Joining text with a NULL gives NULL in SQL, so a missing surname or name is replaced by an empty
// text to keep the rest of the producer visible. The inner join lists only documents whose
// producer is in Produttori; the cast lets the stored reference match the numeric code.
QString queryElenco()
{
    return QStringLiteral(
        "SELECT DDTSCARICO.NDDT AS \"N°DDT\", DDTSCARICO.Data AS Data, "
        "Produttori.Codice || ' ' || COALESCE(Produttori.Cognome, '') || ' ' || "
        "COALESCE(Produttori.Nome, '') AS Produttore, DDTSCARICO.TRASPORTO AS Trasporto, "
        "DDTSCARICO.\"Tipo Olio\" AS Descrizione, DDTSCARICO.OLIO AS \"Quantità\" "
        "FROM DDTSCARICO INNER JOIN Produttori "
        "ON CAST(DDTSCARICO.IDPRODUTTORE AS INTEGER) = Produttori.Codice "
        "ORDER BY DDTSCARICO.Data, DDTSCARICO.NDDT");
}

Totali totali(db::Database &db)
{
    Totali t;
    auto st = db.query(QStringLiteral("SELECT COUNT(*), SUM(OLIO) FROM DDTSCARICO"));
    if (st.next()) {
        t.documenti = st.value(0).toLongLong();
        // The sum over an empty table is NULL, which becomes 0 here.
        t.quantita = st.value(1).toDouble();
    }
    return t;
}

// Reads day/month/year, with the year in two or four digits: "5/11/24" becomes 5 November 2024.
// Other shapes give an invalid date, and so does a day the calendar lacks, such as 31/02/2024.
QDate leggiData(const QString &risposta)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = forma.match(risposta);
    if (!m.hasMatch())
        return {};
    int anno = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        anno += 2000;
    return QDate(anno, m.captured(2).toInt(), m.captured(1).toInt());
}

// An empty answer or the date already stored ends without a message, and the second holds even
// before the campaign is checked. Other dates must be real and accepted by inCampagna.
Esito cambiaData(db::Database &db, qint64 rowid, const QString &risposta,
                 const std::function<bool(const QDate &)> &inCampagna)
{
    Esito e;
    const auto d = leggi(db, rowid);
    if (!d || risposta.trimmed().isEmpty())
        return e;
    const QDate nuova = leggiData(risposta);
    if (nuova.isValid() && nuova == d->data)
        return e;
    if (!nuova.isValid() || !inCampagna(nuova)) {
        e.tipo = Esito::Tipo::Avviso;
        e.messaggio = QStringLiteral("Data non valida, modifica non apportata");
        return e;
    }
    db::Transaction tx(db);
    const auto s = serie(db);
    const QDate inizio = Progressivi::inizioNumerazione(db);
    // Numbers are unique within a numbering year. The check is needed only when the date moves to
    // another one, where the number may be taken; within the same year the document would meet its
    // own number.
    const bool altroAnno = Progressivi::annoNumerazione(inizio, nuova) !=
                           Progressivi::annoNumerazione(inizio, d->data);
    if (altroAnno && Progressivi::documentoConNumero(db, s, nuova, d->numero)) {
        e.tipo = Esito::Tipo::Errore;
        e.messaggio = MessaggioDuplicato;
        return e;
    }
    for (const auto &r : righe(db, *d)) {
        db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET DataScarico = ? WHERE rowid = ?"),
                   {nuova, r.rowid});
        // The date of the lot is changed only where the lot still names this document. A lot that
        // names another withdrawal keeps the date it has.
        db.execute(QStringLiteral("UPDATE Movimenti SET \"Data Scarico\" = ? "
                                  "WHERE NMovimento = ? AND NDDTSCARICO = ?"),
                   {nuova, r.nMovimento, d->numero});
    }
    // The carried-over withdrawals are tied to the document by its ID, so a document without one
    // has none to update.
    if (d->id && CustodiaRiportata::presente(db))
        db.execute(QStringLiteral("UPDATE CustodiaRiportataScarichi SET DataScarico = ? "
                                  "WHERE DocumentoID = ?"),
                   {nuova, *d->id});
    db.execute(QStringLiteral("UPDATE DDTSCARICO SET Data = ? WHERE rowid = ?"), {nuova, rowid});
    // The number is given back to the old year only after the document has moved out of it.
    if (altroAnno)
        Progressivi::libera(db, s, d->data, d->numero);
    tx.commit();
    e.tipo = Esito::Tipo::Modificato;
    return e;
}

Esito cambiaNumero(db::Database &db, qint64 rowid, const QString &risposta)
{
    Esito e;
    const auto d = leggi(db, rowid);
    if (!d)
        return e;
    // An empty answer (or cancel) changes nothing; a text that is no whole number from 1 up is
    // refused with the reason, never read as the number it begins with.
    if (risposta.trimmed().isEmpty())
        return e;
    const auto letto =
        Formato::leggiCasella(risposta, QStringLiteral("N° DDT"),
                              {true, true, {}, 1.0, double(std::numeric_limits<qint32>::max())});
    if (!letto.ok()) {
        e.tipo = Esito::Tipo::Avviso;
        e.messaggio = letto.messaggio;
        return e;
    }
    // The limits given to leggiCasella, a whole number from 1 to the largest qint32, are what make
    // the later conversion to qint32 exact.
    const double nuovo = *letto.valore;
    if (nuovo == d->numero)
        return e;
    const auto n = static_cast<qint32>(nuovo);
    db::Transaction tx(db);
    const auto s = serie(db);
    // The unchanged number has already returned above, so a match here is another document in the
    // same numbering year.
    if (Progressivi::documentoConNumero(db, s, d->data, n)) {
        e.tipo = Esito::Tipo::Errore;
        e.messaggio = MessaggioDuplicato;
        return e;
    }
    for (const auto &r : righe(db, *d)) {
        db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET NDDT = ? WHERE rowid = ?"),
                   {n, r.rowid});
        // The condition on the old number keeps lots that name another document from being
        // renumbered.
        db.execute(QStringLiteral("UPDATE Movimenti SET NDDTSCARICO = ? "
                                  "WHERE NMovimento = ? AND NDDTSCARICO = ?"),
                   {n, r.nMovimento, d->numero});
    }
    if (d->id && CustodiaRiportata::presente(db))
        db.execute(QStringLiteral("UPDATE CustodiaRiportataScarichi SET NDDT = ? "
                                  "WHERE DocumentoID = ?"),
                   {n, *d->id});
    db.execute(QStringLiteral("UPDATE DDTSCARICO SET NDDT = ? WHERE rowid = ?"), {n, rowid});
    // The old number is released after the update, when this document no longer holds it.
    Progressivi::libera(db, s, d->data, d->numero);
    tx.commit();
    e.tipo = Esito::Tipo::Modificato;
    return e;
}

// The state of the document is checked before the answer, so a document with carried-over oil,
// without rows or with a missing lot is reported even when the answer is empty. An increase is
// shared out over the document's lots; a decrease is taken off its rows from the last one.
Esito cambiaQuantita(db::Database &db, qint64 rowid, const QString &risposta)
{
    Esito e;
    const auto d = leggi(db, rowid);
    if (!d)
        return e;
    db::Transaction tx(db);
    if (d->id && !CustodiaRiportata::scarichiDocumento(db, *d->id).empty()) {
        e.tipo = Esito::Tipo::Avviso;
        e.messaggio = MessaggioQuantitaRiportata;
        return e;
    }
    auto proprie = righe(db, *d);
    if (proprie.empty()) {
        e.tipo = Esito::Tipo::Semplice;
        e.messaggio =
            QStringLiteral("Errore. Impossibile trovare il movimento di scarico collegato");
        return e;
    }
    for (const auto &r : proprie) {
        if (!leggiLotto(db, r.nMovimento).trovato) {
            e.tipo = Esito::Tipo::Semplice;
            e.messaggio =
                QStringLiteral("Errore. Impossibile trovare il movimento di molitura collegato");
            return e;
        }
    }
    // The document holds whole kilograms of oil: a fraction is refused, as is a text that is no
    // number; an empty answer (or cancel) changes nothing.
    if (risposta.trimmed().isEmpty())
        return e;
    const auto letta = Formato::leggiCasella(
        risposta, QStringLiteral("Quantità di olio scaricato"),
        {true, true, QStringLiteral("chili"), 1.0, double(std::numeric_limits<qint32>::max())});
    if (!letta.ok()) {
        e.tipo = Esito::Tipo::Avviso;
        e.messaggio = letta.messaggio;
        return e;
    }
    const double nuova = *letta.valore;
    // The stored quantity may have decimals while the answer cannot, so the two are compared in
    // whole kilograms. With 120.40 stored, the answer 120 changes nothing, while 130 gives a
    // difference of 9.60.
    if (nuova == Formato::arrotonda(d->olio, 0))
        return e;
    const double differenza = Formato::arrotonda(nuova - d->olio, 2);

    if (differenza > 0) {
        // Drawn from the document's own lots, oldest first, each up to its custody.
        std::vector<DDTRitiro::Lotto> lotti;
        {
            // The inner block ends the reading statement before the updates to the same table
            // begin. A lot with several rows is repeated in the IN list, but the query still
            // returns it once.
            QStringList segnaposti;
            QVariantList numeri;
            for (const auto &r : proprie) {
                segnaposti << QStringLiteral("?");
                numeri << r.nMovimento;
            }
            auto st = db.query(QStringLiteral("SELECT NMovimento, CDEPOSITO FROM Movimenti "
                                              "WHERE NMovimento IN (%1) ORDER BY "
                                              "\"Data Molitura\", CAST(CAST(\"Numero Pesata\" "
                                              "AS INTEGER) AS TEXT)")
                                   .arg(segnaposti.join(QLatin1Char(','))),
                               numeri);
            while (st.next()) {
                DDTRitiro::Lotto l;
                l.nMovimento = st.value(0).toLongLong();
                // A negative custody counts as empty, so it cannot reduce what the other lots
                // offer.
                l.cdeposito = std::max(0.0, st.value(1).toDouble());
                lotti.push_back(l);
            }
        }
        // With 5 and 20 kilograms in custody, a difference of 9.60 takes 5 from the first lot and
        // 4.60 from the second. More than 25 sets oltre, and the change is refused before anything
        // is written.
        const auto r = DDTRitiro::ripartisci(lotti, differenza);
        if (r.oltre) {
            e.tipo = Esito::Tipo::Avviso;
            e.messaggio = QStringLiteral(
                "Quantità Inserita non presente in C/Deposito.Modifica non apportata");
            return e;
        }
        for (const auto &l : lotti) {
            if (l.daScaricare == 0)
                continue;
            for (const auto &riga : proprie) {
                if (riga.nMovimento != l.nMovimento)
                    continue;
                db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET Olio = ? WHERE rowid = ?"),
                           {Formato::arrotonda(riga.olio + l.daScaricare, 2), riga.rowid});
                // Stops at the lot's first row: if the lot had two, adding its share to both would
                // record the oil twice.
                break;
            }
            sposta(db, l.nMovimento, l.daScaricare);
        }
    } else {
        // Given back from the last row backwards; an emptied row goes, as in a delete.
        double resto = -differenza;
        // With rows of 30 and 20 and an answer of 25, the rest is 25. The last row gives its 20
        // and is deleted; the first gives 5 and keeps 25. The loop ends as soon as nothing is left
        // to give back.
        for (auto it = proprie.rbegin(); it != proprie.rend() && resto > 0; ++it) {
            const double dato = std::min(resto, it->olio);
            resto = Formato::arrotonda(resto - dato, 2);
            const double rimasto = Formato::arrotonda(it->olio - dato, 2);
            if (rimasto <= 0) {
                restituisci(db, it->nMovimento, it->olio);
                db.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"),
                           {it->rowid});
            } else {
                db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET Olio = ? WHERE rowid = ?"),
                           {rimasto, it->rowid});
                // The sign is negative because the oil returns to custody; the row stays, so the
                // lot keeps naming its document.
                sposta(db, it->nMovimento, -dato);
            }
        }
    }
    db.execute(QStringLiteral("UPDATE DDTSCARICO SET OLIO = ? WHERE rowid = ?"), {nuova, rowid});
    tx.commit();
    e.tipo = Esito::Tipo::Modificato;
    return e;
}

// Undoes the withdrawal row by row and then removes the document. An unknown rowid does nothing.
// The rows stay in memory after their deletion, as the second loop needs their lots.
void elimina(db::Database &db, qint64 rowid)
{
    const auto d = leggi(db, rowid);
    if (!d)
        return;
    {
        db::Transaction tx(db);
        const auto proprie = righe(db, *d);
        for (const auto &r : proprie) {
            restituisci(db, r.nMovimento, r.olio);
            db.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"), {r.rowid});
        }
        // The carried-over custody it drew is the producer's again, in its tank.
        if (d->id)
            CustodiaRiportata::eliminaScarichiDocumento(db, *d->id);
        db.execute(QStringLiteral("DELETE FROM DDTSCARICO WHERE rowid = ?"), {rowid});
        // A lot that keeps oil withdrawn by other documents no longer names this one, whose
        // number goes back to the series: it names its last withdrawal document still stored.
        for (const auto &r : proprie) {
            // The document's own rows are already deleted, so only other withdrawals are found;
            // the last one with a stored document wins, and 0 means none. Lots that name a
            // different number are left as they are.
            qint32 ultimo = 0;
            for (const auto &altra : RigheScarico::righeLotto(db, r.nMovimento))
                if (altra.ddt)
                    ultimo = altra.nddt;
            db.execute(QStringLiteral("UPDATE Movimenti SET NDDTSCARICO = ? WHERE NMovimento = ? "
                                      "AND NDDTSCARICO = ?"),
                       {ultimo, r.nMovimento, d->numero});
        }
        tx.commit();
    }
    // Runs after the block above has committed, so the number is released only once the deletion
    // is final.
    Progressivi::libera(db, serie(db), d->data, d->numero);
}

QString domandaElimina()
{
    return QStringLiteral("Eliminare il DDT scarico olio corrente?. Attenzione eliminando il ddt "
                          "verrà riportato in C/Deposito l'olio dei relativi movimenti");
}

} // namespace ArchivioDDTScarico
