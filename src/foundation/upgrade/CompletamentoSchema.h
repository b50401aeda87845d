#pragma once

#include "foundation/upgrade/SchemaArchivi.h"

#include <QStringList>
#include <vector>

class FunctionDB;

namespace db {
class Database;
}

// What the current version declares beyond what the upgrade steps make: the tables, fields and
// indexes of SchemaArchivi that an archive lacks are added to it, never removed or retyped; only
// the indexes named as retired (replaced by another) are dropped.
namespace CompletamentoSchema {

// Whether the archive lacks a declared table, field or index, holds as a plain index a
// declared unique one that its rows would now allow, or still holds a retired index (one of
// `dismessi`). Reads the schema only.
bool DaCompletare(db::Database &db, const std::vector<SchemaArchivi::DefTabella> &tabelle,
                  const std::vector<SchemaArchivi::DefIndice> &indici,
                  const QStringList &dismessi = {});

// Adds what is missing, inside the caller's transaction. A unique index that the rows already
// break is made as a plain index under its name; the result has one line for each, ready to
// show to the user. The retired indexes of `dismessi` that the archive holds are dropped.
QStringList Completa(FunctionDB &f, const std::vector<SchemaArchivi::DefTabella> &tabelle,
                     const std::vector<SchemaArchivi::DefIndice> &indici,
                     const QStringList &dismessi = {});

} // namespace CompletamentoSchema
