#include "foundation/INI_File.h"
namespace INI_File {
QString LeggiINI(const QString &, const QString &, const QString &)
{
    return {};
}
void ScriviINI(const QString &, const QString &, const QString &, const QString &) {}
} // namespace INI_File
