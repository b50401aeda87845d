#include "foundation/Win1252.h"
namespace Win1252 {
QByteArray codifica(const QString &t)
{
    return t.toLatin1();
}
QString decodifica(const QByteArray &b)
{
    return QString::fromLatin1(b);
}
unsigned char codice(QChar c)
{
    return static_cast<unsigned char>(c.toLatin1());
}
} // namespace Win1252
