#include "foundation/Parametri.h"
void ContestoParametri::carica(db::Database &db)
{
    m_db = &db;
}
void ContestoParametri::ricarica() {}
void ContestoParametri::svuota()
{
    m_db = nullptr;
    m_valori.clear();
}
QVariant ContestoParametri::valore(const QString &campo) const
{
    return m_valori.value(campo.toLower());
}
void ContestoParametri::imposta(const QString &campo, const QVariant &v)
{
    m_valori.insert(campo.toLower(), v);
}
ContestoParametri &ContestoParametri::corrente()
{
    static ContestoParametri c;
    return c;
}
namespace GLOBALI {
bool ModoSansificio(const ContestoParametri &p)
{
    return p.valore(QStringLiteral("Sansificio")).toBool();
}
} // namespace GLOBALI
