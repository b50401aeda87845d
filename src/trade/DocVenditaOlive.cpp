/*
 * Reads the typed text of an olive sale into values, checks it, stores it as a numbered row and
 * turns the stored row into a print record. For a new document the expected order is controllo,
 * then chiediNumero, then salva; compila works from the row alone, so it needs a finished store.
 * The parsers quantita, importo and oraOlive are shared by the checks, the totals and the stored
 * fields, so a text accepted by a check is read the same way when written. No state is kept
 * between calls: everything lives in the database, and browsing follows the table's rowid.
 */
#include "trade/DocVenditaOlive.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "movements/StampaDDTScarico.h"
#include "printing/RiepilogoIVA.h"
#include "trade/NumerazioneVenditaOlio.h"

#include <QTime>
#include <cmath>

namespace DocVenditaOlive {

namespace {

QString testoOlive(db::Statement &st, const char *campo)
{
    return FUNZIONI::TestoNonNullo(st.value(QString::fromLatin1(campo)));
}

// The formats are tried in order until one fits the whole trimmed text: "8:05" has a one-digit
// hour and no seconds, so it ends at "H:mm" as 08:05:00. Nothing comes back when none fits;
// controllo then refuses the document, while valori would write a null time.
std::optional<QTime> oraOlive(const QString &testo)
{
    const QString t = testo.trimmed();
    for (const char *formato : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime o = QTime::fromString(t, QString::fromLatin1(formato));
        if (o.isValid())
            return o;
    }
    return std::nullopt;
}

} // namespace

// Every numbering step here goes through this one function, so the date check, the registration in
// salva and the release in elimina all act on the same series.
Progressivi::Serie serie(db::Database &db)
{
    return NumerazioneVenditaOlio::serieDocVenditaOlive(db);
}

qint32 prossimoNumero(db::Database &db)
{
    return NumerazioneVenditaOlio::ProssimoNumero(db);
}

std::optional<qint64> quantita(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    // The upper bound lies well inside both the whole numbers a double holds exactly and the range
    // of qint64, so the cast below loses nothing. "0" and "1,5" give nothing.
    if (!n || !std::isfinite(*n) || *n < 1 || *n > 1e12 || *n != std::floor(*n))
        return std::nullopt;
    return qint64(*n);
}

std::optional<double> importo(const QString &testo)
{
    // An empty box has to be told apart from unreadable text: the first counts as 0 and passes the
    // checks, the second gives nothing and makes controllo refuse.
    if (testo.trimmed().isEmpty())
        return 0.0;
    const auto n = Formato::leggiNumero(testo);
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e12)
        return std::nullopt;
    return Formato::arrotonda(*n, 2);
}

// Each value is parsed before it is multiplied, so the price is already at two decimals: 1000 kg
// at "0,854" count as 1000 x 0,85 = 850,00 net, not 854,00. The fallbacks to 0 let this run on a
// half-filled document.
Totali totali(const Documento &d)
{
    Stampa::RigaIVA riga;
    riga.quantita = double(quantita(d.quantita).value_or(0));
    riga.prezzoU = importo(d.prezzo).value_or(0);
    riga.aliquota = importo(d.aliquota).value_or(0);
    const Stampa::TotaliIVA t = Stampa::CalcolaTotaliIVA({riga}, false);
    return {t.totImponibile, t.totIva, t.totDocumento};
}

QString controllo(db::Database &db, const Documento &d, bool nuovo)
{
    if (!NumerazioneVenditaOlio::numeroDigitato(d.numero))
        return QStringLiteral("Numero non valido!");
    const QDate data = Formato::leggiData(d.data);
    // DataInCampagna receives the parsed date formatted again, not the typed text, so its spelling
    // in the box doesn't matter.
    if (!data.isValid() || !FUNZIONI::DataInCampagna(Formato::data(data)))
        return QStringLiteral("Data Documento non valida!");
    if (!oraOlive(d.ora))
        return QStringLiteral("Ora Documento non valida!");
    bool ok = false;
    const qint64 codice = d.codiceCliente.trimmed().toLongLong(&ok);
    // A code that is no number stops at the first test, before the query runs.
    if (!ok ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE Codice = ?"),
                  {codice})
                .toLongLong() == 0)
        return QStringLiteral("Selezionare destinatario");
    if (d.destinazione.trimmed().isEmpty())
        return QStringLiteral("Inserire la destinazione merci");
    if (!quantita(d.quantita))
        return QStringLiteral("Quantità non valida");
    if (!importo(d.prezzo))
        return QStringLiteral("Prezzo unitario non valido: scrivere un numero, per esempio 0,85.");
    if (!importo(d.aliquota))
        return QStringLiteral("Aliquota IVA non valida: scrivere un numero, per esempio 10.");
    if (nuovo) {
        // Only a date strictly before the last one is refused, so several documents may share a
        // day. An invalid `ultima` skips the comparison.
        const QDate ultima = Progressivi::dataUltimoDocumento(db, serie(db), data);
        if (ultima.isValid() && data < ultima)
            return Progressivi::messaggioDataAnteriore(ultima);
    }
    return {};
}

// The unreadable cases fall back to 0 or null here without any message, which is why controllo
// must come first. The rate is kept as the trimmed text, unlike the price, and compila parses it
// again.
std::vector<std::pair<QString, QVariant>> valori(const Documento &d, qint32 numero)
{
    const Totali t = totali(d);
    const auto ora = oraOlive(d.ora);
    const auto q = quantita(d.quantita);
    return {
        {QStringLiteral("TipoDoc"), QStringLiteral("Fattura")},
        {QStringLiteral("Numero"), numero},
        {QStringLiteral("Data"), Formato::leggiData(d.data)},
        {QStringLiteral("Ora"), ora ? QVariant(*ora) : QVariant()},
        {QStringLiteral("ClienteId"), d.codiceCliente.trimmed().toLongLong()},
        {QStringLiteral("Quantita"), q ? QVariant(*q) : QVariant(qint64(0))},
        {QStringLiteral("Descrizione"), d.descrizione},
        {QStringLiteral("PrezzoUnitario"), importo(d.prezzo).value_or(0)},
        {QStringLiteral("Aliquota"), d.aliquota.trimmed()},
        {QStringLiteral("Note"), d.note},
        {QStringLiteral("TotaleImponibile"), t.imponibile},
        {QStringLiteral("TotaleIVA"), t.iva},
        {QStringLiteral("TotaleDocumento"), t.documento},
        {QStringLiteral("NumeroColli"), d.colli},
        {QStringLiteral("AspettoBeni"), d.aspettoBeni},
        {QStringLiteral("DestinazioneMerci"), d.destinazione},
        {QStringLiteral("Trasporto"), d.trasporto},
        {QStringLiteral("Vettore"), d.vettore},
    };
}

Esito salva(db::Database &db, const Documento &d, qint32 numeroProposto)
{
    Esito e;
    const qint32 numero = NumerazioneVenditaOlio::numeroDigitato(d.numero).value_or(0);
    // Immediate mode takes the write lock before the highest Id is read, so no other connection
    // can insert between that read and the INSERT and end up with the same Id.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // On an empty table MAX gives null, which reads as 0, so the first document gets Id 1.
    const qint32 id =
        qint32(db.scalar(QStringLiteral("SELECT MAX(Id) FROM DocVenditaOlive")).toLongLong() + 1);
    Progressivi::Documento numerato;
    numerato.data = Formato::leggiData(d.data);
    numerato.numero = numero;
    // The comparison is by value: with 12 proposed, a 12 retyped by the user still counts as
    // proposed and may move on if it was taken meanwhile.
    numerato.proposto = numero == numeroProposto;
    // The row must be built from `n`, the number handed to the callback, and not from `numero`:
    // the two differ when a proposed number has moved on.
    const auto esito = Progressivi::memorizza(db, serie(db), numerato, [&](qint32 n) {
        QStringList campi{QStringLiteral("Id")};
        QStringList segni{QStringLiteral("?")};
        QVariantList parametri{id};
        // Names, placeholders and values grow together in one loop, which keeps each value bound
        // to its own column when valori gains or loses a field.
        for (const auto &[campo, valore] : valori(d, n)) {
            campi << campo;
            segni << QStringLiteral("?");
            // The time is bound as "HH:mm:ss" text, while the other values are bound as they are.
            parametri << (valore.typeId() == QMetaType::QTime
                              ? QVariant(valore.toTime().toString(QStringLiteral("HH:mm:ss")))
                              : valore);
        }
        db.execute(QStringLiteral("INSERT INTO DocVenditaOlive (%1) VALUES (%2)")
                       .arg(campi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                   parametri);
    });
    e.numero = esito.numero;
    e.messaggio = esito.messaggio();
    // Leaving before the commit drops the transaction, so a refused number stores nothing; `id`
    // stays 0 and `prossimo` carries the number to offer.
    if (!esito.memorizzato()) {
        e.prossimo = esito.prossimo;
        return e;
    }
    tx.commit();
    e.salvato = true;
    e.id = id;
    return e;
}

// The question may wait on the user, so it belongs before salva: asked inside its immediate
// transaction, it would hold the write lock and keep other writers out.
CorsaStampa::Inizio chiediNumero(db::Database &db, const Documento &d, qint32 numeroProposto,
                                 Messaggi &messaggi)
{
    const qint32 numero = NumerazioneVenditaOlio::numeroDigitato(d.numero).value_or(0);
    const QDate data = Formato::leggiData(d.data);
    // With no readable number or date there is nothing to ask about, and the default result is
    // returned without a question.
    if (numero == 0 || !data.isValid())
        return {};
    return CorsaStampa::confermaInizio(db, serie(db), data, numero, numero == numeroProposto,
                                       messaggi);
}

bool elimina(db::Database &db, qint32 id)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    QVariant numero;
    QDate data;
    {
        // The number and date must be read before the DELETE, as the row is their source here and
        // the release needs both. The inner block also ends this statement before the deletion
        // starts.
        auto st =
            db.query(QStringLiteral("SELECT Numero, Data FROM DocVenditaOlive WHERE Id = ?"), {id});
        if (!st.next())
            return false;
        numero = st.value(0);
        data = st.value(1).toDate();
    }
    db.execute(QStringLiteral("DELETE FROM DocVenditaOlive WHERE Id = ?"), {id});
    // A row without a number or a valid date is still deleted; only the release is skipped.
    if (!numero.isNull() && data.isValid())
        Progressivi::libera(db, serie(db), data, qint32(numero.toLongLong()));
    tx.commit();
    return true;
}

bool compila(DocumentoStampa &doc, db::Database &db, qint32 id)
{
    // The record is cleared first, so nothing from an earlier document remains in it, even when
    // the row is missing.
    doc = DocumentoStampa{};
    auto st = db.query(QStringLiteral("SELECT * FROM DocVenditaOlive WHERE Id = ?"), {id});
    if (!st.next())
        return false;
    const StampaDDTScarico::Frantoio f = InfoFrantoio::leggi(db);
    doc.impostaMittente(Stampa::MittenteFrantoio(f));
    const QString codice = testoOlive(st, "ClienteId");
    // The sale row keeps only the customer's code, so name and address come from the customer
    // table as it stands now: a later change there shows up on a reprint.
    auto cl = db.query(QStringLiteral("SELECT RagioneS, Indirizzo, Cap, Citta, Prov, CF, PIVA"
                                      " FROM \"Clienti Esterni\" WHERE Codice = ?"),
                       {codice.toLongLong()});
    if (cl.next()) {
        doc.Destinatario_Riga1 = codice + QLatin1Char(' ') + testoOlive(cl, "RagioneS");
        doc.Destinatario_Riga2 = testoOlive(cl, "Indirizzo");
        doc.Destinatario_Riga3 = testoOlive(cl, "Cap") + QStringLiteral(" - ") +
                                 testoOlive(cl, "Citta") + QLatin1Char(' ') +
                                 testoOlive(cl, "Prov");
        doc.Destinatario_Riga4 = testoOlive(cl, "CF");
        doc.Destinatario_Riga5 = testoOlive(cl, "PIVA");
    } else {
        // A customer no longer in the table doesn't stop the print; the first line then carries
        // the code alone.
        doc.Destinatario_Riga1 = codice + QLatin1Char(' ');
    }
    doc.DataDoc = Formato::data(st.value(QStringLiteral("Data")).toDate());
    doc.NDOC = testoOlive(st, "Numero");
    doc.DestinazioneMerci = testoOlive(st, "DestinazioneMerci");
    doc.Quantita[1] = testoOlive(st, "Quantita");
    doc.DESCRIZIONE[1] = testoOlive(st, "Descrizione");
    doc.UM[1] = QStringLiteral("K.G.");
    doc.PrezzoU[1] = Formato::testoNumero(
        Formato::arrotonda(st.value(QStringLiteral("PrezzoUnitario")).toDouble(), 2));
    // The rate is stored as text, so it goes through importo again; text that can't be read prints
    // as 0.
    doc.Aliquota[1] = Formato::testoNumero(importo(testoOlive(st, "Aliquota")).value_or(0));
    doc.Trasporto = testoOlive(st, "Trasporto");
    doc.Vettore = testoOlive(st, "Vettore");
    doc.NColli = testoOlive(st, "NumeroColli");
    doc.AspettoBeni = testoOlive(st, "AspettoBeni");
    doc.Annotazioni = testoOlive(st, "Note");
    return true;
}

qint64 conta(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")).toLongLong();
}

// Counts the rows up to and including this one: with rowids 3, 5 and 9, the document at 5 is in
// position 2. An unknown `id` makes the inner query null, no comparison holds, and the result is
// 0.
qint64 posizione(db::Database &db, qint32 id)
{
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE rowid <="
                               " (SELECT rowid FROM DocVenditaOlive WHERE Id = ?)"),
                {id})
        .toLongLong();
}

namespace {

// Null must be caught before the conversion, which would turn it into 0 and make a missing
// neighbour look like a document with Id 0.
std::optional<qint32> idOlive(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return qint32(v.toLongLong());
}

} // namespace

std::optional<qint32> ultimo(db::Database &db)
{
    return idOlive(
        db.scalar(QStringLiteral("SELECT Id FROM DocVenditaOlive ORDER BY rowid DESC LIMIT 1")));
}

std::optional<qint32> primo(db::Database &db)
{
    return idOlive(
        db.scalar(QStringLiteral("SELECT Id FROM DocVenditaOlive ORDER BY rowid LIMIT 1")));
}

// The descending order picks the nearest earlier row: from rowid 9 among 3, 5 and 9 it gives 5,
// where ascending order would jump to 3. The first document and an unknown `id` both give nothing.
std::optional<qint32> precedente(db::Database &db, qint32 id)
{
    return idOlive(db.scalar(QStringLiteral("SELECT Id FROM DocVenditaOlive WHERE rowid <"
                                            " (SELECT rowid FROM DocVenditaOlive WHERE Id = ?)"
                                            " ORDER BY rowid DESC LIMIT 1"),
                             {id}));
}

// Mirrors precedente: ascending order makes the first row above the current one the nearest. It
// must keep the same rowid order as posizione, or the position shown would not match the browsing.
std::optional<qint32> successivo(db::Database &db, qint32 id)
{
    return idOlive(db.scalar(QStringLiteral("SELECT Id FROM DocVenditaOlive WHERE rowid >"
                                            " (SELECT rowid FROM DocVenditaOlive WHERE Id = ?)"
                                            " ORDER BY rowid LIMIT 1"),
                             {id}));
}

std::optional<Cliente> cliente(db::Database &db, qint64 codice)
{
    auto st = db.query(QStringLiteral("SELECT RagioneS, Citta, Cap, Prov, CF, PIVA,"
                                      " \"Destinazione Merci\" FROM \"Clienti Esterni\""
                                      " WHERE Codice = ?"),
                       {codice});
    if (!st.next())
        return std::nullopt;
    Cliente c;
    c.ragioneS = testoOlive(st, "RagioneS");
    c.citta = testoOlive(st, "Citta");
    c.cap = testoOlive(st, "Cap");
    c.prov = testoOlive(st, "Prov");
    c.cf = testoOlive(st, "CF");
    c.piva = testoOlive(st, "PIVA");
    c.destinazione = testoOlive(st, "Destinazione Merci");
    return c;
}

} // namespace DocVenditaOlive
