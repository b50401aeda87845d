#include "movements/TotaliBanco.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "movements/RicercaProduttori.h"

#include <cmath>

namespace TotaliBanco {

namespace {

// A day's bounds as bound values: dates are stored as ISO text, with or without a time, so
// [day, next day) holds every time of the day. Null bounds (a day not well formed) match
// nothing.
QVariant inizio(const std::optional<QDate> &d)
{
    return d ? QVariant(d->toString(Qt::ISODate)) : QVariant();
}
QVariant dopo(const std::optional<QDate> &d)
{
    return d ? QVariant(d->addDays(1).toString(Qt::ISODate)) : QVariant();
}

// The fifteen sums less the points, in panel order: ?1-?2 the day, ?3-?4 the month.
const QString SommePannello = QStringLiteral(
    "SELECT "
    "TOTAL(CASE WHEN \"Data Entrata\" >= ?1 AND \"Data Entrata\" < ?2 THEN \"Kg Olive\" END), "
    "TOTAL(CASE WHEN \"Data Entrata\" >= ?3 AND \"Data Entrata\" < ?4 THEN \"Kg Olive\" END), "
    "TOTAL(\"Kg Olive\"), "
    "TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') AND \"Data Molitura\" >= ?1 "
    "AND \"Data Molitura\" < ?2 THEN \"Kg Olive\" END), "
    "TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') AND \"Data Molitura\" >= ?3 "
    "AND \"Data Molitura\" < ?4 THEN \"Kg Olive\" END), "
    "TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN \"Kg Olive\" END), "
    "TOTAL(CASE WHEN \"Data Molitura\" >= ?1 AND \"Data Molitura\" < ?2 THEN \"Kg Olio\" END), "
    "TOTAL(CASE WHEN \"Data Molitura\" >= ?3 AND \"Data Molitura\" < ?4 THEN \"Kg Olio\" END), "
    "TOTAL(\"Kg Olio\"), "
    "TOTAL(CASE WHEN \"Data Molitura\" >= ?1 AND \"Data Molitura\" < ?2 THEN Sansa END), "
    "TOTAL(CASE WHEN \"Data Molitura\" >= ?3 AND \"Data Molitura\" < ?4 THEN Sansa END), "
    "TOTAL(Sansa) "
    "FROM Movimenti");

// The footers: each lot adds the whole part of its value.
QString sommePiedi(bool venduto, const QString &condizione)
{
    return QStringLiteral("SELECT COUNT(*), "
                          "TOTAL(CAST(\"Kg Olive\" AS INTEGER)), "
                          "TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') "
                          "THEN CAST(\"Kg Olive\" AS INTEGER) END), "
                          "TOTAL(CAST(\"Kg Olio\" AS INTEGER)), TOTAL(CAST(Sansa AS INTEGER)), "
                          "TOTAL(CAST(CPROPRIO AS INTEGER)), TOTAL(CAST(CDEPOSITO AS INTEGER)), "
                          "TOTAL(CAST(%1 AS INTEGER)) FROM Movimenti WHERE %2")
        .arg(venduto ? QStringLiteral("OlioVenduto") : QStringLiteral("OlioRitirato"), condizione);
}

} // namespace

std::optional<std::pair<QDate, QDate>> mese(const QDate &giorno, const QString &campagna)
{
    if (!giorno.isValid())
        return std::nullopt;
    const QString t = campagna.trimmed();
    bool ok1 = false, ok2 = false;
    const int anno1 = t.left(4).toInt(&ok1);
    const int anno2 = t.right(4).toInt(&ok2);
    if (!ok1 || !ok2)
        return std::nullopt;
    const int anno = giorno.month() <= 7 ? anno2 : anno1;
    const QDate primo(anno, giorno.month(), 1);
    if (!primo.isValid())
        return std::nullopt;
    return std::make_pair(primo, primo.addMonths(1).addDays(-1));
}

QString punti(const QString &molite)
{
    return Formato::testoNumero(
        Formato::arrotonda(std::trunc(Formato::leggiNumeroIniziale(molite)) / 100.0, 0));
}

QString resa(double olio, double molite)
{
    const double r = olio > 0 && molite != 0 ? olio * 100.0 / molite : 0.0;
    return Formato::testoNumero(Formato::arrotonda(r, 2)) + QLatin1Char('%');
}

std::optional<qint64> produttore(const Richiesta &r)
{
    if (r.ambito != Ambito::Produttore)
        return std::nullopt;
    const QString t = r.codice.trimmed();
    double codice = 0;
    if (t.isEmpty() || t == QLatin1String("*") || !RicercaProduttori::numerico(t, &codice))
        return std::nullopt;
    return qint64(codice);
}

Esito calcola(db::Database &db, const Richiesta &r)
{
    Esito e;
    for (auto &riga : e.pannello)
        riga.fill(QStringLiteral("0"));
    e.pannello[OliveMolite] = r.moliteAttuali;

    const std::optional<QDate> giorno =
        r.giorno.isValid() ? std::optional<QDate>(r.giorno) : std::nullopt;
    const auto m = mese(r.giorno, r.campagna);
    QVariantList parametri{inizio(giorno), dopo(giorno),
                           inizio(m ? std::optional(m->first) : std::nullopt),
                           dopo(m ? std::optional(m->second) : std::nullopt)};
    QString sql = SommePannello;
    if (const auto codice = produttore(r)) {
        sql += QStringLiteral(" WHERE ClienteID = ?5");
        parametri << *codice;
    }
    try {
        db::Statement st = db.query(sql, parametri);
        if (st.next()) {
            for (int riga = 0; riga < 4; ++riga)
                for (int p = 0; p < 3; ++p)
                    e.pannello[riga][p] = Formato::testoNumero(st.value(riga * 3 + p).toDouble());
        }
    } catch (const db::DbError &) {
        // The panel keeps "0" and the milled row as shown; the footers are still computed.
    }
    for (int p = 0; p < 3; ++p)
        e.pannello[Punti][p] = punti(e.pannello[OliveMolite][p]);

    const QString t = r.codice.trimmed();
    e.filtroProduttore = t.isEmpty() || t == QLatin1String("*") ? QStringLiteral("'*'") : r.codice;

    db::Statement st = db.query(sommePiedi(r.venduto, r.elenco.condizione), r.elenco.parametri);
    double v[8] = {};
    if (st.next())
        for (int i = 0; i < 8; ++i)
            v[i] = st.value(i).toDouble();
    const auto testo = [](double x) {
        return Formato::testoNumero(x);
    };
    e.piedi[2] = testo(v[1]);
    e.piedi[4] = testo(v[3]);
    e.piedi[5] = resa(v[3], v[2]);
    e.piedi[6] = testo(v[4]);
    e.piedi[7] = testo(v[5]);
    e.piedi[8] = testo(v[6]);
    e.piedi[11] = testo(v[7]);
    return e;
}

} // namespace TotaliBanco
