// Times the fiscal receipts' reads on a synthetic season (50,000 lots, 5,000 producers, 20,000
// receipts, 100,000 listed documents), each beside raw SQLite doing the same reads:
// - preparing a run for every producer over a month (its lots not yet covered, summed by
//   producer);
// - the register of takings over the whole season;
// - the document list up to its first screen (its data source opened, the first rows read);
// - the export of those rows to CSV.
// Targets: within 3x raw each, the run and the list under 100 ms.
//
// Usage: bench_receipts [lots] [folder]
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/db/DataSource.h"
#include "foundation/db/Database.h"
#include "invoicing/EsportazioneCSV.h"
#include "invoicing/RegistroCorrispettivi.h"
#include "invoicing/RicevuteFiscali.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int Volte = 7;
constexpr int Ricevute = 20000;
constexpr int Documenti = 100000;

const char *const SqlElenco = "SELECT NDoc, DataDoc, TipoDoc, CodMittente, CodDestinatario "
                              "FROM DocVarie ORDER BY DataDoc, NDoc";

// Every producer paid by receipt, 20,000 receipts over the season, the listed documents topped
// up to 100,000.
void completa(db::Database &db)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Produttori SET RicevutaFiscale = 1"));
    const QDate inizio(2024, 10, 1);
    for (int i = 0; i < Ricevute; ++i)
        db.execute(QStringLiteral("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data,"
                                  " CodProduttore, Quantita1, Prezzo1, Aliquota1, Quantita3,"
                                  " Prezzo3, Aliquota3) VALUES (?, ?, ?, ?, ?, 0.12, '4', ?, 0.5,"
                                  " '10')"),
                   {i + 1, i + 1, inizio.addDays(i % 120).toString(Qt::ISODate), i % 5000 + 1,
                    1000 + i % 700, 10 + i % 40});
    const qint64 presenti = db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocVarie")).toLongLong();
    for (qint64 i = presenti; i < Documenti; ++i)
        db.execute(
            QStringLiteral("INSERT INTO DocVarie (NDoc, DataDoc, TipoDoc, CodMittente,"
                           " CodDestinatario) VALUES (?, ?, 'DDT', '1', ?)"),
            {i + 1, inizio.addDays(int(i % 120)).toString(Qt::ISODate), QString::number(i % 300)});
    tx.commit();
}

volatile double pozzo = 0;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_ricevute"));
    try {
        const QString percorso = bench::stagioneInCartella(cartella, "ricevute", lotti, completa);
        auto db = db::Database::open(percorso);
        sqlite3 *h = db->handle();

        bench::intestazione("Ricevute fiscali");
        RicevuteFiscali::ValoriRun v;
        v.dal = QDate(2024, 11, 1);
        v.al = QDate(2024, 11, 30);
        v.prezzi = {"0,12", "0,15", "0,5", "0,02"};
        const QByteArray sqlLotti = RicevuteFiscali::SqlLotti().toUtf8();
        const bench::Confronto prepara = bench::confronta(
            "Prepara (un mese, tutti)", Volte,
            [&] { pozzo = double(RicevuteFiscali::Prepara(*db, v, 0, 0).size()); },
            [&] {
                // The run's own two reads, every column converted as the run converts it.
                bench::QueryGrezza p(
                    h, "SELECT Codice, Occasionale, Autofattura FROM Produttori WHERE"
                       " (IFNULL(RicevutaFiscale, 0) <> 0 OR IFNULL(Occasionale, 0) <> 0) AND"
                       " Codice <> 0");
                std::vector<std::pair<qint64, qint64>> produttori;
                while (p.next()) {
                    produttori.emplace_back(p.intero(0), p.intero(1));
                    pozzo = pozzo + double(p.value(2).toString().size());
                }
                std::stable_sort(produttori.begin(), produttori.end(),
                                 [](const auto &a, const auto &b) { return a.first < b.first; });
                pozzo = pozzo + double(produttori.size());
                // The month's lots not yet covered, summed by producer, each producer's lots
                // sorted.
                struct Somme
                {
                    double q[4] = {0, 0, 0, 0};
                    std::vector<qint64> lotti;
                };
                std::unordered_map<qint64, Somme> somme;
                // The program's own statement, its period bound as the layer binds dates.
                bench::QueryGrezza m(h, sqlLotti.constData());
                sqlite3_bind_text(m.handle(), 1, "2024-11-01", -1, SQLITE_STATIC);
                sqlite3_bind_text(m.handle(), 2, "2024-12-01", -1, SQLITE_STATIC);
                while (m.next()) {
                    Somme &t = somme[m.intero(0)];
                    for (int i = 0; i < 4; ++i)
                        if (sqlite3_column_type(m.handle(), i + 2) != SQLITE_NULL)
                            t.q[i] += sqlite3_column_double(m.handle(), i + 2);
                    t.lotti.push_back(m.intero(1));
                }
                for (auto &[codice, t] : somme) {
                    for (double q : t.q)
                        pozzo = pozzo + q;
                    std::sort(t.lotti.begin(), t.lotti.end());
                    pozzo = pozzo + double(t.lotti.size());
                }
            });
        bench::entroObiettivo("Prepara", prepara);

        const bench::Confronto registro = bench::confronta(
            "Registro corrispettivi (stagione)", Volte,
            [&] {
                const auto g =
                    RegistroCorrispettivi::Leggi(*db, QDate(2024, 10, 1), QDate(2025, 1, 31));
                pozzo = double(RegistroCorrispettivi::Layout(g, "22", "4").size());
            },
            [&] {
                bench::QueryGrezza q(h, "SELECT Data, Quantita1, Prezzo1, Aliquota1, Quantita2,"
                                        " Prezzo2, Aliquota2, Quantita3, Prezzo3, Aliquota3,"
                                        " Quantita4, Prezzo4, Aliquota4 FROM RicevuteFiscali"
                                        " WHERE Data >= '2024-10-01' AND Data < '2025-02-01'");
                while (q.next())
                    for (int i = 0; i < 13; ++i)
                        pozzo = pozzo + q.value(i).toDouble();
            });
        bench::entroRapporto("Registro", registro);

        const bench::Confronto elenco = bench::confronta(
            "Elenco documenti (prima schermata)", Volte,
            [&] {
                db::DataSource s;
                s.setDatabase(db);
                s.setRecordSource(QString::fromLatin1(SqlElenco));
                s.refresh();
                db::DataSourceModel m(&s);
                for (int r = 0; r < 40; ++r)
                    pozzo = pozzo + m.data(m.index(r, 0)).toDouble();
            },
            [&] {
                // The list's first keys in its order (a few screens) and the count of its
                // rows, then the first screen's rows with every column by their keys, as the
                // grid reads them.
                std::vector<qint64> chiavi;
                {
                    bench::QueryGrezza k(
                        h, "SELECT _rowid_ FROM DocVarie ORDER BY DataDoc, NDoc LIMIT 2048");
                    while (k.next())
                        chiavi.push_back(k.intero(0));
                    bench::QueryGrezza n(h, "SELECT COUNT(*) FROM DocVarie");
                    n.next();
                    pozzo = pozzo + double(n.intero(0));
                }
                bench::QueryGrezza q(h, "SELECT NDoc, DataDoc, TipoDoc, CodMittente,"
                                        " CodDestinatario FROM DocVarie WHERE _rowid_ = ?");
                for (std::size_t r = 0; r < 40 && r < chiavi.size(); ++r) {
                    q.reset();
                    q.bind(1, chiavi[r]);
                    if (q.next())
                        for (int i = 0; i < q.columnCount(); ++i)
                            pozzo = pozzo + (q.value(i).isNull() ? 0 : 1);
                }
            });
        bench::entroObiettivo("Elenco", elenco);

        const QString csv = QDir(cartella).filePath(QStringLiteral("elenco.csv"));
        const QString csvGrezzo = QDir(cartella).filePath(QStringLiteral("elenco_grezzo.csv"));
        const bench::Confronto esporta = bench::confronta(
            "Esporta CSV", Volte,
            [&] { EsportazioneCSV::Scrivi(*db, QString::fromLatin1(SqlElenco), {}, csv); },
            [&] {
                // The same rows written as the same file: a heading, then one line a row.
                QSaveFile f(csvGrezzo);
                if (!f.open(QIODevice::WriteOnly))
                    throw std::runtime_error("cannot write the raw export");
                bench::QueryGrezza q(h, SqlElenco);
                QByteArray buffer;
                for (int i = 0; i < q.columnCount(); ++i)
                    buffer += QByteArray(sqlite3_column_name(q.handle(), i)) + ';';
                buffer += "\r\n";
                while (q.next()) {
                    for (int i = 0; i < q.columnCount(); ++i)
                        buffer += q.value(i).toString().toLatin1() + ';';
                    buffer += "\r\n";
                    if (buffer.size() >= (1 << 16)) {
                        f.write(buffer);
                        buffer.clear();
                    }
                }
                f.write(buffer);
                f.commit();
            });
        bench::entroObiettivo("Esporta", esporta);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
