#include "foundation/Formato.h"
namespace Formato {
double arrotonda(double v, int)
{
    return v;
}
double arrotondaComeFormato(double v, int)
{
    return v;
}
QString numero(double v, const QString &)
{
    return QString::number(v);
}
std::optional<double> leggiNumero(const QString &)
{
    return std::nullopt;
}
QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
QDate leggiData(const QString &t)
{
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}
} // namespace Formato
