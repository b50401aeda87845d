#include "tanks/ContenutoPostura.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "tanks/CustodiaRiportata.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ContenutoPostura {

namespace {

// The sums of one source, by tank. Each source is one grouped query; the one-tank form adds
// the bound tank to its WHERE. Conditions are CASE expressions, so that kinds sharing a source
// are summed in one pass and a Null in a condition never qualifies (NULL is not true).
struct Sorgente
{
    const char *select; // "SELECT <tank field>, <sums> FROM ..."
    const char *campo;  // the tank field the rows are grouped by
};

// Sources, in the order of their columns below.
const Sorgente Sorgenti[] = {
    // 0: the lots by the tank that received their oil: own olives, bought olives, custody oil.
    {"SELECT IDPostura,"
     " SUM(CASE WHEN OliveAcquistate = 0 AND ClienteID = 0 THEN \"Kg Olio\" END),"
     " SUM(CASE WHEN OliveAcquistate <> 0 AND ClienteID = 0 THEN \"Kg Olio\" END),"
     " SUM(CASE WHEN ClienteID > 0 THEN QuantitaBollettaCDeposito END)"
     " FROM Movimenti",
     "IDPostura"},
    // 1: custody oil drawn: what the receipts put in custody less what is still held.
    {"SELECT IDPosturaScarico,"
     " SUM(CASE WHEN QuantitaBollettaCDeposito >= 0 AND CDeposito >= 0 AND ClienteID > 0"
     " THEN QuantitaBollettaCDeposito END),"
     " SUM(CASE WHEN QuantitaBollettaCDeposito >= 0 AND CDeposito >= 0 AND ClienteID > 0"
     " THEN CDeposito END)"
     " FROM Movimenti",
     "IDPosturaScarico"},
    // 2: the fee paid in oil.
    {"SELECT IDPosturaMolenda, SUM(CASE WHEN Pagamento = 'NATURA' THEN Molenda END)"
     " FROM Movimenti",
     "IDPosturaMolenda"},
    // 3, 4, 5: oil bought from producers (invoices, receipts) and from third parties.
    {"SELECT IDPostura, SUM(Quantita) FROM DocAcquisto", "IDPostura"},
    {"SELECT IDPostura, SUM(Quantita) FROM RicevuteAcquistoOlio", "IDPostura"},
    {"SELECT IDPostura, SUM(Qta) FROM DocAcquistoOlioTerzi_Tab", "IDPostura"},
    // 6: the transport documents' tank rows: reason "L" moves the oil into the packaged-oil
    // tank, every other reason sells it; a row without its document, or whose document has no
    // reason, counts in neither.
    {"SELECT p.IDPostura,"
     " SUM(CASE WHEN d.CausaleScarico <> 'L' THEN p.Quantita END),"
     " SUM(CASE WHEN d.CausaleScarico = 'L' THEN p.Quantita END)"
     " FROM DDTVenditaOlioPosture AS p LEFT JOIN \"DDT Vendita Olio\" AS d ON p.IDDDT = d.ID",
     "p.IDPostura"},
    // 7: the tank that receives a document's whole quantity, whatever the reason.
    {"SELECT IDPosturaDest, SUM(Quantita) FROM \"DDT Vendita Olio\"", "IDPosturaDest"},
    // 8: sale-invoice rows.
    {"SELECT IDPostura, SUM(Qta) FROM FattureVenditaOlio_Tab", "IDPostura"},
    // 9, 10: tank operations; a loss never loads, a category change never unloads.
    {"SELECT IDPosturaC, SUM(CASE WHEN Causale <> 'Perdite o cali di olio' THEN Quantita END)"
     " FROM TrasferimentoOlio",
     "IDPosturaC"},
    {"SELECT IDPosturaS, SUM(CASE WHEN Causale <> 'Cambio Categoria' THEN Quantita END)"
     " FROM TrasferimentoOlio",
     "IDPosturaS"},
};
constexpr int NumeroSorgenti = int(std::size(Sorgenti));

[[noreturn]] void fuoriIntervallo(qint32 id)
{
    throw ErroreContenutoPostura(
        QStringLiteral("Il contenuto della postura %1 supera i limiti dei numeri interi.")
            .arg(id)
            .toStdString());
}

// A whole number of kilograms, half to even, as a 32-bit value.
qint32 interi(double kg, qint32 id)
{
    const double r = Formato::arrotonda(kg, 0);
    if (!std::isfinite(r) || r < double(std::numeric_limits<qint32>::min()) ||
        r > double(std::numeric_limits<qint32>::max()))
        fuoriIntervallo(id);
    return qint32(r);
}

// The sale-invoice sum as the program has always taken it: written with 15 significant digits
// and read back up to the decimal comma (12,7 gives 12, -3,5 gives -3).
qint32 parteIntera(double kg, qint32 id)
{
    QString testo = Formato::testoNumero(kg);
    const int virgola = testo.indexOf(QLatin1Char(','));
    if (virgola >= 0)
        testo.truncate(virgola);
    bool ok = false;
    const qint64 v = testo.toLongLong(&ok);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        fuoriIntervallo(id);
    return qint32(v);
}

qint32 somma(std::initializer_list<qint32> valori, qint32 id)
{
    qint64 s = 0;
    for (qint32 v : valori)
        s += v;
    if (s < std::numeric_limits<qint32>::min() || s > std::numeric_limits<qint32>::max())
        fuoriIntervallo(id);
    return qint32(s);
}

double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The raw sums of one tank: up to three per source.
struct Somme
{
    double v[NumeroSorgenti][3] = {};
};

// The sources as running figures by tank, kept by the archive's triggers in the transaction that
// writes a lot or a document: every tank at once then reads a few hundred rows, and one tank a
// row per source, instead of the season's lots and documents. The lots' sources
// (the first three) are kept whenever the figures' table is there, the documents' when the
// archive held every document table as the figures were made.
constexpr int SorgentiLotti = 3;

// Runs every source, for one tank (`id`) or all, adding the sums to `somme` by tank.
void leggiSorgenti(db::Database &db, const qint32 *id, std::map<qint32, Somme> &somme)
{
    const bool lotti = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = "
                                                "'table' AND name = 'GiacenzeLottiPosture'"))
                           .isValid();
    const bool documenti = lotti && GiacenzeLotti::FigureDocumenti(db);
    for (int s = 0; s < NumeroSorgenti; ++s) {
        const bool tenute = s < SorgentiLotti ? lotti : documenti;
        QString sql = QString::fromLatin1(Sorgenti[s].select);
        QVariantList parametri;
        if (tenute) {
            sql = QStringLiteral("SELECT Postura, S1, S2, S3 FROM GiacenzeLottiPosture WHERE "
                                 "Fonte = ?");
            parametri << s;
            if (id) {
                sql += QStringLiteral(" AND Postura = ?");
                parametri << *id;
            }
        } else {
            if (id) {
                sql += QStringLiteral(" WHERE %1 = ?").arg(QLatin1String(Sorgenti[s].campo));
                parametri << *id;
            }
            sql += QStringLiteral(" GROUP BY %1").arg(QLatin1String(Sorgenti[s].campo));
        }
        db::Statement st = db.query(sql, parametri);
        const int colonne = std::min(st.columnCount() - 1, 3);
        while (st.next()) {
            const QVariant tank = st.value(0);
            if (tank.isNull())
                continue;
            const auto it = somme.find(qint32(tank.toLongLong()));
            if (it == somme.end())
                continue; // a tank that has no row
            for (int c = 0; c < colonne; ++c)
                it->second.v[s][c] += numero(st.value(c + 1));
        }
    }
}

TotaliPostura totali(qint32 id, const QVariant &esistenza, const QVariant &capacita, const Somme &s)
{
    if (capacita.isNull())
        throw ErroreContenutoPostura(
            QStringLiteral("La postura %1 non ha una capacità.").arg(id).toStdString());
    bool ok = true;
    const double cap = capacita.toDouble(&ok);
    if (!ok)
        throw ErroreContenutoPostura(
            QStringLiteral("La capacità della postura %1 non è un numero.").arg(id).toStdString());

    TotaliPostura t;
    t.ID = id;
    t.EsistenzaI = interi(numero(esistenza), id);
    // Bought oil: the invoices' sum is rounded, the receipts' sum added to it and rounded again.
    t.TotOlioAcquistato = interi(double(interi(s.v[3][0], id)) + s.v[4][0], id);
    t.TotOlioOliveAcquistate = interi(s.v[0][1], id);
    t.TotOlioOliveProprie = interi(s.v[0][0], id);
    t.TotOlioInCDeposito = interi(s.v[0][2], id);
    t.TotOlioDaCDeposito = interi(s.v[1][0] - s.v[1][1], id);
    t.TotOlioAcquistatoTerzi = interi(s.v[5][0], id);
    t.Molenda = interi(s.v[2][0], id);
    t.OlioTrasferitoC = interi(s.v[9][0], id);
    t.TotOlioVenduto = somma({interi(s.v[6][0], id), parteIntera(s.v[8][0], id)}, id);
    t.ConfezionamentoC = interi(s.v[7][0], id);
    t.ConfezionamentoS = interi(s.v[6][1], id);
    t.OlioTrasferitoS = interi(s.v[10][0], id);
    t.Capacita = interi(cap, id);
    t.TotCarico = somma({t.EsistenzaI, t.TotOlioOliveProprie, t.TotOlioOliveAcquistate,
                         t.TotOlioAcquistato, t.TotOlioAcquistatoTerzi, t.TotOlioInCDeposito,
                         t.Molenda, t.OlioTrasferitoC, t.ConfezionamentoC},
                        id);
    t.TotScarico =
        somma({t.TotOlioDaCDeposito, t.TotOlioVenduto, t.OlioTrasferitoS, t.ConfezionamentoS}, id);
    const qint64 residua = qint64(t.Capacita) + t.TotScarico - t.TotCarico;
    if (residua < std::numeric_limits<qint32>::min() ||
        residua > std::numeric_limits<qint32>::max())
        fuoriIntervallo(id);
    t.CapacitaResidua = qint32(residua);
    return t;
}

std::map<qint32, TotaliPostura> calcola(db::Database &db, const qint32 *id)
{
    // The tanks' rows first: sums for a tank without a row are dropped.
    struct Riga
    {
        QVariant esistenza, capacita;
    };
    std::map<qint32, Riga> righe;
    std::map<qint32, Somme> somme;
    {
        QString sql = QStringLiteral("SELECT ID, EsistenzaI, Capacita FROM Posture");
        QVariantList parametri;
        if (id) {
            sql += QStringLiteral(" WHERE ID = ?");
            parametri << *id;
        }
        db::Statement st = db.query(sql, parametri);
        while (st.next()) {
            if (st.value(0).isNull())
                continue;
            const qint32 chiave = qint32(st.value(0).toLongLong());
            righe.emplace(chiave, Riga{st.value(1), st.value(2)});
            somme.emplace(chiave, Somme{});
        }
    }
    if (id && righe.empty())
        throw ErroreContenutoPostura(
            QStringLiteral("Postura %1 non trovata.").arg(*id).toStdString());
    leggiSorgenti(db, id, somme);
    // The custody a season close carried over is in the tanks' opening stock: what the
    // withdrawal documents drew of it leaves the tank as custody oil drawn.
    for (const auto &[postura, kg] : CustodiaRiportata::ritiratoPerPostura(db, id)) {
        const auto it = somme.find(postura);
        if (it != somme.end())
            it->second.v[1][0] += kg;
    }
    std::map<qint32, TotaliPostura> risultato;
    for (const auto &[chiave, riga] : righe)
        risultato.emplace(chiave, totali(chiave, riga.esistenza, riga.capacita, somme[chiave]));
    return risultato;
}

} // namespace

TotaliPostura CalcolaCapacitaResidua(db::Database &db, qint32 id)
{
    return calcola(db, &id).begin()->second;
}

std::map<qint32, TotaliPostura> CalcolaTutte(db::Database &db)
{
    return calcola(db, nullptr);
}

qint32 Custodia(db::Database &db, qint32 id)
{
    // The lots whose custody receipt put oil in a tank, by the tank their remaining custody is
    // drawn from.
    const QVariant somma =
        db.scalar(QStringLiteral("SELECT SUM(CDeposito) FROM Movimenti WHERE ClienteID > 0"
                                 " AND CDeposito > 0 AND QuantitaBollettaCDeposito > 0"
                                 " AND (IDPosturaScarico = ? OR (COALESCE(IDPosturaScarico, 0) = 0"
                                 " AND IDPostura = ?))"),
                  {id, id});
    // And the custody a season close carried over in the tank, less what was drawn of it.
    return interi(numero(somma) + CustodiaRiportata::residuoPostura(db, id), id);
}

QString Litri(double kg)
{
    return Formato::testoNumero(Formato::arrotonda(Formato::arrotonda(kg, 2) / 0.916, 2));
}

} // namespace ContenutoPostura
