// Times the oil registers and listings on a large season, beside raw SQLite doing the same reads:
// the provisional register RC and CS over the whole season into the print file, the olive and
// oil stock at a mid-season day, the withdrawn-oil listing of the busiest withdrawal day (its
// rows rebuilt in the connection's TEMP table, then listed), statement P1's save with the
// producer's totals read again; and 10,000 heading sheets of each kind written into the print
// file, with the memory they leave behind. The registers' raw side reads the same selections a
// row at a time, lays each row out to the register's width with the running totals and writes
// the lines as they are made, as the program does. The stock listings' raw side reads the same
// open and closed lots and the producers they name with the program's statements, merges the
// lots by day and lot, rounds the oil held as the program does and joins them by code.
// Targets: every compared step within 3x raw; the peak memory of each register above the open
// archive under 300 MB; the olive and oil stock, the withdrawn-oil listing and P1's save also
// under the interactive ceiling (100 ms, 300 ms for ten seasons); 10,000 register sheets under 2 s
// and 10,000 sheet headings under 1 s (written into the print file, not sent: a benchmark has no
// printer), the memory grown from 1,000 to 10,000 sheets under 4 MB.
//
// Usage: bench_registri_oli [lots] [folder] [giacenza]. Defaults: 50,000 lots, the season kept in
// the system's temporary folder for later runs; with "giacenza", only the olive and oil stock.
#include "Confronto.h"
#include "MessaggiMuti.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "foundation/schede/Scheda.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"
#include "registers/DatiRegistri.h"
#include "registers/ElenchiRegistri.h"
#include "registers/IntestazioniFogli.h"
#include "registers/NumeroPesata.h"
#include "registers/OlioRitirato.h"
#include "registers/ProspettoP1.h"
#include "registers/RegistroProvvisorio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr int Volte = 9;
constexpr qint64 Fogli = 10000;

// The statement P1 rows of a tenth of the producers: three sales each to outside buyers, over
// the season's months.
void completa(db::Database &db)
{
    QList<qint64> produttori;
    {
        db::Statement st =
            db.query(QStringLiteral("SELECT Codice FROM Produttori ORDER BY Codice"));
        while (st.next())
            produttori << st.value(0).toLongLong();
    }
    QList<qint64> clienti;
    {
        db::Statement st =
            db.query(QStringLiteral("SELECT Codice FROM \"Clienti Esterni\" ORDER BY Codice"));
        while (st.next())
            clienti << st.value(0).toLongLong();
    }
    if (clienti.isEmpty())
        throw std::runtime_error("the season holds no outside customers");
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const QString inserisci = QStringLiteral(
        "INSERT INTO P1_ScaricoOlio (Data, NDoc, Quantita, CodAcquirente, CodProduttore)"
        " VALUES (?, ?, ?, ?, ?)");
    const QDate inizio(2024, 10, 15);
    qint64 n = 0;
    for (int i = 0; i < produttori.size(); i += 10) {
        for (int k = 0; k < 3; ++k, ++n) {
            db.execute(inserisci, {inizio.addDays(int((n * 7) % 100)), n + 1,
                                   50.0 + double((n * 37) % 400) / 2,
                                   clienti.at(int(n % clienti.size())), produttori.at(i)});
        }
    }
    tx.commit();
}

QString giornoPiuPieno(db::Database &db, const char *campo)
{
    return db
        .scalar(QStringLiteral("SELECT date(\"%1\") AS g FROM Movimenti WHERE \"%1\" IS NOT"
                               " NULL GROUP BY g ORDER BY COUNT(*) DESC, g LIMIT 1")
                    .arg(QLatin1String(campo)))
        .toString();
}

// The intake day of the middle lot of the season.
QString giornoDiMezzo(db::Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT date(\"Data Entrata\") FROM Movimenti ORDER BY"
                               " \"Data Entrata\" LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM"
                               " Movimenti)"))
        .toString();
}

void testo(sqlite3_stmt *s, int i, const QString &t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), -1, SQLITE_TRANSIENT);
}

// Binds what the program binds, as the database layer passes it.
void lega(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (v.isNull())
        sqlite3_bind_null(s, i);
    else if (v.typeId() == QMetaType::Double)
        sqlite3_bind_double(s, i, v.toDouble());
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        sqlite3_bind_int64(s, i, v.toLongLong());
    else
        testo(s, i, v.toString());
}

// The raw side's print file, written as the print file is: lines of a register's width, each
// value in a cell of its own between bars, Windows-1252 with CR LF, passed to a file that
// replaces the old one only when complete, a block at a time.
class FileGrezzo
{
public:
    static constexpr int Larghezza = 220;
    static constexpr int Cella = 14;

    // A register's width cuts longer lines; the listings' lines only pad to the default.
    explicit FileGrezzo(const QString &percorso, int larghezzaRegistro = 0)
        : m_file(percorso)
        , m_larghezza(larghezzaRegistro > 0 ? larghezzaRegistro : Larghezza)
        , m_taglia(larghezzaRegistro > 0)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            std::fprintf(stderr, "cannot write the raw print file\n");
    }
    ~FileGrezzo()
    {
        svuota();
        if (!m_file.commit())
            std::fprintf(stderr, "cannot write the raw print file\n");
    }
    // A line of the query's row.
    void riga(const bench::QueryGrezza &q)
    {
        QString r;
        r.reserve(m_larghezza);
        for (int i = 0; i < q.columnCount(); ++i)
            cella(r, q.value(i).toString());
        testo(r);
    }
    // The text after a bar, in a cell's room.
    static void cella(QString &r, const QString &t)
    {
        r += QLatin1Char('|');
        r += t.leftJustified(Cella, QLatin1Char(' '), true);
    }
    // A line padded or cut to the register's width.
    void testo(const QString &r)
    {
        m_dati += Win1252::codifica(r.leftJustified(m_larghezza, QLatin1Char(' '), m_taglia));
        m_dati += "\r\n";
        if (m_dati.size() >= 256 * 1024)
            svuota();
    }

private:
    void svuota()
    {
        if (m_file.write(m_dati) != m_dati.size())
            std::fprintf(stderr, "cannot write the raw print file\n");
        m_dati.clear();
    }
    QSaveFile m_file;
    int m_larghezza;
    bool m_taglia;
    QByteArray m_dati;
};

// The mill's row, read once by every heading.
void frantoioGrezzo(sqlite3 *h)
{
    bench::QueryGrezza f(h, "SELECT * FROM InfoFrantoio LIMIT 1");
    if (f.next())
        for (int i = 0; i < f.columnCount(); ++i)
            f.value(i);
}

void leggiInFile(sqlite3 *h, const QString &sql, const QVariantList &parametri, FileGrezzo &file)
{
    const QByteArray testoSql = sql.toUtf8();
    bench::QueryGrezza q(h, testoSql.constData());
    for (int i = 0; i < parametri.size(); ++i)
        lega(q.handle(), i + 1, parametri.at(i));
    while (q.next())
        file.riga(q);
}

// A query of the raw side with the dates bound.
std::unique_ptr<bench::QueryGrezza> apri(sqlite3 *h, const QString &sql, const QVariantList &p)
{
    auto q = std::make_unique<bench::QueryGrezza>(h, sql.toUtf8().constData());
    for (int i = 0; i < p.size(); ++i)
        lega(q->handle(), i + 1, p.at(i));
    return q;
}

// The RC register raw: the four selections of the program read side by side a row at a time,
// each register row laid out as the program lays it (a line of names, a line of values, a line
// of codes and a rule, the register's width), the running totals kept and written at every
// page of 50 rows and at the end, the lines written as they are made.
void rcGrezzo(sqlite3 *h, const QDate &dal, const QDate &al, const QString &percorso)
{
    const QVariantList giorni{FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    const QString m = QStringLiteral("m");
    FileGrezzo file(percorso, 219);
    frantoioGrezzo(h);
    auto ingressi = apri(
        h,
        QStringLiteral("SELECT m.\"Data Entrata\", %1, m.\"Kg Olive\", p.Codice, p.Cognome, p.Nome,"
                       " p.PIVA, p.CF FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
                       " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
                       " WHERE m.\"Data Entrata\" >= ? AND m.\"Data Entrata\" < ?"
                       " ORDER BY m.\"Data Entrata\", %2, m.NMovimento")
            .arg(NumeroPesata::testo(m), NumeroPesata::ordine(m)),
        giorni);
    auto moliture = apri(h,
                         QStringLiteral("SELECT m.\"Data Molitura\", m.\"Kg Olive\", m.\"Kg Olio\","
                                        " m.Sansa FROM Movimenti m WHERE m.\"Data Molitura\" >= ?"
                                        " AND m.\"Data Molitura\" < ? ORDER BY m.\"Data Entrata\","
                                        " %1, m.NMovimento")
                             .arg(NumeroPesata::ordine(m)),
                         giorni);
    auto olio = apri(h,
                     QStringLiteral("SELECT d.Data, d.NDDT, d.OLIO, p.Codice, p.Cognome, p.Nome,"
                                    " p.Indirizzo FROM DDTSCARICO d LEFT JOIN Produttori p ON"
                                    " p.rowid = (SELECT MIN(rowid) FROM Produttori WHERE Codice ="
                                    " CAST(NULLIF(TRIM(d.IDPRODUTTORE), '') AS REAL))"
                                    " WHERE d.Data >= ? AND d.Data < ? ORDER BY d.Data, d.NDDT"),
                     giorni);
    auto sansa =
        apri(h,
             QStringLiteral(
                 "SELECT s.Data, s.NDDT, s.QuantitaAccertata, s.Quantita, s.CausaleScarico,"
                 " p.Codice, p.Cognome, p.Nome, p.Indirizzo, f.Codice, f.RagioneS, f.Indirizzo,"
                 " c.Codice, c.RagioneS, c.Indirizzo FROM DDTScaricoSansa s"
                 " LEFT JOIN Produttori p ON s.CausaleScarico = 'RP' AND p.rowid ="
                 " (SELECT MIN(rowid) FROM Produttori WHERE Codice = s.IdSansificio)"
                 " LEFT JOIN Sansifici f ON s.CausaleScarico = 'CS' AND f.rowid ="
                 " (SELECT MIN(rowid) FROM Sansifici WHERE Codice = s.IdSansificio)"
                 " LEFT JOIN \"Clienti Esterni\" c ON COALESCE(s.CausaleScarico, '') NOT IN"
                 " ('RP', 'CS') AND c.rowid = (SELECT MIN(rowid) FROM \"Clienti Esterni\""
                 " WHERE Codice = s.IdSansificio)"
                 " WHERE s.Data >= ? AND s.Data < ? ORDER BY s.Data, s.NDDT"),
             giorni);
    bool finiti[4] = {false, false, false, false};
    const auto avanti = [&](bench::QueryGrezza &q, int i) {
        if (!finiti[i])
            finiti[i] = !q.next();
        return !finiti[i];
    };
    const QString regola = QString(219, QLatin1Char('-'));
    qint64 totali[6] = {0, 0, 0, 0, 0, 0};
    const auto righeTotali = [&] {
        QString r;
        for (qint64 t : totali)
            FileGrezzo::cella(r, QString::number(t));
        file.testo(r);
        file.testo(regola);
    };
    const auto interi = [](const QVariant &v) {
        return static_cast<qint64>(std::trunc(v.toDouble()));
    };
    qint64 numero = 1;
    for (int sullaPagina = 0;; ++sullaPagina) {
        const bool e = avanti(*ingressi, 0);
        const bool mo = avanti(*moliture, 1);
        const bool o = avanti(*olio, 2);
        const bool sa = !o && avanti(*sansa, 3);
        if (!e && !mo && !o && !sa)
            break;
        if (sullaPagina == 50) {
            righeTotali();
            file.testo(QString(QChar(12)));
            sullaPagina = 0;
        }
        QString nomi, valori, codici;
        FileGrezzo::cella(valori, QString::number(numero++));
        if (e) {
            FileGrezzo::cella(nomi, ingressi->value(4).toString() + QLatin1Char(' ') +
                                        ingressi->value(5).toString());
            FileGrezzo::cella(codici, ingressi->value(6).toString());
            for (int c = 0; c < 3; ++c)
                FileGrezzo::cella(valori, ingressi->value(c).toString());
            totali[0] += interi(ingressi->value(2));
            FileGrezzo::cella(valori, QString::number(totali[0]));
        }
        if (mo) {
            for (int c = 0; c < 4; ++c)
                FileGrezzo::cella(valori, moliture->value(c).toString());
            totali[1] += interi(moliture->value(1));
            totali[2] += interi(moliture->value(2));
            totali[3] += interi(moliture->value(3));
            FileGrezzo::cella(valori, QString::number(totali[1]));
        }
        bench::QueryGrezza &d = o ? *olio : *sansa;
        if (o || sa) {
            for (int c = 0; c < 3; ++c)
                FileGrezzo::cella(valori, d.value(c).toString());
            FileGrezzo::cella(nomi, d.value(o ? 4 : 6).toString());
            FileGrezzo::cella(codici, d.value(o ? 6 : 8).toString());
            totali[o ? 4 : 5] += interi(d.value(2));
        }
        file.testo(nomi);
        file.testo(valori);
        file.testo(codici);
        file.testo(regola);
    }
    righeTotali();
}

// The milled lots of the CS register, producer and seller joined, each row written.
void csGrezzo(sqlite3 *h, const QDate &dal, const QDate &al, const QString &percorso)
{
    // A line of the register's width per lot, as the program's.
    FileGrezzo file(percorso, 225);
    frantoioGrezzo(h);
    leggiInFile(
        h,
        QStringLiteral(
            "SELECT p.Codice, p.Cognome, p.Nome, p.PIVA, p.CF, p.Prov, m.Prov,"
            " m.OliveAcquistate, f.Codice, f.Cognome, f.Nome, f.PIVA, f.CF,"
            " m.\"Data Entrata\", m.\"Data Molitura\", m.\"Kg Olive\", m.\"Kg Olio\","
            " m.OlioAcquistato, m.Sansa, m.\"Sansa Ritirata\""
            " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
            " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
            " LEFT JOIN Fornitori f ON f.rowid = (SELECT MIN(rowid) FROM Fornitori WHERE Codice ="
            " COALESCE(CAST(NULLIF(TRIM(m.CodVenditoreOlive), '') AS INTEGER), 0))"
            " WHERE m.Stato IN ('MOLITO', 'SCARICATO')"
            " AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
            " ORDER BY m.\"Data Entrata\", %1, m.NMovimento")
            .arg(NumeroPesata::ordine(QStringLiteral("m"))),
        {FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))}, file);
}

// A stock listing raw: the open lots and the lots closed since read whole with their producer
// codes, the closed ones sorted and merged with the open ones, the producers they name read from
// the whole registry or code by code by the program's rule, each lot written with its
// producer's fields.
void giacenzaGrezza(sqlite3 *h, const ElenchiRegistri::LetturaGiacenza &l, FileGrezzo &file)
{
    std::vector<qint64> codici;
    std::vector<QVariant> campi;
    std::vector<ElenchiRegistri::PostoLotto> posti;
    std::unordered_map<qint64, std::pair<qsizetype, qsizetype>> gruppi;
    int n = 0;
    const auto leggi = [&](const QString &sql, const QVariantList &parametri) {
        auto lotti = apri(h, sql, parametri);
        sqlite3_stmt *st = lotti->handle();
        n = lotti->columnCount() - 2;
        while (lotti->next()) {
            if (sqlite3_column_type(st, 0) != SQLITE_INTEGER)
                continue;
            codici.push_back(lotti->intero(0));
            gruppi.emplace(codici.back(), std::pair<qsizetype, qsizetype>{0, 0});
            // The day as the engine prints it: read by hand when plain, else asked of it.
            std::optional<QString> giorno;
            ElenchiRegistri::PostoLotto p;
            if (sqlite3_column_type(st, 1) == SQLITE_TEXT) {
                const QByteArrayView t(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                                       sqlite3_column_bytes(st, 1));
                giorno = ElenchiRegistri::giornoStampato(t);
                p.tipo = db::ValoreColonna::Tipo::Testo;
                p.testo.assign(t.data(), size_t(t.size()));
            } else if (sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
                p.tipo = db::ValoreColonna::Tipo::Intero;
                p.intero = sqlite3_column_int64(st, 1);
            } else if (sqlite3_column_type(st, 1) == SQLITE_FLOAT) {
                p.tipo = db::ValoreColonna::Tipo::Reale;
                p.reale = sqlite3_column_double(st, 1);
            }
            p.lotto = sqlite3_column_int64(st, n + 1);
            posti.push_back(std::move(p));
            if (giorno) {
                campi.push_back(*giorno);
            } else {
                auto g =
                    apri(h, QStringLiteral("SELECT strftime('%d/%m/%Y', ?)"), {lotti->value(1)});
                campi.push_back(g->next() ? g->value(0) : QVariant());
            }
            for (int i = 2; i <= n; ++i) {
                if (i != l.arrotondato) {
                    campi.push_back(lotti->value(i));
                    continue;
                }
                // Rounded by hand when plain, else by the engine.
                const std::optional<double> r =
                    sqlite3_column_type(st, i) == SQLITE_INTEGER ||
                            sqlite3_column_type(st, i) == SQLITE_FLOAT
                        ? ElenchiRegistri::dueDecimali(sqlite3_column_double(st, i))
                        : std::nullopt;
                if (r) {
                    campi.push_back(*r);
                } else {
                    auto g = apri(h, QStringLiteral("SELECT ROUND(?, 2)"), {lotti->value(i)});
                    campi.push_back(g->next() ? g->value(0) : QVariant());
                }
            }
        }
    };
    leggi(l.aperti, l.parametriAperti);
    const std::size_t primoChiuso = posti.size();
    leggi(l.chiusi, l.parametriChiusi);
    std::vector<std::size_t> indici(posti.size()), ordine(posti.size());
    for (std::size_t k = 0; k < indici.size(); ++k)
        indici[k] = k;
    const auto prima = [&posti](std::size_t a, std::size_t b) {
        return ElenchiRegistri::precede(posti[a], posti[b]);
    };
    std::sort(indici.begin() + qsizetype(primoChiuso), indici.end(), prima);
    std::merge(indici.begin(), indici.begin() + qsizetype(primoChiuso),
               indici.begin() + qsizetype(primoChiuso), indici.end(), ordine.begin(), prima);
    std::vector<QVariant> produttori;
    const auto tieni = [&](bench::QueryGrezza &q) {
        if (sqlite3_column_type(q.handle(), 0) != SQLITE_INTEGER)
            return;
        const auto g = gruppi.find(q.intero(0));
        if (g == gruppi.end())
            return;
        if (g->second.second++ == 0)
            g->second.first = qsizetype(produttori.size()) / 4;
        for (int i = 1; i <= 4; ++i)
            produttori.push_back(q.value(i));
    };
    bench::QueryGrezza ultimo(h, "SELECT MAX(rowid) FROM Produttori");
    ultimo.next();
    if (ElenchiRegistri::registroIntero(qsizetype(gruppi.size()), ultimo.intero(0))) {
        auto r = apri(h, l.registro, {});
        while (r->next())
            tieni(*r);
    } else {
        auto r = apri(h, l.produttore, {qint64(0)});
        for (const auto &g : gruppi) {
            r->reset();
            r->bind(1, g.first);
            while (r->next())
                tieni(*r);
        }
    }
    for (const std::size_t k : ordine) {
        const auto [primo, quanti] = gruppi.at(codici[k]);
        for (qsizetype p = primo; p < primo + quanti; ++p) {
            QString r;
            r.reserve(FileGrezzo::Larghezza);
            for (int i = 0; i < 4; ++i)
                FileGrezzo::cella(r, produttori[size_t(p * 4 + i)].toString());
            for (int i = 0; i < n; ++i)
                FileGrezzo::cella(r, campi[k * size_t(n) + size_t(i)].toString());
            file.testo(r);
        }
    }
}

// The program's listing of a day as its window prints it, up to the print file (each line sent
// to the file as it is composed): a benchmark sends nothing.
bool elenco(db::Database &db, ElenchiRegistri::Elenco e, const QString &giorno,
            const Stampa::ImpostazioniStampa &imp)
{
    ElenchiRegistri::Preparazione p = ElenchiRegistri::prepara(db, e, giorno);
    if (!p.rifiuto.isEmpty())
        return false;
    return Tabulato::CreaTabulato(p.lettura(), p.layout, p.titolo, true, 0, false, true, true, imp);
}

// The withdrawn-oil rows rebuilt raw: the day's lots read with their producers and converted by
// the same rules, the TEMP table emptied and filled in one transaction, read back and written.
void ritiroGrezzo(sqlite3 *h, const QDate &giorno, const QString &percorso)
{
    std::vector<OlioRitirato::Riga> righe;
    {
        bench::QueryGrezza q(
            h, QStringLiteral(
                   "SELECT p.Codice, p.Cognome, p.Nome, p.CF, p.PIVA, p.Indirizzo, p.Citta,"
                   " date(m.\"Data Entrata\"), %1, m.\"Kg Olive\", date(m.\"Data Molitura\"),"
                   " m.\"Kg Olio\", date(m.\"Data Scarico\"), m.NDDTSCARICO, m.OlioRitirato,"
                   " m.OlioAcquistato"
                   " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
                   " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
                   " WHERE m.\"Data Scarico\" >= ? AND m.\"Data Scarico\" < ?"
                   " ORDER BY m.\"Data Scarico\", m.\"Data Entrata\", m.\"Data Molitura\","
                   " m.NMovimento")
                   .arg(NumeroPesata::testo(QStringLiteral("m")))
                   .toUtf8()
                   .constData());
        lega(q.handle(), 1, FUNZIONI::DataSQL(giorno));
        lega(q.handle(), 2, FUNZIONI::DataSQL(giorno.addDays(1)));
        while (q.next()) {
            OlioRitirato::Riga r;
            if (!q.value(0).isNull()) {
                r[0] = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
                const QString piva = q.value(4).toString().trimmed();
                r[1] = piva.isEmpty() || piva == QLatin1String("0") ? q.value(3).toString()
                                                                    : q.value(4).toString();
                r[2] = q.value(5).toString();
                r[3] = q.value(6).toString();
            } else {
                r[0] = r[1] = r[2] = r[3] = QString();
            }
            for (int i = 4; i < 10; ++i)
                r[i] = q.value(i + 3);
            r[10] = q.value(13).isNull() ? QVariant(0) : q.value(13);
            r[11] = std::trunc(q.value(14).toDouble());
            r[12] = std::trunc(q.value(15).toDouble());
            righe.push_back(std::move(r));
        }
    }
    bench::esegui(h, "BEGIN");
    bench::esegui(h, "DELETE FROM temp.RegistroOlioRitirato");
    {
        bench::QueryGrezza i(h, "INSERT INTO temp.RegistroOlioRitirato (Cliente, \"CF/PIVA\","
                                " Via, Citta, DataEntrata, NPESATA, KgOlive, datalavorazione,"
                                " Olioprodotto, DataScarico, nDOC, olioritirato, OLIOACQUISTATO)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const OlioRitirato::Riga &r : righe) {
            for (int k = 0; k < 13; ++k)
                lega(i.handle(), k + 1, r[size_t(k)]);
            i.next();
            i.reset();
        }
    }
    bench::esegui(h, "COMMIT");
    FileGrezzo file(percorso);
    frantoioGrezzo(h);
    leggiInFile(h, OlioRitirato::interrogazione(), {}, file);
}

// The statement row written raw in its write transaction, then the producer's two totals.
void p1Grezzo(sqlite3 *h, qint64 produttore, qint64 acquirente, const QDate &giorno)
{
    bench::esegui(h, "BEGIN IMMEDIATE");
    {
        bench::QueryGrezza i(h, "INSERT INTO P1_ScaricoOlio (Data, NDoc, Quantita,"
                                " CodAcquirente, CodProduttore) VALUES (?, ?, ?, ?, ?)");
        lega(i.handle(), 1, FUNZIONI::DataSQL(giorno));
        sqlite3_bind_double(i.handle(), 2, 77);
        sqlite3_bind_double(i.handle(), 3, 12.5);
        i.bind(4, acquirente);
        i.bind(5, produttore);
        i.next();
    }
    bench::esegui(h, "COMMIT");
    bench::QueryGrezza a(h, "SELECT COALESCE(SUM(\"Kg Olio\"), 0) FROM \"Movimenti\" WHERE"
                            " \"ClienteID\" = ?");
    a.bind(1, produttore);
    a.next();
    a.value(0);
    bench::QueryGrezza b(h, "SELECT COALESCE(SUM(\"Quantita\"), 0) FROM \"P1_ScaricoOlio\""
                            " WHERE \"CodProduttore\" = ?");
    b.bind(1, produttore);
    b.next();
    b.value(0);
}

// Writes `fogli` sheets of `foglio` into the job's print file; true when the file was written
// whole (the print itself is not sent: no printer in a benchmark).
bool scriviFogli(qint64 fogli, const std::function<QStringList(qint64)> &foglio,
                 const Stampa::ImpostazioniStampa &imp)
{
    const auto e = IntestazioniFogli::stampa({Stampa::Condensato}, 1, fogli, foglio,
                                             {QString(QChar(18))}, imp);
    return e != IntestazioniFogli::Esito::Annullata && QFileInfo(imp.FileTabulato).size() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    const bool soloGiacenza = argc > 3 && QByteArray(argv[3]) == "giacenza";
    bench::MessaggiMuti muti;
    Messaggi::installa(&muti);
    try {
        // The memory figures start from a process that has only opened the season: when this
        // run had to make it, a fresh run of this program measures.
        const bool esisteva = QFile::exists(bench::stagioneTenuta(cartella, "oli", lotti));
        const QString modello = bench::stagioneInCartella(cartella, "oli", lotti, completa);
        if (!esisteva)
            return QProcess::execute(QCoreApplication::applicationFilePath(),
                                     QCoreApplication::arguments().mid(1));

        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        // The listings are written from the open archive, as in the program.
        GLOBALI::stato().DatabaseCampagna = db;
        sqlite3 *h = db->handle();
        const QString giornoRitiro = giornoPiuPieno(*db, "Data Scarico");
        const QDate ritiro = QDate::fromString(giornoRitiro, Qt::ISODate);
        const QDate mezzo = QDate::fromString(giornoDiMezzo(*db), Qt::ISODate);
        const QDate dal(2024, 9, 1);
        const QDate al = dal.addYears(1).addDays(-1);
        const QString testoRitiro = ritiro.toString(QStringLiteral("dd/MM/yyyy"));
        const QString testoMezzo = mezzo.toString(QStringLiteral("dd/MM/yyyy"));

        Stampa::ImpostazioniStampa imp;
        imp.FileTabulato = QDir(cartella).filePath(QStringLiteral("tabulato_oli.txt"));
        const QString fileGrezzo =
            QDir(cartella).filePath(QStringLiteral("tabulato_oli_grezzo.txt"));

        bench::intestazione("Registri e tabulati degli oli");
        std::printf("giorno di mezzo %s, giorno dei ritiri %s (%lld lotti)\n",
                    qPrintable(testoMezzo), qPrintable(testoRitiro),
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE"
                                              " date(\"Data Scarico\") = ?"),
                               {giornoRitiro})
                        .toLongLong());

        auto giacenza = [&](ElenchiRegistri::Elenco e, const char *nome) {
            // The program's statements, with the lots' first withdrawals the archive keeps.
            const ElenchiRegistri::LetturaGiacenza l =
                ElenchiRegistri::letturaGiacenza(e, mezzo, GiacenzeLotti::ScarichiTenuti(*db));
            const auto c = bench::confronta(
                nome, Volte,
                [&] {
                    if (!elenco(*db, e, testoMezzo, imp))
                        throw std::runtime_error("the stock listing was not written");
                },
                [&] {
                    FileGrezzo file(fileGrezzo);
                    frantoioGrezzo(h);
                    giacenzaGrezza(h, l, file);
                });
            std::printf("  %lld lotti elencati\n",
                        db->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ClienteID FROM (") +
                                       l.aperti +
                                       QStringLiteral(") UNION ALL SELECT ClienteID FROM (") +
                                       l.chiusi +
                                       QStringLiteral(")) JOIN Produttori ON Codice = ClienteID"),
                                   l.parametriChiusi)
                            .toLongLong());
            return c;
        };
        if (soloGiacenza) {
            const auto olive =
                giacenza(ElenchiRegistri::Elenco::GiacenzaOlive, "giacenza olive a meta' campagna");
            const auto olio =
                giacenza(ElenchiRegistri::Elenco::GiacenzaOlio, "giacenza olio a meta' campagna");
            bench::entroObiettivo("giacenza olive", olive);
            bench::entroObiettivo("giacenza olio", olio);
            return bench::esito();
        }

        // The program's print file of the register, read, laid out and written a row at a time.
        auto registro = [&](RegistroProvvisorio::Tipo tipo) {
            const RegistroProvvisorio::Opzioni o{false, 1, 50, {}};
            if (RegistroProvvisorio::scrivi(*db, tipo, dal, al, o, imp).stato !=
                RegistroProvvisorio::Scrittura::Stato::Scritta)
                throw std::runtime_error("the provisional register was not written");
        };
        // Where a register's time goes: the reads, the layout, the print file (one run each).
        auto ripartizione = [&](RegistroProvvisorio::Tipo tipo) {
            const DatiRegistri::Frantoio frantoio = InfoFrantoio::leggi(*db);
            const RegistroProvvisorio::Opzioni o{false, 1, 50, {}};
            const bool cs = tipo == RegistroProvvisorio::Tipo::CS;
            RegistroProvvisorio::DatiRC dati;
            std::vector<RegistroProvvisorio::Lotto> lottiCS;
            const double lettura = bench::ms([&] {
                if (cs)
                    lottiCS = RegistroProvvisorio::leggiCS(*db, dal, al);
                else
                    dati = RegistroProvvisorio::leggiRC(*db, dal, al);
            });
            std::optional<RegistroProvvisorio::Composizione> c;
            const double impaginazione = bench::ms([&] {
                c = cs ? RegistroProvvisorio::componiCS(lottiCS, frantoio, o)
                       : RegistroProvvisorio::componiRC(dati, frantoio, o);
            });
            qint64 byte = 0;
            const double codifica = bench::ms([&] {
                for (const QString &r : std::as_const(c->righe))
                    byte += Win1252::codifica(r).size();
            });
            QString errore;
            const double scrittura =
                bench::ms([&] { Stampa::ScriviFileStampa(c->righe, imp, false, errore); });
            std::printf("  %s: lettura %.1f ms, impaginazione %.1f ms (%lld righe), file %.1f ms"
                        " (di cui codifica %.1f ms, %lld byte)\n",
                        cs ? "CS" : "RC", lettura, impaginazione, qint64(c->righe.size()),
                        scrittura, codifica, byte);
        };
        // The peak memory of each register above the open archive, first of all, so that no
        // earlier run has left the process holding memory it could reuse.
        const long memoriaRC =
            bench::piccoMemoriaKb([&] { registro(RegistroProvvisorio::Tipo::RC); });
        const long memoriaCS =
            bench::piccoMemoriaKb([&] { registro(RegistroProvvisorio::Tipo::CS); });
        std::printf("  picco di memoria: RC %ld kB, CS %ld kB\n", memoriaRC, memoriaCS);
        const auto rc = bench::confronta(
            "registro provvisorio RC della campagna", 3,
            [&] { registro(RegistroProvvisorio::Tipo::RC); },
            [&] { rcGrezzo(h, dal, al, fileGrezzo); });
        std::printf("  file %lld byte, grezzo %lld byte\n", QFileInfo(imp.FileTabulato).size(),
                    QFileInfo(fileGrezzo).size());
        const auto cs = bench::confronta(
            "registro provvisorio CS della campagna", 3,
            [&] { registro(RegistroProvvisorio::Tipo::CS); },
            [&] { csGrezzo(h, dal, al, fileGrezzo); });
        std::printf("  file %lld byte, grezzo %lld byte\n", QFileInfo(imp.FileTabulato).size(),
                    QFileInfo(fileGrezzo).size());
        // Where the time goes, with the rows held whole (after the memory checks).
        ripartizione(RegistroProvvisorio::Tipo::RC);
        ripartizione(RegistroProvvisorio::Tipo::CS);

        const auto olive =
            giacenza(ElenchiRegistri::Elenco::GiacenzaOlive, "giacenza olive a meta' campagna");
        const auto olio =
            giacenza(ElenchiRegistri::Elenco::GiacenzaOlio, "giacenza olio a meta' campagna");

        OlioRitirato::preparaTabella(*db);
        const auto ritirato = bench::confronta(
            "olio ritirato del giorno piu' pieno", Volte,
            [&] {
                if (!elenco(*db, ElenchiRegistri::Elenco::OlioRitirato, testoRitiro, imp))
                    throw std::runtime_error("the withdrawn-oil listing was not written");
            },
            [&] { ritiroGrezzo(h, ritiro, fileGrezzo); });

        // P1: a producer holding statement rows saves one more; the row is taken away again
        // untimed before each run.
        const qint64 produttore =
            db->scalar(QStringLiteral("SELECT CodProduttore FROM P1_ScaricoOlio ORDER BY ID"
                                      " LIMIT 1"))
                .toLongLong();
        const qint64 acquirente =
            db->scalar(QStringLiteral("SELECT Codice FROM \"Clienti Esterni\" ORDER BY Codice"
                                      " LIMIT 1"))
                .toLongLong();
        const qint64 ultimo =
            db->scalar(QStringLiteral("SELECT MAX(ID) FROM P1_ScaricoOlio")).toLongLong();
        const ArchivioSchede archivioP1(QStringLiteral("P1_ScaricoOlio"), QStringLiteral("ID"));
        ArchivioSchede::Opzioni opzioniP1;
        opzioniP1.codiceOccupato = ArchivioSchede::CodiceOccupato::ProssimoLibero;
        opzioniP1.controllo = [](const Scheda &s, QString &MsgErr) {
            MsgErr = ProspettoP1::controllo(s);
            return MsgErr.isEmpty();
        };
        double giacenzaP1 = 0;
        const auto p1 = bench::confronta(
            "P1: salva e totali del produttore", Volte,
            [&] {
                Scheda s = archivioP1.nuova();
                s.imposta(QStringLiteral("Data"), ritiro);
                s.imposta(QStringLiteral("NDoc"), QStringLiteral("77"));
                s.imposta(QStringLiteral("Quantita"), QStringLiteral("12,5"));
                ProspettoP1::completa(s, produttore, acquirente);
                const EsitoScheda e = archivioP1.salva(*db, s, opzioniP1);
                if (!e.ok)
                    throw std::runtime_error(qPrintable(e.messaggio));
                giacenzaP1 = ProspettoP1::totali(*db, produttore).giacenza();
            },
            [&] { p1Grezzo(h, produttore, acquirente, ritiro); },
            [&] {
                db->execute(QStringLiteral("DELETE FROM P1_ScaricoOlio WHERE ID > ?"), {ultimo});
            });
        db->execute(QStringLiteral("DELETE FROM P1_ScaricoOlio WHERE ID > ?"), {ultimo});
        std::printf("  produttore %lld, giacenza letta dopo l'ultimo salvataggio %.2f kg\n",
                    produttore, giacenzaP1);

        // The heading sheets: a tenth first, so that the memory after all of them shows what
        // the longer range kept.
        const DatiRegistri::Frantoio frantoio = InfoFrantoio::leggi(*db);
        auto foglioRC = [&](qint64 n) {
            return IntestazioniFogli::foglioRegistro(frantoio, false, n);
        };
        auto foglioSemplice = [&](qint64 n) {
            return IntestazioniFogli::foglioSemplice(frantoio, n);
        };
        Stampa::ImpostazioniStampa impFogli = imp;
        impFogli.TipoStampa = QStringLiteral("NESSUNA");
        bool fogliScritti = scriviFogli(Fogli / 10, foglioRC, impFogli) &&
                            scriviFogli(Fogli / 10, foglioSemplice, impFogli);
        const long memoriaPrima = bench::memoriaKb();
        const bench::Tempi tempiRC = bench::misura(Volte, {}, [&] {
            fogliScritti = scriviFogli(Fogli, foglioRC, impFogli) && fogliScritti;
        });
        const qint64 byteRC = QFileInfo(impFogli.FileTabulato).size();
        const bench::Tempi tempiSemplici = bench::misura(Volte, {}, [&] {
            fogliScritti = scriviFogli(Fogli, foglioSemplice, impFogli) && fogliScritti;
        });
        const long memoriaDopo = bench::memoriaKb();
        std::printf("10000 fogli RC: min %.1f ms, mediana %.1f ms, %lld byte\n", tempiRC.minimo,
                    tempiRC.mediano, byteRC);
        std::printf("10000 intestazioni semplici: min %.1f ms, mediana %.1f ms, %lld byte\n",
                    tempiSemplici.minimo, tempiSemplici.mediano,
                    QFileInfo(impFogli.FileTabulato).size());
        std::printf("memoria residente %ld kB dopo 1000 fogli, %ld kB dopo 10000 (%+ld kB)\n",
                    memoriaPrima, memoriaDopo, memoriaDopo - memoriaPrima);
        if (!fogliScritti)
            throw std::runtime_error("the heading sheets were not written");

        bench::entroRapporto("registro provvisorio RC", rc);
        bench::entroRapporto("registro provvisorio CS", cs);
        bench::entroMemoria("memoria del registro RC", memoriaRC, 300 * 1024);
        bench::entroMemoria("memoria del registro CS", memoriaCS, 300 * 1024);
        bench::entroObiettivo("giacenza olive", olive);
        bench::entroObiettivo("giacenza olio", olio);
        bench::entroObiettivo("olio ritirato", ritirato);
        bench::entroObiettivo("P1 salva e totali", p1);
        bench::entroTempo("10000 fogli RC", tempiRC, 2000);
        bench::entroTempo("10000 intestazioni semplici", tempiSemplici, 1000);
        bench::entroMemoria("memoria dei fogli", memoriaDopo - memoriaPrima, 4 * 1024);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_registri_oli: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
