#pragma once

#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"

#include <QDate>
#include <QString>

// A season archive "2016/2017" for the waste-water tests, with helpers to add lots, documents,
// customers and parcels.
class ArchivioAcque : public ArchivioProva
{
public:
    ArchivioAcque();
    db::Database &db() { return *m_db; }
    void parametro(const QString &campo, const QVariant &valore);
    void lotto(const QDate &molitura, double acque, double plus);
    // A document: number, date, quantity (hl), tank it leaves, into the storage tank, parcel.
    qint64 documento(qint64 nddt, const QDate &data, double quantita,
                     bool scaricoStoccaggio = false, bool invioVasca = false, qint32 terreno = 0);
    void cliente(qint64 codice, const QString &nome);
    // A waste-water parcel of customer `cliente`.
    void terreno(qint32 id, qint64 cliente, double superficie, double capAssorbimento);

    MessaggiScriptati messaggi;

private:
    db::DatabasePtr m_db;
    qint64 m_id = 0;
};
