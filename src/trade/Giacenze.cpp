/*
 * Works out the mill's oil stock from opening, incoming and outgoing quantities. Data takes two
 * paths: leggiSorgenti sums the source tables for one filter, for the single figures and the
 * general summary, while leggiPerTipo sums them split over six oil-type positions, for the detail.
 * Both fill Sorgenti, and the public functions then combine its fields, so a change belongs either
 * in a query or in one of those sums. The producers' opening custody is spread over the categories
 * separately. ricalcola repeats the arithmetic on figures its caller already holds, without the
 * database.
 */
#include "trade/Giacenze.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "tanks/CategorieOlio.h"
#include "tanks/CustodiaRiportata.h"
#include "trade/TipiOlio.h"

#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <map>

namespace Giacenze {

namespace {

// Every source sum for one filter (or one oil type of a grouped read).
struct Sorgenti
{
    double A = 0;    // custody oil of every lot, NMovimento > 0
    double Atot = 0; // the same, NMovimento <> 0 (the grand total's reading)
    double Adet = 0; // custody oil of lots with a custody note (C/DEPOSITO detail)
    double B1 = 0;   // custody oil bought by the mill
    double B2 = 0;   // custody oil withdrawn
    // Read from the lots' Proprio columns. Stock sums use C; C1 and C2 are reported on their own
    // and must not be added to it.
    double C = 0, C1 = 0, C2 = 0;
    double D = 0;
    double E = 0;
    // Oil on third-party purchase documents, shown together with D as purchased oil.
    double F = 0;
    // Oil that entered the type through a category change, less the custody that moved with it; J
    // is the same for oil that left. leggiSorgenti leaves both at 0 unless it is asked for
    // transfers of a single type.
    double G = 0;
    double H = 0;  // numbered transport documents
    double Hd = 0; // every transport document (the detail)
    // Invoice rows with Immediata = 'SI'. Rows drawn from transport documents are left out, since
    // those documents are counted in H.
    double I = 0;
    double J = 0;
};

// SUM gives Null when no row matches, and that has to count as 0 here.
double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// -1 stands for every type. There is no upper limit: a type above 5 is accepted, and
// esistenzaPropria answers 0 for it.
void controllaTipo(int tipoOlio)
{
    if (tipoOlio < -1)
        throw TipoOlioNonValido("Tipo olio non valido.");
}

// " AND TipoOlio = ? AND TipoOlive = ?" as the filters ask, with their values.
QString filtri(int tipoOlio, int tipoOlive, QVariantList &parametri)
{
    // Conditions and values are appended in the same order, because the placeholders are
    // positional. Type 2 with any kind gives " AND TipoOlio = ?" and the single value 2.
    QString sql;
    if (tipoOlio != -1) {
        sql += QStringLiteral(" AND TipoOlio = ?");
        parametri << tipoOlio;
    }
    if (tipoOlive != -1) {
        sql += QStringLiteral(" AND TipoOlive = ?");
        parametri << tipoOlive;
    }
    return sql;
}

// The lots' sums, from their running figures by oil type and olive kind (kept by the archive's
// triggers on every change of a lot) rather than from every lot of the season.
const QString kMovimenti = QStringLiteral(
    "SELECT %1 TOTAL(Custodia), TOTAL(CustodiaTutti), TOTAL(CustodiaBollette),"
    " TOTAL(CustodiaAcquistata), TOTAL(CustodiaRitirata), TOTAL(Proprio), TOTAL(ProprioOlive),"
    " TOTAL(ProprioOliveAcquistate), TOTAL(OlioAcquistato), TOTAL(Molenda)"
    " FROM GiacenzeLotti WHERE 1 = 1%2%3");

// Reads the ten sums of kMovimenti by position, so the order here must follow its column list.
// primo is 0 for a plain read and 1 when the type column comes first.
void movimenti(const db::Statement &st, int primo, Sorgenti &s)
{
    s.A = numero(st.value(primo));
    s.Atot = numero(st.value(primo + 1));
    s.Adet = numero(st.value(primo + 2));
    s.B1 = numero(st.value(primo + 3));
    s.B2 = numero(st.value(primo + 4));
    s.C = numero(st.value(primo + 5));
    s.C1 = numero(st.value(primo + 6));
    s.C2 = numero(st.value(primo + 7));
    s.D = numero(st.value(primo + 8));
    s.E = numero(st.value(primo + 9));
}

// In these templates %1 takes an optional leading column, %2 the filters and %3 the grouping, so
// one text serves both the single and the grouped read.
const QString kTerzi =
    QStringLiteral("SELECT %1 SUM(Qta) FROM DocAcquistoOlioTerzi_Tab WHERE ID > 0%2%3");
// The CASE has no ELSE, so a document with NDDT 0 gives Null: it is left out of the first sum but
// counted in the second. Fatturato is not looked at, so invoicing a document does not change the
// stock.
const QString kDDT =
    QStringLiteral("SELECT %1"
                   " SUM(CASE WHEN NDDT > 0 THEN Quantita END), SUM(Quantita)"
                   " FROM \"DDT Vendita Olio\" WHERE CausaleScarico IN ('T9', 'CE', 'A')%2%3");
const QString kFatture =
    QStringLiteral("SELECT %1 SUM(Qta) FROM FattureVenditaOlio_Tab WHERE Immediata = 'SI'%2%3");

// The sums of one filter: every table once, the tank operations only for one oil type.
Sorgenti leggiSorgenti(db::Database &db, int tipoOlio, int tipoOlive, bool trasferimenti)
{
    Sorgenti s;
    QVariantList p;
    const QString f = filtri(tipoOlio, tipoOlive, p);
    {
        db::Statement st(db, kMovimenti.arg(QString(), f, QString()), p);
        if (st.next())
            movimenti(st, 0, s);
    }
    s.F = numero(db.scalar(kTerzi.arg(QString(), f, QString()), p));
    {
        db::Statement st(db, kDDT.arg(QString(), f, QString()), p);
        if (st.next()) {
            s.H = numero(st.value(0));
            s.Hd = numero(st.value(1));
        }
    }
    s.I = numero(db.scalar(kFatture.arg(QString(), f, QString()), p));
    // The carried-over custody withdrawn counts, like the producers' opening custody it comes
    // from, under every olive kind.
    for (const auto &[categoria, c] : CustodiaRiportata::perCategoria(db))
        if (tipoOlio == -1 || categoria == tipoOlio)
            s.B2 += c.ritirato;
    // Needed only for a single type: over all types, a change of category takes from one what it
    // gives to another.
    if (trasferimenti && tipoOlio != -1) {
        // Each sum takes its own type condition and the kind filter.
        const QString kind = tipoOlive != -1 ? QStringLiteral(" AND TipoOlive = ?") : QString();
        QVariantList pt{tipoOlio};
        if (tipoOlive != -1)
            pt << tipoOlive;
        // The type and kind conditions occur in both CASE expressions, so the values are bound
        // twice: type 2 and kind 1 become 2, 1, 2, 1.
        pt += pt;
        const QString sql =
            QStringLiteral("SELECT SUM(CASE WHEN NuovoTipoOlio = ?%1 THEN Quantita END),"
                           " SUM(CASE WHEN VecchioTipoOlio = ?%1 THEN Quantita END)"
                           " FROM TrasferimentoOlio")
                .arg(kind);
        db::Statement st(db, sql, pt);
        if (st.next()) {
            s.G = numero(st.value(0));
            s.J = numero(st.value(1));
        }
        // A tank's category change moves the producers' carried-over custody with its rows:
        // only the rest of its quantity is the mill's own oil changing category.
        const CustodiaRiportata::Spostamenti c = CustodiaRiportata::spostatiDaiCambi(db, tipoOlive);
        // If 500 kg entered the type and 200 of them were carried-over custody, G becomes 300.
        if (const auto it = c.entrato.find(tipoOlio); it != c.entrato.end())
            s.G -= it->second;
        if (const auto it = c.uscito.find(tipoOlio); it != c.uscito.end())
            s.J -= it->second;
    }
    return s;
}

// The position 0-5 of a grouped oil type, or -1 when it has none.
int posizione(const QVariant &tipo)
{
    // A Null would convert to 0 and be counted under position 0, so it is refused first.
    if (tipo.isNull())
        return -1;
    bool ok = false;
    const double v = tipo.toDouble(&ok);
    // The result is used as an array index, so only whole values from 0 to 5 pass: 3 gives 3,
    // while 2.5 and 7 give -1.
    if (!ok || v != std::floor(v) || v < 0 || v > 5)
        return -1;
    return static_cast<int>(v);
}

// The sums of one olive kind grouped by oil-type position 0-5.
std::array<Sorgenti, 6> leggiPerTipo(db::Database &db, int tipoOlive)
{
    // Rows without a position are skipped, so a category outside 0 to 5 does not appear here,
    // while leggiSorgenti for all types still counts it.
    std::array<Sorgenti, 6> s{};
    QVariantList p;
    const QString f = filtri(-1, tipoOlive, p);
    const QString tipo = QStringLiteral("TipoOlio,");
    const QString gruppo = QStringLiteral(" GROUP BY TipoOlio");
    {
        db::Statement st(db, kMovimenti.arg(tipo, f, gruppo), p);
        while (st.next())
            if (const int t = posizione(st.value(0)); t >= 0)
                movimenti(st, 1, s[t]);
    }
    {
        db::Statement st(db, kTerzi.arg(tipo, f, gruppo), p);
        while (st.next())
            if (const int t = posizione(st.value(0)); t >= 0)
                s[t].F = numero(st.value(1));
    }
    {
        db::Statement st(db, kDDT.arg(tipo, f, gruppo), p);
        while (st.next())
            if (const int t = posizione(st.value(0)); t >= 0) {
                s[t].H = numero(st.value(1));
                s[t].Hd = numero(st.value(2));
            }
    }
    {
        db::Statement st(db, kFatture.arg(tipo, f, gruppo), p);
        while (st.next())
            if (const int t = posizione(st.value(0)); t >= 0)
                s[t].I = numero(st.value(1));
    }
    // Must follow the read of the lots, which assigns B2; here the carried-over part is added to
    // it.
    for (const auto &[categoria, c] : CustodiaRiportata::perCategoria(db))
        if (const int t = posizione(categoria); t >= 0)
            s[t].B2 += c.ritirato;
    {
        // The leading 0 or 1 tells oil entering a type from oil leaving it and decides between G
        // and J. The filter occurs in both halves, hence p + p.
        const QString sql =
            QStringLiteral("SELECT 0, NuovoTipoOlio, SUM(Quantita) FROM TrasferimentoOlio"
                           " WHERE 1 = 1%1 GROUP BY NuovoTipoOlio"
                           " UNION ALL"
                           " SELECT 1, VecchioTipoOlio, SUM(Quantita) FROM TrasferimentoOlio"
                           " WHERE 1 = 1%1 GROUP BY VecchioTipoOlio")
                .arg(f);
        db::Statement st(db, sql, p + p);
        while (st.next())
            if (const int t = posizione(st.value(1)); t >= 0)
                (st.value(0).toInt() == 0 ? s[t].G : s[t].J) = numero(st.value(2));
    }
    // Has to come after the transfers, whose reading assigns G and J and would overwrite these
    // subtractions.
    const CustodiaRiportata::Spostamenti c = CustodiaRiportata::spostatiDaiCambi(db, tipoOlive);
    for (const auto &[categoria, kg] : c.entrato)
        if (const int t = posizione(categoria); t >= 0)
            s[t].G -= kg;
    for (const auto &[categoria, kg] : c.uscito)
        if (const int t = posizione(categoria); t >= 0)
            s[t].J -= kg;
    return s;
}

double esistenzaProduttori(db::Database &db)
{
    return numero(db.scalar(QStringLiteral("SELECT SUM(Olio_EsistenzaI) FROM Produttori")));
}

// The producers' opening custody of one oil type (all of it for -1): counted once, in the
// category where it is known.
double esistenzaProduttoriTipo(db::Database &db, int tipoOlio)
{
    // For all types the producers' whole total is used, including custody that could not be placed
    // in a category.
    if (tipoOlio == -1)
        return esistenzaProduttori(db);
    return EsistenzaCDepositoPerCategoria(db).diCategoria(tipoOlio);
}

// The own initial stock of the type and kind asked, from the first `TipoOlio` row.
double esistenzaPropria(db::Database &db, int tipoOlio, int tipoOlive)
{
    // Own stock has columns for positions 0 to 5 only.
    if (tipoOlio > 5)
        return 0;
    QStringList campi;
    for (int k = 0; k <= 1; ++k) {
        if (tipoOlive != -1 && tipoOlive != k)
            continue;
        // Type 3 with any kind picks EsistenzaI_Olive0_CProprio3 and EsistenzaI_Olive1_CProprio3;
        // with no filter twelve columns are picked.
        for (int t = 0; t <= 5; ++t)
            if (tipoOlio == -1 || tipoOlio == t)
                campi << QStringLiteral("EsistenzaI_Olive%1_CProprio%2").arg(k).arg(t);
    }
    if (campi.isEmpty())
        return 0;
    db::Statement st(db, QStringLiteral("SELECT %1 FROM TipoOlio ORDER BY rowid LIMIT 1")
                             .arg(campi.join(QLatin1Char(','))));
    double somma = 0;
    if (st.next())
        for (int i = 0; i < campi.size(); ++i)
            somma += numero(st.value(i));
    return somma;
}

void controllaKind(int tipoOlive)
{
    if (tipoOlive < -1 || tipoOlive > 1)
        throw TipoOlioNonValido("Tipo olive non valido.");
}

// The three values are opening, incoming and outgoing. G and J add nothing when the sources were
// read without transfers, as for the general summary.
Cifre cProprio(const Sorgenti &s, double esistenza)
{
    return {esistenza, s.C + s.D + s.E + s.F + s.G, s.H + s.I + s.J};
}

// Joins custody and own stock, so the outgoing side holds custody bought or withdrawn as well as
// oil sold. Changes of category take no part.
Cifre totale(const Sorgenti &s, double esistenza)
{
    return {esistenza, s.Atot + s.C + s.D + s.E + s.F, s.H + s.B1 + s.B2 + s.I};
}

} // namespace

double EsistenzaCDeposito::diCategoria(qint64 categoria) const
{
    const auto it = perCategoria.find(categoria);
    return it == perCategoria.end() ? 0.0 : it->second;
}

// What could not be placed: a total of 1000 with 650 and 300 placed leaves 50.
double EsistenzaCDeposito::senzaCategoria() const
{
    double posta = 0;
    for (const auto &[c, kg] : perCategoria)
        posta += kg;
    return totale - posta;
}

// Spreads the producers' total in two passes, with restante holding what is still unplaced. Take a
// total of 1000 and carried rows of 600 for category 1 and 300 for category 2: 100 remain. If
// category 1's tanks opened with 800, of which 150 own stock, 800 - 150 - 600 gives it 50 more. A
// category 3 that opened with 200 kg of custody then gets the last 50, if category 2 has nothing
// beyond its rows.
EsistenzaCDeposito EsistenzaCDepositoPerCategoria(db::Database &db)
{
    EsistenzaCDeposito e;
    e.totale = esistenzaProduttori(db);
    if (e.totale <= 0)
        return e;
    double restante = e.totale;
    // The custody the close carried tank by tank stands in the category each carried row holds
    // now (a tank's category change carries its rows along).
    std::map<qint64, double> righe;
    // Kept in a map because the second pass needs the full carried quantity, even where less of it
    // could be placed.
    for (const auto &[categoria, c] : CustodiaRiportata::perCategoria(db))
        if (categoria >= 0 && c.riportato > 0)
            righe[categoria] = c.riportato;
    for (const auto &[categoria, kg] : righe) {
        // When the carried rows exceed the total, the lower category ids are served first and the
        // others get less or nothing.
        const double posta = std::min(kg, restante);
        if (posta <= 0)
            break;
        e.perCategoria[categoria] = posta;
        restante -= posta;
    }
    // The rest (an archive closed before the rows were kept, a figure typed by hand): what a
    // category's tanks opened with beyond the own stocks and the carried rows.
    const auto propria0 = TipiOlio::esistenze(db, 0);
    const auto propria1 = TipiOlio::esistenze(db, 1);
    db::Statement st(db, QStringLiteral("SELECT IDTipoOlio, TOTAL(EsistenzaI) FROM Posture "
                                        "WHERE IDTipoOlio IS NOT NULL GROUP BY IDTipoOlio "
                                        "ORDER BY IDTipoOlio"));
    while (st.next() && restante > 0) {
        const qint64 categoria = st.value(0).toLongLong();
        double custodia = numero(st.value(1));
        // The own stock of both olive kinds is taken off, as the tanks are summed without regard
        // to kind. A category without a position has no own stock to subtract.
        if (const auto p = CategorieOlio::Posizione(st.value(0)))
            custodia -= propria0[std::size_t(*p)] + propria1[std::size_t(*p)];
        // The carried rows were dealt with in the first pass; without this step they would be
        // counted twice.
        if (const auto it = righe.find(categoria); it != righe.end())
            custodia -= it->second;
        if (custodia <= 0)
            continue;
        const double posta = std::min(custodia, restante);
        // Adds rather than assigns, because the first pass may already have placed custody in this
        // category.
        e.perCategoria[categoria] += posta;
        restante -= posta;
    }
    return e;
}

// Empty text fails the conversion and throws, as does a value below -1; -1 itself is accepted and
// means every type.
int leggiTipoOlio(const QString &testo)
{
    const QString t = testo.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < -1)
        throw TipoOlioNonValido("Tipo olio non valido.");
    return v;
}

// The cast alone would cut the decimals off, so the value goes through arrotonda with 0 places
// first.
qint32 kgInteri(double valore)
{
    return static_cast<qint32>(Formato::arrotonda(valore, 0));
}

qint32 Cifre::giacenzaKg() const
{
    return kgInteri(giacenza());
}

// The opening figure follows the oil type only. With a kind filter it is still included whole,
// while the incoming and lot quantities are narrowed to that kind.
Cifre GiacenzaCDeposito(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    const Sorgenti s = leggiSorgenti(db, tipoOlio, tipoOlive, false);
    return {esistenzaProduttoriTipo(db, tipoOlio), s.A, s.B1 + s.B2};
}

// The one caller that asks leggiSorgenti for transfers, since a change of category moves own oil
// into or out of the type.
Cifre GiacenzaCProprio(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    return cProprio(leggiSorgenti(db, tipoOlio, tipoOlive, true),
                    esistenzaPropria(db, tipoOlio, tipoOlive));
}

// Like the three functions after it, this returns only what came in, with neither opening stock
// nor sales.
double GiacenzaDaOliveProprie(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    return leggiSorgenti(db, tipoOlio, tipoOlive, false).C1;
}

double GiacenzaDaOliveAcquistate(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    return leggiSorgenti(db, tipoOlio, tipoOlive, false).C2;
}

double GiacenzaOlioAcquistato(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    const Sorgenti s = leggiSorgenti(db, tipoOlio, tipoOlive, false);
    return s.D + s.F;
}

double GiacenzaMolenda(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    return leggiSorgenti(db, tipoOlio, tipoOlive, false).E;
}

Cifre GiacenzaTotale(db::Database &db, int tipoOlio, int tipoOlive)
{
    controllaTipo(tipoOlio);
    controllaKind(tipoOlive);
    return totale(leggiSorgenti(db, tipoOlio, tipoOlive, false),
                  esistenzaProduttoriTipo(db, tipoOlio) +
                      esistenzaPropria(db, tipoOlio, tipoOlive));
}

Generali CalcolaGiacenzaGenerali(db::Database &db, int tipoOlive)
{
    controllaKind(tipoOlive);
    // One read feeds all the figures, so the tables are not summed again for each account.
    const Sorgenti s = leggiSorgenti(db, -1, tipoOlive, false);
    const double produttori = esistenzaProduttori(db);
    const double propria = esistenzaPropria(db, -1, tipoOlive);
    Generali g;
    g.cDeposito = {produttori, s.A, s.B1 + s.B2};
    g.cProprio = cProprio(s, propria);
    g.oliveProprie = s.C1;
    g.oliveAcquistate = s.C2;
    g.olioAcquistato = s.D + s.F;
    g.molenda = s.E;
    g.totale = totale(s, produttori + propria);
    return g;
}

QString titoloDettaglio(Conto conto)
{
    switch (conto) {
    case CDeposito:
        return QStringLiteral("DETTAGLI MAGAZZINO : C/DEPOSITO");
    case CProprio:
        return QStringLiteral("DETTAGLI MAGAZZINO : C/PROPRIO");
    case OliveProprie:
        return QStringLiteral("DETTAGLI MAGAZZINO : C/PROPRIO - OLIO DA OLIVE PROPRIE");
    case OliveAcquistate:
        return QStringLiteral("DETTAGLI MAGAZZINO : C/PROPRIO - OLIO DA OLIVE ACQUISTATE");
    case OlioAcquistato:
        return QStringLiteral("DETTAGLI MAGAZZINO : C/PROPRIO - OLIO ACQUISTATO");
    case Molenda:
        return QStringLiteral("DETTAGLI MAGAZZINO : C/PROPRIO - OLIO DA MOLENDA");
    case Totale:
        return QStringLiteral("TOTALE GENERALE (DETTAGLI)");
    }
    // Reached by a value that none of the cases names; the title is then empty.
    return {};
}

// Fills carico and scarico for accounts that move both ways, and soloCarico for the four that show
// only incoming oil. Sales come from Hd, so a transport document with number 0 counts here but not
// in GiacenzaCProprio or GiacenzaTotale, which use H.
Dettaglio DettagliMagazzino(db::Database &db, Conto conto, int tipoOlive)
{
    controllaKind(tipoOlive);
    Dettaglio d;
    d.conto = conto;
    d.titolo = titoloDettaglio(conto);
    const auto s = leggiPerTipo(db, tipoOlive);
    // Spreading the opening custody takes several reads, so it is done only for the two accounts
    // that include it.
    if (conto == CDeposito || conto == Totale) {
        const EsistenzaCDeposito e = EsistenzaCDepositoPerCategoria(db);
        for (int t = 0; t < 6; ++t)
            d.esistenzaCDeposito[t] = e.diCategoria(t);
    }
    for (int t = 0; t < 6; ++t) {
        const Sorgenti &x = s[t];
        switch (conto) {
        case CDeposito:
            d.carico[t] = x.Adet + x.G;
            d.scarico[t] = x.B1 + x.B2 + x.J;
            break;
        case CProprio:
            d.carico[t] = x.C + x.D + x.E + x.F + x.G;
            d.scarico[t] = x.Hd + x.I + x.J;
            break;
        case OliveProprie:
            d.soloCarico[t] = x.C1;
            break;
        case OliveAcquistate:
            d.soloCarico[t] = x.C2;
            break;
        case OlioAcquistato:
            d.soloCarico[t] = x.D + x.F;
            break;
        case Molenda:
            d.soloCarico[t] = x.E;
            break;
        case Totale:
            d.carico[t] = x.A + x.C + x.D + x.E + x.F + x.G;
            d.scarico[t] = x.Hd + x.B1 + x.B2 + x.I + x.J;
            break;
        }
    }
    return d;
}

// Uses only the values in r. The order matters: the sums per type come first because iniziale
// reads them, then the own opening stock, then the totals built on it.
void ricalcola(Ricalcolo &r)
{
    for (int t = 0; t < 6; ++t)
        r.esistenzaTipo[t] = r.olive0[t] + r.olive1[t];
    // The opening follows the olive kind chosen; a value other than 0 or 1 takes both kinds
    // together.
    auto iniziale = [&](int t) {
        if (r.tipoOlive == 0)
            return r.olive0[t];
        if (r.tipoOlive == 1)
            return r.olive1[t];
        return r.esistenzaTipo[t];
    };
    r.cProprioEsistenzaI = 0;
    for (int t = 0; t < 6; ++t)
        r.cProprioEsistenzaI += iniziale(t);
    // With kind 0, olive0 100, olive1 40, custody 50, incoming 30 and outgoing 20, the result is
    // 160, while esistenzaTipo still holds 140.
    for (int t = 0; t < 6; ++t)
        r.giacenza[t] = iniziale(t) + r.cDepositoEsistenzaTipo[t] + r.carico[t] - r.scarico[t];
    r.cProprioGiacenza = r.cProprioEsistenzaI + r.cProprioCarico - r.cProprioScarico;
    r.totaleEsistenzaI = r.cProprioEsistenzaI + r.cDepositoEsistenzaI;
    r.totaleGiacenza = r.totaleEsistenzaI + r.totaleCarico - r.totaleScarico;
}

} // namespace Giacenze
