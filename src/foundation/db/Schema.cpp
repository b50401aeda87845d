/*
 * Builds and runs the SQL that inspects and alters an archive's tables. columnDefinition turns a
 * FieldDef into the text createTable and addField use, and parseDeclaredType maps declared text
 * back for fields. Lookups bind names as parameters and go through actualTableName to get the
 * stored spelling; statements that change the schema cannot bind names, so they quote them with q.
 * No function here opens a transaction, so a caller whose changes must stand or fall together has
 * to hold one.
 */
#include "foundation/db/Schema.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db::Schema {

namespace {

QString q(const QString &name)
{
    return Database::quoteIdentifier(name);
}

// Writes a default as SQL text, because a DEFAULT clause cannot take a bound parameter.
QString literal(const QVariant &v)
{
    // Defaults come from the program's own table definitions, never from input.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits bring back the same double: 0.1 is written as
        // 0.10000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    default: {
        QString s = v.toString();
        // Doubling the quote keeps it inside the literal: l'anno becomes 'l''anno'.
        s.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

} // namespace

// Appends the clauses in a fixed order after the quoted name. A Text field of size 20 with notNull
// and default x gives VARCHAR(20) COLLATE NOCASE NOT NULL DEFAULT 'x'.
QString columnDefinition(const FieldDef &f)
{
    QString type;
    switch (f.type) {
    case FieldType::YesNo:
        type = QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
        break;
    case FieldType::Byte:
        type = QStringLiteral("TINYINT");
        break;
    case FieldType::Integer:
        type = QStringLiteral("SMALLINT");
        break;
    case FieldType::Long:
        // The spelling matters: only a column declared exactly INTEGER becomes the rowid when it
        // is the primary key, and SQLite accepts AUTOINCREMENT on no other.
        type = QStringLiteral("INTEGER");
        break;
    case FieldType::Currency:
        type = QStringLiteral("CURRENCY");
        break;
    case FieldType::Single:
        type = QStringLiteral("FLOAT");
        break;
    case FieldType::Double:
        type = QStringLiteral("DOUBLE");
        break;
    case FieldType::DateTime:
        type = QStringLiteral("DATETIME");
        break;
    case FieldType::Text:
        type = QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(f.size > 0 ? f.size : 255);
        break;
    case FieldType::Memo:
        type = QStringLiteral("TEXT COLLATE NOCASE");
        break;
    }
    QString def = q(f.name) + QLatin1Char(' ') + type;
    if (f.primaryKey) {
        def += QStringLiteral(" PRIMARY KEY");
        // Without primaryKey the autoIncrement flag has no effect.
        if (f.autoIncrement)
            def += QStringLiteral(" AUTOINCREMENT");
    }
    // A YesNo type text already carries NOT NULL and DEFAULT 0, so the field's own notNull and
    // defaultValue are passed over here and below; otherwise the clauses would appear twice.
    if (f.notNull && f.type != FieldType::YesNo)
        def += QStringLiteral(" NOT NULL");
    if (!f.defaultValue.isNull() && f.type != FieldType::YesNo)
        def += QStringLiteral(" DEFAULT ") + literal(f.defaultValue);
    return def;
}

// Matches by prefix on the trimmed, upper-cased text: varchar(30) gives Text with size 30, while
// an unknown type, or VARCHAR without a length, falls through to Memo. notNull and primaryKey stay
// false, since the type text does not hold them; fields fills them in.
FieldInfo parseDeclaredType(const QString &name, const QString &declaredType)
{
    FieldInfo info;
    info.name = name;
    info.declaredType = declaredType;
    const QString t = declaredType.trimmed().toUpper();
    static const QRegularExpression varchar(QStringLiteral(R"(^VARCHAR\s*\((\d+)\))"));
    if (const auto m = varchar.match(t); m.hasMatch()) {
        info.type = FieldType::Text;
        info.size = m.captured(1).toInt();
    } else if (t.startsWith(QLatin1String("BOOLEAN"))) {
        info.type = FieldType::YesNo;
    } else if (t.startsWith(QLatin1String("TINYINT"))) {
        info.type = FieldType::Byte;
    } else if (t.startsWith(QLatin1String("SMALLINT"))) {
        info.type = FieldType::Integer;
    } else if (t.startsWith(QLatin1String("INTEGER")) || t.startsWith(QLatin1String("INT"))) {
        info.type = FieldType::Long;
    } else if (t.startsWith(QLatin1String("CURRENCY"))) {
        info.type = FieldType::Currency;
    } else if (t.startsWith(QLatin1String("FLOAT"))) {
        info.type = FieldType::Single;
    } else if (t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("REAL"))) {
        info.type = FieldType::Double;
    } else if (t.startsWith(QLatin1String("DATETIME"))) {
        info.type = FieldType::DateTime;
    } else {
        info.type = FieldType::Memo;
    }
    return info;
}

QStringList tables(Database &db)
{
    QStringList out;
    // An underscore is a wildcard in LIKE, so it is escaped to match only names that really begin
    // with sqlite_, the prefix SQLite keeps for its own tables.
    Statement st(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                    "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (st.next())
        out << st.value(0).toString();
    return out;
}

// SQLite's built-in lower() folds ASCII letters only, so accented letters must match in case.
QString actualTableName(Database &db, const QString &table)
{
    return db
        .scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                               "lower(name) = lower(?)"),
                {table})
        .toString();
}

bool tableExists(Database &db, const QString &table)
{
    return !actualTableName(db, table).isEmpty();
}

std::vector<FieldInfo> fields(Database &db, const QString &table)
{
    std::vector<FieldInfo> out;
    Statement st(db, QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"),
                 {actualTableName(db, table)});
    while (st.next()) {
        FieldInfo info = parseDeclaredType(st.value(0).toString(), st.value(1).toString());
        info.notNull = st.value(2).toInt() != 0;
        // pk is the column's place in the primary key, counted from 1, and 0 outside it; in a key
        // of two columns both are flagged.
        info.primaryKey = st.value(3).toInt() != 0;
        out.push_back(info);
    }
    return out;
}

bool fieldExists(Database &db, const QString &table, const QString &field)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE "
                                    "lower(name) = lower(?)"),
                     {actualTableName(db, table), field})
               .toInt() > 0;
}

// Fails when the table already exists. At most one field may have primaryKey set, since each
// writes its own PRIMARY KEY clause and SQLite accepts one per table.
void createTable(Database &db, const QString &table, const std::vector<FieldDef> &defs)
{
    QStringList cols;
    for (const FieldDef &f : defs)
        cols << columnDefinition(f);
    // Both texts go into a single arg call, so a %1 or %2 inside a name or default is not replaced
    // in turn.
    db.execute(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(q(table), cols.join(QStringLiteral(", "))));
}

// On a table that holds rows, SQLite refuses a NOT NULL column without a non-null default; YesNo
// passes through its DEFAULT 0. A primary key column cannot be added at all.
void addField(Database &db, const QString &table, const FieldDef &field)
{
    db.execute(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(q(table), columnDefinition(field)));
}

// Origin 'c' selects indexes made by CREATE INDEX; those behind a UNIQUE or PRIMARY KEY constraint
// cannot be dropped by name. An index over several columns goes entirely if one of them is the
// field.
void dropField(Database &db, const QString &table, const QString &field)
{
    // An index over the field would block the drop: indexes are the program's own, so drop
    // the ones that name it and let the caller recreate what it needs.
    Statement st(db,
                 QStringLiteral("SELECT il.name FROM pragma_index_list(?) il WHERE il.origin "
                                "= 'c' AND EXISTS (SELECT 1 FROM pragma_index_info(il.name) "
                                "ii WHERE lower(ii.name) = lower(?))"),
                 {actualTableName(db, table), field});
    // The names are collected first, so the read has reached its end before DROP INDEX changes the
    // schema it was reading.
    QStringList indexes;
    while (st.next())
        indexes << st.value(0).toString();
    for (const QString &i : indexes)
        db.execute(QStringLiteral("DROP INDEX %1").arg(q(i)));
    db.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(q(table), q(field)));
}

// SQLite carries the new name into the indexes on the column, so none has to be dropped first as
// in dropField.
void renameField(Database &db, const QString &table, const QString &from, const QString &to)
{
    db.execute(
        QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(q(table), q(from), q(to)));
}

void dropTable(Database &db, const QString &table)
{
    db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(q(table)));
}

// IF NOT EXISTS looks at the name alone: an index of that name over other columns is left as it
// is, so a changed definition needs a drop or a new name. A unique index cannot be built over
// duplicates, and on a NOCASE column "Rossi" and "ROSSI" are duplicates.
void createIndex(Database &db, const QString &index, const QString &table,
                 const QStringList &columns, bool unique)
{
    QStringList cols;
    for (const QString &c : columns)
        cols << q(c);
    db.execute(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                   .arg(unique ? QStringLiteral("UNIQUE ") : QString(), q(index), q(table),
                        cols.join(QStringLiteral(", "))));
}

} // namespace db::Schema
