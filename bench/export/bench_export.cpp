// Times the accounting export on the synthetic season (every subject given its account numbers,
// the parameters filled), each step beside raw SQLite doing the same reads:
// - the journal of the whole season, all seven kinds: subjects read once per register, the
//   detail rows in one ordered read per kind, both files written (the raw side writes the same
//   bytes to two files of its own), the documents marked in one transaction (every document
//   unmarked again, untimed, before each run);
// - the address book of every subject;
// - importing a file naming every subject, half of them with a new address (updates), half
//   with a new VAT number and fiscal code (new subjects); the raw side reads the registers and
//   makes the same writes, and the registers are put back, untimed, before each import.
// Both exports' raw sides compose their lines from the rows as they read them and write them a
// block at a time, as the program does.
// Targets: within 3x raw each (ratio only: long runs over a whole season); the peak memory of
// each export above the open archive under 300 MB, each measured in a process of its own.
//
// Usage: bench_export [lots] [folder]
#include "Confronto.h"
#include "MessaggiMuti.h"
#include "Stagione.h"

#include "export/GiornaleContabile.h"
#include "export/RubricaContabile.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Volte = 5;

void completa(db::Database &db)
{
    db::Transaction tx(db);
    for (const char *t : {"Produttori", "\"Clienti Esterni\"", "Fornitori", "Sansifici"})
        db.execute(QStringLiteral("UPDATE %1 SET CodPassepartout = CAST(Codice AS TEXT)")
                       .arg(QString::fromLatin1(t)));
    db.execute(QStringLiteral("UPDATE Produttori SET CodPassepartout_Fornitore = CAST(Codice AS "
                              "TEXT)"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Parametri_Passepartout")).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO Parametri_Passepartout DEFAULT VALUES"));
    QStringList set;
    for (const QString &c : GiornaleContabile::campiParametri())
        set << QStringLiteral("%1 = '%2'").arg(c, QString::number(400 + set.size()));
    db.execute(QStringLiteral("UPDATE Parametri_Passepartout SET ") +
               set.join(QStringLiteral(", ")));
    tx.commit();
}

volatile qint64 pozzo = 0;

// A file of the raw side, written a block at a time as its lines are composed.
class FileComposto
{
public:
    explicit FileComposto(const QString &percorso)
        : m_f(std::fopen(QFile::encodeName(percorso).constData(), "wb"))
    {
        if (!m_f)
            throw std::runtime_error("scrittura non riuscita");
    }
    ~FileComposto()
    {
        svuota();
        std::fclose(m_f);
    }
    // One line: the fields joined by ";" in the code page, then CR LF.
    void linea(const QStringList &campi)
    {
        m_dati += Win1252::codifica(campi.join(QLatin1Char(';')));
        m_dati += "\r\n";
        if (m_dati.size() >= 256 * 1024)
            svuota();
    }

private:
    void svuota()
    {
        if (std::fwrite(m_dati.constData(), 1, size_t(m_dati.size()), m_f) != size_t(m_dati.size()))
            throw std::runtime_error("scrittura non riuscita");
        m_dati.clear();
    }
    FILE *m_f;
    QByteArray m_dati;
};

// Reads every row of `sql`; a document table's rows (`file` given) each become a heads line of
// its first nine values and three rows lines of seven, as the journal writes for a document.
void leggiTutto(sqlite3 *h, const char *sql, FileComposto *testate, FileComposto *righe,
                int campiTestata = 9)
{
    bench::QueryGrezza q(h, sql);
    QStringList valori;
    while (q.next()) {
        valori.clear();
        for (int i = 0; i < q.columnCount(); ++i)
            valori << q.value(i).toString();
        if (!testate)
            continue;
        testate->linea(valori.mid(0, campiTestata));
        for (int k = 0; righe && k < 3; ++k)
            righe->linea(valori.mid(k, 7));
    }
}

void leggiTutto(sqlite3 *h, const char *sql)
{
    bench::QueryGrezza q(h, sql);
    while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            pozzo = pozzo + q.value(i).isNull();
}

// The address book `esportato` turned into a file of updates and new subjects: a line whose
// account number (the subject's code) is odd gets a new address, one whose number is even a
// new VAT number and fiscal code, so that the import adds its subject.
QByteArray fileDiAggiornamenti(const QByteArray &esportato)
{
    QList<QByteArray> righe = esportato.split('\n');
    const QList<QByteArray> intestazione = righe.first().trimmed().split(';');
    const int iCod = int(intestazione.indexOf("_PCCOD"));
    const int iInd = int(intestazione.indexOf("_PCIND"));
    const int iNpi = int(intestazione.indexOf("_PCNPI"));
    const int iCfi = int(intestazione.indexOf("_PCCFI"));
    QByteArray file = righe.first() + '\n';
    for (qsizetype n = 1; n < righe.size(); ++n) {
        if (righe[n].trimmed().isEmpty())
            continue;
        QList<QByteArray> campi = righe[n].chopped(1).split(';'); // CR LF
        const QByteArray numero = campi[iCod].mid(3);
        if (numero.toLongLong() % 2 != 0) {
            campi[iInd] = "VIA NUOVA " + numero;
        } else {
            if (campi[iNpi].size() > 3)
                campi[iNpi] = "NIT9" + campi[iNpi].mid(3);
            campi[iCfi] = "NUOVO" + campi[iCod];
        }
        file += campi.join(';') + "\r\n";
    }
    return file;
}

// One write the import of that file makes, for the raw side: a new subject's row (with the
// highest code read first), or a change of one field of a row.
struct Scrittura
{
    std::string tabella;
    std::string campo;               // the field changed; empty: a new row
    qint64 rowid = 0;                // the row changed; 0: the row added last
    std::vector<std::string> campi;  // a new row: its fields, the code first
    std::vector<std::string> valori; // and their values (the code's drawn when written)
};

// The writes of the import of `file` worked out untimed from the file and the registers.
std::vector<Scrittura> pianoGrezzo(sqlite3 *h, const QByteArray &file,
                                   const GiornaleContabile::Parametri &p)
{
    const char *tabelle[] = {"Produttori", "Clienti Esterni", "Fornitori", "Sansifici"};
    const QString prefissi[] = {p[QStringLiteral("FornitoriProduttori")],
                                p[QStringLiteral("ClientiEsterni")], p[QStringLiteral("Fornitori")],
                                p[QStringLiteral("Sansifici")]};
    std::map<std::pair<int, qint64>, qint64> rowidPerCodice;
    for (int t = 0; t < 4; ++t) {
        bench::QueryGrezza q(
            h, (std::string("SELECT Codice, rowid FROM \"") + tabelle[t] + "\"").c_str());
        while (q.next())
            rowidPerCodice.emplace(std::make_pair(t, q.intero(0)), q.intero(1));
    }
    const QList<QByteArray> righe = file.split('\n');
    const QList<QByteArray> intestazione = righe.first().trimmed().split(';');
    const auto colonna = [&](const char *c) {
        return int(intestazione.indexOf(c));
    };
    std::vector<Scrittura> piano;
    std::set<QByteArray> nuovi;
    for (qsizetype n = 1; n < righe.size(); ++n) {
        if (righe[n].trimmed().isEmpty())
            continue;
        const QList<QByteArray> campi = righe[n].trimmed().split(';');
        const QString prefisso = QString::fromLatin1(campi[colonna("_PCCOD")].left(3));
        int t = 0;
        if (prefisso == p[QStringLiteral("Clienti")])
            t = 0;
        else
            while (t < 4 && prefissi[t] != prefisso)
                ++t;
        if (t == 4)
            continue;
        const QByteArray numero = campi[colonna("_PCCOD")].mid(3);
        const qint64 codice = numero.toLongLong();
        Scrittura s;
        s.tabella = tabelle[t];
        if (codice % 2 != 0) {
            s.campo = "Indirizzo";
            s.rowid = rowidPerCodice[{t, codice}];
            s.valori = {campi[colonna("_PCIND")].toStdString()};
        } else if (!nuovi.insert(campi[colonna("_PCCFI")]).second) {
            s.campo = "CodPassepartout";
            s.valori = {numero.toStdString()};
        } else {
            const bool persona = t == 0 || t == 2;
            s.campi = {"Codice",
                       "Indirizzo",
                       "Cap",
                       "Citta",
                       "Prov",
                       "PIVA",
                       "CF",
                       "Telefono",
                       "Fax",
                       "CodPassepartout",
                       persona ? "Cognome" : "RagioneS"};
            for (const char *c : {"_PCCOD", "_PCIND", "_PCCAP", "_PCLOC", "_PCPRO", "_PCNPI",
                                  "_PCCFI", "_PCTEL", "_PCFAX", "_PCCOD", "_PCDES"})
                s.valori.push_back(campi[colonna(c)].toStdString());
            s.valori[5] = s.valori[5].substr(3); // the VAT number after "NIT"
            s.valori[9] = s.valori[9].substr(3); // the account number after its prefix
            if (persona) {
                s.campi.push_back("Nome");
                s.valori.emplace_back();
            }
        }
        piano.push_back(std::move(s));
    }
    return piano;
}

void legaTesto(sqlite3_stmt *st, int i, const std::string &v)
{
    sqlite3_bind_text(st, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
}

// The raw side's writes: each statement prepared once per table, values bound.
void scriviGrezzo(sqlite3 *h, const std::vector<Scrittura> &piano)
{
    std::map<std::string, std::unique_ptr<bench::QueryGrezza>> preparate;
    const auto preparata = [&](const std::string &sql) -> bench::QueryGrezza & {
        auto &q = preparate[sql];
        if (!q)
            q = std::make_unique<bench::QueryGrezza>(h, sql.c_str());
        return *q;
    };
    qint64 ultima = 0;
    for (const Scrittura &s : piano) {
        if (s.campo.empty()) {
            bench::QueryGrezza &massimo =
                preparata("SELECT MAX(Codice) FROM \"" + s.tabella + "\"");
            massimo.next();
            const qint64 codice = massimo.intero(0) + 1;
            massimo.reset();
            std::string sql = "INSERT INTO \"" + s.tabella + "\" (";
            std::string segni;
            for (const std::string &c : s.campi) {
                sql += std::string(segni.empty() ? "" : ", ") + "\"" + c + "\"";
                segni += segni.empty() ? "?" : ", ?";
            }
            bench::QueryGrezza &inserisci = preparata(sql + ") VALUES (" + segni + ")");
            inserisci.bind(1, codice);
            for (size_t i = 1; i < s.valori.size(); ++i)
                legaTesto(inserisci.handle(), int(i + 1), s.valori[i]);
            inserisci.next();
            inserisci.reset();
            ultima = sqlite3_last_insert_rowid(h);
        } else {
            bench::QueryGrezza &cambia = preparata("UPDATE \"" + s.tabella + "\" SET \"" + s.campo +
                                                   "\" = ? WHERE rowid = ?");
            legaTesto(cambia.handle(), 1, s.valori[0]);
            cambia.bind(2, s.rowid ? s.rowid : ultima);
            cambia.next();
            cambia.reset();
        }
    }
}

// The reads of the four registers the import makes: the fields it compares, in its order.
std::vector<std::string> lettureRegistri(sqlite3 *h)
{
    const std::pair<const char *, const char *> registri[] = {{"Produttori", "Cognome, Nome"},
                                                              {"Clienti Esterni", "rowid"},
                                                              {"Fornitori", "rowid"},
                                                              {"Sansifici", "rowid"}};
    std::vector<std::string> letture;
    for (const auto &[t, ordine] : registri) {
        std::set<std::string> presenti;
        bench::QueryGrezza info(h, (std::string("PRAGMA table_info(\"") + t + "\")").c_str());
        while (info.next())
            presenti.insert(info.value(1).toString().toStdString());
        std::string sql = "SELECT rowid";
        for (const char *c :
             {"Indirizzo", "Cap", "Citta", "Prov", "PIVA", "CF", "Telefono", "Fax", "Cognome",
              "Nome", "RagioneS", "CodPassepartout", "CodPassepartout_Fornitore"})
            if (presenti.count(c))
                sql += std::string(", \"") + c + "\"";
        letture.push_back(sql + " FROM \"" + t + "\" ORDER BY " + ordine);
    }
    return letture;
}

// The four registers as they stand, put back before each import.
class Istantanea
{
public:
    explicit Istantanea(sqlite3 *h)
        : m_h(h)
    {
        for (const char *t : {"Produttori", "Clienti Esterni", "Fornitori", "Sansifici"}) {
            std::string colonne = "rowid";
            bench::QueryGrezza info(h, (std::string("PRAGMA table_info(\"") + t + "\")").c_str());
            while (info.next())
                colonne += ", \"" + info.value(1).toString().toStdString() + "\"";
            const std::string copia = "temp.\"copia " + std::string(t) + "\"";
            bench::esegui(
                h, ("CREATE TEMP TABLE " + copia + " AS SELECT " + colonne + " FROM \"" + t + "\"")
                       .c_str());
            m_ripristino.push_back("DELETE FROM \"" + std::string(t) + "\"");
            m_ripristino.push_back("INSERT INTO \"" + std::string(t) + "\" (" + colonne +
                                   ") SELECT * FROM " + copia);
        }
    }
    void ripristina() const
    {
        bench::esegui(m_h, "BEGIN IMMEDIATE");
        for (const std::string &sql : m_ripristino)
            bench::esegui(m_h, sql.c_str());
        bench::esegui(m_h, "COMMIT");
    }

private:
    sqlite3 *m_h;
    std::vector<std::string> m_ripristino;
};

const char *const MemoriaGiornale = "--memoria-prima-nota";
const char *const MemoriaRubrica = "--memoria-rubrica";
const char *const PiccoGiornale = "PICCO_PRIMA_NOTA";
const char *const PiccoRubrica = "PICCO_RUBRICA";

// The peak an export adds to a fresh run of this program on the same season (with `opzione`),
// in kB: its other lines shown, -1 when it gave no figure.
long piccoApparte(int lotti, const QString &cartella, const char *opzione, const char *chiave)
{
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QString::number(lotti), cartella, QString::fromLatin1(opzione)});
    figlio.waitForFinished(-1);
    long picco = -1;
    for (const QByteArray &riga : figlio.readAllStandardOutput().split('\n')) {
        if (riga.startsWith(chiave))
            picco = riga.mid(int(std::strlen(chiave))).trimmed().toLong();
        else if (!riga.isEmpty())
            std::printf("%s\n", riga.constData());
    }
    if (figlio.exitStatus() != QProcess::NormalExit || figlio.exitCode() != 0)
        std::fprintf(stderr, "The run measuring memory apart ended with %d.\n", figlio.exitCode());
    return picco;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_export"));
    const bool soloMemoria = argc > 3 && std::strcmp(argv[3], MemoriaGiornale) == 0;
    const bool soloRubrica = argc > 3 && std::strcmp(argv[3], MemoriaRubrica) == 0;
    bench::MessaggiMuti muti;
    Messaggi::installa(&muti);
    try {
        // The memory figures start from a process that has only opened the season: when this
        // run had to make it, a fresh run of this program measures.
        const bool esisteva = QFile::exists(bench::stagioneTenuta(cartella, "export", lotti));
        const QString modello = bench::stagioneInCartella(cartella, "export", lotti, completa);
        if (!esisteva)
            return QProcess::execute(QCoreApplication::applicationFilePath(),
                                     {QString::number(lotti), cartella});
        // The processes measuring memory apart first, each on its own working copy.
        const bool apparte = soloMemoria || soloRubrica;
        const long memoriaGiornale =
            apparte ? 0 : piccoApparte(lotti, cartella, MemoriaGiornale, PiccoGiornale);
        const long memoriaRubrica =
            apparte ? 0 : piccoApparte(lotti, cartella, MemoriaRubrica, PiccoRubrica);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        sqlite3 *h = db->handle();
        const GiornaleContabile::Parametri p = GiornaleContabile::leggiParametri(*db);
        bool ok = true;

        GiornaleContabile::Richiesta r;
        r.dal = QDate(2000, 1, 1);
        r.al = QDate(2100, 12, 31);
        r.registrazione = QDate(2025, 1, 31);
        r.sezioni.fill(true);
        r.percorsoTestate = QDir(cartella).filePath(QStringLiteral("pnt.csv"));
        r.percorsoRighe = QDir(cartella).filePath(QStringLiteral("pnr.csv"));
        r.contrassegna = true;
        // Before each run every document is unmarked again, so that each run exports them all.
        const auto smarca = [&] {
            bench::esegui(h, "BEGIN IMMEDIATE");
            for (const char *t :
                 {"FattureMolitura", "DocCessioneSansa", "DocAcquisto", "DocAcquistoOlioTerzi",
                  "DocAcquistoOlive", "FattureVenditaOlio", "FatturaScaricoSansa"})
                bench::esegui(
                    h, (std::string("UPDATE ") + t + " SET Flag_Export = 0 WHERE Flag_Export <> 0")
                           .c_str());
            bench::esegui(h, "COMMIT");
        };
        int scritti = 0;
        const QString fileRubrica = QDir(cartella).filePath(QStringLiteral("rubrica.csv"));
        RubricaContabile::Contenuto rubrica;
        // The peak memory of each export above the open archive, each in a process of its own
        // that has only opened the archive (and unmarked the documents): in this one, grown by
        // what ran before, an export finds memory the allocator already holds.
        if (soloMemoria) {
            smarca();
            std::printf("%s %ld\n", PiccoGiornale,
                        bench::piccoMemoriaKb([&] { GiornaleContabile::esporta(*db, r, p); }));
            std::fflush(stdout);
            return 0;
        }
        if (soloRubrica) {
            std::printf("%s %ld\n", PiccoRubrica, bench::piccoMemoriaKb([&] {
                            RubricaContabile::esporta(*db, {true, true, true, true}, p, fileRubrica,
                                                      rubrica);
                        }));
            std::fflush(stdout);
            return 0;
        }
        bench::intestazione("Esportazione contabile");
        std::printf("  picco di memoria: prima nota %ld kB, rubrica %ld kB\n", memoriaGiornale,
                    memoriaRubrica);
        // The documents the step marks, for the raw side's marks.
        const GiornaleContabile::Documenti documenti =
            GiornaleContabile::componi(*db, r, p).documenti;
        const QString testateGrezze = QDir(cartella).filePath(QStringLiteral("pnt_grezzo.csv"));
        const QString righeGrezze = QDir(cartella).filePath(QStringLiteral("pnr_grezzo.csv"));
        const bench::Confronto giornale = bench::confronta(
            "Prima nota, tutta la stagione", Volte,
            [&] { scritti = GiornaleContabile::esporta(*db, r, p).documenti; },
            [&] {
                {
                    // Both files composed from the rows as they are read and written as they
                    // are composed, as the step does.
                    FileComposto testate(testateGrezze);
                    FileComposto righe(righeGrezze);
                    for (const char *sql :
                         {"SELECT Codice, CodPassepartout, CodPassepartout_Fornitore FROM "
                          "Produttori",
                          "SELECT Codice, CodPassepartout FROM \"Clienti Esterni\"",
                          "SELECT Codice, CodPassepartout FROM Fornitori",
                          "SELECT Codice, CodPassepartout FROM Sansifici",
                          "SELECT * FROM DocAcquistoOlioTerzi_Tab ORDER BY IDDoc",
                          "SELECT * FROM FattureVenditaOlio_Tab ORDER BY IDFattura"})
                        leggiTutto(h, sql);
                    for (const char *sql :
                         {"SELECT * FROM FattureMolitura ORDER BY Data, NFattura",
                          "SELECT * FROM DocCessioneSansa ORDER BY DATADOC, NDOC",
                          "SELECT * FROM DocAcquisto ORDER BY DATADOC, NDOC",
                          "SELECT * FROM DocAcquistoOlioTerzi ORDER BY Data, NDOC",
                          "SELECT * FROM DocAcquistoOlive ORDER BY DATADOC, NDoc",
                          "SELECT * FROM FattureVenditaOlio ORDER BY Data, NFattura",
                          "SELECT * FROM FatturaScaricoSansa ORDER BY Data, NFattura"})
                        leggiTutto(h, sql, &testate, &righe);
                }
                // The same marks, by rowid, in one transaction.
                bench::esegui(h, "BEGIN IMMEDIATE");
                QString tabella;
                std::unique_ptr<bench::QueryGrezza> marca;
                for (const auto &[t, rowid] : documenti) {
                    if (t != tabella) {
                        tabella = t;
                        marca = std::make_unique<bench::QueryGrezza>(
                            h, ("UPDATE \"" + t.toStdString() +
                                "\" SET Flag_Export = 1 WHERE rowid = ? AND "
                                "COALESCE(Flag_Export, 0) = 0")
                                   .c_str());
                    }
                    marca->bind(1, rowid);
                    marca->next();
                    marca->reset();
                }
                marca.reset();
                bench::esegui(h, "COMMIT");
            },
            smarca);
        smarca();
        std::printf("  documenti scritti: %d\n", scritti);
        ok = bench::entroRapporto("Prima nota", giornale) && ok;

        const QString rubricaGrezza = QDir(cartella).filePath(QStringLiteral("rubrica_grezza.csv"));
        const bench::Confronto esporta = bench::confronta(
            "Rubrica, tutti i soggetti", Volte,
            [&] {
                if (!RubricaContabile::esporta(*db, {true, true, true, true}, p, fileRubrica,
                                               rubrica)
                         .isEmpty())
                    throw std::runtime_error("rubrica non scritta");
            },
            [&] {
                // A line per subject composed from its row and written as it is composed.
                FileComposto file(rubricaGrezza);
                for (const char *sql : {"SELECT * FROM Produttori ORDER BY Cognome, Nome",
                                        "SELECT * FROM \"Clienti Esterni\"",
                                        "SELECT * FROM Fornitori", "SELECT * FROM Sansifici"})
                    leggiTutto(h, sql, &file, nullptr, 17);
            });
        ok = bench::entroRapporto("Rubrica", esporta) && ok;
        // A figure the process apart did not give misses its target.
        const auto misurato = [](long kb) {
            return kb < 0 ? 300 * 1024 + 1 : kb;
        };
        ok = bench::entroMemoria("memoria della prima nota", misurato(memoriaGiornale),
                                 300 * 1024) &&
             ok;
        ok = bench::entroMemoria("memoria della rubrica", misurato(memoriaRubrica), 300 * 1024) &&
             ok;

        // The file imported: the address book just written, every subject of an odd code
        // with a new address (an update), every one of an even code with a new VAT number and
        // fiscal code (a new subject; a producer's two lines add it, then update it).
        QFile scritta(fileRubrica);
        if (!scritta.open(QIODevice::ReadOnly))
            throw std::runtime_error("rubrica non letta");
        const QByteArray daImportare = fileDiAggiornamenti(scritta.readAll());
        scritta.close();
        const std::vector<Scrittura> piano = pianoGrezzo(h, daImportare, p);
        const Istantanea istantanea(h);
        const std::vector<std::string> lettureImport = lettureRegistri(h);
        qint32 importate = 0, scartate = 0;
        const bench::Confronto importa = bench::confronta(
            "Rubrica importata (meta aggiornati, meta nuovi)", Volte,
            [&] {
                const RubricaContabile::Importazione i =
                    RubricaContabile::importa(*db, daImportare, p);
                importate = i.importate;
                scartate = qint32(i.scartate.size());
            },
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                for (const std::string &sql : lettureImport)
                    leggiTutto(h, sql.c_str());
                scriviGrezzo(h, piano);
                bench::esegui(h, "COMMIT");
            },
            [&] { istantanea.ripristina(); });
        istantanea.ripristina();
        std::printf("  righe importate: %d, scartate: %d, scritture grezze: %zu\n", importate,
                    scartate, piano.size());
        ok = bench::entroRapporto("Importazione", importa) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
