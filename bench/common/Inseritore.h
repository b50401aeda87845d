#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <vector>

namespace db {
class Database;
}
struct sqlite3_stmt;

namespace bench {

// A field of a row to write: its name as the archive declares it and its value.
struct Campo
{
    const char *nome;
    QVariant valore;
};

// Writes rows into one table of an archive through one prepared statement, reused for every
// row. The first row names the fields; the statement holds only those the table has (read from
// its PRAGMA table_info), so the season generator keeps working while fields are added to the
// schema, and a field the table lacks is skipped rather than failing. Every later row must name
// the same fields in the same order.
//
// Values bind as the database layer binds them: bool and integers as INTEGER, double as REAL,
// QString as TEXT, QDate as "yyyy-MM-dd", QTime as "hh:mm:ss", a null QVariant as NULL. A null
// value for a field declared NOT NULL (the yes/no fields) throws: the generator must give one.
class Inseritore
{
public:
    Inseritore(db::Database &db, const QString &tabella);
    ~Inseritore();
    Inseritore(const Inseritore &) = delete;
    Inseritore &operator=(const Inseritore &) = delete;

    void operator()(std::initializer_list<Campo> riga);

    // Rows written so far.
    qint64 righe() const { return m_righe; }
    // The fields of the first row that the table does not have.
    const QStringList &campiMancanti() const { return m_mancanti; }

private:
    void prepara(std::initializer_list<Campo> riga);

    db::Database &m_db;
    QString m_tabella;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<const char *> m_nomi; // the fields of the first row, in order
    std::vector<int> m_parametro;     // for each: its parameter (from 1), or 0 when skipped
    std::vector<bool> m_nonNullo;
    QStringList m_mancanti;
    qint64 m_righe = 0;
};

// Sets fields of every row of a settings table (`Parametri`, `InfoFrantoio`), only those the
// table has.
void aggiornaTutte(db::Database &db, const QString &tabella, std::initializer_list<Campo> campi);

} // namespace bench
