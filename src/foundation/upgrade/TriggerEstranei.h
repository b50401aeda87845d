#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}

// Triggers the program did not make that can write the running figures wrong: the SQL console
// once let a user add his own, and an archive keeps them. The program's own triggers are those
// of the lots' and documents' figures (GiacenzeLotti) and of the register for third parties'
// totals (TotaliRegistroCTerzi); any other trigger on a table the figures are drawn from or kept
// in, or whose statement names a table of the figures, is foreign. Other triggers are left as
// they are.
namespace TriggerEstranei {

struct Trigger
{
    QString nome;
    QString tabella;
};

// The foreign triggers of the archive, by name. Reads the schema only.
std::vector<Trigger> Elenco(db::Database &db);

// Drops the foreign triggers inside the caller's transaction and, when there were any, makes
// the running figures anew from the rows (GiacenzeLotti::Completa, TotaliRegistroCTerzi::Completa,
// as the console's recomputation does); one line each for the user. Nothing when there is none.
QStringList Togli(db::Database &db);

} // namespace TriggerEstranei
