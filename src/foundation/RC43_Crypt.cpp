#include "foundation/RC43_Crypt.h"
namespace RC43_Crypt {
QString CriptaTesto(const QString &)
{
    return {};
}
} // namespace RC43_Crypt
