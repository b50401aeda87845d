/*
 * Writes tank and operation rows straight into the tables and counts rows back. Both typed helpers
 * go through riga, which pairs each field name with the value at the same position and binds the
 * values. Nothing here computes stock or checks that the tanks named by an operation exist, so a
 * test must insert whatever rows its figures depend on.
 */
#include "SupportoPosture.h"

#include <QStringList>

namespace SupportoPosture {

void inserisci(db::Database &db, const Postura &p)
{
    // The names and the values are two separate lists: a field added to one needs its value at the
    // same place in the other. The capacity is always 10000, as Postura has no field for it.
    riga(db, QStringLiteral("Posture"),
         {QStringLiteral("ID"), QStringLiteral("Descrizione"), QStringLiteral("Capacita"),
          QStringLiteral("IDTipoOlio"), QStringLiteral("TipoOlio"), QStringLiteral("EsistenzaI"),
          QStringLiteral("bio"), QStringLiteral("Confezionato"), QStringLiteral("Giacenza")},
         {p.ID, p.Descrizione, 10000, p.IDTipoOlio, p.TipoOlio, p.EsistenzaI, p.bio, p.Confezionato,
          p.Giacenza});
}

void operazione(db::Database &db, qint32 id, const QString &data, const QString &causale,
                qint32 scarico, qint32 carico, double quantita, const QVariant &vecchio,
                const QVariant &nuovo, const QVariant &tipoOlive, const QString &ora)
{
    riga(db, QStringLiteral("TrasferimentoOlio"),
         {QStringLiteral("ID"), QStringLiteral("Data"), QStringLiteral("Ora"),
          QStringLiteral("Causale"), QStringLiteral("IDPosturaS"), QStringLiteral("IDPosturaC"),
          QStringLiteral("Quantita"), QStringLiteral("VecchioTipoOlio"),
          QStringLiteral("NuovoTipoOlio"), QStringLiteral("TipoOlive")},
         {id, data, ora, causale, scarico, carico, quantita, vecchio, nuovo, tipoOlive});
}

void riga(db::Database &db, const QString &tabella, const QStringList &campi,
          const QVariantList &valori)
{
    // One mark is made per name, so `valori` must hold as many entries as `campi`, in the same
    // order.
    QStringList nomi;
    QStringList segnaposti;
    for (const QString &c : campi) {
        nomi << db::Database::quoteIdentifier(c);
        segnaposti << QStringLiteral("?");
    }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(db::Database::quoteIdentifier(tabella), nomi.join(QStringLiteral(", ")),
                        segnaposti.join(QStringLiteral(", "))),
               valori);
}

qint64 conta(db::Database &db, const QString &tabella)
{
    return db
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::Database::quoteIdentifier(tabella)))
        .toLongLong();
}

} // namespace SupportoPosture
