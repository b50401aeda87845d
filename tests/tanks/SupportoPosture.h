#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QVariant>

// Rows of the season archive written directly, as the other subsystems' windows leave them, for
// the tests of the tank operations and the ledger.
namespace SupportoPosture {

struct Postura
{
    qint32 ID = 0;
    QString Descrizione;
    QVariant IDTipoOlio;
    QString TipoOlio;
    QVariant EsistenzaI;
    bool bio = false;
    bool Confezionato = false;
    QVariant Giacenza;
};
void inserisci(db::Database &db, const Postura &p);

// One tank operation as stored.
void operazione(db::Database &db, qint32 id, const QString &data, const QString &causale,
                qint32 scarico, qint32 carico, double quantita, const QVariant &vecchio = {},
                const QVariant &nuovo = {}, const QVariant &tipoOlive = {},
                const QString &ora = QStringLiteral("08:00:00"));

// One row of a table: `campi` names and `valori` values, bound.
void riga(db::Database &db, const QString &tabella, const QStringList &campi,
          const QVariantList &valori);

qint64 conta(db::Database &db, const QString &tabella);

} // namespace SupportoPosture
