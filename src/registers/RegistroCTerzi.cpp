/*
 * Prints the daily third-party milling register and stores a day for good in
 * ArchivioRegistroCTerzi. InviaReport takes the day's rows from the archive when the day is
 * already there, otherwise it computes them from the lots in Movimenti and their unloading rows;
 * componi then lays them out with the day's and the season's totals. The season is the archive
 * without that day plus the day itself, so a reprint does not count it twice. Storing is a
 * separate step: memorizza receives the rows, checks date and numbers, and adds them in one
 * transaction. The column lists, the Totali array and the report columns are matched by position,
 * so they must change together.
 */
#include "registers/RegistroCTerzi.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"
#include "movements/RigheScarico.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Report.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"
#include "registers/DatiRegistri.h"
#include "registers/NumeroPesata.h"
#include "registers/OlioRitirato.h"
#include "tanks/CustodiaRiportata.h"

#include <QHash>
#include <algorithm>

namespace RegistroCTerzi {

namespace {

double num(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v);
}

QString txt(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

// Accepts a date, a date-time or ISO text, since a column may come back in any of these forms.
// Text is cut to ten characters to drop a time: "2024-11-05 08:30" gives 5 November 2024. Null or
// unreadable text gives an invalid date, which callers test for.
QDate giornoDi(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString dataBreve(const QVariant &v)
{
    const QDate d = giornoDi(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString n(double v)
{
    return Formato::testoNumero(v);
}

// The totalled columns' values of a row, in the order of Totali.
Totali valori(const Riga &r)
{
    // This order is a contract: SommeArchivio selects its sums in it, totaliArchivio copies the
    // running totals by it, and the totals rows in componi pick elements by index, with 0 to 2
    // placed singly and 3 to 10 in sequence.
    return {r.kgOlive,       r.olioProdotto, r.olioRitirato,   r.cProprio,
            r.cDeposito,     r.cMolenda,     r.acquistato,     r.totaleGiacenza,
            r.sansaRicavata, r.sansaCeduta,  r.sansaRestituita};
}

// The 22 archive columns. righeArchiviate reads them by position and memorizza binds its values in
// the same order, so a column added here needs a new index there and a new placeholder and value
// in the insert. Names with a slash must stay quoted to be read as identifiers.
const QString Campi = QStringLiteral(
    "Prog, Cliente, \"CF/PIVA\", Via, Citta, DataEntrata, NPesata, KgOlive, NDOCACQUISTOOLIVE,"
    " datalavorazione, OlioProdotto, OlioRitirato, DataRitiro, NScarico, \"C/PROPRIO\","
    " \"C/Deposito\", \"C/Molenda\", Acquistato, TotaleGiacenza, SansaRicavata, SansaCeduta,"
    " SansaRestituita");

// One sum for each of the eleven elements of Totali, in that order.
const QString SommeArchivio = QStringLiteral(
    "SUM(KgOlive), SUM(OlioProdotto), SUM(OlioRitirato), SUM(\"C/PROPRIO\"), SUM(\"C/Deposito\"),"
    " SUM(\"C/Molenda\"), SUM(Acquistato), SUM(TotaleGiacenza), SUM(SansaRicavata),"
    " SUM(SansaCeduta), SUM(SansaRestituita)");

// The latest archived milling date; invalid when the archive is empty.
QDate ultimaData(db::Database &db)
{
    // The first ten characters of ISO text sort as dates do, so the greatest text is the latest
    // day. On an empty archive MAX gives null, which giornoDi turns into an invalid date.
    return giornoDi(db.scalar(
        QStringLiteral("SELECT MAX(substr(datalavorazione, 1, 10)) FROM ArchivioRegistroCTerzi")));
}

bool archiviata(db::Database &db, const QDate &giorno)
{
    // The range from the day up to, but not including, the next one also catches rows stored with
    // a time.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi WHERE"
                                    " datalavorazione >= ? AND datalavorazione < ?"),
                     {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))})
               .toLongLong() > 0;
}

} // namespace

std::vector<Riga> righeArchiviate(db::Database &db, const QDate &giorno)
{
    // The stored Prog sets the order, so a reprint lists the rows as they were numbered.
    db::Statement st =
        db.query(QStringLiteral("SELECT %1 FROM ArchivioRegistroCTerzi WHERE datalavorazione >= ?"
                                " AND datalavorazione < ? ORDER BY Prog")
                     .arg(Campi),
                 {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))});
    std::vector<Riga> elenco;
    while (st.next()) {
        // The archive has no customer code column, so clienteID keeps its default in rows read
        // from here; only righe fills it.
        Riga r;
        r.prog = st.value(0).toLongLong();
        r.cliente = txt(st.value(1));
        r.cfPiva = txt(st.value(2));
        r.via = txt(st.value(3));
        r.citta = txt(st.value(4));
        r.dataEntrata = st.value(5);
        r.nPesata = txt(st.value(6));
        r.kgOlive = num(st.value(7));
        r.nDocAcquistoOlive = txt(st.value(8));
        r.dataLavorazione = st.value(9);
        r.olioProdotto = num(st.value(10));
        r.olioRitirato = num(st.value(11));
        r.dataRitiro = st.value(12);
        r.nScarico = num(st.value(13));
        r.cProprio = num(st.value(14));
        r.cDeposito = num(st.value(15));
        r.cMolenda = num(st.value(16));
        r.acquistato = num(st.value(17));
        r.totaleGiacenza = num(st.value(18));
        r.sansaRicavata = num(st.value(19));
        r.sansaCeduta = num(st.value(20));
        r.sansaRestituita = num(st.value(21));
        elenco.push_back(std::move(r));
    }
    return elenco;
}

QString rigaCustodiaRiportata(db::Database &db, const QDate &giorno)
{
    double riportato = 0, ritirato = 0;
    for (const CustodiaRiportata::Riga &r : CustodiaRiportata::tutte(db))
        riportato += r.quantita;
    // With no custody carried over there is no line at all, and InviaReport leaves the sheet as it
    // is.
    if (riportato <= 0)
        return {};
    for (const auto &[produttore, kg] : CustodiaRiportata::ritiratoFinoAl(db, giorno))
        ritirato += kg;
    // With 120.5 kg carried over and 20.25 withdrawn by the day, the line ends with 100.25 in
    // stock. The difference is rounded to cents so that no binary remainder gets printed.
    return QStringLiteral("C/DEPOSITO RIPORTATO DALLA CAMPAGNA PRECEDENTE: KG %1 - RITIRATO: KG "
                          "%2 - IN GIACENZA: KG %3")
        .arg(n(riportato), n(ritirato), n(Formato::arrotonda(riportato - ritirato, 2)));
}

QString controllo(const QString &progressivo, const QString &data,
                  const ContestoParametri &parametri)
{
    // The number is checked before the date, so when both are wrong the message concerns the
    // number.
    if (!FUNZIONI::CampoValido(progressivo, -1))
        return QStringLiteral("Progressivo Non Valido!");
    if (!FUNZIONI::DataValida(data) || !FUNZIONI::DataInCampagna(data, parametri))
        return QStringLiteral("Data Errata!");
    return QString();
}

namespace {

// What left a lot by its unloading rows (withdrawal documents and purchases of custody oil), as
// the oil stock at a date counts it: a row has left by the end of the milling day when its date
// is before the next day.
struct Uscite
{
    double ritirato = 0;        // withdrawn by the end of the day
    double acquistato = 0;      // bought by the mill by the end of the day
    double dopo = 0;            // left after the day (or with no date), whatever the document
    double acquistatoTutto = 0; // every purchase, whenever made
    QVariant dataRitiro;        // the day's last withdrawal: its date and document
    double nScarico = 0;
    bool ritiri = false; // the lot has withdrawal rows at all
};

// The unloading rows of the lots milled on the day, by lot; a row is a withdrawal or a purchase
// as RigheScarico tells them apart.
QHash<qint64, Uscite> usciteDelGiorno(db::Database &db, const QDate &giorno)
{
    QHash<qint64, Uscite> uscite;
    // The inner join leaves out lots without unloading rows; righe then gets a default Uscite, all
    // zeros, for them. Within a lot the rows come in rowid order, which decides which withdrawal
    // is the last one kept below.
    db::Statement st = db.query(
        QStringLiteral("SELECT s.NMovimento, s.DataScarico, s.Olio, s.NDDT, CASE WHEN %1 THEN 1"
                       " ELSE 0 END FROM Movimenti m JOIN Movimenti_Scarico s ON s.NMovimento ="
                       " m.NMovimento WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                       " AND m.Stato IN ('MOLITO', 'SCARICATO') ORDER BY s.NMovimento, s.rowid")
            .arg(RigheScarico::condizioneRigaDDT(QStringLiteral("s"))),
        {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))});
    while (st.next()) {
        Uscite &u = uscite[st.value(0).toLongLong()];
        const QDate data = giornoDi(st.value(1));
        const double olio = num(st.value(2));
        const bool ritiro = st.value(4).toInt() != 0;
        // A row without a readable date does not count as gone by the day, so its oil goes to
        // "dopo" and is put back into custody by righe.
        const bool uscito = data.isValid() && data <= giorno;
        // Set before the date is looked at: a lot withdrawn only on later days must still be
        // treated by its rows, and not by the lot's own withdrawal figures.
        u.ritiri = u.ritiri || ritiro;
        // Taken whatever the date, because righe subtracts all purchases from the lot's own
        // account, including those made after the day.
        if (!ritiro)
            u.acquistatoTutto += olio;
        if (!uscito) {
            u.dopo += olio;
        } else if (ritiro) {
            u.ritirato += olio;
            // Overwritten by each further withdrawal, so the lot ends up with the date and
            // document number of the last one read, while the quantity above adds up.
            u.dataRitiro = st.value(1);
            u.nScarico = num(st.value(3));
        } else {
            u.acquistato += olio;
        }
    }
    return uscite;
}

// Sums and differences of doubles leave tiny remainders; rounding the accounts to two decimals
// keeps them out of the printed figures and of the archive.
double centesimi(double v)
{
    return Formato::arrotonda(v, 2);
}

} // namespace

std::vector<Riga> righe(db::Database &db, const QDate &giorno, bool escludiFrantoio, qint64 primo)
{
    // The producer is joined through the lowest rowid with that code, so a code present twice in
    // Produttori does not print the lot twice, and the LEFT JOIN keeps a lot whose producer is not
    // found. With escludiFrantoio the lots of customer 0 are left out. The order by entry date,
    // weighing number and milling date also decides the progressive numbers given below.
    db::Statement st = db.query(
        QStringLiteral("SELECT m.ClienteID, p.Codice, p.Cognome, p.Nome, p.CF, p.PIVA, p.Indirizzo,"
                       " p.Citta, m.\"Data Entrata\", %1, m.\"Kg Olive\", m.NDocAcquistoOlive,"
                       " m.\"Data Molitura\", m.\"Kg Olio\", m.Molenda, m.CPROPRIO, m.Sansa,"
                       " m.\"Sansa Ritirata\", m.\"Data Scarico\", m.OlioRitirato, m.NDDTSCARICO,"
                       " m.CDEPOSITO, m.OlioAcquistato, m.NMovimento"
                       " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
                       " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
                       " WHERE m.Stato IN ('MOLITO', 'SCARICATO')%2"
                       " AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                       " ORDER BY m.\"Data Entrata\", %3, m.\"Data Molitura\"")
            .arg(NumeroPesata::testo(QStringLiteral("m")),
                 escludiFrantoio ? QStringLiteral(" AND m.ClienteID <> 0") : QString(),
                 NumeroPesata::ordine(QStringLiteral("m"))),
        {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))});
    // Read once for the whole day and then looked up by lot, which avoids a query for each row.
    const QHash<qint64, Uscite> uscite = usciteDelGiorno(db, giorno);
    std::vector<Riga> elenco;
    qint64 prog = primo;
    while (st.next()) {
        Riga r;
        // Numbers run without gaps from the one given: three lots starting at 41 take 41, 42 and
        // 43. Lots left out by the query use up no number.
        r.prog = prog++;
        r.clienteID = st.value(0).toLongLong();
        // A null code means the join found no producer: name, tax code and address stay empty, and
        // the lot is still listed and counted.
        if (!st.value(1).isNull()) {
            // Surname and name, the blank between them only when both are there (an imported
            // producer may have no name).
            QStringList nome{txt(st.value(2)).trimmed(), txt(st.value(3)).trimmed()};
            nome.removeAll(QString());
            r.cliente = nome.join(QLatin1Char(' '));
            // The tax code is preferred, and the VAT number is used only when that is empty.
            r.cfPiva = txt(st.value(4)).isEmpty() ? txt(st.value(5)) : txt(st.value(4));
            r.via = txt(st.value(6));
            r.citta = txt(st.value(7));
        }
        r.dataEntrata = st.value(8);
        r.nPesata = txt(st.value(9));
        r.kgOlive = num(st.value(10));
        r.nDocAcquistoOlive = txt(st.value(11)).isEmpty() ? QStringLiteral("0") : txt(st.value(11));
        r.dataLavorazione = st.value(12);
        r.olioProdotto = num(st.value(13));
        r.cMolenda = num(st.value(14));
        r.sansaRicavata = num(st.value(16));
        // The pomace goes whole to one side: with "NO" it is ceded to the mill, with any other
        // value, empty included, it is returned to the producer. So 300 kg produced appear as 300
        // and 0, or as 0 and 300.
        const bool ceduta = txt(st.value(17)) == QLatin1String("NO");
        r.sansaCeduta = ceduta ? r.sansaRicavata : 0;
        r.sansaRestituita = ceduta ? 0 : r.sansaRicavata;

        // The lot's oil at the end of its milling day, each kilogram under one account: the
        // mill's own (the fee kept in oil, or all the oil of the mill's own olives: the own
        // account less whatever the mill bought), the producer's custody (what custody holds
        // now and what left it after that day), or bought (the purchases of custody oil made
        // that day, such as a self-invoice issued at milling). The oil withdrawn that day is
        // held no longer. The lot's own figures move with every document; its unloading rows
        // say on which day.
        const Uscite u = uscite.value(st.value(23).toLongLong());
        const double cProprio = num(st.value(15));
        const double cDeposito = num(st.value(21));
        // An example with 100 kg of oil in custody: 30 withdrawn and 20 bought by the mill on the
        // milling day, 10 withdrawn later. The lot now shows 20 as own and 40 in custody. The row
        // gives own 20 - 20 = 0, custody 40 + 10 = 50, bought 20: 70 in all, which is 100 less the
        // 30 that left that day.
        r.cProprio = centesimi(cProprio - u.acquistatoTutto);
        r.cDeposito = centesimi(cDeposito + u.dopo);
        r.acquistato = centesimi(u.acquistato);
        if (u.ritiri) {
            r.olioRitirato = centesimi(u.ritirato);
            r.dataRitiro = u.dataRitiro;
            // A document number is shown only if oil went out by the end of the day; the 0 is
            // printed as a blank by componi.
            r.nScarico = u.ritirato != 0 ? u.nScarico : 0;
        } else if (const QDate scarico = giornoDi(st.value(18));
                   scarico.isValid() && scarico == giornoDi(r.dataLavorazione)) {
            // A lot withdrawn before withdrawals kept their rows: the lot's own figures.
            r.olioRitirato = num(st.value(19));
            r.dataRitiro = st.value(18);
            r.nScarico = num(st.value(20));
        }
        // cMolenda is not added in, because the own account already takes in the fee kept in oil.
        r.totaleGiacenza = centesimi(r.cProprio + r.cDeposito + r.acquistato);
        elenco.push_back(std::move(r));
    }
    return elenco;
}

Totali totali(const std::vector<Riga> &righe)
{
    Totali t{};
    for (const Riga &r : righe) {
        // Going through valori keeps the element order the same for the day and for the season,
        // which InviaReport adds together index by index.
        const Totali v = valori(r);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] += v[i];
    }
    return t;
}

Totali totaliArchivio(db::Database &db, const QDate &giorno)
{
    Totali t{};
    // The archive's running totals less the day's rows, read through the date index; the rows
    // of every other day summed one by one only while the running totals cannot stand for them.
    if (const auto fuori = TotaliRegistroCTerzi::FuoriDalPeriodo(
            db, FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1)))) {
        // Only the number of columns is checked here; that both sides list them in the same order
        // has to be kept by hand.
        static_assert(std::tuple_size_v<Totali> == TotaliRegistroCTerzi::NumeroColonne);
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = (*fuori)[i];
        return t;
    }
    // Rows without a milling date are asked for explicitly: a comparison with null is never true
    // in SQL, so the two date tests alone would lose them from the season's total.
    db::Statement st = db.query(
        QStringLiteral("SELECT %1 FROM ArchivioRegistroCTerzi WHERE datalavorazione IS NULL"
                       " OR datalavorazione < ? OR datalavorazione >= ?")
            .arg(SommeArchivio),
        {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))});
    if (st.next())
        for (int i = 0; i < int(t.size()); ++i)
            t[size_t(i)] = num(st.value(i));
    return t;
}

// Works only on what it is given and does not touch the database, so stored and freshly computed
// rows come out in the same form. The season's totals must already include the day's.
QStringList componi(const std::vector<Riga> &righe, const Totali &giorno, const Totali &stagione,
                    const QString &ragioneSociale, const QString &data, bool estesa,
                    bool saltoPagina)
{
    Stampa::FoglioTesto f;
    f.controllo(Stampa::PassoNormale);
    f.vuota();
    f.vuota();
    f.testo(ragioneSociale).fine();
    f.testo(QStringLiteral("REGISTRO CONTO TERZI alla Data : ") + data).fine();

    Report rp;
    // The number of columns declared here must equal the fields added below: 3 + 17 = 20, or 22
    // with VIA and CITTA'.
    rp.RpInizializza(estesa ? 22 : 20);
    f.controllo(Stampa::Condensato);
    // Start column of the box over the stock and pomace groups. The extended layout moves it 42
    // columns to the right, the room taken by VIA and CITTA' at 20 each plus a separator apiece. A
    // change to the widths before it calls for new values here.
    const int p = estesa ? 178 : 136;
    f.vai(p).testo(QLatin1Char('+') + QString(69, QLatin1Char('-')) + QLatin1Char('+')).fine();
    // The inner bar at p + 43 divides the five oil stock columns from the three pomace ones, and
    // the last bar at p + 70 falls under the closing "+" of the rule.
    f.vai(p)
        .testo(Stampa::Barra + QString(16, QLatin1Char(' ')) + QStringLiteral("GIACENZA OLIO"))
        .vai(p + 43)
        .testo(Stampa::Barra + QString(11, QLatin1Char(' ')) + QStringLiteral("SANSA"))
        .vai(p + 70)
        .testo(Stampa::Barra)
        .fine();

    rp.RpAggiungiCampo(QStringLiteral("PROG"), QStringLiteral("R"), 0);
    rp.RpAggiungiCampo(QStringLiteral("PRODUTTORE"), QStringLiteral("L"), 30);
    rp.RpAggiungiCampo(QStringLiteral("COD.FIS./P.IVA"), QStringLiteral("L"), 16);
    if (estesa) {
        rp.RpAggiungiCampo(QStringLiteral("VIA"), QStringLiteral("L"), 20);
        rp.RpAggiungiCampo(QStringLiteral("CITTA'"), QStringLiteral("L"), 20);
    }
    // The rows below add their values in this same sequence, since a value is tied to its column
    // by position alone.
    for (const auto &[titolo, allineamento] :
         std::initializer_list<std::pair<const char *, const char *>>{{"DATA ENT", "L"},
                                                                      {"N.PES.", "R"},
                                                                      {"KG.OLIVE", "R"},
                                                                      {"N.DOC.ACQ.OLIVE", "R"},
                                                                      {"DATA LAV", "R"},
                                                                      {"OLIO PR", "R"},
                                                                      {"OLIO RIT", "R"},
                                                                      {"DATA RIT", "L"},
                                                                      {"N DDT", "R"},
                                                                      {"C/PROPRIO", "R"},
                                                                      {"C/DEPOS.", "R"},
                                                                      {"C/MOLEN.", "R"},
                                                                      {"C/ACQU.", "R"},
                                                                      {"TOTALE", "R"},
                                                                      {"RICAVATA", "R"},
                                                                      {"CED.FRAN", "R"},
                                                                      {"RIT.PROD", "R"}})
        rp.RpAggiungiCampo(QLatin1String(titolo), QLatin1String(allineamento), 0);

    // The heading arrives as one text with several lines, while the sheet takes them one at a
    // time; empty pieces are dropped.
    auto aggiungi = [&f](const QString &righeTesto) {
        for (const QString &r : righeTesto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            f.testo(r).fine();
    };
    aggiungi(rp.RpIntestazione());
    for (const Riga &r : righe) {
        // The report object is reused for every row, so the previous row's values are cleared
        // before new ones are added.
        rp.RpAzzeraValori();
        rp.RpAggiungiValore(QString::number(r.prog));
        rp.RpAggiungiValore(r.cliente);
        rp.RpAggiungiValore(r.cfPiva);
        if (estesa) {
            // Cut to 18 characters, two less than the column's width of 20, so a long address
            // leaves a gap before the next column.
            rp.RpAggiungiValore(r.via.left(18));
            rp.RpAggiungiValore(r.citta.left(18));
        }
        rp.RpAggiungiValore(dataBreve(r.dataEntrata));
        rp.RpAggiungiValore(r.nPesata);
        rp.RpAggiungiValore(n(r.kgOlive));
        rp.RpAggiungiValore(r.nDocAcquistoOlive);
        rp.RpAggiungiValore(dataBreve(r.dataLavorazione));
        rp.RpAggiungiValore(n(r.olioProdotto));
        rp.RpAggiungiValore(n(r.olioRitirato));
        rp.RpAggiungiValore(dataBreve(r.dataRitiro));
        rp.RpAggiungiValore(r.nScarico == 0 ? QString() : n(r.nScarico));
        rp.RpAggiungiValore(n(r.cProprio));
        rp.RpAggiungiValore(n(r.cDeposito));
        rp.RpAggiungiValore(n(r.cMolenda));
        rp.RpAggiungiValore(n(r.acquistato));
        rp.RpAggiungiValore(n(r.totaleGiacenza));
        rp.RpAggiungiValore(n(r.sansaRicavata));
        rp.RpAggiungiValore(n(r.sansaCeduta));
        rp.RpAggiungiValore(n(r.sansaRestituita));
        f.testo(rp.RpRiga()).fine();
    }
    // Serves both totals rows. It fills the same columns as a lot's row, with blanks where a total
    // has no meaning, so that each sum falls under its own column.
    auto rigaTotali = [&](const QString &etichetta, const Totali &t) {
        rp.RpAzzeraValori();
        // These blanks, the nine cells that follow and the eight closing sums make 5 + 9 + 8 = 22
        // columns, or 20 in the short layout.
        const int prima = estesa ? 5 : 3; // PROG, PRODUTTORE, COD.FIS. (VIA, CITTA')
        for (int i = 0; i < prima; ++i)
            rp.RpAggiungiValore(QString());
        // DATA ENT, N.PES., KG.OLIVE, N.DOC.ACQ.OLIVE, DATA LAV, OLIO PR, OLIO RIT, DATA RIT,
        // N DDT, then the eight columns from C/PROPRIO.
        rp.RpAggiungiValore(QString());
        rp.RpAggiungiValore(QString());
        rp.RpAggiungiValore(n(t[0]));
        rp.RpAggiungiValore(QString());
        rp.RpAggiungiValore(QString());
        rp.RpAggiungiValore(n(t[1]));
        rp.RpAggiungiValore(n(t[2]));
        rp.RpAggiungiValore(QString());
        rp.RpAggiungiValore(QString());
        // Elements 3 to 10, from the own account to the pomace returned, are adjacent in the
        // report too, so a loop is enough.
        for (size_t i = 3; i < t.size(); ++i)
            rp.RpAggiungiValore(n(t[i]));
        f.testo(rp.RpRigaEtichetta(etichetta)).fine();
    };
    f.testo(rp.RpSeparatore()).fine();
    rigaTotali(QStringLiteral("TOTALE GIORNO"), giorno);
    f.testo(rp.RpSeparatore()).fine();
    rigaTotali(QStringLiteral("TOTALE GENERALE"), stagione);
    f.testo(rp.RpSeparatore()).fine();
    // InviaReport counts back over these two lines, and over the page end when there is one, to
    // place the carried-over custody line. Changing how the sheet closes means changing that
    // count.
    f.vuota();
    f.vuota();
    if (saltoPagina)
        f.controllo(Stampa::FineModulo);
    return f.righe();
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(
        QStringLiteral("CAT2:REGISTRO_CTERZI"), Stampa::ImpostazioniCorrenti(),
        Stampa::ImpostazioniCorrenti().StampanteCorrente);
    // Assigned after ImpostaStampa, so the caller's choice of preview is the one that holds.
    imp.ModoAnteprima = anteprima;
    return imp;
}

// The result carries the rows printed, whether they came from the archive, and whether the print
// went out. The paths that stop early return with "inviato" as it was initialised.
Invio InviaReport(db::Database &db, const Scelte &s, const Stampa::ImpostazioniStampa &imp)
{
    Invio esito;
    const QDate giorno = Formato::leggiData(s.data);
    if (!giorno.isValid()) {
        Messaggi::corrente().avviso(QStringLiteral("Data non valida"));
        return esito;
    }
    // A day of the definitive archive is printed again as it was stored, under its numbers;
    // any other day from the lots, numbered from the number typed.
    esito.ristampa = archiviata(db, giorno);
    // For a reprint the starting number and the choice to leave out the mill's lots have no
    // effect: the archive already fixed both when the day was stored.
    esito.righe = esito.ristampa ? righeArchiviate(db, giorno)
                                 : righe(db, giorno, s.escludiFrantoio, s.primo);
    const bool lotti = !esito.righe.empty();
    QStringList registro;
    if (lotti) {
        // totaliArchivio leaves this day out, and the loop then adds it from the rows in hand. The
        // day thus counts once, whether it is already archived or still to be stored.
        Totali stagione = totaliArchivio(db, giorno);
        const Totali delGiorno = totali(esito.righe);
        for (size_t i = 0; i < stagione.size(); ++i)
            stagione[i] += delGiorno[i];
        registro = componi(esito.righe, delGiorno, stagione, InfoFrantoio::leggi(db).ragioneSociale,
                           s.data, s.estesa, s.saltoPagina);
        // The carried-over custody under the totals, before the two closing blank lines.
        if (const QString riga = rigaCustodiaRiportata(db, giorno); !riga.isEmpty())
            registro.insert(std::max<qsizetype>(0, registro.size() - (s.saltoPagina ? 3 : 2)),
                            riga);
    }
    // The file is written even when there are no lots, with no lines in it. If writing fails the
    // rows are cleared, so the caller does not get back rows that were never printed.
    if (!Stampa::ScriviFileStampa(registro, imp)) {
        esito.righe.clear();
        return esito;
    }
    // Without the withdrawn-oil list the register goes out alone, and only if it has lots.
    if (!s.olioRitirato) {
        esito.inviato = lotti && Stampa::InviaStampa(imp);
        return esito;
    }
    const std::vector<OlioRitirato::Riga> ritirato = OlioRitirato::righeDelGiorno(db, giorno);
    if (!ritirato.empty()) {
        // The rows are stored first because the listing does not receive them: CreaTabulato is
        // given the database path and a query, and reads them back from there.
        OlioRitirato::scrivi(db, ritirato);
        LayoutTabulato layout = OlioRitirato::layout();
        esito.inviato = Tabulato::CreaTabulato(
            db.path(), OlioRitirato::interrogazione(), layout,
            QStringLiteral("OLIO RITIRATO ALLA DATA : ") + s.data, true, 1, true, true, true, imp);
        return esito;
    }
    // No oil was withdrawn on the day, so the register is sent by itself; the message below is
    // left for a day with neither lots nor withdrawals.
    if (lotti) {
        esito.inviato = Stampa::InviaStampa(imp);
        return esito;
    }
    Messaggi::corrente().avviso(QStringLiteral("Nessun Movimento da Stampare"));
    return esito;
}

qint64 proponi(db::Database &db)
{
    // One more than the highest number stored, hence 1 for an empty archive. It reserves nothing:
    // memorizza checks the numbers again when storing.
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Prog), 0) FROM ArchivioRegistroCTerzi"))
               .toLongLong() +
           1;
}

QString ostacolo(db::Database &db, const QDate &giorno)
{
    // Tested before the comparison with the latest day, so a day already stored gets this message
    // even when later days are stored too.
    if (archiviata(db, giorno))
        return QStringLiteral("Il registro del ") + Formato::data(giorno) +
               QStringLiteral(" è già stato stampato in definitiva: le lavorazioni non vengono "
                              "memorizzate di nuovo.");
    const QDate ultima = ultimaData(db);
    // Days have to be stored in order, though gaps are allowed: with 10/11 as the latest, 09/11 is
    // refused and 12/11 passes. The latest day itself is caught by the test above.
    if (ultima.isValid() && giorno < ultima)
        return QStringLiteral("La data del registro non può essere anteriore al ") +
               Formato::data(ultima) +
               QStringLiteral(", ultima data stampata in definitiva: le lavorazioni non vengono "
                              "memorizzate.");
    return QString();
}

Memorizzazione memorizza(db::Database &db, const QDate &giorno, const std::vector<Riga> &righe)
{
    Memorizzazione m;
    try {
        // The immediate mode takes the write lock at the start, so no other connection can store
        // the same day or numbers between the checks and the inserts.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        m.messaggio = ostacolo(db, giorno);
        if (!m.messaggio.isEmpty())
            return m;
        // All the numbers are checked before the first insert, so a clash is reported with its
        // number while nothing has been written yet.
        for (const Riga &r : righe) {
            if (db.scalar(
                      QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi WHERE Prog = ?"),
                      {r.prog})
                    .toLongLong() > 0) {
                m.messaggio = QStringLiteral("Il progressivo ") + QString::number(r.prog) +
                              QStringLiteral(" è già nell'archivio del registro: le lavorazioni "
                                             "non vengono memorizzate, ristampare il registro "
                                             "con il progressivo proposto alla riapertura.");
                return m;
            }
        }
        const QString inserisci =
            QStringLiteral("INSERT INTO ArchivioRegistroCTerzi (%1) VALUES (?, ?, ?, ?, ?, ?, ?,"
                           " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(Campi);
        // Values follow the order of Campi. The dates are bound as they were read from the lot,
        // which is why Riga keeps them as variants.
        for (const Riga &r : righe)
            db.execute(inserisci, {r.prog,
                                   r.cliente,
                                   r.cfPiva,
                                   r.via,
                                   r.citta,
                                   r.dataEntrata,
                                   r.nPesata,
                                   r.kgOlive,
                                   r.nDocAcquistoOlive,
                                   r.dataLavorazione,
                                   r.olioProdotto,
                                   r.olioRitirato,
                                   r.dataRitiro,
                                   r.nScarico,
                                   r.cProprio,
                                   r.cDeposito,
                                   r.cMolenda,
                                   r.acquistato,
                                   r.totaleGiacenza,
                                   r.sansaRicavata,
                                   r.sansaCeduta,
                                   r.sansaRestituita});
        // The archive's running totals take the day's rows in the same transaction.
        TotaliRegistroCTerzi::Aggiungi(db, FUNZIONI::DataSQL(giorno),
                                       FUNZIONI::DataSQL(giorno.addDays(1)));
        // The outcome is set only after the commit: if that throws, memorizzata stays as
        // initialised and the caller gets the error text.
        tx.commit();
        m.memorizzata = true;
        // The next number follows the last row's, so rows 41 to 43 give 44. This relies on the
        // rows being in ascending number order, as righe returns them; with no rows it is 0.
        m.prossimo = righe.empty() ? 0 : righe.back().prog + 1;
    } catch (const db::DbError &e) {
        // A database error becomes a message in the result; an exception of another kind goes on
        // to the caller.
        m.messaggio = ErroriDatabase::Testo(e);
    }
    return m;
}

} // namespace RegistroCTerzi
