#include "registers/FigureMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/LineeLavorazione.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace FigureMolitura {

namespace {

// The lots counted as milled.
const QString Molito = QStringLiteral("Stato IN ('MOLITO', 'SCARICATO')");

double numero(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v);
}

qint64 intero(double v)
{
    return static_cast<qint64>(Formato::arrotonda(v, 0));
}

// The unrounded sums of one day (or of the span), in units of 1 / `scala` kilogram (kWh for
// the energy).
struct Somme
{
    double scala = 1;
    double entrate = 0;
    double molite = 0;
    double olio = 0;
    double molenda = 0;
    double sansa = 0;
    double produzione = 0;
    double acquistate = 0;
    double sansaRitirata = 0;
    double sansaCeduta = 0;
    double consumo = 0;
    std::set<int> linee;

    void aggiungi(const Somme &s)
    {
        entrate += s.entrate;
        molite += s.molite;
        olio += s.olio;
        molenda += s.molenda;
        sansa += s.sansa;
        produzione += s.produzione;
        acquistate += s.acquistate;
        sansaRitirata += s.sansaRitirata;
        sansaCeduta += s.sansaCeduta;
        consumo += s.consumo;
        linee.insert(s.linee.begin(), s.linee.end());
    }
};

std::optional<qint64> lettura(const Impostazioni &imp, double consumoPrima)
{
    if (imp.costanteK == 0)
        return std::nullopt;
    return intero(imp.letturaIniziale + static_cast<double>(intero(consumoPrima)) / imp.costanteK);
}

// The figures of sums whose consumption before the first day is `consumoPrima`, both in the
// units of `s`. A sum in hundredths is exact, and its quotient by 100 is the double nearest to
// the decimal, which the rounding reads back digit for digit.
Figure figure(const Somme &s, double consumoPrima, const Impostazioni &imp)
{
    const auto kg = [&](double v) {
        return intero(v / s.scala);
    };
    Figure f;
    f.oliveEntrate = kg(s.entrate);
    f.oliveMolite = kg(s.molite);
    f.olioOttenuto = kg(s.olio);
    f.olioRestituito = kg(s.olio - s.molenda);
    f.sansaOttenuta = kg(s.sansa);
    f.produzioneFrantoio = kg(s.produzione);
    f.oliveAcquistate = kg(s.acquistate);
    f.sansaRitirata = kg(s.sansaRitirata);
    f.sansaCeduta = kg(s.sansaCeduta);
    f.ore = ore(f.oliveMolite, capacita({s.linee.begin(), s.linee.end()}, imp.kgOliveOra));
    f.letturaInizio = lettura(imp, consumoPrima / s.scala);
    if (f.letturaInizio)
        f.letturaFine = intero(static_cast<double>(kg(s.consumo)) / imp.costanteK +
                               static_cast<double>(*f.letturaInizio));
    return f;
}

// The lines of a lot's `LINEA` as text: an empty or unknown letter counts as line A.
void aggiungiLinee(std::set<int> &linee, const QString &testo)
{
    for (const QString &l : testo.split(QLatin1Char(',')))
        linee.insert(LineeLavorazione::indiceDaLettera(l).value_or(0));
}

// Whether the archive keeps the registers' running figures by day and line.
bool figureTenute(db::Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('GiacenzeLottiGiorni') WHERE "
                               "name = 'RegistroConsumoIrregolari'"))
        .isValid();
}

// The days' sums in hundredths from the lots' running figures by day and line (kept by the
// archive's triggers): the rows of the span's days and lines instead of its lots, and for the
// meter the rows of the days before it. False, with `giorni` untouched, when the archive does
// not keep them, or a lot of the span (or, for the energy, of a day before it) holds a quantity
// that is not a number of at most two decimals: those spans are read lot by lot.
bool daFigure(db::Database &db, const QVariantList &intervallo,
              const std::function<int(const QVariant &)> &indice, std::vector<Somme> &giorni,
              double &consumoPrima)
{
    if (!figureTenute(db))
        return false;
    {
        db::Statement prima =
            db.query(QStringLiteral("SELECT TOTAL(RegistroConsumo), "
                                    "TOTAL(RegistroConsumoIrregolari) FROM GiacenzeLottiGiorni "
                                    "WHERE Giorno < ?"),
                     {intervallo.front()});
        if (!prima.next() || prima.value(1).toDouble() != 0)
            return false;
        consumoPrima = prima.value(0).toDouble();
    }
    std::vector<Somme> somme(giorni.size());
    for (Somme &s : somme)
        s.scala = 100;
    db::Statement st = db.query(
        QStringLiteral("SELECT Giorno, Linea, RegistroEntrateIrregolari + RegistroIrregolari + "
                       "RegistroConsumoIrregolari, RegistroEntrate, RegistroLotti, "
                       "RegistroMolite, RegistroOlio, RegistroMolenda, RegistroSansa, "
                       "RegistroProprie, RegistroAcquistate, RegistroSansaRitirata, "
                       "RegistroSansaCeduta, RegistroConsumo FROM GiacenzeLottiGiorni WHERE "
                       "Giorno >= ? AND Giorno < ?"),
        intervallo);
    while (st.next()) {
        const int i = indice(st.value(0));
        if (i < 0)
            continue;
        if (st.value(2).toDouble() != 0)
            return false;
        Somme &s = somme[size_t(i)];
        s.entrate += st.value(3).toDouble();
        s.molite += st.value(5).toDouble();
        s.olio += st.value(6).toDouble();
        s.molenda += st.value(7).toDouble();
        s.sansa += st.value(8).toDouble();
        s.produzione += st.value(9).toDouble();
        s.acquistate += st.value(10).toDouble();
        s.sansaRitirata += st.value(11).toDouble();
        s.sansaCeduta += st.value(12).toDouble();
        s.consumo += st.value(13).toDouble();
        if (st.value(4).toDouble() != 0)
            aggiungiLinee(s.linee, st.value(1).toString());
    }
    giorni = std::move(somme);
    return true;
}

// The days' sums read from the span's lots, grouped by day: the intake by day of `Data Entrata`,
// the milled lots by day of `Data Molitura` with the lines each day used. Returns the energy of
// every lot milled before the span.
double dalleRighe(db::Database &db, const QVariantList &intervallo,
                  const std::function<int(const QVariant &)> &indice, std::vector<Somme> &giorni)
{
    if (!giorni.empty()) {
        db::Statement entrate = db.query(
            QStringLiteral("SELECT substr(\"Data Entrata\", 1, 10) AS g, SUM(\"Kg Olive\")"
                           " FROM Movimenti WHERE \"Data Entrata\" >= ? AND \"Data Entrata\" < ?"
                           " GROUP BY g"),
            intervallo);
        while (entrate.next())
            if (const int i = indice(entrate.value(0)); i >= 0)
                giorni[size_t(i)].entrate = numero(entrate.value(1));

        db::Statement molite = db.query(
            QStringLiteral(
                "SELECT substr(\"Data Molitura\", 1, 10) AS g,"
                " SUM(CASE WHEN %1 THEN \"Kg Olive\" END), SUM(CASE WHEN %1 THEN \"Kg Olio\" END),"
                " SUM(CASE WHEN %1 THEN Molenda END), SUM(CASE WHEN %1 THEN Sansa END),"
                " SUM(CASE WHEN %1 AND ClienteID = 0 AND OliveAcquistate = 0 THEN \"Kg Olive\" "
                "END),"
                " SUM(CASE WHEN %1 AND ClienteID = 0 AND OliveAcquistate <> 0 THEN \"Kg Olive\" "
                "END),"
                " SUM(CASE WHEN \"Sansa Ritirata\" = 'SI' THEN Sansa END),"
                " SUM(CASE WHEN \"Sansa Ritirata\" = 'NO' THEN Sansa END),"
                " SUM(CASE WHEN %1 THEN Consumo END),"
                " group_concat(DISTINCT COALESCE(LINEA, ''))"
                " FROM Movimenti WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
                " GROUP BY g")
                .arg(Molito),
            intervallo);
        while (molite.next()) {
            const int i = indice(molite.value(0));
            if (i < 0)
                continue;
            Somme &s = giorni[size_t(i)];
            s.molite = numero(molite.value(1));
            s.olio = numero(molite.value(2));
            s.molenda = numero(molite.value(3));
            s.sansa = numero(molite.value(4));
            s.produzione = numero(molite.value(5));
            s.acquistate = numero(molite.value(6));
            s.sansaRitirata = numero(molite.value(7));
            s.sansaCeduta = numero(molite.value(8));
            s.consumo = numero(molite.value(9));
            aggiungiLinee(s.linee, molite.value(10).toString());
        }
    }

    // Summed from IX_Movimenti_ConsumoMolitura alone (a lookup of each lot's row would make a
    // late day of a long season read most of the archive).
    return numero(db.scalar(QStringLiteral("SELECT SUM(Consumo) FROM Movimenti WHERE %1"
                                           " AND \"Data Molitura\" < ?")
                                .arg(Molito),
                            {intervallo.front()}));
}

} // namespace

std::array<qint64, 9> Figure::quantita() const
{
    return {oliveEntrate,   oliveMolite,   produzioneFrantoio, oliveAcquistate, olioOttenuto,
            olioRestituito, sansaOttenuta, sansaCeduta,        sansaRitirata};
}

bool Figure::nulle() const
{
    const auto q = quantita();
    return ore == 0 && std::all_of(q.begin(), q.end(), [](qint64 v) { return v == 0; });
}

Impostazioni leggiImpostazioni(db::Database &db)
{
    Impostazioni imp;
    db::Statement st = db.query(QStringLiteral(
        "SELECT LetturaInizialeENEL, CostanteK FROM Parametri ORDER BY rowid LIMIT 1"));
    if (st.next()) {
        imp.letturaIniziale = Formato::leggiNumeroIniziale(FUNZIONI::TestoNonNullo(st.value(0)));
        imp.costanteK = FUNZIONI::ValoreNumerico(st.value(1));
    }
    const auto linee = LineeLavorazione::leggiLinee(db);
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i)
        imp.kgOliveOra[i] = linee[i].kgOliveOra;
    return imp;
}

double capacita(const std::vector<int> &indici, const std::array<double, 5> &kgOliveOra)
{
    std::set<int> distinti(indici.begin(), indici.end());
    double somma = 0;
    for (int i : distinti) {
        if (i < 0 || i >= static_cast<int>(kgOliveOra.size()))
            continue;
        somma = Formato::arrotonda(somma + Formato::arrotonda(kgOliveOra[i], 2), 0);
    }
    return somma;
}

double ore(qint64 olive, double capacita)
{
    if (capacita == 0)
        return 0;
    const double q = Formato::arrotonda(static_cast<double>(olive) / capacita, 2);
    const double intera = std::floor(q);
    return q == intera ? intera : intera + 1;
}

Periodo calcola(db::Database &db, const QDate &dal, const QDate &al, const Impostazioni &imp)
{
    Periodo p;
    p.dal = dal;
    p.al = al;
    const int n = dal.isValid() && al.isValid() && al >= dal ? int(dal.daysTo(al)) + 1 : 0;
    std::vector<Somme> giorni(static_cast<size_t>(n));
    const QVariantList intervallo{FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    const std::function<int(const QVariant &)> indice = [&](const QVariant &giorno) -> int {
        const QDate d = QDate::fromString(giorno.toString(), Qt::ISODate);
        const qint64 i = d.isValid() ? dal.daysTo(d) : -1;
        return i >= 0 && i < n ? int(i) : -1;
    };

    // The running figures when they hold the span exactly, the span's lots otherwise; the sums
    // and the energy before the span in the units of the source.
    Somme totale;
    double consumoPrima = 0;
    if (daFigure(db, intervallo, indice, giorni, consumoPrima))
        totale.scala = 100;
    else
        consumoPrima = dalleRighe(db, intervallo, indice, giorni);

    double prima = consumoPrima;
    p.giorni.reserve(giorni.size());
    for (const Somme &s : giorni) {
        p.giorni.push_back(figure(s, prima, imp));
        prima += s.consumo;
        totale.aggiungi(s);
    }
    p.totale = figure(totale, consumoPrima, imp);
    p.letturaDopo = lettura(imp, prima / totale.scala);
    return p;
}

} // namespace FigureMolitura
