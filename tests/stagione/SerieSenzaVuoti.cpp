/*
 * Looks for gaps and duplicates in document numbering and returns one message for each, so an
 * empty list means the series are whole. It first gathers the numbers of all the families, from
 * their document tables and from the table of closed numbers, under the series key and the
 * numbering year; both queries share the same kind condition. Then it sorts each group and walks
 * it from 1. Gathering must be finished before the walk, since several tables may feed one series
 * and any of them alone could seem to have gaps.
 */
#include "SerieSenzaVuoti.h"

#include "foundation/db/Schema.h"
#include "foundation/numbering/Progressivi.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

using Progressivi::Famiglia;

struct Famiglie
{
    Famiglia famiglia;
    const char *nome;
};

// Only the families listed here are examined; the names appear in the messages.
const Famiglie kFamiglie[] = {
    {Famiglia::Autofattura, "Autofatture"},
    {Famiglia::DDT, "DDT"},
    {Famiglia::Fattura, "Fatture"},
    {Famiglia::Ricevuta, "Ricevute"},
    {Famiglia::RicevutaAcquisto, "Ricevute di acquisto"},
};

// The kind condition of a table of the family, as numbering compares it.
QString condizioneTipo(const Progressivi::TabellaSerie &t, QVariantList &parametri,
                       const QString &campo)
{
    // Without a kind column the condition is a constant truth and adds no parameters.
    if (t.campoTipo.isEmpty())
        return QStringLiteral("1");
    // Yes/no columns are reduced to '1' or '0', with Null as '0'; other kinds compare without
    // regard to case, with Null as empty text.
    const QString valore =
        t.tipoSiNo
            ? QStringLiteral("CASE WHEN COALESCE(%1, 0) <> 0 THEN '1' ELSE '0' END").arg(campo)
            : QStringLiteral("COALESCE(%1, '') COLLATE NOCASE").arg(campo);
    QStringList segni;
    for (const QString &tipo : t.tipi) {
        segni << QStringLiteral("?");
        parametri << tipo;
    }
    return QStringLiteral("%1 IN (%2)").arg(valore, segni.join(QStringLiteral(", ")));
}

} // namespace

QStringList vuotiNelleSerie(db::Database &db)
{
    const QDate inizio = Progressivi::inizioNumerazione(db);
    const bool docVarieApart = Progressivi::IsNumeratoreSeparatoDocVarie(db);
    const bool chiusi = db::Schema::tableExists(db, QStringLiteral("NumeriDocumentoChiusi"));
    // Series (its key and the family's name), numbering year: the numbers held.
    std::map<std::pair<QString, int>, std::vector<qint64>> numeri;
    std::map<QString, QString> nomi;
    for (const Famiglie &f : kFamiglie) {
        for (const Progressivi::TabellaSerie &t : Progressivi::tabelleFamiglia(f.famiglia)) {
            // With a numerator of its own, this table's numbers would be mixed into a series they
            // do not belong to.
            if (t.tabella.compare(QLatin1String("DocVarie"), Qt::CaseInsensitive) == 0 &&
                docVarieApart)
                continue;
            if (!db::Schema::tableExists(db, t.tabella))
                continue;
            const Progressivi::Serie s = Progressivi::serieDocumento(db, f.famiglia, t);
            nomi[s.chiave] = QString::fromUtf8(f.nome);
            auto leggi = [&](const QString &sql, const QVariantList &parametri) {
                db::Statement st = db.query(sql, parametri);
                while (st.next()) {
                    // The first ten characters are the date, so "2016-11-02 00:00:00" is read too.
                    const QDate data =
                        QDate::fromString(st.value(1).toString().left(10), Qt::ISODate);
                    // A series that runs across all dates is kept in a single group, under year 0.
                    const int anno = s.tutteLeDate ? 0 : Progressivi::annoNumerazione(inizio, data);
                    numeri[{s.chiave, anno}].push_back(st.value(0).toLongLong());
                }
            };
            QVariantList parametri;
            const QString tipo =
                condizioneTipo(t, parametri, db::Database::quoteIdentifier(t.campoTipo));
            leggi(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IS NOT NULL AND %4")
                      .arg(db::Database::quoteIdentifier(t.campoNumero),
                           db::Database::quoteIdentifier(t.campoData),
                           db::Database::quoteIdentifier(t.tabella), tipo),
                  parametri);
            if (chiusi) {
                // The table name goes first because its placeholder precedes those of the kind in
                // the query.
                QVariantList p{t.tabella};
                const QString tipoChiuso = condizioneTipo(t, p, QStringLiteral("\"Tipo\""));
                leggi(QStringLiteral("SELECT \"Numero\", \"Data\" FROM \"NumeriDocumentoChiusi\" "
                                     "WHERE \"Tabella\" = ? COLLATE NOCASE AND %1")
                          .arg(tipoChiuso),
                      p);
            }
        }
    }
    QStringList guasti;
    for (auto &[chiave, elenco] : numeri) {
        std::sort(elenco.begin(), elenco.end());
        const QString serie = QStringLiteral("%1 (%2), anno %3")
                                  .arg(nomi[chiave.first], chiave.first)
                                  .arg(chiave.second);
        // With 1, 2, 2, 5 the second 2 is reported as a duplicate and leaves the expected number
        // at 3; then 5 reports 3-4 as missing and the walk goes on from 6.
        qint64 atteso = 1;
        for (std::size_t i = 0; i < elenco.size(); ++i) {
            if (i > 0 && elenco[i] == elenco[i - 1]) {
                guasti << QStringLiteral("%1: numero %2 usato due volte").arg(serie).arg(elenco[i]);
                continue;
            }
            if (elenco[i] != atteso)
                guasti << QStringLiteral("%1: mancano i numeri %2-%3")
                              .arg(serie)
                              .arg(atteso)
                              .arg(elenco[i] - 1);
            atteso = elenco[i] + 1;
        }
    }
    return guasti;
}
