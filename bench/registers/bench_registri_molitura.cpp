// Times the milling registers on a large season, beside raw SQLite doing the reads they need:
// the day panel (the figures of a busy day and of its month), the daily register of the whole
// season written into the print file, and the register of processing for third parties of the
// busiest day with its season totals over a full archive, and its definitive store.
// Targets: the register of the season (the raw side writing its print file too) within 3x
// raw; every other step within 3x raw and under 100 ms.
//
// Usage: bench_registri_molitura [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"
#include "StagioneLinee.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "movements/RigheScarico.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"
#include "registers/FigureMolitura.h"
#include "registers/NumeroPesata.h"
#include "registers/RegistroCTerzi.h"
#include "registers/RegistroGiornaliero.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int Volte = 9;

// The lines' season, with the custody notes of the lots holding custody oil numbered and the
// definitive archive filled for every milling day before the busiest one.
void completa(db::Database &db)
{
    bench::CompletaLinee(db);
    db.execute(QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = NMovimento WHERE"
                              " COALESCE(CDEPOSITO, 0) > 0"));
    const QDate piena = QDate::fromString(
        db.scalar(QStringLiteral("SELECT substr(\"Data Molitura\", 1, 10) AS g FROM Movimenti"
                                 " WHERE \"Data Molitura\" IS NOT NULL GROUP BY g"
                                 " ORDER BY COUNT(*) DESC, g LIMIT 1"))
            .toString(),
        Qt::ISODate);
    db::Statement giorni = db.query(
        QStringLiteral("SELECT DISTINCT substr(\"Data Molitura\", 1, 10) AS g FROM Movimenti"
                       " WHERE \"Data Molitura\" < ? ORDER BY g"),
        {FUNZIONI::DataSQL(piena)});
    QList<QDate> date;
    while (giorni.next())
        date << QDate::fromString(giorni.value(0).toString(), Qt::ISODate);
    qint64 prog = 1;
    for (const QDate &d : date) {
        const auto righe = RegistroCTerzi::righe(db, d, false, prog);
        if (righe.empty())
            continue;
        const auto m = RegistroCTerzi::memorizza(db, d, righe);
        if (m.memorizzata)
            prog = m.prossimo;
    }
}

QDate giornoPiuPieno(db::Database &db)
{
    return QDate::fromString(
        db.scalar(QStringLiteral("SELECT substr(\"Data Molitura\", 1, 10) AS g FROM Movimenti"
                                 " WHERE \"Data Molitura\" IS NOT NULL GROUP BY g"
                                 " ORDER BY COUNT(*) DESC, g LIMIT 1"))
            .toString(),
        Qt::ISODate);
}

void testo(sqlite3_stmt *s, int i, const QString &t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), -1, SQLITE_TRANSIENT);
}

// The raw reads of a span's figures, the program's own statements: the settings, the check that
// the archive keeps the running figures by day and line, the energy of the days before the span
// and the rows of the span's days and lines.
void figureGrezze(sqlite3 *h, const QDate &dal, const QDate &al, QByteArray *righe = nullptr)
{
    const QString da = dal.toString(Qt::ISODate);
    const QString a = al.addDays(1).toString(Qt::ISODate);
    {
        bench::QueryGrezza p(h, "SELECT LetturaInizialeENEL, CostanteK FROM Parametri LIMIT 1");
        p.next();
        bench::QueryGrezza k(h, "SELECT KgOliveOra1, KgOliveOra2, KgOliveOra3, KgOliveOra4,"
                                " KgOliveOra5 FROM ContaKW LIMIT 1");
        k.next();
    }
    bench::QueryGrezza t(h, "SELECT 1 FROM pragma_table_info('GiacenzeLottiGiorni') WHERE name ="
                            " 'RegistroConsumoIrregolari'");
    t.next();
    bench::QueryGrezza p(h, "SELECT TOTAL(RegistroConsumo), TOTAL(RegistroConsumoIrregolari)"
                            " FROM GiacenzeLottiGiorni WHERE Giorno < ?");
    testo(p.handle(), 1, da);
    p.next();
    p.value(0);
    bench::QueryGrezza g(
        h, "SELECT Giorno, Linea, RegistroEntrateIrregolari + RegistroIrregolari +"
           " RegistroConsumoIrregolari, RegistroEntrate, RegistroLotti, RegistroMolite,"
           " RegistroOlio, RegistroMolenda, RegistroSansa, RegistroProprie, RegistroAcquistate,"
           " RegistroSansaRitirata, RegistroSansaCeduta, RegistroConsumo FROM GiacenzeLottiGiorni"
           " WHERE Giorno >= ? AND Giorno < ?");
    testo(g.handle(), 1, da);
    testo(g.handle(), 2, a);
    while (g.next()) {
        // The register's file gets a line of figures for each day and line read.
        char riga[256];
        int n = 0;
        for (int c = 0; c < 14; ++c) {
            const QVariant v = g.value(c);
            if (righe)
                n += std::snprintf(riga + n, sizeof riga - size_t(n), "%s ",
                                   qPrintable(v.toString().left(16)));
        }
        if (righe) {
            righe->append(riga, n);
            righe->append("\r\n");
        }
    }
}

// The raw register of a span: the reads and the print file written with a line per day and
// line, as the program writes its register's lines.
void registroGrezzo(sqlite3 *h, const QDate &dal, const QDate &al, const QString &file)
{
    QByteArray righe;
    figureGrezze(h, dal, al, &righe);
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(righe);
        f.commit();
    }
}

const char *const ColonneTotali[] = {
    "KgOlive",    "OlioProdotto",   "OlioRitirato",  "C/PROPRIO",   "C/Deposito",     "C/Molenda",
    "Acquistato", "TotaleGiacenza", "SansaRicavata", "SansaCeduta", "SansaRestituita"};

// The sums of a day's archived rows as the running totals take them, named v0 to v12: rows, rows
// holding a value with a third decimal or a text, and each totalled column in hundredths.
QByteArray sommeDelGiorno()
{
    QByteArrayList irregolari, somme;
    int n = 2;
    for (const char *c : ColonneTotali) {
        const QByteArray v = QByteArray("a.\"") + c + "\"";
        irregolari << "(" + v + " IS NULL OR (typeof(" + v + ") IN ('integer', 'real') AND abs(" +
                          v + ") < 1e11 AND abs(" + v + " * 100 - round(" + v + " * 100)) < 1e-6))";
        somme << "TOTAL(CAST(round(COALESCE(" + v + ", 0) * 100) AS INTEGER)) AS v" +
                     QByteArray::number(n++);
    }
    return "SELECT TOTAL(1) AS v0, TOTAL(CASE WHEN " + irregolari.join(" AND ") +
           " THEN 0 ELSE 1 END) AS v1, " + somme.join(", ") +
           " FROM ArchivioRegistroCTerzi AS a WHERE a.datalavorazione >= ? AND"
           " a.datalavorazione < ?";
}

// The raw reads of the register for third parties: the day's lots with their producers, the
// archive's running totals and the day's sums.
void cterziGrezzo(sqlite3 *h, const QDate &giorno)
{
    const QByteArray lotti =
        QStringLiteral("SELECT m.ClienteID, p.Codice, p.Cognome, p.Nome, p.CF, p.PIVA, p.Indirizzo,"
                       " p.Citta, m.\"Data Entrata\", %1, m.\"Kg Olive\", m.NDocAcquistoOlive,"
                       " m.\"Data Molitura\", m.\"Kg Olio\", m.Molenda, m.CPROPRIO, m.Sansa,"
                       " m.\"Sansa Ritirata\", m.\"Data Scarico\", m.OlioRitirato, m.NDDTSCARICO,"
                       " m.CDEPOSITO, m.OlioAcquistato"
                       " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
                       " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
                       " WHERE m.Stato IN ('MOLITO', 'SCARICATO')"
                       " AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                       " ORDER BY m.\"Data Entrata\", %2, m.\"Data Molitura\"")
            .arg(NumeroPesata::testo(QStringLiteral("m")),
                 NumeroPesata::ordine(QStringLiteral("m")))
            .toUtf8();
    bench::QueryGrezza q(h, lotti.constData());
    testo(q.handle(), 1, giorno.toString(Qt::ISODate));
    testo(q.handle(), 2, giorno.addDays(1).toString(Qt::ISODate));
    while (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            q.value(i);
    // The unloading rows of the day's lots, each told a withdrawal or a purchase.
    const QByteArray uscite =
        QStringLiteral("SELECT s.NMovimento, s.DataScarico, s.Olio, s.NDDT, CASE WHEN %1 THEN 1"
                       " ELSE 0 END FROM Movimenti m JOIN Movimenti_Scarico s ON s.NMovimento ="
                       " m.NMovimento WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                       " AND m.Stato IN ('MOLITO', 'SCARICATO') ORDER BY s.NMovimento, s.rowid")
            .arg(RigheScarico::condizioneRigaDDT(QStringLiteral("s")))
            .toUtf8();
    bench::QueryGrezza u(h, uscite.constData());
    testo(u.handle(), 1, giorno.toString(Qt::ISODate));
    testo(u.handle(), 2, giorno.addDays(1).toString(Qt::ISODate));
    while (u.next())
        for (int i = 0; i < u.columnCount(); ++i)
            u.value(i);
    // The season totals: the archive's running totals, checked to be kept by their triggers and
    // to count every row, less the day's rows in hundredths.
    bench::QueryGrezza k(h, "SELECT COUNT(*) FROM sqlite_master WHERE (type = 'trigger' AND name"
                            " IN ('TR_ArchivioRegistroCTerzi_TotaliEliminazione',"
                            " 'TR_ArchivioRegistroCTerzi_TotaliModifica')) OR (type = 'table' AND"
                            " name = 'TotaliRegistroCTerzi')");
    k.next();
    bench::QueryGrezza t(h, "SELECT Righe, Irregolari, KgOlive, OlioProdotto, OlioRitirato,"
                            " \"C/PROPRIO\", \"C/Deposito\", \"C/Molenda\", Acquistato,"
                            " TotaleGiacenza, SansaRicavata, SansaCeduta, SansaRestituita FROM"
                            " TotaliRegistroCTerzi");
    while (t.next())
        for (int i = 0; i < 13; ++i)
            t.value(i);
    bench::QueryGrezza n(h, "SELECT COUNT(*) FROM ArchivioRegistroCTerzi");
    n.next();
    bench::QueryGrezza s(h, sommeDelGiorno().constData());
    testo(s.handle(), 1, giorno.toString(Qt::ISODate));
    testo(s.handle(), 2, giorno.addDays(1).toString(Qt::ISODate));
    s.next();
    for (int i = 0; i < 13; ++i)
        s.value(i);
}

// The raw definitive store: the checks and the rows written in one write transaction, then
// taken away again, as the program's side does.
void memorizzaGrezzo(sqlite3 *h, const QDate &giorno, int righe, qint64 primo)
{
    bench::esegui(h, "BEGIN IMMEDIATE");
    {
        bench::QueryGrezza c(h, "SELECT COUNT(*) FROM ArchivioRegistroCTerzi WHERE"
                                " datalavorazione >= ? AND datalavorazione < ?");
        testo(c.handle(), 1, giorno.toString(Qt::ISODate));
        testo(c.handle(), 2, giorno.addDays(1).toString(Qt::ISODate));
        c.next();
        bench::QueryGrezza u(h, "SELECT MAX(substr(datalavorazione, 1, 10)) FROM"
                                " ArchivioRegistroCTerzi");
        u.next();
        bench::QueryGrezza p(h, "SELECT COUNT(*) FROM ArchivioRegistroCTerzi WHERE Prog = ?");
        bench::QueryGrezza i(h,
                             "INSERT INTO ArchivioRegistroCTerzi (Prog, Cliente,"
                             " datalavorazione, KgOlive, OlioProdotto) VALUES (?, 'X', ?, 1, 1)");
        for (int r = 0; r < righe; ++r) {
            p.bind(1, primo + r);
            p.next();
            p.reset();
            i.bind(1, primo + r);
            testo(i.handle(), 2, giorno.toString(Qt::ISODate));
            i.next();
            i.reset();
        }
        // The running totals take the day's rows.
        QByteArrayList assegna{"Righe = Righe + CAST(s.v0 AS INTEGER)",
                               "Irregolari = Irregolari + CAST(s.v1 AS INTEGER)"};
        int n = 2;
        for (const char *colonna : ColonneTotali)
            assegna << QByteArray("\"") + colonna + "\" = \"" + colonna + "\" + CAST(s.v" +
                           QByteArray::number(n++) + " AS INTEGER)";
        bench::QueryGrezza s(h, ("UPDATE TotaliRegistroCTerzi SET " + assegna.join(", ") +
                                 " FROM (" + sommeDelGiorno() + ") AS s")
                                    .constData());
        testo(s.handle(), 1, giorno.toString(Qt::ISODate));
        testo(s.handle(), 2, giorno.addDays(1).toString(Qt::ISODate));
        s.next();
    }
    bench::esegui(h, "COMMIT");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    const QString modello = bench::stagioneInCartella(cartella, "registri", lotti, completa);
    auto db = db::Database::open(bench::copiaDiLavoro(modello));
    sqlite3 *h = db->handle();
    const QDate giorno = giornoPiuPieno(*db);
    const QDate inizioMese(giorno.year(), giorno.month(), 1);
    const QDate fineMese = inizioMese.addMonths(1).addDays(-1);
    const QDate dal(giorno.year() - (giorno.month() < 9 ? 1 : 0), 9, 1);
    const QDate al = dal.addYears(1).addDays(-1);

    bench::intestazione("Registri di molitura");
    const auto pannello = bench::confronta(
        "pannello giorno e mese", Volte,
        [&] {
            const auto imp = FigureMolitura::leggiImpostazioni(*db);
            FigureMolitura::calcola(*db, giorno, giorno, imp);
            FigureMolitura::calcola(*db, inizioMese, fineMese, imp);
        },
        [&] {
            figureGrezze(h, giorno, giorno);
            figureGrezze(h, inizioMese, fineMese);
        });

    Stampa::ImpostazioniStampa imp;
    imp.FileTabulato = QDir(cartella).filePath(QStringLiteral("tabulato_registri.txt"));
    const RegistroGiornaliero::Intestazione testa{QStringLiteral("2024/2025"), {}};
    const auto registro = bench::confronta(
        "registro giornaliero della campagna", 3,
        [&] {
            const auto p =
                FigureMolitura::calcola(*db, dal, al, FigureMolitura::leggiImpostazioni(*db));
            const auto c =
                RegistroGiornaliero::componi(p, RegistroGiornaliero::Tipo::Completa, testa);
            QString errore;
            Stampa::ScriviFileStampa(c.righe, imp, false, errore);
        },
        [&] {
            registroGrezzo(h, dal, al,
                           QDir(cartella).filePath(QStringLiteral("tabulato_registri_grezzo.txt")));
        });

    const auto cterzi = bench::confronta(
        "registro c/terzi del giorno piu' pieno", Volte,
        [&] {
            const auto r = RegistroCTerzi::righe(*db, giorno, false, 1);
            auto stagione = RegistroCTerzi::totaliArchivio(*db, giorno);
            RegistroCTerzi::componi(r, RegistroCTerzi::totali(r), stagione, QString(),
                                    giorno.toString(QStringLiteral("dd/MM/yyyy")), false, true);
        },
        [&] { cterziGrezzo(h, giorno); });

    const auto righe = RegistroCTerzi::righe(*db, giorno, false, RegistroCTerzi::proponi(*db));
    const qint64 primo = righe.empty() ? 1 : righe.front().prog;
    auto togli = [&] {
        db->execute(QStringLiteral("DELETE FROM ArchivioRegistroCTerzi WHERE Prog >= ?"), {primo});
    };
    const auto definitiva = bench::confronta(
        "stampa definitiva", Volte,
        [&] {
            RegistroCTerzi::memorizza(*db, giorno, righe);
            togli();
        },
        [&] {
            memorizzaGrezzo(h, giorno, int(righe.size()), primo);
            togli();
        });

    bench::entroObiettivo("pannello", pannello);
    bench::entroRapporto("registro giornaliero", registro);
    bench::entroObiettivo("registro c/terzi", cterzi);
    bench::entroObiettivo("stampa definitiva", definitiva);
    return bench::esito();
}
