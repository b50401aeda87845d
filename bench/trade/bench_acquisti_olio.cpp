// Times the custody oil purchase archives on a large season, beside raw SQLite doing the reads
// each step needs: the receipts archive and the self-invoice archive opened on their first
// document with their count and its producer, and the self-invoice list with its footers.
// Targets: each within 3x raw and under 100 ms.
//
// Usage: bench_acquisti_olio [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/db/Database.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int VolteAcquisti = 15;
qint64 g_valori = 0;

void aggiungiAcquisti(db::Database &db, const QString &sql, qint64 righe)
{
    if (righe > 0)
        db.execute(sql, {righe});
}

qint64 mancantiIn(db::Database &db, const char *tabella, qint64 obiettivo)
{
    return std::max<qint64>(
        0,
        obiettivo -
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabella)))
                .toLongLong());
}

// The season's purchases raised by 10,000 receipts, 3,000 self-invoices and 10,000 attachment
// rows, dated through the season and numbered on after the generated ones.
void completaAcquisti(db::Database &db)
{
    db::Transaction tx(db);
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data, Ora, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, ACIDITA, IDPostura, IDMovimento, Fatturata) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM RicevuteAcquistoOlio) + i, 700000 + i, "
            "date('2024-10-01', '+' || (i % 120) || ' days'), '10:00:00', 1 + i % 500, "
            "'EXTRAVERGINE', 100 + i % 300, 0.3, 1 + i % 100, 1 + i % 40000, i % 2 FROM n"),
        mancantiIn(db, "RicevuteAcquistoOlio", 13000));
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, PREZZOU, IVA, TotImponibile, TotIVA, TotDoc) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT COALESCE(MAX(ID), 0) FROM DocAcquisto) + i, 800000 + i, "
            "'AUTOFATTURA', date('2024-10-01', '+' || (i % 120) || ' days'), 1 + i % 500, "
            "'EXTRAVERGINE', 300, 4.5, 4, 1350, 54, 1404 FROM n"),
        mancantiIn(db, "DocAcquisto", 7000));
    aggiungiAcquisti(
        db,
        QStringLiteral(
            "INSERT INTO DocAcquisto_Allegato (ID_DOC, TIPODOC, NDOC, DataDoc, NRicevuta, "
            "DataRicevuta, Quantita, Acidita, Prezzo, PrezzoTotale, IDProduttore) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT (SELECT MAX(ID) FROM DocAcquisto) - (i % 3000), 'AUTOFATTURA', 1, "
            "'2024-12-01', 700000 + i, '2024-11-01', 100, 0.3, 4.5, 450, 1 + i % 500 FROM n"),
        mancantiIn(db, "DocAcquisto_Allegato", 10000));
    tx.commit();
}

void leggiTutto(db::Statement &st)
{
    const int colonne = st.columnCount();
    while (st.next())
        for (int c = 0; c < colonne; ++c)
            g_valori += st.value(c).isNull() ? 0 : 1;
}

void leggiTutto(bench::QueryGrezza &q)
{
    const int colonne = q.columnCount();
    while (q.next())
        for (int c = 0; c < colonne; ++c)
            g_valori += q.value(c).isNull() ? 0 : 1;
}

void testoGrezzo(bench::QueryGrezza &q, int i, const char *testo)
{
    sqlite3_bind_text(q.handle(), i, testo, -1, SQLITE_TRANSIENT);
}

// The ordered keys, the count they give, the first row whole and its producer, on raw SQLite.
void aperturaGrezza(sqlite3 *h, const char *chiavi, const char *riga, const char *tipo)
{
    qint64 prima = 0, quante = 0;
    {
        bench::QueryGrezza q(h, chiavi);
        if (tipo)
            testoGrezzo(q, 1, tipo);
        while (q.next()) {
            if (quante++ == 0)
                prima = q.intero(0);
        }
    }
    g_valori += quante;
    qint64 produttore = 0;
    {
        bench::QueryGrezza q(h, riga);
        q.bind(1, prima);
        const int colonne = q.columnCount();
        while (q.next()) {
            for (int c = 0; c < colonne; ++c)
                g_valori += q.value(c).isNull() ? 0 : 1;
            produttore = q.value(q.columnCount() - 1).toLongLong();
        }
    }
    bench::QueryGrezza q(h, "SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, CF, PIVA, "
                            "Autofattura, DataNascita FROM Produttori WHERE Codice = ? "
                            "ORDER BY rowid LIMIT 1");
    q.bind(1, produttore);
    leggiTutto(q);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_acquisti_olio"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "acquisti_olio", lotti, completaAcquisti);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        completaAcquisti(*db);
        std::printf(
            "Ricevute: %lld, documenti: %lld, allegati: %lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM RicevuteAcquistoOlio")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto_Allegato")).toLongLong());
        sqlite3 *h = db->handle();

        bench::intestazione("Archivi acquisto olio");
        const auto ricevute = bench::confronta(
            "Archivio ricevute (conteggio e prima ricevuta)", VolteAcquisti,
            [&] {
                const auto ids = AcquistoOlioArchivi::ricevute(*db);
                g_valori += qint64(ids.size());
                qint64 produttore = 0;
                {
                    db::Statement st(*db,
                                     QStringLiteral("SELECT rowid AS rowid, *, IDPRODUTTORE FROM "
                                                    "RicevuteAcquistoOlio WHERE rowid = ?"),
                                     {ids.front()});
                    while (st.next()) {
                        for (int c = 0; c < st.columnCount(); ++c)
                            g_valori += st.value(c).isNull() ? 0 : 1;
                        produttore = st.value(st.columnCount() - 1).toLongLong();
                    }
                }
                g_valori += AcquistoOlio::leggiProduttore(*db, produttore) ? 1 : 0;
            },
            [&] {
                aperturaGrezza(h,
                               "SELECT rowid FROM RicevuteAcquistoOlio ORDER BY Data, NRicevuta, "
                               "rowid",
                               "SELECT rowid AS rowid, *, IDPRODUTTORE FROM RicevuteAcquistoOlio "
                               "WHERE rowid = ?",
                               nullptr);
            });

        const auto autofatture = bench::confronta(
            "Archivio autofatture (conteggio, prima e totali)", VolteAcquisti,
            [&] {
                const auto ids = AcquistoOlioArchivi::documenti(*db, AcquistoOlio::Autofattura);
                g_valori += qint64(ids.size());
                qint64 produttore = 0;
                std::array<AcquistoOlioArchivi::RigaDocumento, 3> righe;
                {
                    db::Statement st(*db,
                                     QStringLiteral("SELECT rowid AS rowid, *, IDPRODUTTORE FROM "
                                                    "DocAcquisto WHERE rowid = ?"),
                                     {ids.front()});
                    while (st.next()) {
                        for (int c = 0; c < st.columnCount(); ++c)
                            g_valori += st.value(c).isNull() ? 0 : 1;
                        righe[0] = {st.value(QStringLiteral("QUANTITA")),
                                    st.value(QStringLiteral("PREZZOU")),
                                    st.value(QStringLiteral("IVA"))};
                        produttore = st.value(st.columnCount() - 1).toLongLong();
                    }
                }
                g_valori += AcquistoOlio::leggiProduttore(*db, produttore) ? 1 : 0;
                g_valori += qint64(AcquistoOlioArchivi::totaliDocumento(righe).totDocumento);
            },
            [&] {
                aperturaGrezza(h,
                               "SELECT rowid FROM DocAcquisto WHERE TIPODOC = ? ORDER BY DATADOC, "
                               "NDOC, rowid",
                               "SELECT rowid AS rowid, *, IDPRODUTTORE FROM DocAcquisto WHERE "
                               "rowid = ?",
                               "AUTOFATTURA");
            });

        const char *listaSql =
            "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, COALESCE(p.Cognome, '') || ' ' || "
            "COALESCE(p.Nome, '') AS Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
            "DocAcquisto d LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE WHERE d.TIPODOC = ? "
            "ORDER BY d.DATADOC, d.NDOC";
        const char *piediSql = "SELECT count(*), sum(TotImponibile), sum(TotIVA), sum(TotDoc) FROM "
                               "DocAcquisto WHERE TIPODOC = ?";
        const auto lista = bench::confronta(
            "Lista autofatture con i totali", VolteAcquisti,
            [&] {
                for (const char *sql : {piediSql, listaSql}) {
                    db::Statement st(*db, QString::fromLatin1(sql), {AcquistoOlio::Autofattura});
                    leggiTutto(st);
                }
            },
            [&] {
                for (const char *sql : {piediSql, listaSql}) {
                    bench::QueryGrezza q(h, sql);
                    testoGrezzo(q, 1, "AUTOFATTURA");
                    leggiTutto(q);
                }
            });

        bench::entroObiettivo("Archivio ricevute", ricevute);
        bench::entroObiettivo("Archivio autofatture", autofatture);
        bench::entroObiettivo("Lista autofatture", lista);
        std::printf("\nValori letti: %lld\n", static_cast<long long>(g_valori));
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
