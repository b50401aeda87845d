/*
 * Times three producer-file imports and the refresh of stored registry totals against the same
 * work done straight on the SQLite API. The files are generated in memory, two of them mixing
 * identifiers already in the registry with new ones, and the program's importer and a handwritten
 * loop read the very same bytes. Both sides share one connection, so a run's writes must be undone
 * before the next. The undo depends on the highest code and a temporary copy of the SIAN codes,
 * both taken before the first import. The totals steps come last and spoil stored totals on
 * purpose, so that each refresh has rows to rewrite.
 */
#include "PassiImportazione.h"

#include "Confronto.h"

#include "foundation/FUNZIONI.h"
#include "registries/ImportaSoggetti.h"
#include "registries/StampaAnagrafica.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

constexpr int Volte = 3;
// The step names below spell this number out as text, so a change here has to be repeated there.
constexpr int Righe = 32766;

// One statement on the raw API, values bound as the database layer binds them.
class Istruzione
{
public:
    Istruzione(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        // A throw here skips the destructor, but nothing leaks: SQLite leaves the statement
        // pointer null when preparing fails.
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Istruzione() { sqlite3_finalize(m_st); }
    // The destructor finalizes the statement, so a copy would finalize the same handle twice.
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;
    // Makes the statement ready for another execution and returns it, so that passo() can be
    // chained. The reset has to come first, because SQLite refuses to bind to a statement that has
    // been stepped and not reset. Clearing the bindings turns any parameter missing from `valori`
    // into NULL instead of keeping its previous value.
    Istruzione &lega(const QVariantList &valori)
    {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        // SQLite numbers parameters from 1, while valore() counts columns from 0.
        for (int i = 0; i < valori.size(); ++i)
            db::detail::bindValue(m_db, m_st, i + 1, valori[i], QString());
        return *this;
    }
    // True when a row is ready, false when the statement has finished. An INSERT or UPDATE without
    // returned rows does all its work in one call.
    bool passo()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return rc == SQLITE_ROW;
    }
    // Meaningful only after passo() has returned true, and to be read before the next lega() or
    // passo() moves the statement on.
    QVariant valore(int c) const { return db::detail::columnValue(m_st, c); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

// The identifiers of the registry's subjects that a file can name: VAT numbers of 11
// characters, fiscal codes of 16.
QStringList identificativi(db::Database &d, const QString &tabella)
{
    QStringList r;
    // The ELSE branch can only yield a 16-character CF, since a row without an 11-character PIVA
    // passes the WHERE only through its CF.
    auto q = d.query(QStringLiteral("SELECT CASE WHEN length(PIVA) = 11 THEN PIVA ELSE CF END "
                                    "FROM %1 WHERE length(PIVA) = 11 OR length(CF) = 16")
                         .arg(db::Database::quoteIdentifier(tabella)));
    while (q.next())
        r << q.value(0).toString();
    // The file generators take an index modulo the size of this list, so an empty one would make
    // them divide by zero.
    if (r.isEmpty())
        throw std::runtime_error("no subject with an identifier");
    return r;
}

QByteArray fileSian(const QStringList &presenti)
{
    QByteArray b = "CODICE,ID,A,NOME,INDIRIZZO,B,C,D,E,F,G\r\n";
    for (int i = 0; i < Righe; ++i) {
        const QString id = i % 2 ? presenti.at(i / 2 % presenti.size())
                                 : QStringLiteral("9%1").arg(i, 10, 10, QLatin1Char('0'));
        b += QStringLiteral("%1,%2,X,SOGGETTO %1,VIA ROMA %1,X,%3,X,054,X,X\r\n")
                 .arg(700000 + i)
                 .arg(id)
                 .arg(i % 90 + 1, 3, 10, QLatin1Char('0'))
                 .toLatin1();
    }
    return b;
}

// Same mix of subjects as fileSian, in 45 fields separated by semicolons. Fields left empty still
// count, because the reader finds its values by position.
QByteArray filePressaverde(const QStringList &presenti)
{
    QByteArray b = "INTESTAZIONE\r\n";
    for (int i = 0; i < Righe; ++i) {
        QStringList f;
        for (int c = 0; c < 45; ++c)
            f << QString();
        const QString id = i % 2 ? presenti.at(i / 2 % presenti.size())
                                 : QStringLiteral("9%1").arg(i, 10, 10, QLatin1Char('0'));
        f[1] = QStringLiteral("SOGGETTO %1").arg(i);
        f[2] = QStringLiteral("VIA ROMA %1").arg(i);
        (id.size() == 11 ? f[38] : f[9]) = id;
        f[41] = QString::number(700000 + i);
        f[42] = QStringLiteral("%1").arg(i % 90 + 1, 3, 10, QLatin1Char('0'));
        f[43] = QStringLiteral("054");
        f[44] = QStringLiteral("IT");
        b += f.join(QLatin1Char(';')).toLatin1() + "\r\n";
    }
    return b;
}

QByteArray fileBrivo()
{
    static const char *comuni[] = {"FOL", "SPO", "PER", "TOD", "ASS", "GUB", "NAR", "TER"};
    QByteArray b;
    for (int i = 0; i < Righe; ++i)
        b += QStringLiteral("ROSSI%1 MARIO;M;%2;X;150365;VIA ROMA;%1;%3;X;PG;06034;;;0743\r\n")
                 .arg(i)
                 .arg(QLatin1String(comuni[i % 8]))
                 .arg(QLatin1String(comuni[(i + 3) % 8]))
                 .toLatin1();
    return b;
}

// The buffer is created anew on each call, so every run reads the file from its first byte.
ImportaSoggetti::Risultato importa(db::Database &d, const QByteArray &file,
                                   ImportaSoggetti::Tracciato tracciato)
{
    QBuffer b;
    b.setData(file);
    b.open(QIODevice::ReadOnly);
    ImportaSoggetti::Opzioni o;
    o.tracciato = tracciato;
    return ImportaSoggetti::Importa(d, b, o);
}

// The same import on the raw API, the cheapest sound way, inside the caller's transaction: a
// savepoint for the import, then per line the subject by its key, the highest code, the town
// (looked up once per distinct code or name, as the program does) and one insert or update, a
// single statement that the engine applies whole or not at all.
void importaGrezzo(sqlite3 *raw, const QByteArray &file, ImportaSoggetti::Tracciato tracciato)
{
    using T = ImportaSoggetti::Tracciato;
    Istruzione perPiva(raw, "SELECT Codice, CodiceSoggettoSIAN FROM Produttori WHERE PIVA = ? "
                            "ORDER BY Codice LIMIT 1");
    Istruzione perCf(raw, "SELECT Codice, CodiceSoggettoSIAN FROM Produttori WHERE CF = ? "
                          "ORDER BY Codice LIMIT 1");
    Istruzione massimo(raw, "SELECT MAX(Codice) FROM Produttori");
    Istruzione comune(raw, "SELECT Descrizione, CAP, SiglaProv FROM Comuni WHERE ISTAT = ? "
                           "ORDER BY rowid LIMIT 1");
    Istruzione perNome(raw, "SELECT Descrizione, CAP, SiglaProv FROM Comuni WHERE Descrizione "
                            "LIKE ? ESCAPE '\\' ORDER BY Descrizione LIMIT 1");
    Istruzione aggiorna(raw, "UPDATE Produttori SET CodiceSoggettoSIAN = ? WHERE Codice = ?");
    // A Brivo producer: the fields the program writes.
    Istruzione inserisciBrivo(raw, "INSERT INTO Produttori (Codice, Cognome, Nome, Sesso, "
                                   "DataNascita, Indirizzo, ComuneNascita, CapNascita, "
                                   "ProvNascita, Citta, Cap, Prov, ProvProduzione, Pagamento, "
                                   "Autofattura, Linea, TrasmessoSIAN, DestinazioneMerci, "
                                   "Telefono, PIVA, CF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, 'DENARO', 'SI', 'A', 0, 'IDEM', ?, ?, ?)");
    // Brivo lines look towns up by the start of their name, the other two layouts by ISTAT code,
    // hence two separate caches.
    QHash<QString, QVariantList> perIstat, perInizio;
    const auto comuneDi = [](QHash<QString, QVariantList> &noti, Istruzione &cerca,
                             const QString &chiave, const QVariant &valore) {
        auto it = noti.constFind(chiave);
        if (it == noti.constEnd()) {
            // A town that is not found is cached too, as three nulls, so the same failed lookup is
            // not repeated for later lines.
            QVariantList r{QVariant(), QVariant(), QVariant()};
            if (cerca.lega({valore}).passo())
                r = {cerca.valore(0), cerca.valore(1), cerca.valore(2)};
            it = noti.insert(chiave, r);
        }
        // The lambda returns a copy, not a reference into the hash. A Brivo line needs this: its
        // second lookup may insert an entry and rehash while the first result is still in use.
        return *it;
    };
    Istruzione inserisci(raw, "INSERT INTO Produttori (Codice, Cognome, Indirizzo, PIVA, CF, "
                              "ISTAT, Citta, Cap, Prov, DestinazioneMerci, Pagamento, "
                              "Autofattura, Linea, TRASMESSOSIAN, ProvProduzione, "
                              "CodiceSoggettoSIAN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'IDEM', "
                              "'DENARO', 'SI', 'A', 1, ?, ?)");
    esegui(raw, "SAVEPOINT importa");
    const QList<QByteArray> righe = file.split('\n');
    // The SIAN and Pressaverde files open with a heading, which is skipped. The piece after the
    // last line break is empty and is dropped further down.
    for (int n = tracciato == T::Brivo ? 0 : 1; n < righe.size(); ++n) {
        QString riga = QString::fromLatin1(righe[n]);
        if (riga.endsWith(QLatin1Char('\r')))
            riga.chop(1);
        if (riga.isEmpty())
            continue;
        const QStringList f =
            riga.split(tracciato == T::Sian ? QLatin1Char(',') : QLatin1Char(';'));
        // Read again for each line, so it takes in the rows inserted just before. On an empty
        // table MAX gives NULL, which converts to 0, and the first code is 1.
        massimo.lega({});
        massimo.passo();
        const qint64 codice = massimo.valore(0).toLongLong() + 1;
        if (tracciato == T::Brivo) {
            // Birthplace and residence share one cache, and the generated file uses eight
            // beginnings in all, so at most eight LIKE queries run. FOL becomes FOL%, and the
            // first matching name in alphabetical order wins.
            const QVariantList nascita =
                comuneDi(perInizio, perNome, f[2].toUpper(), f[2].toUpper() + QLatin1Char('%'));
            const QVariantList citta =
                comuneDi(perInizio, perNome, f[7].toUpper(), f[7].toUpper() + QLatin1Char('%'));
            // The last word is the first name and the rest the surname: "ROSSI12 MARIO" gives
            // ROSSI12 and MARIO. A single word stays whole as the surname.
            QStringList parole = f[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString nome = parole.size() > 1 ? parole.takeLast() : QString();
            // The date is written day, month, two-digit year: 150365 is day 15, month 3, and "65"
            // goes through annoPieno.
            const QDate data(FUNZIONI::annoPieno(f[4].mid(4, 2)), f[4].mid(2, 2).toInt(),
                             f[4].left(2).toInt());
            inserisciBrivo
                .lega({codice, parole.join(QLatin1Char(' ')), nome, f[1], data,
                       f[5] + QStringLiteral(", ") + f[6], nascita[0], nascita[1], nascita[2],
                       citta[0], f[10], f[9], f[9], f[13], f[12], f[11]})
                .passo();
        } else {
            const bool sian = tracciato == T::Sian;
            const QString id = sian ? f[1] : (f[38].size() == 11 ? f[38] : f[9]);
            Istruzione &cerca = id.size() == 11 ? perPiva : perCf;
            const QString codiceSian = sian ? f[0] : f[41];
            // The province part precedes the town part, whichever order the file has them in: 054
            // and 001 make 054001.
            const QString istat = sian ? f[8] + f[6] : f[43] + f[42];
            if (cerca.lega({id}).passo()) {
                // Compared as text, so a subject that already has this code costs no write. A
                // missing code reads as an empty string and therefore counts as different.
                if (cerca.valore(1).toString() != codiceSian)
                    aggiorna.lega({codiceSian.toInt(), cerca.valore(0)}).passo();
            } else {
                // Only new subjects need their town. They sit on even lines, whose town numbers
                // run over the odd values from 001 to 089, so 45 lookups serve the file.
                const QVariantList c = comuneDi(perIstat, comune, istat, istat);
                inserisci
                    .lega({codice, sian ? f[3] : f[1], sian ? f[4] : f[2],
                           id.size() == 11 ? id : QString(), id.size() == 16 ? id : QString(),
                           istat, c[0], c[1], c[2], c[2], codiceSian.toInt()})
                    .passo();
            }
        }
    }
    esegui(raw, "RELEASE SAVEPOINT importa");
}

} // namespace

void importazioniEListati(const db::DatabasePtr &d)
{
    using T = ImportaSoggetti::Tracciato;
    sqlite3 *raw = d->handle();
    const QStringList presenti = identificativi(*d, QStringLiteral("Produttori"));
    const struct
    {
        const char *nome;
        T tracciato;
        QByteArray file;
    } importazioni[] = {
        {"SIAN list import, 32,766 lines (3x, < 2 s)", T::Sian, fileSian(presenti)},
        {"Pressaverde import, 32,766 lines (3x, < 2 s)", T::Pressaverde, filePressaverde(presenti)},
        {"Brivo import, 32,766 lines (3x, < 2 s)", T::Brivo, fileBrivo()},
    };
    // Each run is timed with the commit the clerk waits for, and undone untimed before the next:
    // the subjects it added removed, the SIAN codes it changed put back as they were.
    const qint64 ultimoCodice =
        d->scalar(QStringLiteral("SELECT MAX(Codice) FROM Produttori")).toLongLong();
    esegui(raw, "CREATE TEMP TABLE CodiciSianPrima AS SELECT Codice, CodiceSoggettoSIAN FROM "
                "Produttori");
    // Deletes the added rows first, then rewrites only the codes that differ. IS NOT also compares
    // NULLs: a producer whose code was NULL and is now 700001 gets its NULL back, whereas <> would
    // pass over it.
    const auto ripristina = [&] {
        esegui(raw, "BEGIN IMMEDIATE");
        QueryGrezza togli(raw, "DELETE FROM Produttori WHERE Codice > ?");
        togli.bind(1, ultimoCodice);
        togli.next();
        esegui(raw, "UPDATE Produttori AS p SET CodiceSoggettoSIAN = c.CodiceSoggettoSIAN FROM "
                    "temp.CodiciSianPrima c WHERE c.Codice = p.Codice AND "
                    "p.CodiceSoggettoSIAN IS NOT c.CodiceSoggettoSIAN");
        esegui(raw, "COMMIT");
    };
    for (const auto &i : importazioni) {
        const Confronto c = confronta(
            i.nome, Volte,
            [&] {
                const auto r = importa(*d, i.file, i.tracciato);
                // A partial import would do less work than the raw side and make the comparison
                // meaningless, so it stops the benchmark.
                if (r.stato != ImportaSoggetti::Risultato::Stato::Completata || r.rifiutate)
                    throw std::runtime_error("import not completed");
            },
            [&] {
                esegui(raw, "BEGIN IMMEDIATE");
                importaGrezzo(raw, i.file, i.tracciato);
                esegui(raw, "COMMIT");
            },
            ripristina);
        entroLimiti(i.nome, c, 3, 2000);
    }
    // Whatever the last run left is removed before the totals are measured. This has to precede
    // the DROP, because the undo reads the temporary table.
    ripristina();
    esegui(raw, "DROP TABLE temp.CodiciSianPrima");

    // The totals refresh, on the raw side by the same one statement. First as a season's first
    // refresh meets the registry: every row's totals still to write (held to the ratio: it
    // rewrites the whole registry once). Then as a clerk meets it afterwards: the totals
    // refreshed before and one subject in a hundred changed since (a day's lots and
    // documents), under the interactive ceiling.
    struct Registro
    {
        const char *nome;
        const char *tabella;
        const char *colonna;
    };
    const Registro registri[] = {{"PRODUTTORI", "Produttori", "TotOliveMolite"},
                                 {"FORNITORI", "Fornitori", "TotOliveVendute"},
                                 {"CLIENTI ESTERNI", "\"Clienti Esterni\"", "TotOlioAcquistato"}};
    for (const bool aggiornati : {false, true}) {
        for (const Registro &registro : registri) {
            const QString nome = aggiornati ? QStringLiteral("totals refresh, %1, a day after")
                                                  .arg(QLatin1String(registro.nome))
                                            : QStringLiteral("totals refresh, %1, first (3x)")
                                                  .arg(QLatin1String(registro.nome));
            const QByteArray titolo = nome.toUtf8();
            const QByteArray sql =
                StampaAnagrafica::IstruzioneTotali(*d, QLatin1String(registro.nome)).toUtf8();
            // Before each run, untimed and committed: every row's totals still to write (the
            // season's first refresh), or the totals refreshed and one row in a hundred holding
            // totals the refresh must change (a day's lots and documents). Each run is timed
            // with its commit.
            const QByteArray cambiati =
                aggiornati ? QStringLiteral("UPDATE %1 SET %2 = -1 WHERE Codice % 100 = 7")
                                 .arg(QLatin1String(registro.tabella),
                                      QLatin1String(registro.colonna))
                                 .toUtf8()
                           : QStringLiteral("UPDATE %1 SET %2 = NULL")
                                 .arg(QLatin1String(registro.tabella),
                                      QLatin1String(registro.colonna))
                                 .toUtf8();
            const auto prepara = [&] {
                // The refresh must come before the spoiling; in the other order it would repair
                // the marked rows and leave the timed run nothing to change.
                if (aggiornati)
                    StampaAnagrafica::AggiornaTotali(*d, QLatin1String(registro.nome));
                esegui(raw, cambiati.constData());
            };
            const Confronto c = confronta(
                titolo.constData(), Volte,
                [&] { StampaAnagrafica::AggiornaTotali(*d, QLatin1String(registro.nome)); },
                [&] {
                    esegui(raw, "BEGIN IMMEDIATE");
                    esegui(raw, sql.constData());
                    esegui(raw, "COMMIT");
                },
                prepara);
            if (aggiornati)
                entroObiettivo(titolo.constData(), c);
            else
                entroRapporto(titolo.constData(), c);
        }
    }
}

} // namespace bench
