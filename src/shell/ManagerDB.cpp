#include "shell/ManagerDB.h"

#include "foundation/Ambiente.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <sqlite3.h>

namespace ManagerDB {

const QString kMessaggioScrittura =
    QStringLiteral("Il comando modifica l'archivio: usare Query di Esecuzione.");
const QString kMessaggioPiuComandi = QString::fromUtf8(db::kPiuComandi);

namespace {

struct Preparato
{
    sqlite3_stmt *st = nullptr;
    ~Preparato() { sqlite3_finalize(st); }
};

[[noreturn]] void fallisci(sqlite3 *h, const QString &sql)
{
    throw db::DbError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), sql);
}

void prepara(sqlite3 *h, const QString &sql, Preparato &p)
{
    const QByteArray testo = sql.toUtf8();
    const char *coda = nullptr;
    if (sqlite3_prepare_v2(h, testo.constData(), int(testo.size()), &p.st, &coda) != SQLITE_OK)
        fallisci(h, sql);
    if (!p.st)
        throw db::DbError(SQLITE_MISUSE, QStringLiteral("Nessun comando da eseguire."), sql);
    // Only a statement followed by nothing else is run: never the first of several.
    if (!db::Database::onlySeparators(QString::fromUtf8(coda)))
        throw db::DbError(SQLITE_MISUSE, kMessaggioPiuComandi, sql);
}

// A value as the grid shows and edits it: the engine's own text, Null as Null.
QVariant valore(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QStringLiteral("<BLOB %1 byte>").arg(sqlite3_column_bytes(st, i));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
}

// What the grid holds is written as typed; an emptied cell is Null.
QVariant daScrivere(const QVariant &v)
{
    if (v.isNull() || v.toString().isEmpty())
        return {};
    return v.toString();
}

bool uguali(const QVariant &a, const QVariant &b)
{
    const QVariant x = daScrivere(a);
    const QVariant y = daScrivere(b);
    if (x.isNull() || y.isNull())
        return x.isNull() && y.isNull();
    return x.toString() == y.toString();
}

// The one-table query's table as the archive spells it, and the name its rowid is read by;
// empty when the rows cannot be written back.
std::pair<QString, QString> tabellaERowid(db::Database &db, const QString &sql)
{
    const QString scritta = ManagerDB::TabellaModificabile(sql);
    if (scritta.isEmpty())
        return {};
    const QString tabella = db::Schema::actualTableName(db, scritta);
    if (tabella.isEmpty())
        return {}; // a view, or a table of another schema
    QSet<QString> campi;
    for (const auto &f : db::Schema::fields(db, tabella))
        campi.insert(f.name.toLower());
    for (const char *nome : {"rowid", "_rowid_", "oid"})
        if (!campi.contains(QLatin1String(nome)))
            return {tabella, QString::fromLatin1(nome)};
    return {};
}

int leggiRighe(sqlite3 *h, sqlite3_stmt *st, int primaColonna, Risultato &r)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Riga riga;
        if (primaColonna == 1)
            riga.id = sqlite3_column_int64(st, 0);
        for (int i = primaColonna; i < sqlite3_column_count(st); ++i)
            riga.valori << valore(st, i);
        r.righe.push_back(std::move(riga));
    }
    if (rc != SQLITE_DONE)
        fallisci(h, QString::fromUtf8(sqlite3_sql(st)));
    return int(r.righe.size());
}

} // namespace

namespace {

// A connection of the console's own to the archive file of `db`, for reading only. The engine
// applies some settings while it reads a statement (a PRAGMA setting the locking mode takes
// effect when it is prepared): a text is read there, never on the program's connection.
db::DatabasePtr connessioneLettura(db::Database &db)
{
    return db::Database::open(db.path(), db::Database::OpenMode::ReadOnly);
}

} // namespace

std::optional<Risultato> Visualizza(db::Database &db, const QString &sql, Messaggi &messaggi)
{
    db::DatabasePtr lettura;
    try {
        lettura = connessioneLettura(db);
    } catch (const db::DbError &e) {
        messaggi.mostra({ErroriDatabase::Testo(e)});
        return std::nullopt;
    }
    const Analisi a = Analizza(*lettura, sql);
    switch (a.genere) {
    case Analisi::Genere::Vuoto:
        return std::nullopt;
    case Analisi::Genere::Errore:
        messaggi.mostra({ErroriDatabase::TestoComando(a.codice, a.errore)});
        return std::nullopt;
    case Analisi::Genere::PiuComandi:
        messaggi.mostra({kMessaggioPiuComandi});
        return std::nullopt;
    case Analisi::Genere::Scrittura:
        messaggi.mostra({kMessaggioScrittura});
        return std::nullopt;
    case Analisi::Genere::Lettura:
        break;
    }
    try {
        // The rows are read on the console's own connection that cannot write: whatever the
        // text asks of its connection stays there.
        sqlite3 *h = lettura->handle();
        Risultato r;
        const auto [tabella, rowid] = tabellaERowid(*lettura, sql);
        if (!tabella.isEmpty()) {
            const qsizetype punto = PuntoRowid(sql);
            const QString conRowid =
                sql.left(punto) + QLatin1Char(' ') + rowid + QLatin1Char(',') + sql.mid(punto);
            Preparato p;
            const QByteArray testo = conRowid.toUtf8();
            if (sqlite3_prepare_v2(h, testo.constData(), int(testo.size()), &p.st, nullptr) ==
                SQLITE_OK) {
                bool qualcuna = false;
                for (int i = 1; i < sqlite3_column_count(p.st); ++i) {
                    r.colonne << QString::fromUtf8(sqlite3_column_name(p.st, i));
                    const char *base = sqlite3_column_database_name(p.st, i);
                    const char *tab = sqlite3_column_table_name(p.st, i);
                    const char *campo = sqlite3_column_origin_name(p.st, i);
                    const bool suo =
                        base && tab && campo && qstrcmp(base, "main") == 0 &&
                        tabella.compare(QString::fromUtf8(tab), Qt::CaseInsensitive) == 0;
                    r.campi << (suo ? QString::fromUtf8(campo) : QString());
                    qualcuna = qualcuna || suo;
                }
                if (qualcuna) {
                    r.tabella = tabella;
                    r.rowid = rowid;
                    leggiRighe(h, p.st, 1, r);
                    return r;
                }
                r.colonne.clear();
                r.campi.clear();
            }
        }
        Preparato p;
        prepara(h, sql, p);
        for (int i = 0; i < sqlite3_column_count(p.st); ++i) {
            r.colonne << QString::fromUtf8(sqlite3_column_name(p.st, i));
            r.campi << QString();
        }
        leggiRighe(h, p.st, 0, r);
        return r;
    } catch (const db::DbError &e) {
        messaggi.mostra({ErroriDatabase::TestoComando(e)});
        return std::nullopt;
    }
}

namespace {

// Reads the written row's fields back into `riga`.
void rileggi(db::Database &db, const Risultato &r, Riga &riga)
{
    QStringList campi;
    for (const QString &c : r.campi)
        if (!c.isEmpty())
            campi << db::Database::quoteIdentifier(c);
    auto st = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                           .arg(campi.join(QStringLiteral(", ")),
                                db::Database::quoteIdentifier(r.tabella), r.rowid),
                       {riga.id});
    if (!st.next())
        return;
    int k = 0;
    for (int i = 0; i < r.campi.size(); ++i) {
        if (r.campi[i].isEmpty())
            continue;
        const QVariant v = st.value(k++);
        riga.valori[i] = v.isNull() ? QVariant() : QVariant(v.toString());
    }
}

// The running figures (tanks, warehouse, custody, producers' totals, the register for third
// parties) made again from the lots and documents inside the caller's transaction: whatever a
// console write did to them (a figures row edited, a trigger dropped) never outlasts it.
void ricalcolaFigure(db::Database &db)
{
    GiacenzeLotti::Completa(db);
    TotaliRegistroCTerzi::Completa(db);
}

Riga *originale(Risultato &r, qint64 id)
{
    for (Riga &riga : r.righe)
        if (riga.id == id)
            return &riga;
    return nullptr;
}

} // namespace

EsitoScheda ScriviRiga(db::Database &db, Risultato &r, Riga &riga)
{
    EsitoScheda esito;
    if (!r.modificabile()) {
        esito.messaggio =
            QStringLiteral("Le righe di questa interrogazione non sono modificabili.");
        return esito;
    }
    Riga *letta = riga.id != 0 ? originale(r, riga.id) : nullptr;
    QStringList campi;
    QVariantList valori;
    QSet<QString> giaScritti;
    for (int i = 0; i < r.campi.size() && i < riga.valori.size(); ++i) {
        const QString &campo = r.campi[i];
        if (campo.isEmpty() || giaScritti.contains(campo.toLower()))
            continue;
        const bool cambiato = letta ? !uguali(riga.valori[i], letta->valori.value(i))
                                    : !daScrivere(riga.valori[i]).isNull();
        if (!cambiato)
            continue;
        giaScritti.insert(campo.toLower());
        campi << db::Database::quoteIdentifier(campo);
        valori << daScrivere(riga.valori[i]);
    }
    const QString tabella = db::Database::quoteIdentifier(r.tabella);
    try {
        db::Transaction tx(db);
        if (riga.id != 0) {
            if (campi.isEmpty()) {
                esito.ok = true;
                esito.chiave = riga.id;
                return esito;
            }
            QStringList assegna;
            for (const QString &c : campi)
                assegna << c + QStringLiteral(" = ?");
            valori << riga.id;
            const int scritte =
                db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(tabella, assegna.join(QStringLiteral(", ")), r.rowid),
                           valori);
            if (scritte == 0) {
                esito.messaggio = QStringLiteral("La riga non è più presente nell'archivio: "
                                                 "premere Visualizza per rileggere le righe.");
                esito.icona = Messaggi::Icona::Esclamazione;
                return esito;
            }
        } else if (campi.isEmpty()) {
            db.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabella));
            riga.id = db.lastInsertRowId();
        } else {
            QStringList segnaposti;
            for (qsizetype i = 0; i < campi.size(); ++i)
                segnaposti << QStringLiteral("?");
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(tabella, campi.join(QStringLiteral(", ")),
                                segnaposti.join(QStringLiteral(", "))),
                       valori);
            riga.id = db.lastInsertRowId();
        }
        ricalcolaFigure(db);
        rileggi(db, r, riga);
        tx.commit();
    } catch (const db::DbError &e) {
        esito.messaggio = ErroriDatabase::TestoComando(e);
        esito.icona = Messaggi::Icona::Critico;
        return esito;
    }
    if (letta)
        *letta = riga;
    else
        r.righe.push_back(riga);
    esito.ok = true;
    esito.chiave = riga.id;
    return esito;
}

EsitoEliminazione EliminaRiga(db::Database &db, Risultato &r, const Riga &riga)
{
    EsitoEliminazione esito;
    if (!r.modificabile() || riga.id == 0) {
        esito.ok = riga.id == 0;
        return esito;
    }
    try {
        db::Transaction tx(db);
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(db::Database::quoteIdentifier(r.tabella), r.rowid),
                   {riga.id});
        ricalcolaFigure(db);
        tx.commit();
    } catch (const db::DbError &e) {
        esito.messaggio = ErroriDatabase::TestoComando(e);
        return esito;
    }
    std::erase_if(r.righe, [&](const Riga &x) { return x.id == riga.id; });
    esito.ok = true;
    return esito;
}

QString RigaRegistro(const QDateTime &quando, const Postazione &postazione, const QString &sql,
                     const Esecuzione &esito)
{
    QString comando = sql.trimmed();
    comando.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    comando.replace(QLatin1Char('\n'), QLatin1Char(' '));
    comando.replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString fine = esito.errore.isEmpty()
                             ? QStringLiteral("Record modificati %1").arg(esito.righe)
                             : QStringLiteral("ERRORE: ") + esito.errore;
    return QStringLiteral("%1 | Terminale %2 | %3 | %4 | %5")
        .arg(quando.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), postazione.terminale,
             QDir::toNativeSeparators(postazione.archivio), comando, fine);
}

namespace {

bool appendi(const QString &file, const QString &riga)
{
    QFile registro(file);
    if (!registro.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray byte = Win1252::codifica(riga + QStringLiteral("\r\n"));
    return registro.write(byte) == byte.size() && registro.flush();
}

} // namespace

Esecuzione Esegui(db::Database &db, const QString &sql, const Postazione &postazione,
                  Messaggi &messaggi)
{
    Esecuzione esito;
    // Read first, under the limits, on a connection of the console's own that cannot write:
    // answering No leaves everything untouched, and a statement the limits refuse is refused
    // before the question.
    Analisi a;
    QString rifiuto;
    try {
        auto lettura = connessioneLettura(db);
        db::LimitiIstruzioni limiti(*lettura, db::LimitiIstruzioni::Trigger::Rifiutati);
        a = Analizza(*lettura, sql);
        if (a.genere == Analisi::Genere::Errore && (a.codice & 0xff) == SQLITE_AUTH)
            rifiuto = limiti.motivo();
    } catch (const db::DbError &e) {
        messaggi.mostra({ErroriDatabase::Testo(e)});
        return esito;
    }
    if (a.genere == Analisi::Genere::Vuoto)
        return esito;
    if (a.genere == Analisi::Genere::PiuComandi) {
        messaggi.mostra({kMessaggioPiuComandi});
        return esito;
    }
    if (!rifiuto.isEmpty()) {
        messaggi.mostra({rifiuto});
        return esito;
    }
    Messaggi::Messaggio domanda;
    domanda.testo = QStringLiteral("Attenzione, l'esecuzione di questo comando è un'operazione "
                                   "irreversibile, assicurarsi di aver effettuato una copia "
                                   "backup prima di continuare.\nMandare in esecuzione la query?");
    domanda.icona = Messaggi::Icona::Esclamazione;
    domanda.pulsanti = Messaggi::Pulsanti::SiNo;
    // An irreversible change: a stray Enter answers No.
    domanda.predefinita = Messaggi::Risposta::No;
    if (messaggi.mostra(domanda) != Messaggi::Risposta::Si)
        return esito;

    const QDateTime quando = Ambiente::adesso();
    QString erroreRegistro;
    try {
        // The statement runs on a connection of its own, closed when it is done, under the
        // limits: whatever it could ask of a connection never reaches the program's, and what
        // it may not ask of the file is refused.
        auto esecuzione = db::Database::open(db.path());
        sqlite3 *h = esecuzione->handle();
        db::Transaction tx(*esecuzione);
        {
            db::LimitiIstruzioni limiti(*esecuzione, db::LimitiIstruzioni::Trigger::Rifiutati);
            db::Statement st(*esecuzione, sql);
            const auto prima = sqlite3_total_changes64(h);
            while (st.next()) {
            }
            // The engine's count of the statement itself; a statement that changed no row (a
            // table created, an UPDATE matching nothing) leaves the count of an earlier one.
            esito.righe = sqlite3_total_changes64(h) == prima ? 0 : sqlite3_changes(h);
        }
        // The running figures made again inside the statement's own transaction.
        if (a.genere == Analisi::Genere::Scrittura)
            ricalcolaFigure(*esecuzione);
        // Logged before it is committed: a statement that cannot be logged is not kept.
        if (!appendi(postazione.fileRegistro, RigaRegistro(quando, postazione, sql, esito))) {
            tx.rollback();
            messaggi.mostra({QStringLiteral("Impossibile scrivere il registro \"%1\": il comando "
                                            "non è stato eseguito.")
                                 .arg(QDir::toNativeSeparators(postazione.fileRegistro))});
            esito.righe = 0;
            return esito;
        }
        tx.commit();
        esito.eseguita = true;
    } catch (const db::DbError &e) {
        // The transaction has undone whatever the statement did before it failed.
        esito.righe = 0;
        esito.errore = e.message();
        if (!appendi(postazione.fileRegistro, RigaRegistro(quando, postazione, sql, esito)))
            erroreRegistro = QStringLiteral("\nImpossibile scrivere il registro \"%1\".")
                                 .arg(QDir::toNativeSeparators(postazione.fileRegistro));
        messaggi.mostra({ErroriDatabase::TestoComando(e) + erroreRegistro});
        return esito;
    }
    messaggi.mostra({QStringLiteral("Modifica completata con successo. Record modificati %1")
                         .arg(esito.righe)});
    return esito;
}

} // namespace ManagerDB
