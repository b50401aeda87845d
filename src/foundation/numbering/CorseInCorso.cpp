/*
 * Keeps a database record for each run under way, so that a run which never ended can be named
 * later. Registrazione inserts the record through apri when it is built and deletes it through
 * chiudi when destroyed, unless an exception is unwinding past it. interrotte reports the records
 * left for a terminal and deletes them. It takes every record of that terminal for an interrupted
 * run, so call it before the terminal starts a new one.
 */
#include "foundation/numbering/CorseInCorso.h"

#include "foundation/Ambiente.h"
#include "foundation/db/Schema.h"
#include "foundation/numbering/RitiroNumeri.h"

#include <QStringList>
#include <exception>

namespace CorseInCorso {

namespace {

// Run before each insert, so the table appears with the first recorded run; until then interrotte
// has to check that it exists.
void creaTabella(db::Database &db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"CorseInCorso\" ("
                              "\"ID\" INTEGER PRIMARY KEY, "
                              "\"Terminale\" VARCHAR(20) NOT NULL, "
                              "\"Avvio\" DATETIME NOT NULL, "
                              "\"Descrizione\" VARCHAR(100) NOT NULL, "
                              "\"Archivio\" VARCHAR(100) NOT NULL, "
                              "\"Numeri\" TEXT NOT NULL, "
                              "\"Data\" DATETIME)"));
}

} // namespace

qint64 apri(db::Database &db, const QString &terminale, const QString &descrizione,
            const QString &archivio, const std::vector<qint32> &numeri, const QDate &data)
{
    creaTabella(db);
    db.execute(QStringLiteral("INSERT INTO \"CorseInCorso\" (\"Terminale\", \"Avvio\", "
                              "\"Descrizione\", \"Archivio\", \"Numeri\", \"Data\") "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {terminale, Ambiente::adesso().toString(Qt::ISODate), descrizione, archivio,
                Progressivi::elencoNumeri(numeri), data});
    // Read straight after the insert, before another insert on this connection can change it.
    return db.lastInsertRowId();
}

// An id already deleted matches no row and is no error.
void chiudi(db::Database &db, qint64 id)
{
    db.execute(QStringLiteral("DELETE FROM \"CorseInCorso\" WHERE \"ID\" = ?"), {id});
}

// Each record is reported once: its text is built first, then the record is deleted, and a second
// call returns an empty string.
QString interrotte(db::Database &db, const QString &terminale)
{
    if (!db::Schema::tableExists(db, QStringLiteral("CorseInCorso")))
        return {};
    QStringList righe;
    std::vector<qint64> lette;
    {
        // The inner block destroys the statement before the deleting transaction begins.
        db::Statement st = db.query(
            QStringLiteral("SELECT \"ID\", \"Avvio\", \"Descrizione\", \"Archivio\", \"Numeri\", "
                           "\"Data\" FROM \"CorseInCorso\" WHERE \"Terminale\" = ? ORDER BY "
                           "\"ID\""),
            {terminale});
        while (st.next()) {
            // The ids are kept so that only the records described in the text are deleted, not one
            // added after the read.
            lette.push_back(st.value(0).toLongLong());
            const QDateTime avvio = QDateTime::fromString(st.value(1).toString(), Qt::ISODate);
            const QDate data = st.value(5).toDate();
            righe << QStringLiteral("%1 n. %2%3: salvate in archivio da una stampa iniziata il %4 "
                                    "e mai conclusa, potrebbero non essere state stampate. "
                                    "Controllarle nell'%5 e ristamparle o annullarle.")
                         .arg(st.value(2).toString(), st.value(4).toString(),
                              data.isValid() ? QStringLiteral(" del ") +
                                                   data.toString(QStringLiteral("dd/MM/yyyy"))
                                             : QString(),
                              avvio.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")),
                              st.value(3).toString());
        }
    }
    if (lette.empty())
        return {};
    // Immediate mode asks for SQLite's write lock at the start rather than at the first DELETE,
    // and one commit covers all the deletions.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    for (qint64 id : lette)
        chiudi(db, id);
    tx.commit();
    return righe.join(QStringLiteral("\n\n"));
}

// The count of exceptions in flight is noted at the start for the destructor to compare with. If
// apri throws, the object never exists and its destructor does not run.
Registrazione::Registrazione(db::Database &db, const QString &terminale, const QString &descrizione,
                             const QString &archivio, const std::vector<qint32> &numeri,
                             const QDate &data)
    : m_db(db)
    , m_id(apri(db, terminale, descrizione, archivio, numeri, data))
    , m_eccezioni(std::uncaught_exceptions())
{}

// Comparing counts, rather than asking whether any exception is in flight, keeps this right for an
// object built during another unwinding: 1 at the start and 1 at the end still closes the record,
// while 0 then 1 leaves it.
Registrazione::~Registrazione()
{
    // An exception on its way out leaves the run's documents as they stand: the record stays,
    // so that the next start names them.
    if (std::uncaught_exceptions() > m_eccezioni)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        chiudi(m_db, m_id);
    } catch (const std::exception &) {
        // The archive cannot be written now: the next start names a run that did end, which
        // asks the clerk only to look.
    }
}

} // namespace CorseInCorso
