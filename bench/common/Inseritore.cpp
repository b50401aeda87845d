/*
 * Turns lists of named values into SQL for one table, matching the names against the columns the
 * table really has. The first row an Inseritore receives settles its statement: prepara records,
 * field by field, the name, the parameter number and the NOT NULL flag in three parallel vectors.
 * Each row, the first included, is then checked against those vectors, bound, stepped and reset.
 * aggiornaTutte keeps no such state and builds one UPDATE per call.
 */
#include "Inseritore.h"

#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/db/Schema.h"

#include <QHash>
#include <cstring>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {

namespace {

[[noreturn]] void fallisci(sqlite3 *h, const QString &contesto)
{
    throw db::DbError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), contesto);
}

} // namespace

Inseritore::Inseritore(db::Database &db, const QString &tabella)
    : m_db(db)
    , m_tabella(tabella)
{}

Inseritore::~Inseritore()
{
    sqlite3_finalize(m_stmt);
}

void Inseritore::prepara(std::initializer_list<Campo> riga)
{
    QHash<QString, bool> colonne; // upper-case name -> NOT NULL
    // Both sides are upper-cased because SQLite matches column names without regard to case.
    for (const db::FieldInfo &f : db::Schema::fields(m_db, m_tabella))
        colonne.insert(f.name.toUpper(), f.notNull);
    if (colonne.isEmpty())
        throw std::runtime_error("table missing: " + m_tabella.toStdString());
    QStringList nomi;
    for (const Campo &c : riga) {
        const QString nome = QString::fromUtf8(c.nome);
        // Only the pointer is kept, so a field name must outlive the Inseritore, as a string
        // literal does.
        m_nomi.push_back(c.nome);
        const auto trovata = colonne.constFind(nome.toUpper());
        if (trovata == colonne.constEnd()) {
            // A skipped field still gets its entry, so position i means the same field in all
            // three vectors. With A, B, C and no column B, m_parametro becomes 1, 0, 2.
            m_parametro.push_back(0);
            m_nonNullo.push_back(false);
            m_mancanti << nome;
            continue;
        }
        nomi << db::Database::quoteIdentifier(nome);
        m_parametro.push_back(int(nomi.size()));
        m_nonNullo.push_back(trovata.value());
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(db::Database::quoteIdentifier(m_tabella), nomi.join(QStringLiteral(", ")),
                 QStringList(nomi.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db.handle(), testo.constData(), int(testo.size()),
                           SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK)
        fallisci(m_db.handle(), sql);
}

void Inseritore::operator()(std::initializer_list<Campo> riga)
{
    if (!m_stmt)
        prepara(riga);
    if (riga.size() != m_nomi.size())
        throw std::logic_error("row of " + m_tabella.toStdString() +
                               " names a different number of fields");
    sqlite3 *h = m_db.handle();
    std::size_t i = 0;
    for (const Campo &c : riga) {
        // Equal pointers settle most comparisons cheaply; strcmp decides when the same name sits
        // at another address.
        if (c.nome != m_nomi[i] && std::strcmp(c.nome, m_nomi[i]) != 0)
            throw std::logic_error("row of " + m_tabella.toStdString() + " names field " + c.nome +
                                   " in place of " + m_nomi[i]);
        if (const int p = m_parametro[i]) {
            if (m_nonNullo[i] && c.valore.isNull())
                throw std::logic_error("null value for " + m_tabella.toStdString() + "." + c.nome +
                                       ", declared NOT NULL");
            db::detail::bindValue(h, m_stmt, p, c.valore, m_tabella);
        }
        ++i;
    }
    if (sqlite3_step(m_stmt) != SQLITE_DONE) {
        // The error is captured before the reset, while the connection still describes the failed
        // step.
        const db::DbError errore(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)),
                                 QStringLiteral("INSERT INTO ") + m_tabella);
        sqlite3_reset(m_stmt);
        throw errore;
    }
    // A stepped statement must be reset before its parameters can be bound again for the next row.
    sqlite3_reset(m_stmt);
    ++m_righe;
}

void aggiornaTutte(db::Database &db, const QString &tabella, std::initializer_list<Campo> campi)
{
    QStringList assegnazioni;
    QVariantList valori;
    for (const Campo &c : campi) {
        const QString nome = QString::fromUtf8(c.nome);
        if (!db::Schema::fieldExists(db, tabella, nome))
            continue;
        assegnazioni << db::Database::quoteIdentifier(nome) + QStringLiteral(" = ?");
        valori << c.valore;
    }
    // With no known field left the SET list would be empty, which is not valid SQL.
    if (!assegnazioni.isEmpty())
        db.execute(QStringLiteral("UPDATE %1 SET %2")
                       .arg(db::Database::quoteIdentifier(tabella),
                            assegnazioni.join(QStringLiteral(", "))),
                   valori);
}

} // namespace bench
