/*
 * Builds and parses the text that carries a producer and a day from one window to another.
 */
#include "foundation/ArgomentoRitiro.h"

#include "foundation/Formato.h"

#include <QStringList>

namespace ArgomentoRitiro {

QString componi(const QString &codiceProduttore, const QDate &data)
{
    return QStringLiteral("DDT|") + codiceProduttore + QLatin1Char('|') + Formato::data(data);
}

std::optional<Preset> leggi(const QString &argomento)
{
    const QStringList parti = argomento.split(QLatin1Char('|'));
    // Exactly three parts: "DDT|12|05/11/2024" gives producer 12, while a code containing "|"
    // would make four parts and be refused.
    if (parti.size() != 3 || parti[0] != QLatin1String("DDT"))
        return std::nullopt;
    Preset p;
    bool ok = false;
    p.produttore = parti[1].trimmed().toLongLong(&ok);
    p.data = parti[2].trimmed();
    if (!ok || !Formato::leggiData(p.data).isValid())
        return std::nullopt;
    return p;
}

} // namespace ArgomentoRitiro
