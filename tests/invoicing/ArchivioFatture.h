#pragma once

#include "support/ArchivioProva.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

#include <QDate>
#include <QString>

// A season archive for the invoicing tests: settings of a season 2016/2017 with prices and
// rates, producers and lots added by the tests.
class ArchivioFatture : public ArchivioProva
{
public:
    ArchivioFatture();
    db::Database &db() { return *m_db; }
    ContestoParametri &parametri() { return m_parametri; }

    // Sets one settings field and reloads the settings.
    void imposta(const QString &campo, const QVariant &valore);
    void produttore(qint64 codice, const QString &cognome, const QString &piva = {});
    // A milled lot of `cliente` to invoice.
    void lotto(qint64 n, qint64 cliente, const QDate &molitura, const QString &pagamento,
               double kgOlive, int tipoOlive = 0, double molenda = 0);
    QString marca(qint64 lotto);
    qint64 collegamento(qint64 lotto);
    qint64 conta(const QString &sql, const QVariantList &params = {});

private:
    db::DatabasePtr m_db;
    ContestoParametri m_parametri;
};
