/*
 * Reads the pomace documents of one reason into memory and turns the rows into text for the list,
 * the archive argument and the export. leggi runs one query, keeps the raw values and sums both
 * totals on the way; valori formats a row, and valoriInElenco and esporta both start from it, so a
 * format change reaches window and file together. The position functions search the list already
 * read, while causaleDi and invertiSegno go to the database by rowid, so a list read earlier keeps
 * its old mark.
 */
#include "pomace/ElencoDDTSansa.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "invoicing/EsportazioneCSV.h"
#include "pomace/DDTSansa.h"

namespace ElencoDDTSansa {

namespace {

// The subject of each reason, read from its registry on the numeric code. A subquery rather
// than a join, so that a code twice in a registry cannot list a document twice.
QString soggetto(const QString &causale)
{
    if (causale == QLatin1String("CS"))
        return QStringLiteral("(SELECT s.RagioneS FROM Sansifici s WHERE s.Codice = "
                              "d.IdSansificio LIMIT 1)");
    // Joining text with NULL gives NULL in SQL, so NULLIF makes the whole name NULL when either
    // part is empty; without it a producer with no surname would be listed as a first name and a
    // trailing blank.
    if (causale == QLatin1String("RP"))
        return QStringLiteral(
            "(SELECT NULLIF(p.Nome, '') || ' ' || NULLIF(p.Cognome, '') FROM Produttori p WHERE "
            "p.Codice = d.IdSansificio LIMIT 1)");
    return QStringLiteral("(SELECT c.RagioneS FROM \"Clienti Esterni\" c WHERE c.Codice = "
                          "d.IdSansificio LIMIT 1)");
}

QString testo(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        return Formato::testoNumero(v.toDouble());
    default:
        return v.toString();
    }
}

// Only the first ten characters are read as a date, so a stored time is dropped; text that is no
// ISO date comes back unchanged.
QString testoData(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? Formato::data(d) : t;
}

bool senzaBolletta(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return true;
    // Text that is no number also converts to 0 and so counts as no ticket.
    return v.toDouble() == 0;
}

} // namespace

Selezione mese(const QString &causale, int anno, int mese)
{
    // A month on and a day back finds the last day whatever the month's length: 1 February 2024
    // gives 1 March, then 29 February. A month outside 1-12 makes both dates invalid, which leggi
    // takes as no date limit.
    const QDate inizio(anno, mese, 1);
    return {causale, inizio, inizio.addMonths(1).addDays(-1)};
}

Elenco leggi(db::Database &db, const Selezione &s)
{
    QString sql = QStringLiteral("SELECT d.rowid, d.NDDT, d.Data, ") + soggetto(s.causale) +
                  QStringLiteral(", d.UM, d.Quantita, d.NBolletta, d.QuantitaAccertata, d.Flag1 "
                                 "FROM DDTScaricoSansa d WHERE d.CausaleScarico = ?");
    QVariantList valori{s.causale};
    if (s.dal.isValid() && s.al.isValid()) {
        // A stored date may carry a time: up to the day after the last, excluded.
        sql += QStringLiteral(" AND d.Data >= ? AND d.Data < ?");
        valori << s.dal << s.al.addDays(1);
    }
    sql += QStringLiteral(" ORDER BY d.Data, d.NDDT");
    Elenco e;
    db::Statement st = db.query(sql, valori);
    while (st.next()) {
        Riga r;
        // The positions follow the SELECT list above, with the subject subquery as column 3; a
        // column added there shifts those after it.
        r.rowid = st.value(0).toLongLong();
        r.nddt = st.value(1);
        r.data = st.value(2);
        r.soggetto = st.value(3);
        r.um = st.value(4);
        r.quantita = st.value(5);
        r.nbolletta = st.value(6);
        r.quantitaAccertata = st.value(7);
        r.flag1 = st.value(8).toLongLong() != 0;
        // A Null quantity or weight adds 0 to its total, while the row itself keeps the Null.
        e.totQuantita += r.quantita.toDouble();
        e.totPesoRiscontrato += r.quantitaAccertata.toDouble();
        e.righe.push_back(std::move(r));
    }
    return e;
}

QStringList valori(const Riga &r)
{
    return {testo(r.nddt),     testoData(r.data),  testo(r.soggetto),         testo(r.um),
            testo(r.quantita), testo(r.nbolletta), testo(r.quantitaAccertata)};
}

QStringList valoriInElenco(const Riga &r)
{
    QStringList v = valori(r);
    // Index 5 is the ticket number's place in the list valori returns, so the two must change
    // together.
    if (!r.nbolletta.isNull() && r.nbolletta.toDouble() == DDTSansa::BollettaDaRegistrare)
        v[5].clear();
    return v;
}

QString testoTotale(double totale)
{
    return Formato::testoNumero(totale);
}

int posizioneIniziale(const Elenco &e)
{
    for (size_t i = 0; i < e.righe.size(); ++i)
        if (senzaBolletta(e.righe[i].nbolletta))
            return int(i);
    return int(e.righe.size()) - 1;
}

int posizioneDi(const Elenco &e, qint64 rowid)
{
    for (size_t i = 0; i < e.righe.size(); ++i)
        if (e.righe[i].rowid == rowid)
            return int(i);
    return -1;
}

QString argomentoArchivio(const QString &causale, const Riga &r)
{
    const QDate data = QDate::fromString(r.data.toString().left(10), Qt::ISODate);
    return QStringLiteral("%1;NDDT=%2;DATA=%3")
        .arg(causale == QLatin1String("RP") ? QStringLiteral("RESTITUZIONE")
                                            : QStringLiteral("SCARICO"))
        .arg(r.nddt.toLongLong())
        .arg(data.isValid() ? data.toString(Qt::ISODate) : QString());
}

QString causaleDi(db::Database &db, qint64 rowid)
{
    return db
        .scalar(QStringLiteral("SELECT CausaleScarico FROM DDTScaricoSansa WHERE rowid = ?"),
                {rowid})
        .toString();
}

std::optional<bool> invertiSegno(db::Database &db, qint64 rowid)
{
    // The flip is done inside the UPDATE, not from a value read earlier: Null or 0 becomes 1,
    // anything else 0. No row touched means the document is gone.
    if (db.execute(QStringLiteral("UPDATE DDTScaricoSansa SET Flag1 = CASE WHEN IFNULL(Flag1, 0) "
                                  "<> 0 THEN 0 ELSE 1 END WHERE rowid = ?"),
                   {rowid}) == 0)
        return std::nullopt;
    return db.scalar(QStringLiteral("SELECT Flag1 FROM DDTScaricoSansa WHERE rowid = ?"), {rowid})
               .toLongLong() != 0;
}

QString esporta(const Elenco &e, const QString &percorso)
{
    QList<QStringList> righe;
    righe.reserve(qsizetype(e.righe.size()));
    for (const Riga &r : e.righe)
        righe << valori(r);
    return EsportazioneCSV::ScriviRighe(righe, percorso);
}

} // namespace ElencoDDTSansa
