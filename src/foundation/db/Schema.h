#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Field types of the archives, numbered as the schema upgrade steps number them.
enum class FieldType {
    YesNo = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    DateTime = 8,
    Text = 10,
    Memo = 12,
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;               // Text: its length (255 when 0)
    bool primaryKey = false;    // INTEGER PRIMARY KEY (Long only)
    bool autoIncrement = false; // with primaryKey: a counter that never reuses a number
    bool notNull = false;
    QVariant defaultValue; // a constant default, or null for none
};

struct FieldInfo
{
    QString name;
    QString declaredType; // as stored in the schema
    FieldType type = FieldType::Text;
    int size = 0;
    bool notNull = false;
    bool primaryKey = false;
};

// Table definitions of an archive: which tables and fields exist, and the changes the upgrade
// chain makes. Types are mapped as the archives declare them: Yes/No "BOOLEAN NOT NULL DEFAULT 0",
// Integer "SMALLINT", Long "INTEGER", Single "FLOAT", Double "DOUBLE", Date/Time "DATETIME"
// (ISO text), Text(n) "VARCHAR(n) COLLATE NOCASE", Memo "TEXT COLLATE NOCASE", Byte "TINYINT",
// Currency "CURRENCY". Table and field names are compared without regard to case.
namespace Schema {

// The column definition text of one field, as CREATE TABLE and ALTER TABLE take it.
QString columnDefinition(const FieldDef &field);
// The field type a declared type stands for (the inverse of columnDefinition's mapping).
FieldInfo parseDeclaredType(const QString &name, const QString &declaredType);

QStringList tables(Database &db);
bool tableExists(Database &db, const QString &table);
std::vector<FieldInfo> fields(Database &db, const QString &table);
bool fieldExists(Database &db, const QString &table, const QString &field);
// The name of a table as the archive spells it, or empty when missing.
QString actualTableName(Database &db, const QString &table);

void createTable(Database &db, const QString &table, const std::vector<FieldDef> &fields);
void addField(Database &db, const QString &table, const FieldDef &field);
void dropField(Database &db, const QString &table, const QString &field);
void renameField(Database &db, const QString &table, const QString &from, const QString &to);
void dropTable(Database &db, const QString &table);
// An index over `columns`; unique when asked. Names from the program's own lists only.
void createIndex(Database &db, const QString &index, const QString &table,
                 const QStringList &columns, bool unique = false);

} // namespace Schema
} // namespace db
