#pragma once

#include "foundation/db/Schema.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The schema helpers of the upgrade steps. A step sets the request (table, field, type, size)
// and calls a helper; the request is kept from one call to the next, as the steps expect.
//
// The helpers answer "does it exist" from a picture of the schema read once and kept up to
// date as they change it, and the fields a step adds are written to the table definitions
// together when the step next needs the schema (see ApplicaCampiAggiunti): SQLite re-reads the
// whole schema after every ALTER TABLE, which over the hundreds of fields of the chain was most
// of the upgrade's time. Statements a step runs through database() must not change the schema
// themselves: schema changes go through the helpers.
class FunctionDB
{
public:
    FunctionDB(db::Database &db, std::function<void(const QString &)> stato);
    ~FunctionDB();
    FunctionDB(const FunctionDB &) = delete;
    FunctionDB &operator=(const FunctionDB &) = delete;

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
    // Creates DB_TABELLA with all of `campi` unless it exists (a table the current version
    // declares whole).
    void CreaTabella(const std::vector<db::FieldDef> &campi);
    // Adds DB_CAMPO to DB_TABELLA unless present. A missing table is a damaged archive: the
    // upgrade stops with ArchivioDanneggiato instead of going on without the field.
    void AggiungiCampo(bool autoIncremento = false);
    // Drops DB_CAMPO from DB_TABELLA when present.
    void EliminaCampo();
    // Renames DB_CAMPO to `nuovo` when present.
    void RinominaCampo(const QString &nuovo);
    // Stops with ArchivioDanneggiato when DB_TABELLA is missing.
    void RichiediTabella();

    // Writes the fields added since the last call into the archive's table definitions. The
    // driver calls it before a step writes its version; database() calls it first, so that a
    // statement always sees every field added before it.
    void ApplicaCampiAggiunti();
    // Forgets the fields not yet written and the picture of the schema, after the caller rolled
    // back a step.
    void Dimentica();

    db::Database &database();
    void stato(const QString &testo);

private:
    struct Tabella
    {
        QString nome;        // as the archive spells it
        QSet<QString> campi; // lower case; read on first use
        bool campiLetti = false;
    };
    void pulisci();
    QString tabellaReale();
    Tabella *tabella(const QString &nome);
    const QSet<QString> &campi(Tabella &t);
    void aggiungiInSospeso(const QString &tabella, const QString &definizioni);

    db::Database &m_db;
    std::function<void(const QString &)> m_stato;
    QHash<QString, Tabella> m_tabelle; // by lower-case name
    bool m_tabelleLette = false;
    // Field definitions waiting to be written, per table in the order they came.
    std::vector<std::pair<QString, QStringList>> m_inSospeso;
    // Set once a field went in through ALTER TABLE in this run, which makes sure the file
    // format allows rows shorter than their table (as every archive this program creates does).
    bool m_formatoVerificato = false;
    std::shared_ptr<db::Database> m_verifica; // an in-memory database that checks new definitions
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
