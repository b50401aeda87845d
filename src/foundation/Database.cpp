#include "foundation/Database.h"
namespace Database {
db::DatabasePtr ApriDatabase(const QString &percorso, int attesaMs)
{
    return db::Database::open(percorso, db::Database::OpenMode::ReadWrite, attesaMs);
}
} // namespace Database
