/*
 * Computes the season's olive, oil and pomace figures and the milling fees from the archive, and
 * turns the figures into chart columns. `calcola` fills one `Figure` from two statements, one on
 * the lots and one on the pomace transport documents; `colonne` then picks from that `Figure` the
 * entries of the chosen chart without touching the database. The milling-day and yield listings
 * are handed out as SQL text for the caller to run. `calcolaCorrispettivi` stands apart, with its
 * own optional period. Nothing is kept between calls.
 */
#include "statistics/StatisticheCampagna.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/ElencoLotti.h"

namespace StatisticheCampagna {

namespace {

// SQL's SUM gives Null, not 0, when no row or only Nulls reach it, as on an empty archive; here
// that counts as 0.
double numeroStat(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// Derived on each call, so it follows the five stored figures. With 1000 obtained, 200 returned,
// 500 sent out, 100 ceded and 50 used otherwise, 150 remain. The result is not held at zero: it
// goes negative when the outgoing quantities exceed the pomace obtained.
double Figure::sansaResidua() const
{
    return sansaRicavata - sansaRestituita - sansaScaricata - sansaCeduta - sansaAltriUsi;
}

namespace {

// The statement of the lots' figures, in the order calcola reads them: their running sums in
// whole hundredths (GiacenzeLotti), exact and read from a handful of rows whatever the season's
// size; the lots themselves on an archive without those sums or while a lot holds a quantity
// they cannot hold.
QString sommeLotti(db::Database &db)
{
    // The column is looked for first because the second query names it and would fail on an
    // archive lacking it; `&&` stops before that. TOTAL gives a floating-point number even over
    // integers, so 12345 hundredths become 123.45, where an integer division would drop the cents.
    if (db.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('GiacenzeLotti') WHERE name = "
                                 "'StatisticheIrregolari'"))
            .isValid() &&
        db.scalar(QStringLiteral("SELECT TOTAL(StatisticheIrregolari) FROM GiacenzeLotti"))
                .toDouble() == 0)
        return QStringLiteral(
            "SELECT TOTAL(StatisticheOlive) / 100, TOTAL(StatisticheOliveMolite) / 100,"
            " TOTAL(StatisticheOliveAcquistate) / 100, TOTAL(StatisticheOlio) / 100,"
            " TOTAL(StatisticheOlioAcquistato) / 100, TOTAL(StatisticheCustodia) / 100,"
            " TOTAL(StatisticheOlioRitirato) / 100, TOTAL(StatisticheSansa) / 100,"
            " TOTAL(StatisticheSansaRestituita) / 100 FROM GiacenzeLotti");
    // The nine columns must keep the order of the statement above, since the caller reads either
    // by position. A CASE without ELSE gives Null for the lots it leaves out, and SUM skips them;
    // a lot whose Stato is Null is likewise not counted as milled.
    return QStringLiteral(
        "SELECT SUM(\"Kg Olive\"),"
        " SUM(CASE WHEN Stato <> 'CARICATO' THEN \"Kg Olive\" END),"
        " SUM(CASE WHEN ClienteID = 0 AND COALESCE(OliveAcquistate, 0) <> 0"
        " THEN \"Kg Olive\" END),"
        " SUM(\"Kg Olio\"), SUM(OlioAcquistato), SUM(CDEPOSITO), SUM(OlioRitirato),"
        " SUM(Sansa), SUM(CASE WHEN \"Sansa Ritirata\" = 'SI' THEN Sansa END)"
        " FROM Movimenti");
}

} // namespace

Figure calcola(db::Database &db)
{
    Figure f;
    db::Statement lotti = db.query(sommeLotti(db));
    if (lotti.next()) {
        f.oliveEntrate = numeroStat(lotti.value(0));
        f.oliveMolite = numeroStat(lotti.value(1));
        f.oliveAcquistate = numeroStat(lotti.value(2));
        f.olioRicavato = numeroStat(lotti.value(3));
        f.olioAcquistato = numeroStat(lotti.value(4));
        f.olioGiacenza = numeroStat(lotti.value(5));
        f.olioRitirato = numeroStat(lotti.value(6));
        f.sansaRicavata = numeroStat(lotti.value(7));
        f.sansaRestituita = numeroStat(lotti.value(8));
    }
    // One pass splits the quantities by reason code. A code has to appear both in the IN list and
    // in a CASE of its own to be counted.
    db::Statement documenti =
        db.query(QStringLiteral("SELECT SUM(CASE WHEN CausaleScarico = 'CS' THEN Quantita END),"
                                " SUM(CASE WHEN CausaleScarico = 'CE' THEN Quantita END),"
                                " SUM(CASE WHEN CausaleScarico = 'AU' THEN Quantita END)"
                                " FROM DDTScaricoSansa"
                                " WHERE CausaleScarico IN ('CS', 'CE', 'AU')"));
    if (documenti.next()) {
        f.sansaScaricata = numeroStat(documenti.value(0));
        f.sansaCeduta = numeroStat(documenti.value(1));
        f.sansaAltriUsi = numeroStat(documenti.value(2));
    }
    return f;
}

QStringList scelteGrafico()
{
    return {QStringLiteral("OLIVE"), QStringLiteral("OLIO"), QStringLiteral("SANSA")};
}

// The choice must equal one of the texts of `scelteGrafico`, capitals included; another text gives
// an empty list.
QList<Colonna> colonne(const Figure &f, const QString &scelta)
{
    QList<QPair<QString, double>> voci;
    if (scelta == QLatin1String("OLIVE"))
        voci = {{QStringLiteral("OLIVE ENTRATE"), f.oliveEntrate},
                {QStringLiteral("OLIVE MOLITE"), f.oliveMolite},
                {QStringLiteral("OLIVE ACQUISTATE"), f.oliveAcquistate}};
    else if (scelta == QLatin1String("OLIO"))
        voci = {{QStringLiteral("OLIO PRODOTTO"), f.olioRicavato},
                {QStringLiteral("OLIO ACQUISTATO"), f.olioAcquistato},
                {QStringLiteral("OLIO C/DEPOSITO"), f.olioGiacenza},
                {QStringLiteral("OLIO RITIRATO"), f.olioRitirato}};
    else if (scelta == QLatin1String("SANSA"))
        voci = {{QStringLiteral("SANSA RICAVATA"), f.sansaRicavata},
                {QStringLiteral("SANSA RESTITUITA AI PRODUTTORI"), f.sansaRestituita},
                {QStringLiteral("SANSA INVIATA AI SANSIFICI"), f.sansaScaricata},
                {QStringLiteral("SANSA CEDUTA A TERZI"), f.sansaCeduta},
                {QStringLiteral("SANSA ALTRO UTILIZZO"), f.sansaAltriUsi},
                {QStringLiteral("SANSA RESIDUA"), f.sansaResidua()}};
    QList<Colonna> risultato;
    for (const auto &[etichetta, valore] : voci) {
        // The chart shows the figure as its label does: the value is read back from that text.
        const QString testo = Formato::testoNumero(valore);
        // Should the text not read back as a number, the unrounded figure is used.
        risultato.append({etichetta, testo, Formato::leggiNumero(testo).value_or(valore)});
    }
    return risultato;
}

QString queryGiorniLavorazione()
{
    // The day with the most olives comes first.
    return QStringLiteral(
        "SELECT \"Data Molitura\", SUM(\"Kg Olive\") AS TotOliveMolite,"
        " SUM(\"Kg Olio\") AS TotOlioOttenuto FROM Movimenti WHERE Stato <> 'CARICATO'"
        " GROUP BY \"Data Molitura\" ORDER BY SUM(\"Kg Olive\") DESC");
}

QString queryResa()
{
    // The sort uses the expression supplied by ElencoLotti in place of the bare Resa column, while
    // the column shown stays as stored.
    return QStringLiteral("SELECT \"Numero Pesata\", \"Data Entrata\", \"Kg Olive\","
                          " \"Data Molitura\", \"Kg Olio\", Resa FROM Movimenti"
                          " WHERE Stato <> 'CARICATO' ORDER BY %1 DESC")
        .arg(ElencoLotti::resaNumerica());
}

Corrispettivi calcolaCorrispettivi(db::Database &db, const QDate &dal, const QDate &al)
{
    // Only the first row of Parametri counts; with no row or a Null price the fee due is 0.
    const double prezzo = numeroStat(db.scalar(
        QStringLiteral("SELECT PrezzoMolituraOliveA FROM Parametri ORDER BY rowid LIMIT 1")));
    QString sql = QStringLiteral(
        "SELECT SUM(\"Kg Olive\" * ?), SUM(CorrispettivoManualeDenaro), SUM(Molenda),"
        " SUM(CorrispettivoManualeNatura) FROM Movimenti");
    // Values bind by position: the price belongs to the first mark, in the SELECT list, so it must
    // precede the two dates.
    QVariantList valori{prezzo};
    // Only `dal` decides whether there is a period: when it is invalid, `al` is ignored and all
    // the lots are summed.
    if (dal.isValid()) {
        // Stored dates may carry a time: the day after the last one bounds the period.
        sql += QStringLiteral(" WHERE \"Data Entrata\" >= ? AND \"Data Entrata\" < ?");
        // With `al` at 31 December the bound is 1 January, excluded, so a lot entered on the 31st
        // at 18:30 still counts.
        valori << FUNZIONI::DataSQL(dal) << FUNZIONI::DataSQL(al.addDays(1));
    }
    Corrispettivi c;
    db::Statement st = db.query(sql, valori);
    if (st.next()) {
        c.corrispettivo = numeroStat(st.value(0));
        c.incassato = numeroStat(st.value(1));
        c.molenda = numeroStat(st.value(2));
        c.trattenuto = numeroStat(st.value(3));
    }
    return c;
}

} // namespace StatisticheCampagna
