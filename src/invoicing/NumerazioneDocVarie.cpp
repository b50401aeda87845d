/*
 * Turns a document type and its two parties into the series that counts it, and from that series
 * into the number to propose. `proponi` goes through `serie`, and `serie` through `famiglia`, so a
 * type that `famiglia` does not know ends both calls with nothing before the database is asked.
 */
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
    // With the shared numbering the parties play no part in choosing the series.
    if (!Progressivi::IsNumeratoreSeparatoDocVarie(db))
        return Progressivi::serieDocVarie(db, *f);
    // Sender and addressee fill separate columns, so "P12" to "C3" and "C3" to "P12" count apart.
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
    return Progressivi::proponi(db, *s);
}

} // namespace NumerazioneDocVarie
