/*
 * Computes the waste water figures from the archive: the overall balance, the month by month table
 * and the list of discharge documents. calcolaBilancio and calcolaMesi divide the stored
 * quantities by ten and keep the results as text; differences and totals are then worked out from
 * that text through valore, so they agree with the figures displayed. The conditions
 * DallaPrimaRaccolta, VersoStoccaggio and DalloStoccaggio decide which documents count in which
 * sum. calcolaBilancio absorbs database errors and keeps the earlier figures, while calcolaMesi
 * and elenco let them reach the caller.
 */
#include "wastewater/BilancioAcqueReflue.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"

#include <QHash>

namespace AcqueReflue {

namespace {

QString testo(double v)
{
    return Formato::testoNumero(v);
}

double vn2(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico2(v);
}

// The first settings row by field name (upper case); an archive without the row reads empty.
QHash<QString, QVariant> rigaParametri(db::Database &db)
{
    // Names are folded to upper case here and again in campo, so a lookup does not depend on how
    // the column was spelled when the table was created.
    QHash<QString, QVariant> r;
    db::Statement st = db.query(QStringLiteral("SELECT * FROM Parametri LIMIT 1"));
    if (st.next())
        for (int i = 0; i < st.columnCount(); ++i)
            r.insert(st.columnName(i).toUpper(), st.value(i));
    return r;
}

QDate dataIso(const QVariant &v)
{
    // The first ten characters are enough: "2023-11-05 00:00:00" gives 2023-11-05. A null or
    // unreadable value gives an invalid date.
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

double valore(const QString &testo)
{
    return FUNZIONI::ValoreNumerico(QVariant(testo));
}

Bilancio calcolaBilancio(db::Database &db, const Bilancio &precedente)
{
    // Starting from the previous balance means that a figure whose source cannot be read keeps its
    // last text instead of going blank.
    Bilancio b = precedente;
    QHash<QString, QVariant> p;
    // After an error p stays empty, campo finds nothing, and the two capacities and ricavata are
    // left as they were.
    try {
        p = rigaParametri(db);
    } catch (const db::DbError &) {
    }
    // No value means that the column, or the whole row, is absent; a column that exists but is
    // null still comes back as a null QVariant and is calculated.
    const auto campo = [&p](const char *nome) -> std::optional<QVariant> {
        const auto it = p.constFind(QString::fromLatin1(nome).toUpper());
        if (it == p.constEnd())
            return std::nullopt;
        return *it;
    };
    const auto diviso10 = [](const QVariant &v) {
        return FUNZIONI::ValoreNumerico(v) / 10.0;
    };

    if (const auto c = campo("CapacitaAcqueReflue"))
        b.capacita = testo(vn2(diviso10(*c)));
    const auto esistenza = campo("AcqueReflueEsisIniziale");

    bool prodotta = false;
    double a = 0, plus = 0;
    try {
        // TOTAL gives 0.0 over no rows, where SUM would give null, so an empty table still counts
        // as a successful reading of zero.
        db::Statement st =
            db.query(QStringLiteral("SELECT TOTAL(AcqueReflue), TOTAL(Plus) FROM GiacenzeLotti"));
        if (st.next()) {
            a = Formato::arrotonda(vn2(st.value(0)), 2);
            plus = Formato::arrotonda(vn2(st.value(1)), 2);
            prodotta = true;
        }
    } catch (const db::DbError &) {
    }
    // With 1234 of water, 66 of PLUS and 50 as the starting stock, the detail shows 123.4 and 6.6
    // and ricavata is 130 + 5 = 135. Without the starting stock column the detail is still
    // renewed, but ricavata keeps its earlier text.
    if (prodotta) {
        b.dettaglioRicavata = QStringLiteral("Acque Reflue = ") + testo(a / 10.0) +
                              QStringLiteral(" + ") + QStringLiteral("PLUS = ") +
                              testo(plus / 10.0);
        if (esistenza) {
            const double e = vn2(diviso10(*esistenza));
            b.ricavata = testo(Formato::arrotonda((a + plus) / 10.0 + e, 3));
        }
    }

    // The three sums of the documents in one read.
    try {
        // A CASE without ELSE yields null for the documents that do not match, and TOTAL skips
        // nulls, so the three conditions are summed independently.
        db::Statement st = db.query(
            QStringLiteral("SELECT TOTAL(CASE WHEN %1 THEN Quantita END), "
                           "TOTAL(CASE WHEN %2 THEN Quantita END), "
                           "TOTAL(CASE WHEN %3 THEN Quantita END) FROM DDTScaricoAcqueReflue")
                .arg(DallaPrimaRaccolta, VersoStoccaggio, DalloStoccaggio));
        if (st.next()) {
            b.scaricataTotale = testo(Formato::arrotonda(vn2(st.value(0).toDouble() / 10.0), 2));
            b.caricoStoccaggio = testo(Formato::arrotonda(vn2(st.value(1).toDouble() / 10.0), 2));
            b.scaricoStoccaggio = testo(Formato::arrotonda(vn2(st.value(2).toDouble() / 10.0), 2));
        }
    } catch (const db::DbError &) {
    }
    // Done outside the try blocks, so the differences always follow the texts now in b, whether
    // just read or kept from before: 135 produced less 40.25 discharged leaves 94.75.
    b.residua = testo(Formato::arrotonda(valore(b.ricavata) - valore(b.scaricataTotale), 2));
    b.giacenzaStoccaggio =
        testo(Formato::arrotonda(valore(b.caricoStoccaggio) - valore(b.scaricoStoccaggio), 2));
    if (const auto c = campo("CapacitaVascaStoccaggio"))
        b.capacitaStoccaggio = testo(vn2(diviso10(*c)));
    return b;
}

std::vector<Mese> mesiCampagna(const QString &campagna)
{
    std::vector<Mese> mesi;
    // A campaign text that gives no years yields an empty list, which calcolaMesi turns into an
    // empty table.
    const auto anni = Campagna::anni(campagna);
    if (!anni)
        return mesi;
    // August must stay last: calcolaMesi takes the start of its period from the last entry. For
    // the years 2023 and 2024 the rows run from September 2023 to July 2024, then August 2023.
    for (int m : {9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8}) {
        Mese r;
        r.mese = m;
        r.nome = FUNZIONI::NomeMese(m);
        // January to July belong to the second year; August to December, AGOSTO included
        // although it closes the table, to the first.
        const int anno = m <= 7 ? anni->secondo : anni->primo;
        QString dal, al;
        FUNZIONI::PeriodoMese(r.nome, QString::number(anno), dal, al);
        r.dal = Formato::leggiData(dal);
        r.al = Formato::leggiData(al);
        mesi.push_back(r);
    }
    return mesi;
}

TabellaMesi calcolaMesi(db::Database &db, const QString &campagna)
{
    TabellaMesi t;
    t.mesi = mesiCampagna(campagna);
    if (t.mesi.empty())
        return t;
    // The twelve months run from the first of August of the first year to the last of July of
    // the second; each table is read once, grouped by month.
    const QDate inizio = t.mesi.back().dal;
    // The end is exclusive: for 2023 and 2024 the period is 2023-08-01 up to, but not including,
    // 2024-08-01.
    const QDate fine = inizio.addYears(1);
    QHash<QString, std::pair<double, double>> prodotte;
    // The lots' water by month of milling, from the months' running figures that the archive's
    // triggers keep on every change of a lot.
    db::Statement lotti = db.query(
        QStringLiteral("SELECT Mese, AcqueReflue, Plus FROM GiacenzeLottiMesi "
                       "WHERE Mese >= ? AND Mese < ?"),
        {inizio.toString(QStringLiteral("yyyy-MM")), fine.toString(QStringLiteral("yyyy-MM"))});
    // insert replaces an entry with the same key, so this relies on the table holding one row per
    // month.
    while (lotti.next())
        prodotte.insert(lotti.value(0).toString(),
                        {lotti.value(1).toDouble(), lotti.value(2).toDouble()});
    QHash<QString, double> scaricate;
    // Dates are compared as ISO text, whose alphabetical order is also date order; the first seven
    // characters give the same yyyy-MM key used for the lots.
    db::Statement ddt = db.query(
        QStringLiteral("SELECT substr(Data, 1, 7), TOTAL(Quantita) FROM DDTScaricoAcqueReflue "
                       "WHERE %1 AND Data >= ? AND Data < ? GROUP BY 1")
            .arg(DallaPrimaRaccolta),
        {inizio.toString(Qt::ISODate), fine.toString(Qt::ISODate)});
    while (ddt.next())
        scaricate.insert(ddt.value(0).toString(), ddt.value(1).toDouble());

    double totP = 0, totS = 0;
    for (Mese &m : t.mesi) {
        const QString chiave = m.dal.toString(QStringLiteral("yyyy-MM"));
        // A month without lots or documents falls back to zero, so its cells show a zero figure
        // and not an empty one.
        const auto [acque, plus] = prodotte.value(chiave, {0.0, 0.0});
        const double a = Formato::arrotonda(vn2(acque), 2);
        const double p = Formato::arrotonda(vn2(plus), 2);
        m.prodotta = testo(Formato::arrotonda((a + p) / 10.0, 2));
        m.scaricata = testo(Formato::arrotonda(vn2(scaricate.value(chiave, 0.0)) / 10.0, 2));
        // The totals add the rounded figures, so they match the column as displayed: two months of
        // 0.044 show 0.04 each and total 0.08, not 0.09.
        totP += valore(m.prodotta);
        totS += valore(m.scaricata);
    }
    t.totaleProdotta = testo(totP);
    t.totaleScaricata = testo(totS);
    return t;
}

QString titoloElenco(const SceltaElenco &scelta)
{
    switch (scelta.selezione) {
    case Selezione::Mese:
        return QStringLiteral("Elenco DDT scarico acque reflue - %1 %2")
            .arg(scelta.mese.nome)
            .arg(scelta.mese.dal.year());
    case Selezione::PrimaRaccolta:
        return QStringLiteral("Elenco DDT scarico acque reflue - Vasca di prima raccolta");
    // Leaves the switch for the final return, which also gives the function a result on every
    // path.
    case Selezione::Stoccaggio:
        break;
    }
    return QStringLiteral("Elenco DDT scarico acque reflue - Vasca di stoccaggio");
}

std::vector<RigaElenco> elenco(db::Database &db, const SceltaElenco &scelta)
{
    QString dove;
    QVariantList params;
    switch (scelta.selezione) {
    case Selezione::Mese:
        // The day after the month's last is an exclusive bound, so a document of the last day is
        // kept even if its date carries a time: November 2023 runs from 2023-11-01 to before
        // 2023-12-01.
        dove = DallaPrimaRaccolta + QStringLiteral(" AND d.Data >= ? AND d.Data < ?");
        params << scelta.mese.dal.toString(Qt::ISODate)
               << scelta.mese.al.addDays(1).toString(Qt::ISODate);
        break;
    case Selezione::PrimaRaccolta:
        dove = DallaPrimaRaccolta;
        break;
    case Selezione::Stoccaggio:
        dove = DalloStoccaggio;
        break;
    }
    // The shared conditions name ScaricoStoccaggio without a table, so the alias is added here for
    // the join; a condition that already carried "d." would get it twice. replace changes its
    // string in place, hence the copy of dove. The LEFT JOIN keeps documents that have no matching
    // customer.
    db::Statement st =
        db.query(QStringLiteral("SELECT d.ID, d.NDDT, d.Data, d.Quantita, c.RagioneS, d.Targa, "
                                "d.DataSpandimento, d.QuantitaApplicata, d.ScaricoStoccaggio "
                                "FROM DDTScaricoAcqueReflue d LEFT JOIN \"Clienti Esterni\" c "
                                "ON d.IdClienteEsterno = c.Codice WHERE %1 ORDER BY d.Data, d.NDDT")
                     .arg(QString(dove).replace(QStringLiteral("ScaricoStoccaggio"),
                                                QStringLiteral("d.ScaricoStoccaggio"))),
                 params);
    std::vector<RigaElenco> righe;
    while (st.next()) {
        RigaElenco r;
        r.id = st.value(0).toLongLong();
        r.nddt = FUNZIONI::TestoNonNullo(st.value(1));
        r.data = Formato::data(dataIso(st.value(2)));
        // A null quantity gives an empty cell, distinct from a stored zero. Unlike in the balance,
        // the value is shown as stored, not divided by ten.
        r.quantita = st.value(3).isNull() ? QString() : testo(st.value(3).toDouble());
        r.destinazione = FUNZIONI::TestoNonNullo(st.value(4));
        r.targa = FUNZIONI::TestoNonNullo(st.value(5));
        r.dataSpandimento = Formato::data(dataIso(st.value(6)));
        r.quantitaApplicata = st.value(7).isNull() ? QString() : testo(st.value(7).toDouble());
        // A null flag converts to 0 and so reads as false.
        r.scaricoStoccaggio = st.value(8).toLongLong() != 0;
        righe.push_back(r);
    }
    return righe;
}

} // namespace AcqueReflue
