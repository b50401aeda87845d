// Times the telematic register on the shared synthetic season (50,000 lots, 5,000 producers),
// with a fifth of the lots on the mill's own account and half of those bought, each step beside
// raw SQLite doing the same reads and writes:
// - the run with every box of the mill ticked over the season and over its busiest week;
// - the preview over about four staged rows per lot: opening (count, first screen) and
//   "Deseleziona Tutti";
// - the export of the busiest week's rows (validation, encoding, file), and of the season;
// - the subject preparation with every subject unsent;
// - the peak resident memory the run over the season and the season's export add to a process
//   of their own that has only opened the archive, each under 300 MB whatever the season's size.
// It also prints how many statements a run executes for one day, a week and the season. The
// run over the season and over its busiest week, and the statements, again on the pomace
// plant's season with every box of the plant ticked; and, for each writer of either mode run
// alone over the season, the rows it stages by operation code, so that a writer staging
// nothing is seen.
// Targets: within 3x raw each; the preview, which the clerk works in, under 100 ms. The runs and
// the exports are batch work with a progress bar and are held to their ratio, the week's export
// (no raw side: validating and encoding are the program's own) to a second.
//
// Usage: bench_sian [lots] [folder] [--export | --preview] [boxes...] (check box names such as
// ChkAP; every box of the mill when none is named; the raw side still reads every source table, so
// that only the step's times then compare). With --export only the memory figures and the exports
// run: the week's export checked against its second without the runs beside raw SQLite; with
// --preview only one run over the season, then the preview and the subjects.
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/db/DataSource.h"
#include "foundation/db/Database.h"
#include "sian/FileSian.h"
#include "sian/InviiAnagrafici.h"
#include "sian/RegistroOli.h"
#include "sian/TracciatiSian.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Volte = 5;

void completa(db::Database &db)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE InfoFrantoio SET ID_DEPOSITO = '12345', CF = "
                              "'01234567890', CFCuaa = 1"));
    db.execute(QStringLiteral("UPDATE Movimenti SET ClienteID = 0 WHERE NMovimento % 5 = 0"));
    db.execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 1, NDocAcquistoOlive = "
                              "NMovimento, CodVenditoreOlive = (SELECT MIN(Codice) FROM "
                              "Fornitori) WHERE NMovimento % 10 = 0"));
    for (const char *t : {"Produttori", "\"Clienti Esterni\"", "Fornitori", "Sansifici"})
        db.execute(QStringLiteral("UPDATE %1 SET TrasmessoSIAN = 0").arg(QLatin1String(t)));
    tx.commit();
}

volatile double pozzo = 0;
int istruzioni = 0;

// The most a season-long step may add to the resident memory of the process, whatever the
// season's size.
constexpr long LimiteMemoriaKb = 300 * 1024;

// A figure of /proc/self/status in kB ("VmHWM"), -1 where it cannot be read.
long statoKb(const QByteArray &campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith(campo + ':'))
            return riga.mid(campo.size() + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// What `lavoro` adds at its peak to the resident memory of the process, in kB: the kernel's
// high-water mark, brought down to the memory resident before the step, read after it; -1 when
// either cannot be read.
long piccoKb(const std::function<void()> &lavoro)
{
    const long prima = bench::memoriaKb();
    QFile azzera(QStringLiteral("/proc/self/clear_refs"));
    if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
        std::fprintf(stderr, "The peak of resident memory cannot be reset: the figure counts "
                             "any earlier peak.\n");
    azzera.close();
    lavoro();
    const long picco = statoKb("VmHWM");
    std::printf("resident memory %ld kB before, peak %ld kB\n", prima, picco);
    if (prima < 0 || picco < 0)
        return -1;
    // The reset peak is the memory resident at the reset, which may lie a few pages under the
    // figure read just before it: a step that adds nothing reads as nothing, not as less.
    return std::max(0L, picco - prima);
}

const char *const MemoriaApparte = "--memoria";
const char *const PiccoCorsa = "PICCO_CORSA";
const char *const PiccoEsportazione = "PICCO_ESPORTAZIONE";

// The peaks of the run over the season and of its export, measured by a fresh run of this
// program on the same season (with MemoriaApparte): its lines are shown, its two figures
// returned (-1 for one it did not give).
std::pair<long, long> piccoApparte(int lotti, const QString &cartella, const QStringList &caselle)
{
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(
        QCoreApplication::applicationFilePath(),
        QStringList{QString::number(lotti), cartella, QString::fromLatin1(MemoriaApparte)} +
            caselle);
    figlio.waitForFinished(-1);
    std::pair<long, long> picchi{-1, -1};
    for (const QByteArray &riga : figlio.readAllStandardOutput().split('\n')) {
        if (riga.startsWith(PiccoCorsa))
            picchi.first = riga.mid(int(std::strlen(PiccoCorsa))).trimmed().toLong();
        else if (riga.startsWith(PiccoEsportazione))
            picchi.second = riga.mid(int(std::strlen(PiccoEsportazione))).trimmed().toLong();
        else if (!riga.isEmpty())
            std::printf("%s\n", riga.constData());
    }
    if (figlio.exitStatus() != QProcess::NormalExit || figlio.exitCode() != 0)
        std::fprintf(stderr, "The run measuring memory apart ended with %d.\n", figlio.exitCode());
    return picchi;
}

// Counts the statements a run executes, the staging insert (one prepared statement, run once
// per record) aside.
int conta(unsigned, void *, void *p, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
    if (!sql || std::strncmp(sql, "INSERT INTO temp.RegistroOliTel", 31) != 0)
        ++istruzioni;
    return 0;
}

// The staged rows as SQLite holds them, for the raw side to insert again: packed one after the
// other, each value a type byte and its bytes (a 64-bit integer or double, or a text's length
// and UTF-8 bytes; nothing for Null), so that a season's rows take a few hundred bytes each
// instead of a value object per column.
struct RigheGrezze
{
    int colonne = 0;
    std::string dati;
};

void aggiungiByte(std::string &dati, const void *p, std::size_t n)
{
    dati.append(static_cast<const char *>(p), n);
}

// The rows the run staged, read back once (untimed) so that the raw side inserts the very same
// values, column by column.
RigheGrezze righeStaged(sqlite3 *h)
{
    const QByteArray sql =
        "SELECT " +
        TracciatiSian::colonne(TracciatiSian::Tracciato::Operazioni).join(", ").toUtf8() +
        " FROM temp.RegistroOliTel ORDER BY rowid";
    bench::QueryGrezza st(h, sql.constData());
    RigheGrezze righe;
    righe.colonne = st.columnCount();
    while (st.next()) {
        for (int c = 0; c < st.columnCount(); ++c) {
            const char tipo = static_cast<char>(sqlite3_column_type(st.handle(), c));
            righe.dati += tipo;
            if (tipo == SQLITE_INTEGER) {
                const qint64 v = sqlite3_column_int64(st.handle(), c);
                aggiungiByte(righe.dati, &v, sizeof v);
            } else if (tipo == SQLITE_FLOAT) {
                const double v = sqlite3_column_double(st.handle(), c);
                aggiungiByte(righe.dati, &v, sizeof v);
            } else if (tipo != SQLITE_NULL) {
                const auto *t = sqlite3_column_text(st.handle(), c);
                const quint32 n = static_cast<quint32>(sqlite3_column_bytes(st.handle(), c));
                aggiungiByte(righe.dati, &n, sizeof n);
                aggiungiByte(righe.dati, t, n);
            }
        }
    }
    return righe;
}

// The staging on the raw API: the staging table's twin (its columns, its index on `id`, its send
// marks) emptied and the run's own staged rows inserted again, value by value, with one
// prepared insert in one transaction, the marks reset as the run resets them.
void stagingGrezzo(sqlite3 *h, const RigheGrezze &righe)
{
    // The staging table's columns with their declared types.
    bench::esegui(h, "CREATE TEMP TABLE IF NOT EXISTS grezzo AS SELECT * FROM "
                     "temp.RegistroOliTel WHERE 0");
    // The index and the send marks the run keeps beside its staged rows.
    bench::esegui(h, "CREATE INDEX IF NOT EXISTS temp.grezzo_id ON grezzo (id)");
    bench::esegui(h, "CREATE TEMP TABLE IF NOT EXISTS grezzo_invio (riga INTEGER PRIMARY KEY)");
    const QStringList &colonne = TracciatiSian::colonne(TracciatiSian::Tracciato::Operazioni);
    QByteArray sql = "INSERT INTO temp.grezzo (" + colonne.join(", ").toUtf8() + ") VALUES (?";
    for (int i = 1; i < colonne.size(); ++i)
        sql += ", ?";
    sql += ")";
    bench::esegui(h, "BEGIN");
    bench::esegui(h, "DELETE FROM temp.grezzo");
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &ins, nullptr);
    const char *p = righe.dati.data();
    const char *const fine = p + righe.dati.size();
    while (p < fine) {
        for (int c = 1; c <= righe.colonne; ++c) {
            const char tipo = *p++;
            if (tipo == SQLITE_INTEGER) {
                qint64 v;
                std::memcpy(&v, p, sizeof v);
                p += sizeof v;
                sqlite3_bind_int64(ins, c, v);
            } else if (tipo == SQLITE_FLOAT) {
                double v;
                std::memcpy(&v, p, sizeof v);
                p += sizeof v;
                sqlite3_bind_double(ins, c, v);
            } else if (tipo == SQLITE_NULL) {
                sqlite3_bind_null(ins, c);
            } else {
                quint32 n;
                std::memcpy(&n, p, sizeof n);
                p += sizeof n;
                sqlite3_bind_text(ins, c, p, static_cast<int>(n), SQLITE_STATIC);
                p += n;
            }
        }
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    bench::esegui(h, "DELETE FROM temp.grezzo_invio");
    bench::esegui(h, "INSERT INTO temp.grezzo_invio VALUES (0)");
    bench::esegui(h, "COMMIT");
}

// A raw read and how many periods it binds (?1 and ?2 once each, the first day and the day
// after the last).
using LetturaGrezza = std::pair<const char *, int>;

// What a run with every box ticked reads whole, in either mode: the subjects and the tanks.
const LetturaGrezza Anagrafiche[] = {
    {"SELECT Codice, CodiceSoggettoSIAN, Cognome, Nome, NULL, Stabilimento, NULL FROM "
     "Fornitori ORDER BY rowid",
     0},
    {"SELECT Codice, CodiceSoggettoSIAN, NULL, NULL, NULL, NULL, NULL FROM Produttori "
     "ORDER BY rowid",
     0},
    {"SELECT Codice, CodiceSoggettoSIAN, RagioneS, NULL, NULL, Stabilimento, PIVA FROM "
     "\"Clienti Esterni\" ORDER BY rowid",
     0},
    {"SELECT Codice, CodiceSoggettoSIAN, RagioneS, NULL, NULL, NULL, NULL FROM Sansifici "
     "ORDER BY rowid",
     0},
    {"SELECT ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO FROM Posture ORDER BY "
     "rowid",
     0},
};

// The oil documents and tank operations of the period, read alike in either mode.
const LetturaGrezza DocumentiOlio[] = {
    {"SELECT d.Data, d.NDOC, COALESCE(strftime('%H:%M:%S', d.Ora), d.Ora), d.Causale, "
     "d.IDClienteEsterno, "
     "COALESCE(d.CONTOLAVORAZIONE, 0) <> 0, t.IDPostura, t.Qta, t.Lotto "
     "FROM DocAcquistoOlioTerzi d JOIN DocAcquistoOlioTerzi_Tab t ON t.IDDoc = d.ID "
     "WHERE d.Data >= ?1 AND d.Data < ?2 ORDER BY substr(d.Data, 1, 10), t.rowid",
     1},
    {"SELECT d.Data, d.NDDT, COALESCE(strftime('%H:%M:%S', d.Ora), d.Ora), d.IdClienteEsterno, "
     "d.CausaleScarico, "
     "p.IDPostura, p.Quantita, p.Lotto, d.LOTTO, d.IDPOSTURADEST "
     "FROM \"DDT Vendita Olio\" d JOIN DDTVenditaOlioPosture p ON p.IDDDT = d.ID "
     "WHERE d.Data >= ?1 AND d.Data < ?2 ORDER BY substr(d.Data, 1, 10), p.rowid",
     1},
    {"SELECT f.Data, f.NFattura, COALESCE(strftime('%H:%M:%S', f.Ora), f.Ora), f.TipoDoc, "
     "f.IDClienteEsterno, "
     "t.IDPostura, t.Qta, t.Lotto FROM FattureVenditaOlio f JOIN FattureVenditaOlio_Tab t "
     "ON t.IDFattura = f.ID WHERE f.Data >= ?1 AND f.Data < ?2 AND t.Immediata = 'SI' "
     "ORDER BY substr(f.Data, 1, 10), t.rowid",
     1},
    {"SELECT Data, COALESCE(strftime('%H:%M:%S', Ora), Ora), CAUSALE, IDPosturaS, IDPosturaC, "
     "Quantita, Lotto, "
     "VecchioTipoOlio, NuovoTipoOlio FROM TrasferimentoOlio WHERE Data >= ?1 AND Data < ?2 "
     "ORDER BY substr(Data, 1, 10), rowid",
     1},
};

// Every read of `letture` over [dal, al], every column converted as the database layer does.
void leggiGrezze(sqlite3 *h, std::span<const LetturaGrezza> letture, const QDate &dal,
                 const QDate &al)
{
    const QByteArray a = dal.toString(Qt::ISODate).toUtf8();
    const QByteArray b = al.addDays(1).toString(Qt::ISODate).toUtf8();
    for (const auto &[sql, periodi] : letture) {
        bench::QueryGrezza st(h, sql);
        if (periodi) {
            sqlite3_bind_text(st.handle(), 1, a.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st.handle(), 2, b.constData(), -1, SQLITE_STATIC);
        }
        while (st.next())
            for (int c = 0; c < st.columnCount(); ++c)
                pozzo = pozzo + st.value(c).isNull();
    }
}

// The same reads and writes as the run with every box ticked, on the raw API: one query per
// source table over the period with the columns and joins the run's reads have, every column
// converted as the database layer converts it; then the staging table's twin emptied and the
// run's own staged rows inserted again, value by value, with one prepared insert in one
// transaction.
void runGrezzo(sqlite3 *h, const QDate &dal, const QDate &al, const RigheGrezze &righe)
{
    static const LetturaGrezza lotti[] = {
        {"SELECT m.\"Data Entrata\", m.\"Data Molitura\", m.NMovimento, m.ClienteID, "
         "COALESCE(strftime('%H:%M:%S', m.OraEntrata), m.OraEntrata), "
         "COALESCE(strftime('%H:%M:%S', m.OraMolitura), m.OraMolitura), "
         "m.QualitaOliveID, m.\"Kg Olive\", "
         "COALESCE(m.OliveAcquistate, 0) <> 0, m.CodVenditoreOlive, "
         "m.TipoOlive, "
         "m.NDocAcquistoOlive, d.NDoc, d.DATADOC, r.NRicevuta, r.Data, "
         "m.IDPostura, "
         "m.\"Kg Olio\", m.QuantitaBollettaCDeposito, m.Molenda, "
         "m.IDPosturaMolenda, "
         "m.OlioAcquistato, m.DataAcquistoOlio, COALESCE(strftime('%H:%M:%S', "
         "m.OraAcquistoOlio), m.OraAcquistoOlio), "
         "da.rowid IS NOT NULL OR ra.rowid IS NOT NULL, "
         "CASE WHEN da.rowid IS NOT NULL THEN da.NDOC ELSE ra.NRicevuta END, "
         "CASE WHEN da.rowid IS NOT NULL THEN da.DATADOC ELSE ra.Data END, "
         "CASE WHEN da.rowid IS NOT NULL THEN da.IDPostura ELSE ra.IDPostura "
         "END, "
         "m.Nocciolino, m.rowid FROM Movimenti m "
         "LEFT JOIN DocAcquistoOlive d ON m.ClienteID = 0 AND "
         "COALESCE(m.OliveAcquistate, 0) "
         "<> 0 AND d.rowid = (SELECT MIN(x.rowid) FROM DocAcquistoOlive x "
         "WHERE x.NMovimento = "
         "m.NMovimento) "
         "LEFT JOIN RicevuteAcquistoOlive r ON m.ClienteID = 0 AND "
         "COALESCE(m.OliveAcquistate, 0) <> 0 AND r.rowid = (SELECT "
         "MIN(y.rowid) FROM "
         "RicevuteAcquistoOlive y WHERE y.NRicevuta = m.NDocAcquistoOlive) "
         "LEFT JOIN DocAcquisto da ON m.OlioAcquistato > 0 AND da.IDMovimento "
         "= m.NMovimento "
         "LEFT JOIN RicevuteAcquistoOlio ra ON m.OlioAcquistato > 0 AND "
         "ra.IDMovimento = "
         "m.NMovimento "
         "WHERE (m.\"Data Entrata\" >= ?1 AND m.\"Data Entrata\" < ?2) OR "
         "(m.\"Data Molitura\" >= ?1 AND m.\"Data Molitura\" < ?2) OR "
         "(m.DataAcquistoOlio >= ?1 AND m.DataAcquistoOlio < ?2) "
         "ORDER BY m.rowid, da.rowid, ra.rowid",
         1},
        {"SELECT s.DataScarico, s.NMovimento, COALESCE(strftime('%H:%M:%S', s.Ora), s.Ora), "
         "s.NDDT, s.Olio, "
         "COALESCE(s.RITIROIMMEDIATO, 0) <> 0, s.QualitaOliveID, m.NMovimento IS NOT NULL, "
         "m.ClienteID, m.TipoOlio, m.TipoOlive, COALESCE(m.MolituraFreddo, 0) <> 0, "
         "COALESCE(m.PSF, 0) <> 0, m.IDPosturaScarico, s.rowid FROM Movimenti_Scarico s "
         "LEFT JOIN Movimenti m ON m.NMovimento = s.NMovimento WHERE s.DataScarico >= ?1 AND "
         "s.DataScarico < ?2 ORDER BY substr(s.DataScarico, 1, 10), s.rowid, m.rowid",
         1},
    };
    static const LetturaGrezza sansa[] = {
        {"SELECT Data, NDDT, COALESCE(strftime('%H:%M:%S', Ora), Ora), IdSansificio, "
         "CausaleScarico, QuantitaAccertata, "
         "COALESCE(CTerzi, 0) <> 0 FROM DDTScaricoSansa WHERE Data >= ?1 AND Data < ?2 "
         "ORDER BY substr(Data, 1, 10), rowid",
         1},
    };
    bench::esegui(h, "BEGIN");
    leggiGrezze(h, Anagrafiche, dal, al);
    leggiGrezze(h, lotti, dal, al);
    leggiGrezze(h, DocumentiOlio, dal, al);
    leggiGrezze(h, sansa, dal, al);
    bench::esegui(h, "COMMIT");
    stagingGrezzo(h, righe);
}

// The statements that stage the subjects, as the program ran them (taken from its trace), for
// the raw side to run the same.
std::vector<std::string> istruzioniSoggetti;

int registraSoggetti(unsigned, void *, void *p, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(p));
    if (sql && std::strncmp(sql, "INSERT INTO temp.SianAnagrafiche", 32) == 0)
        istruzioniSoggetti.emplace_back(sql);
    return 0;
}

// The subject preparation on the raw API: the setting, then in one transaction the staging
// table emptied and each register's unsent subjects staged by the program's own statement
// (the company, the kind, whether the VAT number is sent, the table), then every staged row
// read back once, each value taken as the engine holds it (its type, then its number or its
// text's bytes), as the program reads them.
void soggettiGrezzi(sqlite3 *h, bench::StatementiGrezzi &grezzi)
{
    const char *const tabelle[][2] = {
        {"Produttori", "OL"}, {"Clienti Esterni", "CL"}, {"Fornitori", "FO"}, {"Sansifici", "CL"}};
    bench::esegui(h, "BEGIN");
    const QVariant ignora = grezzi.corri("SELECT SianIgnoraPIVA FROM Parametri ORDER BY rowid "
                                         "LIMIT 1");
    bench::esegui(h, "DELETE FROM temp.SianAnagrafiche");
    for (std::size_t i = 0; i < istruzioniSoggetti.size(); ++i)
        grezzi.corri(istruzioniSoggetti[i].c_str(),
                     {QStringLiteral("01234567890"), QString::fromLatin1(tabelle[i][1]),
                      i == 3 || ignora.toInt() == 0 ? 1 : 0, QString::fromLatin1(tabelle[i][0])});
    bench::esegui(h, "COMMIT");
    const QStringList &colonne = TracciatiSian::colonne(TracciatiSian::Tracciato::Anagrafiche);
    const QByteArray sql = "SELECT " + colonne.join(QStringLiteral(", ")).toUtf8() +
                           " FROM temp.SianAnagrafiche ORDER BY rowid";
    bench::QueryGrezza q(h, sql.constData());
    while (q.next())
        for (int c = 0; c < q.columnCount(); ++c) {
            const int tipo = sqlite3_column_type(q.handle(), c);
            if (tipo == SQLITE_INTEGER)
                pozzo = pozzo + double(sqlite3_column_int64(q.handle(), c));
            else if (tipo == SQLITE_FLOAT)
                pozzo = pozzo + sqlite3_column_double(q.handle(), c);
            else if (tipo != SQLITE_NULL) {
                const unsigned char *testo = sqlite3_column_text(q.handle(), c);
                pozzo = pozzo + sqlite3_column_bytes(q.handle(), c) + (testo != nullptr);
            }
        }
}

QSet<QString> caselleScelte;

RegistroOli::Opzioni opzioni(const QDate &dal, const QDate &al)
{
    RegistroOli::Opzioni o;
    o.dal = dal.toString(QStringLiteral("dd/MM/yyyy"));
    o.al = al.toString(QStringLiteral("dd/MM/yyyy"));
    o.numeroIniziale = QStringLiteral("1");
    o.spuntate = caselleScelte;
    if (!o.spuntate.isEmpty())
        return o;
    // Every box the mill runs.
    for (const RegistroOli::Causale &c : RegistroOli::Causali())
        if (c.ordineFrantoio > 0 && c.scrittore)
            o.spuntate.insert(QString::fromLatin1(c.casella));
    o.testata = {QStringLiteral("01234567890"), QStringLiteral("12345")};
    return o;
}

// The pomace plant's season and the rows each writer stages.

// Every box the mode runs, with the head of the window.
RegistroOli::Opzioni opzioniDelModo(const QDate &dal, const QDate &al, bool sansificio)
{
    RegistroOli::Opzioni o;
    o.dal = dal.toString(QStringLiteral("dd/MM/yyyy"));
    o.al = al.toString(QStringLiteral("dd/MM/yyyy"));
    o.numeroIniziale = QStringLiteral("1");
    o.sansificio = sansificio;
    o.testata = {QStringLiteral("01234567890"), QStringLiteral("12345")};
    for (const RegistroOli::Causale &c : RegistroOli::Causali())
        if ((sansificio ? c.ordineSansificio : c.ordineFrantoio) > 0 && c.scrittore)
            o.spuntate.insert(QString::fromLatin1(c.casella));
    return o;
}

// Each writer of the mode run alone over the period: the rows it stages, by operation code,
// and the messages it gives. Returns the writers that staged nothing.
QStringList righePerScrittore(db::Database &db, const QDate &dal, const QDate &al, bool sansificio)
{
    std::printf("\nRows staged over the season by each writer alone (%s):\n",
                sansificio ? "pomace plant" : "mill");
    QStringList vuoti;
    for (const RegistroOli::Causale &c : RegistroOli::Causali()) {
        if ((sansificio ? c.ordineSansificio : c.ordineFrantoio) == 0 || !c.scrittore)
            continue;
        RegistroOli::Opzioni o = opzioniDelModo(dal, al, sansificio);
        o.spuntate = {QString::fromLatin1(c.casella)};
        const RegistroOli::Esito e = RegistroOli::Genera(db, o);
        QStringList codici;
        auto st = db.query(QStringLiteral("SELECT codice_operazione, COUNT(*) FROM "
                                          "temp.RegistroOliTel GROUP BY 1 ORDER BY 1"));
        while (st.next())
            codici << QStringLiteral("%1 %2")
                          .arg(st.value(0).toString())
                          .arg(st.value(1).toLongLong());
        std::printf("  %-9s %8d rows, %7lld messages  %s\n", c.didascalia, e.righe,
                    static_cast<long long>(e.messaggi.size()),
                    qPrintable(codici.join(QStringLiteral(", "))));
        if (e.righe == 0)
            vuoti << QString::fromLatin1(c.didascalia);
    }
    std::printf("Writers staging nothing: %s\n",
                vuoti.isEmpty() ? "none" : qPrintable(vuoti.join(QStringLiteral(", "))));
    return vuoti;
}

// The same reads and writes as a pomace plant's run with every box ticked, on the raw API: the
// subjects and tanks, the movements without the olive purchase documents (no writer of the
// plant reads them), the oil documents and tank operations, the bought pomace weighings and
// the pomace sales; then the run's own staged rows staged again.
void runGrezzoSansificio(sqlite3 *h, const QDate &dal, const QDate &al, const RigheGrezze &righe)
{
    static const LetturaGrezza lotti[] = {
        {"SELECT m.\"Data Entrata\", m.\"Data Molitura\", m.NMovimento, m.ClienteID, "
         "COALESCE(strftime('%H:%M:%S', m.OraEntrata), m.OraEntrata), "
         "COALESCE(strftime('%H:%M:%S', m.OraMolitura), m.OraMolitura), m.QualitaOliveID, "
         "m.\"Kg Olive\", COALESCE(m.OliveAcquistate, 0) <> 0, m.CodVenditoreOlive, m.TipoOlive, "
         "m.NDocAcquistoOlive, NULL, NULL, NULL, NULL, m.IDPostura, m.\"Kg Olio\", "
         "m.QuantitaBollettaCDeposito, m.Molenda, m.IDPosturaMolenda, m.OlioAcquistato, "
         "m.DataAcquistoOlio, COALESCE(strftime('%H:%M:%S', m.OraAcquistoOlio), "
         "m.OraAcquistoOlio), da.rowid IS NOT NULL OR ra.rowid IS NOT NULL, "
         "CASE WHEN da.rowid IS NOT NULL THEN da.NDOC ELSE ra.NRicevuta END, "
         "CASE WHEN da.rowid IS NOT NULL THEN da.DATADOC ELSE ra.Data END, "
         "CASE WHEN da.rowid IS NOT NULL THEN da.IDPostura ELSE ra.IDPostura END, "
         "m.Nocciolino, m.rowid FROM Movimenti m "
         "LEFT JOIN DocAcquisto da ON m.OlioAcquistato > 0 AND da.IDMovimento = m.NMovimento "
         "LEFT JOIN RicevuteAcquistoOlio ra ON m.OlioAcquistato > 0 AND "
         "ra.IDMovimento = m.NMovimento "
         "WHERE (m.\"Data Entrata\" >= ?1 AND m.\"Data Entrata\" < ?2) OR "
         "(m.\"Data Molitura\" >= ?1 AND m.\"Data Molitura\" < ?2) OR "
         "(m.DataAcquistoOlio >= ?1 AND m.DataAcquistoOlio < ?2) "
         "ORDER BY m.rowid, da.rowid, ra.rowid",
         1},
    };
    static const LetturaGrezza acquisti[] = {
        {"SELECT \"Data Entrata\", Nmovimento, COALESCE(strftime('%H:%M:%S', OraEntrata), "
         "OraEntrata), \"Kg Olive\", OliveAcquistate_CodiceFornitore, "
         "OliveAcquistate_NumeroDoc, OliveAcquistate_DataDoc FROM Movimenti_Carico "
         "WHERE \"Data Entrata\" >= ?1 AND \"Data Entrata\" < ?2 AND CodProduttore = 0 AND "
         "COALESCE(OliveAcquistate, 0) <> 0 ORDER BY substr(\"Data Entrata\", 1, 10), rowid",
         1},
        {"SELECT Data, Numero, COALESCE(strftime('%H:%M:%S', Ora), Ora), ClienteId, Quantita "
         "FROM DocVenditaOlive WHERE Data >= ?1 AND Data < ?2 "
         "ORDER BY substr(Data, 1, 10), rowid",
         1},
    };
    bench::esegui(h, "BEGIN");
    leggiGrezze(h, Anagrafiche, dal, al);
    leggiGrezze(h, lotti, dal, al);
    leggiGrezze(h, DocumentiOlio, dal, al);
    leggiGrezze(h, acquisti, dal, al);
    bench::esegui(h, "COMMIT");
    stagingGrezzo(h, righe);
}

// The rows of each writer on the mill's season `db`, then the run with every box ticked on the
// pomace plant's season (kept in its own folder, so that its working copy is its own) over the
// season and its busiest week beside raw SQLite, its statements, and the rows of each of its
// writers.
void sansificioERighePerScrittore(db::Database &db, QDate dal, QDate al, const QString &cartella,
                                  int lotti)
{
    righePerScrittore(db, dal, al, false);

    bench::OpzioniStagione variante;
    variante.lotti = lotti;
    variante.sansificio = true;
    const QString modello = bench::stagioneInCartella(
        QDir(cartella).filePath(QStringLiteral("sansificio")), "sian", variante, completa);
    auto ds = db::Database::open(bench::copiaDiLavoro(modello));
    sqlite3 *h = ds->handle();
    const auto giorno = [&ds](const char *sql) {
        return QDate::fromString(ds->scalar(QString::fromLatin1(sql)).toString(), Qt::ISODate);
    };
    dal = giorno("SELECT MIN(substr(\"Data Entrata\", 1, 10)) FROM Movimenti");
    al = giorno("SELECT MAX(substr(\"Data Entrata\", 1, 10)) FROM Movimenti");
    const QDate picco = QDate::fromString(
        ds->scalar(QStringLiteral("SELECT substr(\"Data Entrata\", 1, 10) AS g FROM Movimenti "
                                  "WHERE ClienteID = 0 GROUP BY g ORDER BY COUNT(*) DESC LIMIT 1"))
            .toString(),
        Qt::ISODate);
    const QDate settimana = picco.addDays(-3), fineSettimana = picco.addDays(3);
    RegistroOli::Genera(*ds, opzioniDelModo(dal, al, true));
    const RigheGrezze righeStagione = righeStaged(h);
    RegistroOli::Genera(*ds, opzioniDelModo(settimana, fineSettimana, true));
    const RigheGrezze righeSettimana = righeStaged(h);
    bench::intestazione("Generation run of the pomace plant (every box of the plant)");
    const auto stagione = bench::confronta(
        "Pomace plant: run over the season", 3,
        [&] { pozzo = pozzo + RegistroOli::Genera(*ds, opzioniDelModo(dal, al, true)).righe; },
        [&] { runGrezzoSansificio(h, dal, al, righeStagione); });
    bench::entroRapporto("Pomace plant: run over the season", stagione);
    const auto settimanale = bench::confronta(
        "Pomace plant: run over the busiest week", Volte,
        [&] {
            pozzo = pozzo +
                    RegistroOli::Genera(*ds, opzioniDelModo(settimana, fineSettimana, true)).righe;
        },
        [&] { runGrezzoSansificio(h, settimana, fineSettimana, righeSettimana); });
    bench::entroRapporto("Pomace plant: run over the busiest week", settimanale);
    for (const auto &[nome, da, a] :
         {std::tuple{"day", picco, picco}, std::tuple{"week", settimana, fineSettimana},
          std::tuple{"season", dal, al}}) {
        istruzioni = 0;
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &conta, nullptr);
        RegistroOli::Genera(*ds, opzioniDelModo(da, a, true));
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        std::printf("Pomace plant: statements of a run over a %s (the per-record insert aside): "
                    "%d\n",
                    nome, istruzioni);
    }
    righePerScrittore(*ds, dal, al, true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_sian"));
    bool soloEsportazione = false;
    bool soloMemoria = false;
    bool soloAnteprima = false;
    QStringList caselle;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0) {
            soloEsportazione = true;
        } else if (std::strcmp(argv[i], "--preview") == 0) {
            soloAnteprima = true;
        } else if (std::strcmp(argv[i], MemoriaApparte) == 0) {
            soloMemoria = true;
        } else {
            caselleScelte.insert(QString::fromLocal8Bit(argv[i]));
            caselle << QString::fromLocal8Bit(argv[i]);
        }
    }
    try {
        const QString modello = bench::stagioneInCartella(cartella, "sian", lotti, completa);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        sqlite3 *h = db->handle();
        const QDate dal = QDate::fromString(
            db->scalar(QStringLiteral("SELECT MIN(substr(\"Data Entrata\", 1, 10)) FROM Movimenti"))
                .toString(),
            Qt::ISODate);
        const QDate al = QDate::fromString(
            db->scalar(QStringLiteral("SELECT MAX(substr(\"Data Entrata\", 1, 10)) FROM Movimenti"))
                .toString(),
            Qt::ISODate);
        const QDate picco = QDate::fromString(
            db->scalar(QStringLiteral("SELECT substr(\"Data Entrata\", 1, 10) AS g FROM Movimenti "
                                      "WHERE ClienteID = 0 GROUP BY g ORDER BY COUNT(*) DESC "
                                      "LIMIT 1"))
                .toString(),
            Qt::ISODate);
        const QDate settimana = picco.addDays(-3), fineSettimana = picco.addDays(3);
        std::printf("Period %s - %s, busiest week %s - %s\n", qPrintable(dal.toString()),
                    qPrintable(al.toString()), qPrintable(settimana.toString()),
                    qPrintable(fineSettimana.toString()));
        // Memory first, on the archive just opened: what the run over the season and the
        // export of its rows add to the process at their peak.
        const QString file = QDir(cartella).filePath(QStringLiteral("export.txt"));
        const auto esporta = [&] {
            RegistroOli::Invio invio(*db);
            pozzo = pozzo + invio.problemi().size() + invio.salva(file).size();
        };
        // Each peak in a process of its own that has only opened the archive: in this one,
        // grown by what ran before, a run finds memory the allocator already holds.
        if (soloMemoria) {
            std::printf("%s %ld\n", PiccoCorsa, piccoKb([&] {
                            pozzo = pozzo + RegistroOli::Genera(*db, opzioni(dal, al)).righe;
                        }));
            std::printf("%s %ld\n", PiccoEsportazione, piccoKb(esporta));
            return 0;
        }
        // The preview over the rows the last run staged, and the subjects' preparation: 2 when
        // the run staged nothing.
        const auto anteprimaESoggetti = [&]() -> int {
            // About four staged rows per lot for the preview, each copy to be sent as the run
            // stages it.
            // (Boxes that stage nothing leave nothing to copy: named by their check box, "ChkAP".)
            if (RegistroOli::Conta(*db).righe == 0) {
                std::fprintf(stderr, "The chosen boxes staged nothing over the season.\n");
                return 2;
            }
            while (RegistroOli::Conta(*db).righe < 4LL * lotti)
                db->execute(QStringLiteral("INSERT INTO temp.RegistroOliTel SELECT * FROM "
                                           "temp.RegistroOliTel"));
            RegistroOli::SelezionaTutte(*db, true);
            bench::intestazione("Preview");
            // The preview's grid as the window opens it: the send mark, then the staged columns,
            // in id order.
            QStringList letti{QStringLiteral("rowid"), RegistroOli::Invia() + " AS invia"};
            for (const QString &c : TracciatiSian::colonne(TracciatiSian::Tracciato::Operazioni))
                if (c != QLatin1String("invia") && c != QLatin1String("id"))
                    letti << c;
            const QString sorgente =
                QStringLiteral("SELECT %1 FROM RegistroOliTel ORDER BY id").arg(letti.join(", "));
            const QByteArray perChiave =
                QStringLiteral("SELECT %1 FROM temp.RegistroOliTel WHERE rowid = ?")
                    .arg(letti.join(", "))
                    .toUtf8();
            // The count as RegistroOli::Conta reads it: the rows over the `id` index, the marks
            // from the exceptions alone.
            const char *const conteggio =
                "SELECT (SELECT COUNT(*) FROM temp.RegistroOliTel), (SELECT COUNT(*) FROM "
                "temp.RegistroOliTelInvio AS i WHERE i.riga <> 0 AND EXISTS (SELECT 1 FROM "
                "temp.RegistroOliTel AS r WHERE r.rowid = i.riga)), 0 IN temp.RegistroOliTelInvio";
            constexpr int Schermata = 40;
            // The rows the grid reads for the first screen: two blocks of 32 rows.
            constexpr size_t LetteDallaGriglia = 64;
            // The keys the grid's recordset reads at its opening: the first ones in id order, and
            // the count of the rest.
            constexpr int PrimeChiavi = 2048;
            // Opening: the count, the first keys in id order and the rows' count, and the first
            // screen's rows read by key.
            const auto apertura = bench::confronta(
                "Preview: count and first screen", Volte,
                [&] {
                    pozzo = pozzo + RegistroOli::Conta(*db).righe;
                    db::DataSource sorgenteAperta;
                    sorgenteAperta.setDatabase(db);
                    sorgenteAperta.setRecordSource(sorgente);
                    sorgenteAperta.refresh();
                    db::DataSourceModel grigliaAperta(&sorgenteAperta);
                    for (int r = 0; r < std::min(Schermata, grigliaAperta.rowCount()); ++r)
                        for (int c = 0; c < grigliaAperta.columnCount(); ++c)
                            pozzo = pozzo + grigliaAperta.data(grigliaAperta.index(r, c)).isNull();
                },
                [&] {
                    {
                        bench::QueryGrezza c(h, conteggio);
                        while (c.next())
                            pozzo = pozzo + c.intero(0) +
                                    (c.intero(2) != 0 ? c.intero(0) - c.intero(1) : c.intero(1));
                    }
                    std::vector<qint64> chiavi;
                    {
                        bench::QueryGrezza k(h,
                                             "SELECT _rowid_ FROM temp.RegistroOliTel ORDER BY id "
                                             "LIMIT ?");
                        k.bind(1, PrimeChiavi);
                        while (k.next())
                            chiavi.push_back(k.intero(0));
                        if (chiavi.size() == size_t(PrimeChiavi)) {
                            bench::QueryGrezza n(h, "SELECT COUNT(*) FROM temp.RegistroOliTel");
                            while (n.next())
                                pozzo = pozzo + n.intero(0);
                        }
                    }
                    bench::QueryGrezza q(h, perChiave.constData());
                    for (size_t i = 0; i < std::min(LetteDallaGriglia, chiavi.size()); ++i) {
                        q.reset();
                        q.bind(1, chiavi[i]);
                        while (q.next())
                            for (int c = 0; c < q.columnCount(); ++c)
                                pozzo = pozzo + q.value(c).isNull();
                    }
                });
            bench::entroObiettivo("Preview: count and first screen", apertura);
            // "Deseleziona Tutti" is the marks' change and the grid's first screen read again.
            // Both sides flip every row each round.
            db::DataSource griglia;
            griglia.setDatabase(db);
            griglia.setRecordSource(sorgente);
            griglia.refresh();
            db::DataSourceModel grigliaModello(&griglia);
            std::vector<qint64> primaSchermata, lette;
            for (int i = 0; i < std::min(Schermata, grigliaModello.rowCount()); ++i)
                primaSchermata.push_back(
                    grigliaModello.data(grigliaModello.index(i, 0)).toLongLong());
            for (int i = 0; i < std::min(int(LetteDallaGriglia), grigliaModello.rowCount()); ++i)
                lette.push_back(grigliaModello.data(grigliaModello.index(i, 0)).toLongLong());
            bool invia = false;
            const auto deseleziona = bench::confronta(
                "Preview: Deseleziona Tutti", Volte,
                [&] {
                    RegistroOli::SelezionaTutte(*db, invia = !invia);
                    griglia.rowsChanged();
                    for (int r = 0; r < int(primaSchermata.size()); ++r)
                        for (int c = 0; c < grigliaModello.columnCount(); ++c)
                            pozzo =
                                pozzo + grigliaModello.data(grigliaModello.index(r, c)).isNull();
                },
                [&] {
                    bench::esegui(h, "BEGIN");
                    bench::esegui(h, "DELETE FROM temp.RegistroOliTelInvio");
                    if ((invia = !invia))
                        bench::esegui(h, "INSERT INTO temp.RegistroOliTelInvio VALUES (0)");
                    bench::esegui(h, "COMMIT");
                    bench::QueryGrezza q(h, perChiave.constData());
                    for (qint64 k : lette) {
                        q.reset();
                        q.bind(1, k);
                        while (q.next())
                            for (int c = 0; c < q.columnCount(); ++c)
                                pozzo = pozzo + q.value(c).isNull();
                    }
                });
            bench::entroObiettivo("Preview: Deseleziona Tutti", deseleziona);
            // The grid's part of the click alone: its rows read again, against the query of every
            // key and the reset that a refresh of the data source costs.
            const auto primaSchermataLetta = [&] {
                for (int r = 0; r < int(primaSchermata.size()); ++r)
                    for (int c = 0; c < grigliaModello.columnCount(); ++c)
                        pozzo = pozzo + grigliaModello.data(grigliaModello.index(r, c)).isNull();
            };
            const bench::Tempi riletta = bench::misura(Volte, {}, [&] {
                griglia.rowsChanged();
                primaSchermataLetta();
            });
            const bench::Tempi rinnovata = bench::misura(Volte, {}, [&] {
                griglia.refresh();
                primaSchermataLetta();
            });
            std::printf("Preview grid after the click: rows read again %.1f / %.1f ms, data source "
                        "refreshed %.1f / %.1f ms (min / median)\n",
                        riletta.minimo, riletta.mediano, rinnovata.minimo, rinnovata.mediano);

            bench::intestazione("Subjects");
            InviiAnagrafici::PreparaTabelle(*db); // the staging table both sides refill
            // The program's staging statements, for the raw side to run the same.
            istruzioniSoggetti.clear();
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &registraSoggetti, nullptr);
            InviiAnagrafici::PreparaAnagrafiche(*db, "01234567890");
            sqlite3_trace_v2(h, 0, nullptr, nullptr);
            if (istruzioniSoggetti.size() != 4) {
                std::fprintf(stderr, "The subjects were staged by %zu statements, not 4.\n",
                             istruzioniSoggetti.size());
                return 2;
            }
            bench::StatementiGrezzi grezziSoggetti(h);
            const auto soggetti = bench::confronta(
                "Subject preparation, every subject unsent", 3,
                [&] {
                    pozzo = pozzo + InviiAnagrafici::PreparaAnagrafiche(*db, "01234567890").righe;
                },
                [&] { soggettiGrezzi(h, grezziSoggetti); });
            bench::entroObiettivo("Subject preparation, every subject unsent", soggetti);
            return 0;
        };
        if (soloAnteprima) {
            RegistroOli::Genera(*db, opzioni(dal, al));
            if (const int esito = anteprimaESoggetti(); esito != 0)
                return esito;
            return bench::esito();
        }
        bench::intestazione("Memory (peak resident memory above the open archive)");
        const auto picchi = piccoApparte(lotti, cartella, caselle);
        // A figure the run apart did not give misses its target.
        const auto misurato = [](long kb) {
            return kb < 0 ? LimiteMemoriaKb + 1 : kb;
        };
        bench::entroMemoria("Run over the season: memory", misurato(picchi.first), LimiteMemoriaKb);
        bench::entroMemoria("Export of the season: memory", misurato(picchi.second),
                            LimiteMemoriaKb);
        const auto esportazioni = [&] {
            RegistroOli::Genera(*db, opzioni(settimana, fineSettimana));
            // The office saves each export under a new name: the last round's file is removed
            // before the round, so that no round renames its file over a written one.
            bench::entroTempo("Export of the busiest week",
                              bench::misura(
                                  Volte, [&] { QFile::remove(file); }, esporta),
                              1000);
            RegistroOli::Genera(*db, opzioni(dal, al));
            std::printf("Export of the season: %.1f ms\n", bench::ms(esporta));
        };
        if (soloEsportazione) {
            bench::intestazione("Exports");
            esportazioni();
            return bench::esito();
        }

        // The rows each period stages, which the raw side stages too.
        RegistroOli::Genera(*db, opzioni(dal, al));
        const RigheGrezze righeStagione = righeStaged(h);
        RegistroOli::Genera(*db, opzioni(settimana, fineSettimana));
        const RigheGrezze righeSettimana = righeStaged(h);
        bench::intestazione("Generation run (every box of the mill)");
        const auto stagione = bench::confronta(
            "Run over the season", 3,
            [&] { pozzo = pozzo + RegistroOli::Genera(*db, opzioni(dal, al)).righe; },
            [&] { runGrezzo(h, dal, al, righeStagione); });
        bench::entroRapporto("Run over the season", stagione);
        const auto settimanale = bench::confronta(
            "Run over the busiest week", Volte,
            [&] {
                pozzo = pozzo + RegistroOli::Genera(*db, opzioni(settimana, fineSettimana)).righe;
            },
            [&] { runGrezzo(h, settimana, fineSettimana, righeSettimana); });
        bench::entroRapporto("Run over the busiest week", settimanale);

        for (const auto &[nome, da, a] :
             {std::tuple{"day", picco, picco}, std::tuple{"week", settimana, fineSettimana},
              std::tuple{"season", dal, al}}) {
            istruzioni = 0;
            sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &conta, nullptr);
            RegistroOli::Genera(*db, opzioni(da, a));
            sqlite3_trace_v2(h, 0, nullptr, nullptr);
            std::printf("Statements of a run over a %s (the per-record insert aside): %d\n", nome,
                        istruzioni);
        }

        // The export of the busiest week, and of the season.
        esportazioni();

        if (const int esito = anteprimaESoggetti(); esito != 0)
            return esito;

        sansificioERighePerScrittore(*db, dal, al, cartella, lotti);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
