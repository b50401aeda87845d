// Times the summaries and register prints on a large season, beside raw SQLite doing the reads
// they need: both VAT registers over the whole season (one ordered read of each document
// table, the producers read once), the movement list producer by producer over every producer
// (the raw read of the selected lots), and the milling certificates of every producer for the
// season (one read of the invoices and one grouped sum of their lots).
// Targets: each within 3x raw.
//
// The season's `completa` adds what the common generator does not write: each invoiced lot's
// link to its milling invoice (`Movimenti.IDFatturaMolitura`).
//
// Usage: bench_riepiloghi [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "MessaggiMuti.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "registers/AttestatoMolitura.h"
#include "registers/ElencoMovimenti.h"
#include "registers/RegistroIVA.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHash>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 5;

// Links every invoiced lot to its producer's first milling invoice dated on or after its
// milling, as the invoicing run stores it.
void completa(db::Database &db)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    db.execute(QStringLiteral(
        "UPDATE Movimenti SET IDFatturaMolitura = (SELECT f.ID FROM FattureMolitura f"
        " WHERE f.ProduttoreID = Movimenti.ClienteID AND f.Data >= Movimenti.\"Data Molitura\""
        " ORDER BY f.Data, f.NFattura LIMIT 1) WHERE FATTURAMOLITURA IS NOT NULL"));
    tx.commit();
}

// Reads every column of every row, converting as the database layer does.
qint64 leggiTutto(bench::QueryGrezza &q)
{
    qint64 n = 0;
    while (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            q.value(i);
        ++n;
    }
    return n;
}

// Binds what the program binds, as the database layer passes it.
void lega(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_bind_null(s, i);
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(s, i, v.toDouble());
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        sqlite3_bind_int64(s, i, v.toLongLong());
    } else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(s, i, t.constData(), -1, SQLITE_TRANSIENT);
    }
}

void legaDate(bench::QueryGrezza &q, int da, const QDate &dal, const QDate &al)
{
    const QByteArray primo = dal.toString(Qt::ISODate).toUtf8();
    const QByteArray dopo = al.addDays(1).toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(q.handle(), da, primo.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q.handle(), da + 1, dopo.constData(), -1, SQLITE_TRANSIENT);
}

void ivaGrezzo(sqlite3 *h, const QDate &dal, const QDate &al)
{
    {
        bench::QueryGrezza p(h, "SELECT Codice, Cognome, Nome FROM Produttori");
        QHash<qint64, QString> nomi;
        while (p.next())
            nomi.insert(p.intero(0),
                        p.value(1).toString() + QLatin1Char(' ') + p.value(2).toString());
    }
    bench::QueryGrezza a(h, "SELECT NDOC, DATADOC, IDPRODUTTORE, IVA, PREZZOU, QUANTITA, IVA2,"
                            " PREZZOU2, QUANTITA2, IVA3, PREZZOU3, QUANTITA3 FROM DocAcquisto"
                            " WHERE DATADOC >= ? AND DATADOC < ?"
                            " ORDER BY substr(DATADOC, 1, 10), NDOC");
    legaDate(a, 1, dal, al);
    leggiTutto(a);
    bench::QueryGrezza v(h, "SELECT NFattura, Data, ProduttoreID, Aliquota1, PrezzoU1,"
                            " Quantita1, Aliquota2, PrezzoU2, Quantita2, Aliquota3, PrezzoU3,"
                            " Quantita3, Aliquota4, PrezzoU4, Quantita4 FROM FattureMolitura"
                            " WHERE Data >= ? AND Data < ? ORDER BY substr(Data, 1, 10), NFattura");
    legaDate(v, 1, dal, al);
    leggiTutto(v);
}

void attestatiGrezzo(sqlite3 *h, const QDate &dal, const QDate &al)
{
    bench::QueryGrezza f(h, "SELECT ID, ProduttoreID, Data, NFattura FROM FattureMolitura"
                            " WHERE Data >= ? AND Data < ?"
                            " ORDER BY ProduttoreID, substr(Data, 1, 10), NFattura");
    legaDate(f, 1, dal, al);
    leggiTutto(f);
    bench::QueryGrezza s(h, "SELECT IDFatturaMolitura, SUM(\"Kg Olive\"), SUM(\"Kg Olio\"),"
                            " SUM(Sansa) FROM Movimenti WHERE IDFatturaMolitura IN (SELECT ID"
                            " FROM FattureMolitura WHERE Data >= ? AND Data < ?)"
                            " GROUP BY IDFatturaMolitura");
    legaDate(s, 1, dal, al);
    leggiTutto(s);
    bench::QueryGrezza p(h, "SELECT Codice, Cognome, Nome FROM Produttori ORDER BY Codice");
    leggiTutto(p);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    bench::MessaggiMuti muti;
    Messaggi::installa(&muti);
    try {
        const QString modello = bench::stagioneInCartella(cartella, "riepiloghi", lotti, completa);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        sqlite3 *h = db->handle();
        const QDate dal(2024, 9, 1);
        const QDate al(2025, 8, 31);
        const QString testoDal = dal.toString(QStringLiteral("dd/MM/yyyy"));
        const QString testoAl = al.toString(QStringLiteral("dd/MM/yyyy"));

        Stampa::ImpostazioniStampa imp;
        imp.FileTabulato = QDir(cartella).filePath(QStringLiteral("tabulato_riepiloghi.txt"));
        // Written into the print file, never sent: a benchmark has no printer.
        imp.TipoStampa = QStringLiteral("NESSUNA");

        bench::intestazione("Riepiloghi e registri");
        std::printf("%lld lotti collegati a una fattura di molitura\n",
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE"
                                              " IDFatturaMolitura IS NOT NULL"))
                        .toLongLong());

        qint64 righeIva = 0;
        const auto iva = bench::confronta(
            "registri IVA acquisti e vendite della stagione", Volte,
            [&] {
                const QString rs = RegistroIVA::ragioneSociale(*db);
                righeIva =
                    RegistroIVA::righe(*db, RegistroIVA::Registro::Acquisti, testoDal, testoAl, rs)
                        .size() +
                    RegistroIVA::righe(*db, RegistroIVA::Registro::Vendite, testoDal, testoAl, rs)
                        .size();
            },
            [&] { ivaGrezzo(h, dal, al); });
        std::printf("  %lld righe\n", righeIva);

        ElencoMovimenti::Scelta s;
        s.dal = testoDal;
        s.al = testoAl;
        s.totaliProduttore = true;
        const ElencoMovimenti::Interrogazione lotti =
            ElencoMovimenti::interrogazione(s, ElencoMovimenti::codiceMassimo(*db));
        const QByteArray sqlLotti = lotti.sql.toUtf8();
        const auto movimenti = bench::confronta(
            "movimenti produttore per produttore", Volte,
            [&] { ElencoMovimenti::stampa(*db, s, imp); },
            [&] {
                bench::QueryGrezza q(h, sqlLotti.constData());
                for (int i = 0; i < lotti.parametri.size(); ++i)
                    lega(q.handle(), i + 1, lotti.parametri.at(i));
                leggiTutto(q);
            });

        qint64 righeAttestati = 0;
        const AttestatoMolitura::Scelta tutti{testoDal, testoAl, 0, 0};
        const QStringList testo{QStringLiteral("Si attesta la molitura delle olive.")};
        const auto attestati = bench::confronta(
            "attestati di molitura di ogni produttore", Volte,
            [&] { righeAttestati = AttestatoMolitura::righe(*db, tutti, testo).size(); },
            [&] { attestatiGrezzo(h, dal, al); });
        std::printf("  %lld righe\n", righeAttestati);

        bench::entroRapporto("registri IVA", iva);
        bench::entroRapporto("movimenti per produttore", movimenti);
        bench::entroRapporto("attestati di molitura", attestati);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_riepiloghi: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
