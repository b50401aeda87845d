// Times the daily quantities of the season's busiest month (`AggiornaMese`), for all lines and
// for one line, beside raw SQLite reading the same rows in the same run: the days' running
// figures of the month's lots, the discharges by day and the fees by milling date. Targets: each
// within 3x raw and under 100 ms.
//
// Usage: bench_quantita [lots] [folder]. Defaults: 50,000 lots, the season kept in the system's
// temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "milling/QuantitaLavorazione.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Volte = 9;

// The first day of the month with the most millings.
QDate mesePiuPieno(db::Database &db)
{
    const QString mese =
        db.scalar(QStringLiteral("SELECT substr(\"Data Molitura\", 1, 7) AS m FROM Movimenti"
                                 " WHERE \"Data Molitura\" IS NOT NULL GROUP BY m"
                                 " ORDER BY COUNT(*) DESC LIMIT 1"))
            .toString();
    return QDate::fromString(mese + QStringLiteral("-01"), Qt::ISODate);
}

// The raw side: the three reads of the month, every value converted as the layer does and the
// figures added up.
double grezzo(sqlite3 *h, const QDate &primo, const char *linea)
{
    const QByteArray dal = primo.toString(Qt::ISODate).toUtf8();
    const QByteArray al = primo.addMonths(1).toString(Qt::ISODate).toUtf8();
    const QByteArray condizione = linea ? QByteArray(" AND LINEA = ?") : QByteArray();
    const auto lega = [&](bench::QueryGrezza &q, int date) {
        for (int i = 0; i < date; ++i)
            sqlite3_bind_text(q.handle(), i + 1, i % 2 ? al.constData() : dal.constData(), -1,
                              SQLITE_STATIC);
        if (linea)
            sqlite3_bind_text(q.handle(), date + 1, linea, -1, SQLITE_STATIC);
    };
    double somma = 0;
    {
        bench::QueryGrezza q(h, "SELECT substr(Data, 1, 10), SUM(Quantita) FROM"
                                " DDTScaricoAcqueReflue WHERE Data >= ? AND Data < ?"
                                " GROUP BY substr(Data, 1, 10)");
        lega(q, 2);
        while (q.next())
            somma += q.value(1).toDouble();
    }
    {
        // The fees: each milling date's kilograms of both kinds, and the dates told apart by
        // day as the program does.
        const QByteArray sql =
            "SELECT \"Data Molitura\", SUM(CASE WHEN TipoOlive = 0 THEN \"Kg Olive\" END),"
            " SUM(CASE WHEN TipoOlive = 1 THEN \"Kg Olive\" END), COUNT(CASE WHEN TipoOlive = 0"
            " THEN 1 END), COUNT(CASE WHEN TipoOlive = 1 THEN 1 END) FROM Movimenti"
            " WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ? AND TipoOlive IN (0, 1)"
            " AND Pagamento <> 'NATURA' AND ClienteID <> 0" +
            condizione + " GROUP BY \"Data Molitura\"";
        bench::QueryGrezza q(h, sql.constData());
        lega(q, 2);
        QSet<QDate> giorni;
        while (q.next()) {
            giorni.insert(QDate::fromString(q.value(0).toString().left(10), Qt::ISODate));
            for (int tipo = 0; tipo < 2; ++tipo)
                if (q.value(3 + tipo).toLongLong() > 0)
                    somma += std::trunc(q.value(1 + tipo).toDouble());
        }
    }
    {
        // The days of the month from the lots' running figures by day and line (the season has
        // no diesel line, so no lot is read).
        const QByteArray sql =
            "SELECT Giorno, TOTAL(EntrateIrregolari) + TOTAL(Irregolari), TOTAL(LottiEntrati),"
            " TOTAL(EntrateIntere), TOTAL(LottiMoliti), TOTAL(OliveIntere), TOTAL(OlioIntero),"
            " TOTAL(SansaIntera), TOTAL(AcquaCentesimi), TOTAL(ModelliFC), TOTAL(ModelliFS),"
            " TOTAL(ConsumoCentesimi) FROM GiacenzeLottiGiorni WHERE Giorno >= ? AND Giorno < ?" +
            condizione + " GROUP BY Giorno";
        bench::QueryGrezza q(h, sql.constData());
        lega(q, 2);
        while (q.next())
            for (int c = 1; c <= 11; ++c)
                somma += q.value(c).toDouble();
    }
    return somma;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_quantita"));
    try {
        auto db = db::Database::open(bench::stagioneInCartella(cartella, "quantita", lotti));
        const QDate primo = mesePiuPieno(*db);
        if (!primo.isValid())
            throw std::runtime_error("nessun lotto molito nella stagione");
        // The season's years around the busiest month, so the month falls in its own year.
        const int inizio = primo.month() >= 8 ? primo.year() : primo.year() - 1;
        const QuantitaLavorazione::Impostazioni imp{
            QStringLiteral("%1/%2").arg(inizio).arg(inizio + 1), 0.12, 0.15};
        const QString mese = FUNZIONI::NomeMese(primo.month());
        std::printf("Mese più pieno: %s %d, %lld lotti del mese\n\n", qPrintable(mese),
                    primo.year(),
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE"
                                              " substr(\"Data Molitura\", 1, 7) = ?"),
                               {primo.toString(QStringLiteral("yyyy-MM"))})
                        .toLongLong());

        bench::intestazione("Quantita in lavorazione");
        const bench::Confronto tutte = bench::confronta(
            "AggiornaMese (tutte le linee)", Volte,
            [&] { QuantitaLavorazione::AggiornaMese(*db, mese, QStringLiteral("*"), imp); },
            [&] { grezzo(db->handle(), primo, nullptr); });
        const bench::Confronto una = bench::confronta(
            "AggiornaMese (linea A)", Volte,
            [&] { QuantitaLavorazione::AggiornaMese(*db, mese, QStringLiteral("A"), imp); },
            [&] { grezzo(db->handle(), primo, "A"); });
        std::printf("\n");
        bench::entroObiettivo("Mese, tutte le linee", tutte);
        bench::entroObiettivo("Mese, una linea", una);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
