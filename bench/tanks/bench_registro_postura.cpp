// The movement ledger of the fullest tank of a synthetic season, beside raw SQLite doing the
// same reads (the eleven sources with their lookups) and the same writes (the rows into the
// ledger's TEMP work table in one transaction).
//
// Usage: bench_registro_postura [lots] [folder] (50,000 lots by default; the season is made
// once per folder and scale, as for bench_tanks).
#include "Confronto.h"
#include "StagionePosture.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "tanks/RegistroPostura.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sqlite3.h>

namespace {

// The messages of rows that cannot be tied to their documents, counted and not shown.
class MessaggiMuti : public Messaggi
{
public:
    Risposta mostra(const Messaggio &) override
    {
        ++mostrati;
        return Risposta::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    int mostrati = 0;
};

// The sources as the ledger reads them, tank bound as the one parameter: the rowid of the source
// row last and no ORDER BY, the rows put in rowid order afterwards.
QByteArray lotti(const char *quantita, const char *condizione, const char *campo)
{
    return QByteArray("SELECT m.NMovimento, m.\"Data Molitura\", ") + quantita +
           ", p.Codice, p.Cognome, p.Nome, m.rowid FROM Movimenti m LEFT JOIN Produttori p ON "
           "p.Codice = m.ClienteID WHERE " +
           condizione + " AND m." + campo + " = ?";
}
const QByteArray Fonti[] = {
    "SELECT d.ID, d.DataDoc, d.Ora, m.NMovimento, p.Codice, p.Cognome, p.Nome, d.Quantita, "
    "d.TIPODOC, d.NDoc, d.rowid FROM DocAcquisto d LEFT JOIN Movimenti m ON m.NMovimento = "
    "COALESCE(d.IDMovimento, 0) LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE WHERE "
    "d.IDPostura = ?",
    "SELECT r.ID, r.Data, r.Ora, m.NMovimento, p.Codice, p.Cognome, p.Nome, r.Quantita, "
    "r.NRicevuta, r.rowid FROM RicevuteAcquistoOlio r LEFT JOIN Movimenti m ON m.NMovimento = "
    "COALESCE(r.IDMovimento, 0) LEFT JOIN Produttori p ON p.Codice = r.IDPRODUTTORE WHERE "
    "r.IDPostura = ?",
    "SELECT t.Qta, d.ID, d.Data, d.Ora, d.TipoDoc, d.NDoc, f.Codice, f.Cognome, f.Nome, t.rowid "
    "FROM DocAcquistoOlioTerzi_Tab t LEFT JOIN DocAcquistoOlioTerzi d ON d.ID = t.IDDoc LEFT "
    "JOIN Fornitori f ON f.Codice = d.IDClienteEsterno WHERE t.IDPostura = ?",
    lotti("m.\"Kg Olio\"", "m.OliveAcquistate = 0 AND m.ClienteID = 0", "IDPostura"),
    lotti("m.\"Kg Olio\"", "m.OliveAcquistate <> 0 AND m.ClienteID = 0", "IDPostura"),
    lotti("m.QuantitaBollettaCDeposito", "m.ClienteID > 0 AND m.QuantitaBollettaCDeposito > 0",
          "IDPostura"),
    lotti("m.QuantitaBollettaCDeposito - m.CDeposito",
          "m.QuantitaBollettaCDeposito >= 0 AND m.CDeposito >= 0 AND m.ClienteID > 0",
          "IDPosturaScarico"),
    lotti("m.Molenda", "m.Pagamento = 'NATURA'", "IDPosturaMolenda"),
    "SELECT t.Data, t.Ora, t.Quantita, s.Descrizione, t.rowid FROM TrasferimentoOlio t LEFT "
    "JOIN Posture s ON s.ID = t.IDPosturaS WHERE t.Causale <> 'Perdite o cali di olio' AND "
    "t.IDPosturaC = ?",
    "SELECT t.ID, t.Data, t.Ora, t.Quantita, t.rowid FROM TrasferimentoOlio t WHERE t.Causale "
    "<> 'Cambio Categoria' AND t.IDPosturaS = ?",
    "SELECT d.ID, d.Data, d.Ora, d.Quantita, d.Lotto, d.NDDT, d.rowid FROM \"DDT Vendita Olio\" "
    "d WHERE d.IDPosturaDest = ?",
    "SELECT t.Quantita, t.Lotto, d.ID, d.Data, d.Ora, d.NDDT, k.Codice, k.RagioneS, t.rowid FROM "
    "DDTVenditaOlioPosture t LEFT JOIN \"DDT Vendita Olio\" d ON d.ID = t.IDDDT LEFT JOIN "
    "\"Clienti Esterni\" k ON k.Codice = COALESCE(NULLIF(TRIM(d.IdClienteEsterno), ''), 0) "
    "WHERE t.IDPostura = ?",
    "SELECT t.Qta, t.Lotto, f.ID, f.Data, f.Ora, f.NFattura, k.Codice, k.RagioneS, t.rowid FROM "
    "FattureVenditaOlio_Tab t LEFT JOIN FattureVenditaOlio f ON f.ID = t.IDFattura LEFT JOIN "
    "\"Clienti Esterni\" k ON k.Codice = f.IDClienteEsterno WHERE t.IDPostura = ?",
};

// The raw side: every source read to the end with its values and put in rowid order, all the
// rows sorted by date, then the fifteen fields of each written into the ledger's own work table
// (emptied first) in one transaction.
void registroGrezzo(sqlite3 *h, qint64 postura)
{
    struct Riga
    {
        QString data;
        QVariantList valori;
    };
    std::vector<Riga> righe;
    for (const QByteArray &sql : Fonti) {
        std::vector<std::pair<qint64, Riga>> lette;
        bench::QueryGrezza q(h, sql.constData());
        q.bind(1, postura);
        const int ultima = q.columnCount() - 1;
        while (q.next()) {
            Riga r;
            for (int i = 0; i < ultima; ++i)
                r.valori << q.value(i);
            r.data = r.valori.value(1).toString().left(10);
            lette.emplace_back(q.intero(ultima), std::move(r));
        }
        std::sort(lette.begin(), lette.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &[rowid, r] : lette)
            righe.push_back(std::move(r));
    }
    std::stable_sort(righe.begin(), righe.end(),
                     [](const Riga &a, const Riga &b) { return a.data < b.data; });
    sqlite3_exec(h, "BEGIN; DELETE FROM temp.TEMP_MovPostura", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO temp.TEMP_MovPostura (ID, Data, Ora, TipoMov, Note, "
                       "ProdCliFor, IDProdCliFor, Lotto, IDMov, IDDocumento, IDPostura, Postura, "
                       "Quantita, Carico, Scarico) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?)",
                       -1, &ins, nullptr);
    qint64 saldo = 0;
    int id = 0;
    const QByteArray tipo("OLIO DA MOLENDA");
    const QByteArray postura_("POSTURA");
    for (const Riga &r : righe) {
        const QByteArray data = r.data.toUtf8();
        const QByteArray testo = r.valori.value(0).toString().toUtf8();
        const QByteArray nome =
            (r.valori.value(4).toString() + QLatin1Char(' ') + r.valori.value(5).toString())
                .toUtf8();
        const qint64 kg = r.valori.value(2).toLongLong();
        saldo += kg;
        sqlite3_bind_int(ins, 1, ++id);
        sqlite3_bind_text(ins, 2, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(ins, 3);
        sqlite3_bind_text(ins, 4, tipo.constData(), int(tipo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, "", 0, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 6, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(ins, 7);
        sqlite3_bind_text(ins, 8, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(ins, 9);
        sqlite3_bind_null(ins, 10);
        sqlite3_bind_null(ins, 11);
        sqlite3_bind_text(ins, 12, postura_.constData(), int(postura_.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(ins, 13, saldo);
        sqlite3_bind_int64(ins, 14, kg);
        sqlite3_bind_null(ins, 15);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_posture"));
    try {
        auto db = db::Database::open(bench::StagionePosture(cartella, lotti));
        // The fullest tank among those of `Posture` (rows naming no tank, 0 among them, have no
        // ledger).
        const qint32 postura = qint32(
            db->scalar(QStringLiteral(
                           "SELECT p FROM (SELECT IDPostura AS p FROM Movimenti UNION ALL SELECT "
                           "IDPosturaScarico FROM Movimenti UNION ALL SELECT IDPosturaMolenda "
                           "FROM Movimenti UNION ALL SELECT IDPostura FROM DDTVenditaOlioPosture "
                           "UNION ALL SELECT IDPostura FROM FattureVenditaOlio_Tab UNION ALL "
                           "SELECT IDPosturaS FROM TrasferimentoOlio UNION ALL SELECT IDPosturaC "
                           "FROM TrasferimentoOlio UNION ALL SELECT IDPostura FROM DocAcquisto "
                           "UNION ALL SELECT IDPostura FROM RicevuteAcquistoOlio UNION ALL SELECT "
                           "IDPostura FROM DocAcquistoOlioTerzi_Tab) WHERE p IN (SELECT ID FROM "
                           "Posture) GROUP BY p ORDER BY COUNT(*) DESC LIMIT 1"))
                .toLongLong());
        MessaggiMuti messaggi;
        size_t righe = 0;
        // The ledger makes its work table on first use; the raw side writes into that table.
        RegistroPostura::Carica(*db, postura, RegistroPostura::Genere::Tutti, messaggi);
        bench::intestazione("Registro movimenti della postura");
        const auto c = bench::confronta(
            "Registro della postura più piena", 15,
            [&] {
                righe =
                    RegistroPostura::Carica(*db, postura, RegistroPostura::Genere::Tutti, messaggi)
                        .movimenti.size();
            },
            [&] { registroGrezzo(db->handle(), postura); });
        std::printf("\nPostura %d, %zu righe\n", postura, righe);
        bench::entroObiettivo("Registro della postura più piena", c);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
