// Times the olive purchases on a synthetic season (50,000 lots, 5,000 producers) topped up with
// 10,000 olive receipts, 3,000 olive documents and 500 suppliers, each step beside raw SQLite
// doing the same reads:
// - the purchase window's opening reads (first screen of the supplier list, both proposals);
// - storing a purchase (one transaction: lot read, number registered, receipt, lot, weighing);
// - the supplier's sales (two grouped reads through Movimenti(CodVenditoreOlive), twice);
// - a batch run's preparation over a month for all suppliers, and the store of its documents;
// - each archive opened on its first document with its count, and the self-invoice list's
//   footers.
// Targets: within 3x raw each, under 100 ms but the store of a whole run (one second per 1,000
// documents).
//
// Usage: bench_acquisto_olive [lots] [folder]
#include "Confronto.h"
#include "RegistroNumeri.h"
#include "SerieGrezza.h"
#include "Stagione.h"

#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "trade/AcquistoOlive.h"
#include "trade/AcquistoOliveArchivi.h"
#include "trade/AcquistoOliveFatturazione.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHash>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// The self-invoice series' key in the numbering's register, as the raw side registers it.
const QString Serie = QStringLiteral("GREZZO");
// The receipts' key, likewise.
const QString SerieRicevute = QStringLiteral("GREZZO_RICEVUTE");

constexpr int Volte = 7;
constexpr int Ricevute = 10000;
constexpr int Documenti = 3000;
constexpr int Fornitori = 500;

// Answers every question with its default: the bench stores nothing that asks.
class MessaggiMuti : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override { return m.predefinita; }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

void completa(db::Database &db)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                              "NumeratoreUnico = 0, PrezzoOliveA = 0.65, PrezzoOliveB = 0.8, "
                              "\"IVA Olive\" = '4'"));
    const qint64 primo =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(Codice), 0) FROM Fornitori")).toLongLong();
    for (int i = 1; i <= Fornitori; ++i)
        db.execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, Autofattura) "
                                  "VALUES (?, ?, 'NOME', ?)"),
                   {primo + i, QStringLiteral("FORNITORE%1").arg(i, 4, 10, QLatin1Char('0')),
                    i % 2 ? QStringLiteral("SI") : QStringLiteral("NO")});
    const QDate inizio(2024, 10, 1);
    for (int i = 0; i < Ricevute; ++i)
        db.execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, "
                                  "CodFornitore, Quantita, TipoOlive, Descrizione, Fatturata) "
                                  "VALUES (?, ?, ?, ?, ?, 'OLIVE', ?)"),
                   {100000 + i, inizio.addDays(i % 120).toString(Qt::ISODate),
                    primo + 1 + i % Fornitori, 500 + i % 900, i % 2, i % 3 == 0});
    for (int i = 0; i < Documenti; ++i)
        db.execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                                  "IDPRODUTTORE, QUANTITA, PREZZOU, IVA, TotImponibile, TotIVA, "
                                  "TotDoc, Note) VALUES (?, ?, ?, ?, 1000, 0.65, '4', 650, 26, "
                                  "676, '')"),
                   {i % 3 ? QStringLiteral("AUTOFATTURA") : QStringLiteral("FATTURA"), 100000 + i,
                    inizio.addDays(i % 120).toString(Qt::ISODate), primo + 1 + i % Fornitori});
    db.execute(QStringLiteral("UPDATE Movimenti SET CodVenditoreOlive = CAST(? + NMovimento % ? "
                              "AS TEXT) WHERE NMovimento % 7 = 0"),
               {primo + 1, Fornitori});
    tx.commit();
}

volatile double pozzo = 0;

// The batch run's preparation over November on the raw API: the suppliers of the unbilled
// receipts in one read, then the receipts in the run's order, each value converted as the
// database layer does; the suppliers met, in order, into `fornitori`. Returns the kilograms.
double preparaGrezza(bench::StatementiGrezzi &istruzioni, std::vector<qint64> *fornitori = nullptr)
{
    const QVariantList periodo{QStringLiteral("2024-11-01"), QStringLiteral("2024-12-01")};
    bench::QueryGrezza &f = istruzioni.prepara(
        "SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA, Autofattura, "
        "ProvProduzione, ProvProduzione1, ProvProduzione2, ProvProduzione3, ProvProduzione4 FROM "
        "Fornitori WHERE Codice IN (SELECT CodFornitore FROM RicevuteAcquistoOlive WHERE Data >= "
        "? AND Data < ? AND (Fatturata IS NULL OR Fatturata = 0)) ORDER BY rowid",
        periodo);
    QHash<qint64, QVariantList> letti;
    while (f.next()) {
        QVariantList riga;
        for (int c = 0; c < f.columnCount(); ++c)
            riga << f.value(c);
        letti.insert(f.intero(0), riga);
    }
    bench::QueryGrezza &q = istruzioni.prepara(
        "SELECT rowid, CodFornitore, TipoOlive, Quantita, NRicevuta, Data FROM "
        "RicevuteAcquistoOlive WHERE Data >= ? AND Data < ? AND (Fatturata IS NULL OR Fatturata "
        "= 0) ORDER BY CodFornitore, TipoOlive, Data, NRicevuta",
        periodo);
    double kg = 0;
    while (q.next()) {
        if (fornitori && (fornitori->empty() || fornitori->back() != q.intero(1)))
            fornitori->push_back(q.intero(1));
        kg += sqlite3_column_double(q.handle(), 3) + double(letti.contains(q.intero(1)));
    }
    return kg;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_acquisto_olive"));
    MessaggiMuti muti;
    Messaggi::installa(&muti);
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "acquisto_olive", lotti, completa);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        sqlite3 *h = db->handle();
        ContestoParametri par;
        par.carica(*db);
        const qint64 fornitore =
            db->scalar(QStringLiteral("SELECT MIN(Codice) FROM Fornitori WHERE Autofattura = 'SI'"))
                .toLongLong();
        bench::intestazione("Acquisto olive");

        const bench::Confronto apertura = bench::confronta(
            "Apertura (fornitori, proposte)", Volte,
            [&] {
                auto st = db->query(QStringLiteral(
                    "SELECT IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS RagioneSociale, * "
                    "FROM Fornitori ORDER BY Cognome, Nome LIMIT 40"));
                while (st.next())
                    pozzo = pozzo + 1;
                pozzo = pozzo + *AcquistoOlive::numerazione.proponi(*db, AcquistoOlive::Ricevuta) +
                        *AcquistoOlive::numerazione.proponi(*db, AcquistoOlive::Autofattura);
            },
            [&] {
                bench::QueryGrezza f(h, "SELECT IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS "
                                        "RagioneSociale, * FROM Fornitori ORDER BY Cognome, Nome "
                                        "LIMIT 40");
                while (f.next())
                    pozzo = pozzo + 1;
                bench::QueryGrezza r(h, "SELECT MAX(NRicevuta) FROM RicevuteAcquistoOlive WHERE "
                                        "Data >= '2024-01-01'");
                r.next();
                bench::QueryGrezza d(h, "SELECT MAX(NDoc) FROM DocAcquistoOlive WHERE TipoDoc = "
                                        "'AUTOFATTURA' AND DATADOC >= '2024-01-01'");
                d.next();
                pozzo = pozzo + double(r.intero(0) + d.intero(0));
            });
        bench::entroObiettivo("Apertura", apertura);

        // Each round buys another lot still "CARICATO".
        std::vector<qint64> daComprare;
        {
            auto st = db->query(QStringLiteral(
                "SELECT m.NMovimento FROM Movimenti m WHERE m.Stato = 'CARICATO' AND "
                "(m.OliveAcquistate IS NULL OR m.OliveAcquistate = 0) AND EXISTS (SELECT 1 FROM "
                "Movimenti_Carico c WHERE c.NMovimento = m.NMovimento) LIMIT 40"));
            while (st.next())
                daComprare.push_back(st.value(0).toLongLong());
        }
        std::size_t prossimo = 0;
        // The receipts' series on the raw side, read as the numbering reads it: its one table
        // (no counter numbers the family) and the closed seasons' numbers, from the numbering
        // year's start; the settings and the closed numbers' table looked up before each use.
        bench::StatementiGrezzi grezzo(h);
        bench::SerieGrezza serieRicevute(grezzo,
                                         {{"RicevuteAcquistoOlive", "NRicevuta", "Data", {}}},
                                         QStringLiteral("2024-01-01"));
        const auto numeriGrezzi = [&] {
            grezzo.corri("SELECT * FROM \"Parametri\" LIMIT 1");
            grezzo.corri("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = "
                         "lower(?)",
                         {QStringLiteral("NumeriDocumentoChiusi")});
        };
        qint64 numeroGrezzo = 900000;
        const bench::Confronto salva = bench::confronta(
            "Registrazione acquisto", Volte,
            [&] {
                AcquistoOlive::Acquisto a;
                a.nMovimento = daComprare.at(prossimo++ % daComprare.size());
                a.fornitore = fornitore;
                a.documento = true;
                a.tipo = AcquistoOlive::Ricevuta;
                a.proposto = AcquistoOlive::numerazione.proponi(*db, a.tipo);
                a.numero = QString::number(*a.proposto);
                a.data = QDate(2025, 1, 31);
                a.kg = 1000;
                pozzo = pozzo + AcquistoOlive::salva(*db, a, par, muti).numero;
            },
            [&] {
                // The proposal, then the store: the lot read, and the numbering's work in the
                // write transaction (its settings, its register made where missing, the series'
                // last date, the number checked free, let go and taken in the register, the row,
                // the number checked stored) around the same writes.
                grezzo.corri("SELECT * FROM \"Parametri\" LIMIT 1");
                numeriGrezzi();
                serieRicevute.massimo(true);
                bench::esegui(h, "BEGIN IMMEDIATE");
                bench::QueryGrezza l(h, "SELECT Stato, OliveAcquistate FROM Movimenti WHERE "
                                        "NMovimento = 7");
                l.next();
                grezzo.corri("SELECT * FROM \"Parametri\" LIMIT 1");
                for (const char *crea :
                     {bench::RegistroNumeri::Crea, bench::RegistroNumeri::CreaChiusi,
                      bench::RegistroNumeri::IndiceChiusiNumero,
                      bench::RegistroNumeri::IndiceChiusiData})
                    bench::esegui(h, crea);
                numeriGrezzi();
                serieRicevute.ultimaData(true);
                const qint64 numero = ++numeroGrezzo;
                serieRicevute.occupato(true, numero);
                grezzo.corri(bench::RegistroNumeri::Dimentica, {SerieRicevute, 2024, numero});
                grezzo.corri(bench::RegistroNumeri::Registra, {SerieRicevute, 2024, numero});
                grezzo.corri("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, CodFornitore, "
                             "Quantita) VALUES (?, '2025-01-31', 1, 1000)",
                             {numero});
                serieRicevute.occupato(true, numero);
                bench::esegui(h, "UPDATE Movimenti SET OliveAcquistate = 0 WHERE NMovimento = 7");
                bench::esegui(h, "UPDATE Movimenti_Carico SET OliveAcquistate = 0 WHERE rowid = "
                                 "(SELECT MIN(rowid) FROM Movimenti_Carico WHERE NMovimento = 7)");
                bench::esegui(h, "COMMIT");
            },
            // The lot the step buys next made free again, untimed, before either side runs.
            [&] {
                db->execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 0 WHERE "
                                           "NMovimento = ?"),
                            {daComprare.at(prossimo % daComprare.size())});
            });
        // Each round of the step stored its receipt (a date before the series' last would be
        // refused, and time a refusal).
        if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM RicevuteAcquistoOlive WHERE Data = "
                                      "'2025-01-31' AND NRicevuta < 900000"))
                .toLongLong() < Volte)
            throw std::runtime_error("Registrazione acquisto: ricevute non memorizzate");
        bench::entroObiettivo("Registrazione", salva);

        const bench::Confronto vendite = bench::confronta(
            "Olive vendute dal fornitore", Volte,
            [&] {
                pozzo = pozzo + AcquistoOlive::venduto(*db, fornitore + 6).totale +
                        AcquistoOlive::venduto(*db, fornitore + 6, 1).totale;
            },
            [&] {
                const QByteArray c = QByteArray::number(fornitore + 6);
                for (const QByteArray &extra : {QByteArray(), QByteArray(" AND ClienteID = 1")}) {
                    bench::QueryGrezza t(h, ("SELECT SUM(\"Kg Olive\") FROM Movimenti WHERE "
                                             "CodVenditoreOlive = '" +
                                             c + "'" + extra)
                                                .constData());
                    t.next();
                    bench::QueryGrezza u(h, ("SELECT \"Data Entrata\", \"Kg Olive\" FROM Movimenti "
                                             "WHERE CodVenditoreOlive = '" +
                                             c + "'" + extra +
                                             " ORDER BY \"Data Entrata\" DESC LIMIT 1")
                                                .constData());
                    u.next();
                    pozzo = pozzo + t.value(0).toDouble();
                }
            });
        bench::entroObiettivo("Vendite", vendite);

        // The raw side's statements, each prepared once and kept, as the layer keeps them.
        bench::StatementiGrezzi istruzioni(h);
        const bench::Confronto prepara = bench::confronta(
            "Fatturazione: preparazione (un mese, tutti)", Volte,
            [&] {
                const auto p = AcquistoOliveFatturazione::prepara(*db, par, QDate(2024, 11, 1),
                                                                  QDate(2024, 11, 30), std::nullopt,
                                                                  QDate(2024, 12, 31), 500000);
                pozzo = pozzo + double(p.documenti.size());
            },
            [&] { pozzo = pozzo + preparaGrezza(istruzioni); });
        bench::entroObiettivo("Preparazione", prepara);

        qint32 inizio = 600000;
        std::size_t documenti = 0;
        bench::SerieGrezza autofatture(
            istruzioni, {{"DocAcquistoOlive", "NDoc", "DataDoc", {QStringLiteral("AUTOFATTURA")}}},
            QStringLiteral("2024-01-01"));
        bench::esegui(h, bench::RegistroNumeri::Crea);
        bench::esegui(h, bench::RegistroNumeri::CreaChiusi);
        const bench::Confronto memorizza = bench::confronta(
            "Fatturazione: registrazione dei documenti", 3,
            [&] {
                auto p = AcquistoOliveFatturazione::prepara(*db, par, QDate(2024, 11, 1),
                                                            QDate(2024, 11, 30), std::nullopt,
                                                            QDate(2025, 1, 31), inizio);
                inizio += 1000;
                documenti = p.documenti.size();
                // A run refused (a date before the series' last) would time no store.
                if (!AcquistoOliveFatturazione::memorizza(*db, p, QStringLiteral("*B")).isEmpty())
                    throw std::runtime_error("Registrazione documenti: documenti non memorizzati");
                AcquistoOliveFatturazione::annulla(*db, p, QStringLiteral("*B"));
            },
            [&] {
                // The same reads and writes, as the numbering runs them for a batch of
                // self-invoices (one table holds the series: no counter numbers the family):
                // the run's reads; in the write transaction the settings and the register made
                // where missing, then per document the series' last date, the number checked
                // free, let go and taken in the register, the row, and the number checked
                // stored; then the run deleted, each document with its note read and its
                // number let go after the settings and the register. Each statement is
                // prepared once, as the layer keeps them.
                std::vector<qint64> fornitori;
                preparaGrezza(istruzioni, &fornitori);
                const QString tipo = QStringLiteral("AUTOFATTURA");
                const QString data = QStringLiteral("2025-01-31");
                const auto registro = [&] {
                    istruzioni.corri("SELECT * FROM \"Parametri\" LIMIT 1");
                    for (const char *crea :
                         {bench::RegistroNumeri::Crea, bench::RegistroNumeri::CreaChiusi,
                          bench::RegistroNumeri::IndiceChiusiNumero,
                          bench::RegistroNumeri::IndiceChiusiData})
                        bench::esegui(h, crea);
                    istruzioni.corri("SELECT * FROM \"Parametri\" LIMIT 1");
                };
                bench::esegui(h, "BEGIN IMMEDIATE");
                registro();
                istruzioni.corri("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                 "lower(name) = lower(?)",
                                 {QStringLiteral("NumeriDocumentoChiusi")});
                std::vector<qint64> righe;
                for (std::size_t i = 0; i < fornitori.size(); ++i) {
                    const qint64 n = qint64(800000 + i);
                    autofatture.ultimaData(true);
                    autofatture.occupato(true, n);
                    istruzioni.corri(bench::RegistroNumeri::Dimentica, {Serie, 2024, n});
                    istruzioni.corri(bench::RegistroNumeri::Registra, {Serie, 2024, n});
                    istruzioni.corri(
                        "INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                        "IDPRODUTTORE, DESCRIZIONE, QUANTITA, PREZZOU, IVA, "
                        "DESCRIZIONE2, QUANTITA2, PREZZOU2, IVA2, TotImponibile, TotIVA, "
                        "TotDoc, Note, FLAG_EXPORT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, 0)",
                        {tipo, n, data, fornitori[i], QStringLiteral("OLIVE"), 100.0, 0.5,
                         QStringLiteral("10"), QVariant(), QVariant(), QVariant(), QVariant(), 50.0,
                         5.0, 55.0, QStringLiteral("*R")});
                    righe.push_back(sqlite3_last_insert_rowid(h));
                    autofatture.occupato(true, n);
                }
                bench::esegui(h, "COMMIT");
                bench::esegui(h, "BEGIN IMMEDIATE");
                for (std::size_t i = 0; i < righe.size(); ++i) {
                    istruzioni.corri("SELECT Note FROM DocAcquistoOlive WHERE rowid = ?",
                                     {righe[i]});
                    istruzioni.corri("DELETE FROM DocAcquistoOlive WHERE rowid = ?", {righe[i]});
                    registro();
                    istruzioni.corri(bench::RegistroNumeri::Dimentica,
                                     {Serie, 2024, qint64(800000 + i)});
                }
                bench::esegui(h, "COMMIT");
            });
        // A batch store: within 3x raw, and one second per 1,000 documents.
        bench::entroLimiti("Registrazione documenti", memorizza, 3,
                           std::max(1.0, double(documenti)));

        for (const QString &tipo : {AcquistoOlive::Autofattura, AcquistoOlive::Fattura}) {
            const QByteArray nome = "Archivio " + tipo.toLatin1() + " (primo documento)";
            const QByteArray grezzoSql = "SELECT rowid FROM DocAcquistoOlive WHERE TipoDoc = '" +
                                         tipo.toLatin1() + "' ORDER BY DATADOC, NDoc, rowid";
            const bench::Confronto archivio = bench::confronta(
                nome.constData(), Volte,
                [&] {
                    const auto ids = AcquistoOliveArchivi::documenti(*db, tipo);
                    pozzo = pozzo + double(ids.size()) +
                            AcquistoOlive::leggiDocumento(*db, ids.front())->numero;
                },
                [&] {
                    bench::QueryGrezza q(h, grezzoSql.constData());
                    qint64 primo = 0;
                    while (q.next())
                        if (primo == 0)
                            primo = q.intero(0);
                    const QByteArray d =
                        "SELECT * FROM DocAcquistoOlive WHERE rowid = " + QByteArray::number(primo);
                    bench::QueryGrezza r(h, d.constData());
                    r.next();
                });
            bench::entroObiettivo(nome.constData(), archivio);
        }
        const bench::Confronto ricevute = bench::confronta(
            "Archivio ricevute (primo documento)", Volte,
            [&] {
                const auto ids = AcquistoOliveArchivi::ricevute(*db);
                pozzo = pozzo + double(ids.size()) +
                        AcquistoOlive::leggiRicevuta(*db, ids.front())->numero;
            },
            [&] {
                bench::QueryGrezza q(h, "SELECT rowid FROM RicevuteAcquistoOlive ORDER BY Data, "
                                        "NRicevuta, rowid");
                qint64 primo = 0;
                while (q.next())
                    if (primo == 0)
                        primo = q.intero(0);
                const QByteArray d = "SELECT * FROM RicevuteAcquistoOlive WHERE rowid = " +
                                     QByteArray::number(primo);
                bench::QueryGrezza r(h, d.constData());
                r.next();
            });
        bench::entroObiettivo("Archivio ricevute", ricevute);

        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
