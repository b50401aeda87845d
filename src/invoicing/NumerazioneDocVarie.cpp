#include "invoicing/NumerazioneDocVarie.h"

#include "foundation/db/Database.h"

#include <QVariant>

namespace NumerazioneDocVarie {

std::optional<Progressivi::Famiglia> famiglia(const QString &tipo)
{
    if (tipo == QLatin1String("AUTOFATTURA"))
        return Progressivi::Famiglia::Autofattura;
    if (tipo == QLatin1String("DDT"))
        return Progressivi::Famiglia::DDT;
    if (tipo == QLatin1String("FATTURA"))
        return Progressivi::Famiglia::Fattura;
    return std::nullopt;
}

std::optional<Progressivi::Serie> serie(db::Database &db, const QString &tipo,
                                        const QString &mittente, const QString &destinatario)
{
    const auto f = famiglia(tipo);
    if (!f)
        return std::nullopt;
    const QVariant separato = db.scalar(
        QStringLiteral("SELECT \"NumeratoreSeparatoDocVarie\" FROM \"Parametri\" LIMIT 1"));
    const bool perCoppia =
        separato.isNull() || separato.toString().trimmed().isEmpty() || separato.toDouble() != 0;
    if (!perCoppia)
        return Progressivi::serieFamiglia(*f);
    return Progressivi::serieValoriFissi(
        Progressivi::tabellaFamiglia(*f, QStringLiteral("DocVarie")),
        {{QStringLiteral("CodMittente"), mittente},
         {QStringLiteral("CodDestinatario"), destinatario}});
}

std::optional<qint32> proponi(db::Database &db, const QString &tipo, const QString &mittente,
                              const QString &destinatario)
{
    const auto s = serie(db, tipo, mittente, destinatario);
    if (!s)
        return std::nullopt;
    return Progressivi::prossimoNumero(db, *s, Progressivi::inizioNumerazione(db));
}

} // namespace NumerazioneDocVarie
