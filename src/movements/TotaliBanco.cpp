#include "movements/TotaliBanco.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "movements/RicercaProduttori.h"

#include <QStringList>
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

// The footers' sums: each lot adds the whole part of its value; `dentro` is true for the listed
// lots.
QString sommePiedi(bool venduto, const QString &dentro)
{
    const QString olio = venduto ? QStringLiteral("OlioVenduto") : QStringLiteral("OlioRitirato");
    QStringList somme{QStringLiteral("TOTAL(CASE WHEN %1 THEN 1 END)").arg(dentro)};
    for (const QString &valore :
         {QStringLiteral("\"Kg Olive\""),
          QStringLiteral("CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN \"Kg Olive\" END"),
          QStringLiteral("\"Kg Olio\""), QStringLiteral("Sansa"), QStringLiteral("CPROPRIO"),
          QStringLiteral("CDEPOSITO"), olio})
        somme << QStringLiteral("TOTAL(CASE WHEN %1 THEN CAST(%2 AS INTEGER) END)")
                     .arg(dentro, valore);
    return somme.join(QStringLiteral(", "));
}

// The footers alone, over the list's lots.
QString soloPiedi(bool venduto, const QString &condizione)
{
    return QStringLiteral("SELECT %1 FROM Movimenti WHERE %2")
        .arg(sommePiedi(venduto, QStringLiteral("1")), condizione);
}

// The season's column of every lot's panel and the footers of the listed lots in one pass over
// the lots: the list's condition is one column of the lots read, with its own values bound.
QString stagioneEPiedi(bool venduto, const QString &condizione)
{
    return QStringLiteral(
               "SELECT TOTAL(\"Kg Olive\"), "
               "TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN \"Kg Olive\" END), "
               "TOTAL(\"Kg Olio\"), TOTAL(Sansa), %1 "
               "FROM (SELECT *, (%2) AS NellElenco FROM Movimenti)")
        .arg(sommePiedi(venduto, QStringLiteral("NellElenco")), condizione);
}

// The same over every lot, from the lots' running figures.
QString stagioneEPiediTutti(bool venduto)
{
    return QStringLiteral("SELECT TOTAL(Olive), TOTAL(OliveMolite), TOTAL(Olio), TOTAL(Sansa), "
                          "TOTAL(Lotti), TOTAL(InteriOlive), TOTAL(InteriOliveMolite), "
                          "TOTAL(InteriOlio), TOTAL(InteriSansa), TOTAL(InteriProprio), "
                          "TOTAL(InteriCustodia), TOTAL(%1) FROM GiacenzeLotti")
        .arg(venduto ? QStringLiteral("InteriVenduto") : QStringLiteral("InteriRitirato"));
}

// A day's or a month's column of every lot's panel, from the lots' running figures by day: the
// days of the period instead of its lots. A day's key is the first ten characters of the date, so
// the period's bounds select the same lots as a comparison of the dates themselves.
const QString SommeGiorni =
    QStringLiteral("SELECT TOTAL(Entrate), TOTAL(Molite), TOTAL(Olio), TOTAL(Sansa) FROM "
                   "GiacenzeLottiGiorni WHERE Giorno >= ? AND Giorno < ?");

void periodo(db::Database &db, Pannello &p, Periodo colonna, const QVariant &da, const QVariant &a)
{
    db::Statement st = db.query(SommeGiorni, {da, a});
    if (st.next())
        for (int riga = OliveEntrate; riga <= Sansa; ++riga)
            p[riga][colonna] = Formato::testoNumero(st.value(riga - OliveEntrate).toDouble());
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
    // The producer's panel reads its lots by their index and the list its own; the panel of
    // every lot reads them all, and the footers come with it. The panel is kept whole or not
    // at all: when a read fails it keeps "0" and the milled row as shown.
    const std::optional<qint64> codice = produttore(r);
    double v[8] = {};
    bool piediLetti = false;
    try {
        Pannello letto = e.pannello;
        if (codice) {
            parametri << *codice;
            db::Statement st =
                db.query(SommePannello + QStringLiteral(" WHERE ClienteID = ?5"), parametri);
            if (st.next())
                for (int riga = 0; riga < 4; ++riga)
                    for (int p = 0; p < 3; ++p)
                        letto[riga][p] = Formato::testoNumero(st.value(riga * 3 + p).toDouble());
        } else {
            {
                // Every lot listed: the season's column and the footers are the lots' running
                // figures, kept by the archive's triggers, instead of a read of every lot.
                const bool tutti =
                    r.elenco.condizione == QLatin1String("1") && r.elenco.parametri.isEmpty();
                db::Statement st = tutti ? db.query(stagioneEPiediTutti(r.venduto))
                                         : db.query(stagioneEPiedi(r.venduto, r.elenco.condizione),
                                                    r.elenco.parametri);
                if (st.next()) {
                    for (int riga = 0; riga < 4; ++riga)
                        letto[riga][Campagna] = Formato::testoNumero(st.value(riga).toDouble());
                    for (int i = 0; i < 8; ++i)
                        v[i] = st.value(4 + i).toDouble();
                    piediLetti = true;
                }
            }
            periodo(db, letto, Giorno, parametri[0], parametri[1]);
            periodo(db, letto, Mese, parametri[2], parametri[3]);
        }
        e.pannello = letto;
    } catch (const db::DbError &) {
        // The panel keeps "0" and the milled row as shown; the footers are still computed.
    }
    for (int p = 0; p < 3; ++p)
        e.pannello[Punti][p] = punti(e.pannello[OliveMolite][p]);

    const QString t = r.codice.trimmed();
    e.filtroProduttore = t.isEmpty() || t == QLatin1String("*") ? QStringLiteral("'*'") : r.codice;

    if (!piediLetti) {
        db::Statement st = db.query(soloPiedi(r.venduto, r.elenco.condizione), r.elenco.parametri);
        if (st.next())
            for (int i = 0; i < 8; ++i)
                v[i] = st.value(i).toDouble();
    }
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
