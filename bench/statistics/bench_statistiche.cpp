// Times the season statistics and the summary listings on a large season, beside raw SQLite
// doing the same reads: the statistics figures, the rows of the producer totals, of oil by olive
// kind and of own and bought olives, the invoiced totals of the whole season, the supplier
// movements and the statement of the supplier with the most lots, and the appointments of the
// season (a season of appointments is added to the common one).
// Targets: every step under the interactive ceiling of its season's size (100 ms up to 50,000
// lots, 300 ms beyond) and within 3x raw. The listings' rows and the invoiced totals are read as
// the program reads them, in one read transaction with its page cache.
//
// Usage: bench_statistiche [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "statistics/ProspettoForProd.h"
#include "statistics/RiepilogoFatturato.h"
#include "statistics/StampaImpegni.h"
#include "statistics/StatisticheCampagna.h"
#include "statistics/TotaliMovimenti.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 9;

// A season of appointments: ten a day for each day of the season, for the producers in turn.
void completa(db::Database &db)
{
    QList<qint64> produttori;
    {
        db::Statement st =
            db.query(QStringLiteral("SELECT Codice FROM Produttori ORDER BY Codice"));
        while (st.next())
            produttori << st.value(0).toLongLong();
    }
    if (produttori.isEmpty())
        throw std::runtime_error("the season holds no producers");
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const QDate inizio(2024, 10, 1);
    qint64 n = 0;
    for (int giorno = 0; giorno < 120; ++giorno)
        for (int k = 0; k < 10; ++k, ++n)
            db.execute(QStringLiteral("INSERT INTO Impegni (ID, Data, Ora, IdProduttore, Quantita)"
                                      " VALUES (?, ?, ?, ?, ?)"),
                       {n + 1, FUNZIONI::DataSQL(inizio.addDays(giorno)),
                        QStringLiteral("%1:00:00").arg(8 + k, 2, 10, QLatin1Char('0')),
                        produttori.at(int(n % produttori.size())), 500 + (n * 37) % 3000});
    tx.commit();
}

void lega(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (v.isNull())
        sqlite3_bind_null(s, i);
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(s, i, v.toDouble());
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        sqlite3_bind_int64(s, i, v.toLongLong());
    else {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(s, i, b.constData(), -1, SQLITE_TRANSIENT);
    }
}

// Every value of every row of `sql`, on the raw API.
void leggiGrezzo(sqlite3 *h, const QString &sql, const QVariantList &parametri = {})
{
    const QByteArray testo = sql.toUtf8();
    bench::QueryGrezza q(h, testo.constData());
    for (int i = 0; i < parametri.size(); ++i)
        lega(q.handle(), i + 1, parametri.at(i));
    while (q.next())
        for (int c = 0; c < q.columnCount(); ++c)
            q.value(c);
}

// Every value of every row of `sql`, through the database layer.
void leggi(db::Database &db, const QString &sql, const QVariantList &parametri = {})
{
    db::Statement st = db.query(sql, parametri);
    while (st.next())
        for (int c = 0; c < st.columnCount(); ++c)
            st.value(c);
}

// A read transaction on the raw API as the database layer opens one: BEGIN with the page cache of
// a transaction, COMMIT with the cache outside one.
void inizioLettura(sqlite3 *h)
{
    bench::esegui(h, "BEGIN DEFERRED");
    bench::esegui(h, "PRAGMA cache_size=-32768");
}
void fineLettura(sqlite3 *h)
{
    bench::esegui(h, "COMMIT");
    bench::esegui(h, "PRAGMA cache_size=-2000");
}

// The invoiced totals' reading on the raw API: each kind's statement, each line's price read as
// a number and, when it is not zero, its quantity and rate, the line's amount and VAT added up.
void fatturatoGrezzo(sqlite3 *h, const QVariantList &periodo)
{
    volatile double somma = 0;
    for (const QString &sql : RiepilogoFatturato::istruzioni()) {
        const QByteArray testo = sql.toUtf8();
        bench::QueryGrezza q(h, testo.constData());
        for (int i = 0; i < periodo.size(); ++i)
            lega(q.handle(), i + 1, periodo.at(i));
        const int colonne = q.columnCount();
        while (q.next()) {
            for (int c = 0; c + 2 < colonne; c += 3) {
                const double prezzo = sqlite3_column_double(q.handle(), c);
                if (prezzo == 0)
                    continue;
                const double imponibile = prezzo * sqlite3_column_double(q.handle(), c + 1);
                somma = somma + imponibile + imponibile * sqlite3_column_double(q.handle(), c + 2);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        const QString modello = bench::stagioneInCartella(cartella, "statistiche", lotti, completa);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        sqlite3 *h = db->handle();
        bench::intestazione("Statistiche e tabulati");

        const auto figure = bench::confronta(
            "statistiche della campagna", Volte, [&] { StatisticheCampagna::calcola(*db); },
            [&] {
                // The program's statements: the season's running sums (the lots' own full read
                // only when a lot holds a quantity they cannot hold, which the generated
                // season's do not), then the pomace documents.
                leggiGrezzo(h, QStringLiteral("SELECT 1 FROM pragma_table_info('GiacenzeLotti') "
                                              "WHERE name = 'StatisticheIrregolari'"));
                leggiGrezzo(h, QStringLiteral("SELECT TOTAL(StatisticheIrregolari) FROM "
                                              "GiacenzeLotti"));
                leggiGrezzo(
                    h,
                    QStringLiteral(
                        "SELECT TOTAL(StatisticheOlive) / 100, TOTAL(StatisticheOliveMolite) / 100,"
                        " TOTAL(StatisticheOliveAcquistate) / 100, TOTAL(StatisticheOlio) / 100,"
                        " TOTAL(StatisticheOlioAcquistato) / 100, TOTAL(StatisticheCustodia) / 100,"
                        " TOTAL(StatisticheOlioRitirato) / 100, TOTAL(StatisticheSansa) / 100,"
                        " TOTAL(StatisticheSansaRestituita) / 100 FROM GiacenzeLotti"));
                leggiGrezzo(h, QStringLiteral(
                                   "SELECT SUM(CASE WHEN CausaleScarico = 'CS' THEN Quantita END),"
                                   " SUM(CASE WHEN CausaleScarico = 'CE' THEN Quantita END),"
                                   " SUM(CASE WHEN CausaleScarico = 'AU' THEN Quantita END)"
                                   " FROM DDTScaricoSansa"
                                   " WHERE CausaleScarico IN ('CS', 'CE', 'AU')"));
            });
        bench::entroObiettivo("statistiche della campagna", figure);

        auto righe = [&](const char *nome, const TotaliMovimenti::Preparazione &p) {
            // The listing reads its rows in one read transaction (Tabulato::Componi).
            const auto c = bench::confronta(
                nome, Volte,
                [&] {
                    db::Transaction lettura(*db, db::Database::TransactionMode::Deferred);
                    leggi(*db, p.sql, p.parametri);
                    lettura.commit();
                },
                [&] {
                    inizioLettura(h);
                    leggiGrezzo(h, p.sql, p.parametri);
                    fineLettura(h);
                });
            bench::entroObiettivo(nome, c);
        };
        righe("righe dei totali produttori", TotaliMovimenti::prepara(*db));
        righe("righe dell'olio per tipo di olive",
              TotaliMovimenti::preparaOlio(*db, TotaliMovimenti::Suddivisione::TipoOlive,
                                           QStringLiteral("A"), QStringLiteral("B")));
        righe("righe dell'olio da olive proprie e acquistate",
              TotaliMovimenti::preparaOlio(*db, TotaliMovimenti::Suddivisione::OliveAcquistate));

        const QDate dal(2024, 1, 1);
        const QDate al(2025, 12, 31);
        const QVariantList periodo{FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
        const auto fatturato = bench::confronta(
            "riepilogo fatturato della campagna", 5,
            [&] { RiepilogoFatturato::righe(RiepilogoFatturato::calcola(*db, dal, al)); },
            [&] {
                inizioLettura(h);
                fatturatoGrezzo(h, periodo);
                fineLettura(h);
            });
        bench::entroObiettivo("riepilogo fatturato della campagna", fatturato);

        // The supplier who sold the most lots, and his statement.
        const qint64 fornitore =
            db->scalar(QStringLiteral("SELECT CAST(CodVenditoreOlive AS INTEGER) FROM Movimenti"
                                      " WHERE CodVenditoreOlive NOT IN ('', '0')"
                                      " GROUP BY CodVenditoreOlive ORDER BY COUNT(*) DESC"
                                      " LIMIT 1"))
                .toLongLong();
        const qint64 collegato = ProspettoForProd::produttoreCollegato(
            db->scalar(QStringLiteral("SELECT CodProdCollegato FROM Fornitori WHERE Codice = ?"),
                       {fornitore}));
        std::printf("fornitore %lld, produttore collegato %lld\n", fornitore, collegato);
        const TotaliMovimenti::Fornitore f{fornitore, QStringLiteral("X"), QStringLiteral("Y")};
        const QString dalTesto = QStringLiteral("01/01/2024");
        const QString alTesto = QStringLiteral("31/12/2025");
        const auto movimentiSql = TotaliMovimenti::preparaFornitore(*db, f, dalTesto, alTesto);
        const auto movimenti = bench::confronta(
            "movimenti del fornitore con più lotti", Volte,
            [&] {
                const auto p = TotaliMovimenti::preparaFornitore(*db, f, dalTesto, alTesto);
                if (p.rifiuto.isEmpty())
                    leggi(*db, p.sql, p.parametri);
            },
            [&] {
                // The listing's own check of the period's lots, then its rows.
                leggiGrezzo(h,
                            QStringLiteral("SELECT EXISTS (SELECT 1 FROM Movimenti WHERE"
                                           " CodVenditoreOlive = ? AND \"Data Entrata\" >= ? AND"
                                           " \"Data Entrata\" < ?)"),
                            movimentiSql.parametri);
                if (movimentiSql.rifiuto.isEmpty())
                    leggiGrezzo(h, movimentiSql.sql, movimentiSql.parametri);
            });
        bench::entroObiettivo("movimenti del fornitore con più lotti", movimenti);
        const auto prospettoSql = ProspettoForProd::interrogazione(fornitore, collegato);
        const auto prospetto = bench::confronta(
            "prospetto del fornitore con più lotti", Volte,
            [&] {
                const auto q = ProspettoForProd::interrogazione(fornitore, collegato);
                leggi(*db, q.sql, q.parametri);
            },
            [&] { leggiGrezzo(h, prospettoSql.sql, prospettoSql.parametri); });
        bench::entroObiettivo("prospetto del fornitore con più lotti", prospetto);

        const auto impegni = bench::confronta(
            "impegni della campagna", Volte,
            [&] {
                StampaImpegni::componi(*db, QStringLiteral("01/09/2024"),
                                       QStringLiteral("31/08/2025"));
            },
            [&] {
                // The listing's statement, each row laid out as a line of its columns and a
                // frame line after it, and the total.
                bench::QueryGrezza q(h, "SELECT i.Data, i.Ora, i.Quantita, p.Cognome, p.Nome FROM"
                                        " Impegni i LEFT JOIN Produttori p ON i.IdProduttore ="
                                        " p.Codice WHERE i.Data >= ? AND i.Data < ? ORDER BY"
                                        " i.Data, i.Ora");
                lega(q.handle(), 1, FUNZIONI::DataSQL(QDate(2024, 9, 1)));
                lega(q.handle(), 2, FUNZIONI::DataSQL(QDate(2025, 9, 1)));
                const QLocale italiano(QLocale::Italian);
                const QString cornice =
                    QStringLiteral(" +") + QString(65, QLatin1Char('-')) + QLatin1Char('+');
                QStringList linee;
                double totale = 0;
                while (q.next()) {
                    const QString data = q.value(0).toString().left(10);
                    const double quantita = q.value(2).toDouble();
                    const QString nome =
                        q.value(3).toString() + QLatin1Char(' ') + q.value(4).toString();
                    linee << (QStringLiteral("  |") + data.mid(8, 2) + QLatin1Char('/') +
                              data.mid(5, 2) + QLatin1Char('/') + data.left(4))
                                     .leftJustified(13) +
                                 (QStringLiteral("|   ") + q.value(1).toString().left(5))
                                     .leftJustified(11) +
                                 (QLatin1Char('|') + nome.left(25)).leftJustified(27) +
                                 QLatin1Char('|') +
                                 italiano.toString(qint64(quantita)).rightJustified(14) +
                                 QStringLiteral("   |")
                          << cornice;
                    totale += quantita;
                }
                linee << QStringLiteral("   Totale") + italiano.toString(qint64(totale));
            });
        bench::entroObiettivo("impegni della campagna", impegni);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return bench::esito();
}
