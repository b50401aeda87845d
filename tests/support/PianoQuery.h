#pragma once

#include "foundation/db/Database.h"

#include <QStringList>

// The engine's plan of `sql` with `parametri` bound: one line per step (the detail column of
// EXPLAIN QUERY PLAN), for the tests that check which index a statement reads.
inline QStringList pianoQuery(db::Database &db, const QString &sql,
                              const QVariantList &parametri = {})
{
    db::Statement st = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, parametri);
    QStringList righe;
    while (st.next())
        righe << st.value(3).toString();
    return righe;
}
