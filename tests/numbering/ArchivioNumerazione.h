#pragma once

#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <ostream>

// The program's own season archive (copied from the test templates) opened for numbering
// tests, with double-quoted string literals refused on the connection, so that a field name
// the archive does not have is an error instead of a text.
class ArchivioNumerazione : public ArchivioProva
{
public:
    ArchivioNumerazione();
    QString percorso() const { return archivioCampagna(); }
    db::Database &db() { return *m_db; }

    void parametri(const QString &campagna, bool tipoNumeratore, bool numeratoreUnico);
    // Adds a document row: table, number, date, kind (for the tables that have one; may be
    // empty). The fields are the ones this test knows the archive to have, not the numbering's
    // own list.
    void documento(const QString &tabella, qint64 numero, const QDate &data,
                   const QString &tipo = {});
    qint64 conta(const QString &sql);

private:
    db::DatabasePtr m_db;
};

// Refuses double-quoted string literals on a connection.
void senzaVirgoletteDoppie(db::Database &db);

// Dates in failure messages as the user reads them.
inline void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d.toString(QStringLiteral("dd/MM/yyyy")).toStdString();
}
