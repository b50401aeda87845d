#include "milling/ContatoriLinee.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/LineeLavorazione.h"

#include <QDate>
#include <QStringList>
#include <cmath>

namespace ContatoriLinee {

namespace {

using Formato::arrotonda;
using Formato::leggiNumeroIniziale;

// A number as a box shows it (decimal comma, no grouping).
QString testo(double v)
{
    return Formato::testoNumero(v);
}

// The monthly table's columns of one line, in the order the update binds them: the twelve
// consumptions, the twelve kilograms, the twelve diesel figures.
const QString &aggiornamentoRiga()
{
    static const QString sql = [] {
        QStringList campi;
        for (const QString &m : nomiMesi())
            campi << db::Database::quoteIdentifier(m) + QStringLiteral(" = ?");
        for (const QString &m : nomiMesi())
            campi << db::Database::quoteIdentifier(m + QStringLiteral("KG")) +
                         QStringLiteral(" = ?");
        for (const QString &m : nomiMesi())
            campi << db::Database::quoteIdentifier(m + QStringLiteral("Gasolio")) +
                         QStringLiteral(" = ?");
        return QStringLiteral("UPDATE SituazioneMensileContatori SET %1 WHERE ID = ?")
            .arg(campi.join(QStringLiteral(", ")));
    }();
    return sql;
}

// A stored number as the decimal reading gives it; numbers held as such skip the text reading.
double numeroDi(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return v.toDouble();
    return FUNZIONI::ValoreNumerico(v);
}

// The whole kilograms of a lot: its figure written out and read by its leading number. A whole
// figure is itself, without the text round trip.
double interiDi(double v)
{
    return v == std::trunc(v) ? v : leggiNumeroIniziale(testo(v));
}

// The diesel of a lot rounded half to even to 2 decimals.
double dueDecimali(double v)
{
    return v == 0 ? 0 : arrotonda(v, 2);
}

// A sum of the lots' figures that does not depend on the order they come in: a value of at most
// six decimals below 10^7 (the double nearest to such a decimal) adds its millionths exactly,
// any other value adds as a double beside them. The running figures by line and month keep the
// same millionths.
class Somma
{
public:
    void aggiungi(double v)
    {
        if (std::abs(v) < 1e7) {
            const double m = std::round(v * 1e6);
            if (m / 1e6 == v) {
                m_milionesimi += qint64(m);
                return;
            }
        }
        m_resto += v;
    }
    void aggiungiMilionesimi(qint64 m) { m_milionesimi += m; }
    double valore() const { return double(m_milionesimi) / 1e6 + m_resto; }

private:
    qint64 m_milionesimi = 0;
    double m_resto = 0;
};

// The sums of the five lines as they are gathered, whichever way the lots are read.
struct Somme
{
    std::array<std::array<Somma, 12>, 5> kwh;
    std::array<std::array<double, 12>, 5> kg{};
    std::array<std::array<Somma, 12>, 5> gasolio;
    std::array<Somma, 5> consumo;

    Letture letture() const
    {
        Letture l;
        for (size_t i = 0; i < 5; ++i) {
            l.consumo[i] = consumo[i].valore();
            for (size_t m = 0; m < 12; ++m) {
                // One rounding on each month's total.
                l.mesi[i].kwh[m] = arrotonda(kwh[i][m].valore(), 0);
                l.mesi[i].kg[m] = kg[i][m];
                l.mesi[i].gasolio[m] = gasolio[i][m].valore();
            }
        }
        return l;
    }
};

} // namespace

const std::array<QString, 12> &nomiMesi()
{
    static const std::array<QString, 12> nomi = {
        QStringLiteral("GENNAIO"), QStringLiteral("FEBBRAIO"), QStringLiteral("MARZO"),
        QStringLiteral("APRILE"),  QStringLiteral("MAGGIO"),   QStringLiteral("GIUGNO"),
        QStringLiteral("LUGLIO"),  QStringLiteral("AGOSTO"),   QStringLiteral("SETTEMBRE"),
        QStringLiteral("OTTOBRE"), QStringLiteral("NOVEMBRE"), QStringLiteral("DICEMBRE")};
    return nomi;
}

QString mese(const QString &data)
{
    const QString coppia = data.mid(3, 2);
    if (coppia.size() != 2 || !coppia[0].isDigit() || !coppia[1].isDigit())
        return QString();
    const int m = coppia.toInt();
    return (m >= 1 && m <= 12) ? nomiMesi()[size_t(m - 1)] : QString();
}

int meseDellaData(const QVariant &data)
{
    if (data.isNull())
        return 0;
    if (data.typeId() == QMetaType::QDate || data.typeId() == QMetaType::QDateTime)
        return data.toDate().isValid() ? data.toDate().month() : 0;
    const QString t = data.toString().trimmed();
    // ISO "yyyy-mm-dd", as dates are stored; otherwise the "dd/mm/yyyy" form. Only the month
    // counts, read straight from its two digits (this runs once per milled lot).
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
        if (!t[5].isDigit() || !t[6].isDigit())
            return 0;
        const int m = t[5].digitValue() * 10 + t[6].digitValue();
        return (m >= 1 && m <= 12) ? m : 0;
    }
    const QString nome = mese(t);
    for (int i = 0; i < 12; ++i)
        if (!nome.isEmpty() && nomiMesi()[size_t(i)] == nome)
            return i + 1;
    return 0;
}

std::optional<Letture> lettureDalleFigure(db::Database &db)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                  "'GiacenzeLottiLinee'"))
             .isValid())
        return std::nullopt;
    // The table holds a row for every line and month, the lots of another form included.
    constexpr int Righe = 5 * 14;
    Somme s;
    int righe = 0;
    auto st = db.query(QStringLiteral("SELECT Linea, Mese, ConsumoMilionesimi, OliveIntere, "
                                      "GasolioCentesimi, Irregolari FROM GiacenzeLottiLinee"));
    while (st.next()) {
        ++righe;
        if (st.value(5).toLongLong() != 0)
            return std::nullopt;
        const auto linea = LineeLavorazione::indiceDaLettera(st.value(0).toString());
        if (!linea)
            continue;
        const size_t i = size_t(*linea);
        const qint64 consumo = st.value(2).toLongLong();
        s.consumo[i].aggiungiMilionesimi(consumo);
        const int m = st.value(1).toInt();
        if (m < 1 || m > 12)
            continue; // no milling month: it counts in the meter reading only
        s.kwh[i][size_t(m - 1)].aggiungiMilionesimi(consumo);
        s.kg[i][size_t(m - 1)] += double(st.value(3).toLongLong());
        s.gasolio[i][size_t(m - 1)].aggiungiMilionesimi(st.value(4).toLongLong() * 10000);
    }
    if (righe != Righe)
        return std::nullopt;
    return s.letture();
}

Letture lettureDaiLotti(db::Database &db)
{
    // Every milled lot once, added up with the per-lot readings.
    Somme s;
    auto st = db.query(
        QStringLiteral(
            "SELECT LINEA, \"Data Molitura\", Consumo, \"Kg Olive\", ConsumoGasolio "
            "FROM Movimenti WHERE (Stato = ? OR Stato = ?) AND LINEA IN (?, ?, ?, ?, ?)"),
        {QStringLiteral("MOLITO"), QStringLiteral("SCARICATO"), QStringLiteral("A"),
         QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")});
    while (st.next()) {
        const auto linea = LineeLavorazione::indiceDaLettera(st.value(0).toString());
        if (!linea)
            continue;
        const size_t i = size_t(*linea);
        const double consumo = numeroDi(st.value(2));
        s.consumo[i].aggiungi(consumo);
        const int m = meseDellaData(st.value(1));
        if (m == 0)
            continue; // no milling month: it counts in the meter reading only
        s.kwh[i][size_t(m - 1)].aggiungi(consumo);
        // Whole kilograms of each lot: its figure written out and read by its leading number.
        s.kg[i][size_t(m - 1)] += interiDi(numeroDi(st.value(3)));
        s.gasolio[i][size_t(m - 1)].aggiungi(dueDecimali(numeroDi(st.value(4))));
    }
    return s.letture();
}

Esito AGGIORNACONTATORI(db::Database &db, const Ingresso &in)
{
    Esito e;
    // The initial readings count by their leading number: an empty box becomes "0".
    for (int i = 0; i < 5; ++i)
        e.letturaI[size_t(i)] = testo(leggiNumeroIniziale(in.letturaI[size_t(i)]));

    const std::optional<Letture> figure = lettureDalleFigure(db);
    const Letture l = figure ? *figure : lettureDaiLotti(db);
    for (int i = 0; i < 5; ++i) {
        e.mesi[size_t(i)] = l.mesi[size_t(i)];
        // One rounding on each line's total.
        e.letturaF[size_t(i)] =
            arrotonda(l.consumo[size_t(i)] + FUNZIONI::ValoreNumerico(e.letturaI[size_t(i)]), 0);
    }

    // The consumption of the lines in use only.
    const int n = int(arrotonda(leggiNumeroIniziale(in.nLinee), 0));
    double totale = 0;
    for (int i = 0; i < std::min(n, 5); ++i) {
        const double diff = leggiNumeroIniziale(testo(e.letturaF[size_t(i)])) -
                            leggiNumeroIniziale(e.letturaI[size_t(i)]);
        e.consumo[size_t(i)] = diff;
        totale = arrotonda(totale + diff, 0);
    }
    e.consumoTotaleLinee = qint64(totale);

    // An unset K stays unset (the registers refuse to print without it); the figures of the
    // window count it as 1.
    e.costanteK = in.costanteK;
    e.totConsumo = totale / costanteEffettiva(in.costanteK);

    // The percentage applies to the lines' consumption before the division by K.
    const QString x = in.extra;
    if (x.startsWith(QLatin1Char('+')))
        e.totExtra = x.mid(1);
    else if (x.startsWith(QLatin1Char('-')))
        e.totExtra = x;
    else
        e.totExtra = testo(arrotonda(totale * FUNZIONI::ValoreNumerico(x) / 100.0, 0));

    e.letturaGeneraleF = FUNZIONI::ValoreNumerico2(in.letturaGeneraleI) +
                         arrotonda(e.totConsumo, 2) + FUNZIONI::ValoreNumerico2(e.totExtra);

    db::Transaction tx(db);
    for (int i = 0; i < 5; ++i) {
        QVariantList valori;
        const MesiLinea &r = e.mesi[size_t(i)];
        for (double v : r.kwh)
            valori << v;
        for (double v : r.kg)
            valori << v;
        for (double v : r.gasolio)
            valori << arrotonda(v, 2);
        valori << LineeLavorazione::idSituazione(i);
        if (db.execute(aggiornamentoRiga(), valori) == 0)
            throw LineeLavorazione::RigaMancante(
                QStringLiteral("SituazioneMensileContatori"),
                QStringLiteral("linea %1").arg(LineeLavorazione::letteraDaIndice(i)));
    }
    tx.commit();
    return e;
}

double costanteEffettiva(const QString &costanteK)
{
    const double k = FUNZIONI::ValoreNumerico2(costanteK);
    return k == 0 ? 1 : k;
}

double letturaGeneraleProvvisoria(const QString &letturaGeneraleI, qint64 consumoTotaleLinee)
{
    return leggiNumeroIniziale(letturaGeneraleI) + double(consumoTotaleLinee);
}

double potenzialita(const QString &kgOliveOra, const QString &oreGiorno)
{
    return leggiNumeroIniziale(oreGiorno) * leggiNumeroIniziale(kgOliveOra);
}

std::optional<double> kgOliveOraDaPotenzialita(const QString &potenzialitaGiorno,
                                               const QString &kgOliveOra, const QString &oreGiorno)
{
    const double ore = leggiNumeroIniziale(oreGiorno);
    if (leggiNumeroIniziale(kgOliveOra) != 0 || ore == 0)
        return std::nullopt;
    return leggiNumeroIniziale(potenzialitaGiorno) / ore;
}

std::optional<double> valoreEffettivo(const QString &testoBox, double k)
{
    const auto v = Formato::leggiNumero(testoBox);
    if (!v)
        return std::nullopt;
    return *v * k;
}

} // namespace ContatoriLinee
