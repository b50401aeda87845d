#pragma once

#include "foundation/db/Schema.h"

#include <QString>
#include <functional>

// The schema helpers of the upgrade steps. A step sets the request (table, field, type, size)
// and calls a helper; the request is kept from one call to the next, as the steps expect.
class FunctionDB
{
public:
    FunctionDB(db::Database &db, std::function<void(const QString &)> stato);

    QString DB_TABELLA;
    QString DB_CAMPO;
    db::FieldType DB_TIPO = db::FieldType::Text;
    int DB_DIMENSIONE = 0;

    // Whether table DB_TABELLA exists ("[Clienti Esterni]" names "Clienti Esterni"), without
    // regard to case.
    bool EsisteTabella();
    // Whether table DB_TABELLA has field DB_CAMPO, without regard to case; false when the table
    // is missing.
    bool EsisteCampo();
    // Creates DB_TABELLA with the field of the request unless it exists.
    void CreaTabella();
    // Adds DB_CAMPO to DB_TABELLA unless present. A missing table is a damaged archive: the
    // upgrade stops with ArchivioDanneggiato instead of going on without the field.
    void AggiungiCampo(bool autoIncremento = false);
    // Drops DB_CAMPO from DB_TABELLA when present.
    void EliminaCampo();
    // Renames DB_CAMPO to `nuovo` when present.
    void RinominaCampo(const QString &nuovo);
    // Stops with ArchivioDanneggiato when DB_TABELLA is missing.
    void RichiediTabella();

    db::Database &database() { return m_db; }
    void stato(const QString &testo);

private:
    void pulisci();
    QString tabellaReale();
    db::Database &m_db;
    std::function<void(const QString &)> m_stato;
};

// A table that a step only extends is missing: the archive is damaged, not merely old.
class ArchivioDanneggiato : public std::runtime_error
{
public:
    explicit ArchivioDanneggiato(const QString &tabella);
    QString tabella() const { return m_tabella; }

private:
    QString m_tabella;
};
