/*
 * Creates tables in a new archive through the schema functions, then checks them from two sides:
 * the field list the schema reports and the values plain SQL reads from the rows. Each test has
 * its own CartellaProva and archive file, so no table carries over to the other. The steps inside
 * a test depend on their order: rows are stored before fields are added or renamed, so the checks
 * also cover existing data.
 */
#include "foundation/db/Schema.h"
#include "support/CartellaProva.h"

#include <gtest/gtest.h>

using namespace db;

TEST(Schema, FieldTypesAndSizesReadBackAsDeclared)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    const std::vector<FieldDef> defs = {
        {QStringLiteral("ID"), FieldType::Long, 0, true, true},
        {QStringLiteral("Flag"), FieldType::YesNo},
        {QStringLiteral("Piccolo"), FieldType::Integer},
        {QStringLiteral("Prezzo"), FieldType::Single},
        {QStringLiteral("Totale"), FieldType::Double},
        {QStringLiteral("Data"), FieldType::DateTime},
        {QStringLiteral("Nome"), FieldType::Text, 50},
        {QStringLiteral("Note"), FieldType::Memo},
    };
    Schema::createTable(*db, QStringLiteral("Clienti Esterni"), defs);
    EXPECT_TRUE(Schema::tableExists(*db, QStringLiteral("CLIENTI ESTERNI")));
    const auto fields = Schema::fields(*db, QStringLiteral("clienti esterni"));
    ASSERT_EQ(fields.size(), defs.size());
    // Both lists are indexed together, hence the fatal size check first; matching by index also
    // requires the fields in declared order.
    for (size_t i = 0; i < defs.size(); ++i) {
        EXPECT_EQ(fields[i].name, defs[i].name);
        EXPECT_EQ(fields[i].type, defs[i].type) << defs[i].name.toStdString();
    }
    EXPECT_EQ(fields[6].size, 50);
    EXPECT_TRUE(fields[0].primaryKey);

    // Text compares without case, as the old archives did.
    db->execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Nome) VALUES ('Rossi')"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM \"Clienti Esterni\" WHERE Nome = ?"),
                         {QStringLiteral("ROSSI")})
                  .toInt(),
              1);
    // The INSERT named only Nome, so this reads what a YesNo field holds when left out.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Flag FROM \"Clienti Esterni\"")).toInt(), 0);
}

TEST(Schema, FieldsAreAddedDroppedAndRenamed)
{
    CartellaProva cartella;
    auto db = Database::open(cartella.file(QStringLiteral("a.tvr")), Database::OpenMode::Create);
    Schema::createTable(*db, QStringLiteral("T"), {{QStringLiteral("A"), FieldType::Long}});
    db->execute(QStringLiteral("INSERT INTO T (A) VALUES (1)"));
    Schema::addField(*db, QStringLiteral("T"), {QStringLiteral("Sansa"), FieldType::YesNo});
    Schema::addField(*db, QStringLiteral("t"), {QStringLiteral("B"), FieldType::Text, 10});
    EXPECT_TRUE(Schema::fieldExists(*db, QStringLiteral("T"), QStringLiteral("sansa")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Sansa FROM T")).toInt(), 0)
        << "old rows read False";
    // SQLite refuses to drop a column that an index still uses, so dropping B works only if
    // dropField deals with T_B first.
    Schema::createIndex(*db, QStringLiteral("T_B"), QStringLiteral("T"), {QStringLiteral("B")});
    Schema::dropField(*db, QStringLiteral("T"), QStringLiteral("B"));
    EXPECT_FALSE(Schema::fieldExists(*db, QStringLiteral("T"), QStringLiteral("B")));
    Schema::renameField(*db, QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("C"));
    EXPECT_TRUE(Schema::fieldExists(*db, QStringLiteral("T"), QStringLiteral("C")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT C FROM T")).toInt(), 1);
    // A missing table gives false, not an exception.
    EXPECT_FALSE(Schema::fieldExists(*db, QStringLiteral("Manca"), QStringLiteral("C")));
    // The whole list is compared, so a helper table left behind by the changes above would fail
    // here.
    EXPECT_EQ(Schema::tables(*db), QStringList{QStringLiteral("T")});
}
