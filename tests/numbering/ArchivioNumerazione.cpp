/*
 * Prepares the season archive for the numbering tests and fills it with bare document rows. The
 * constructor opens the archive, makes the connection strict about double quotes and adds a
 * missing date column; after that parametri sets the numbering mode and documento inserts rows. A
 * table of field names lets one insert serve document tables that name their number, date and kind
 * differently.
 */
#include "ArchivioNumerazione.h"

#include "foundation/db/Schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The numbered tables of the season archive with the fields that hold a document's number,
// date and kind (none: the table holds one kind only).
struct TabellaDocumenti
{
    const char *tabella;
    const char *numero;
    const char *data;
    const char *tipo;
};

// Lookup ignores case. One table name contains spaces, so names must be quoted when they enter a
// statement.
const TabellaDocumenti Tabelle[] = {
    {"DocAcquisto", "NDOC", "DATADOC", "TIPODOC"},
    {"DocAcquistoOlioTerzi", "NDOC", "Data", "TipoDoc"},
    {"DocAcquistoOlive", "NDoc", "DATADOC", "TipoDoc"},
    {"DocCessioneSansa", "NDOC", "DATADOC", "TIPODOC"},
    {"DocVarie", "NDOC", "DataDoc", "TipoDOC"},
    {"DDTSCARICO", "NDDT", "Data", nullptr},
    {"DDTScaricoAcqueReflue", "NDDT", "Data", nullptr},
    {"DDTScaricoSansa", "NDDT", "Data", "CausaleScarico"},
    {"DDT Vendita Olio", "NDDT", "Data", nullptr},
    {"FattureMolitura", "NFattura", "Data", nullptr},
    {"FatturaScaricoSansa", "NFattura", "Data", nullptr},
    {"FattureVenditaOlio", "NFattura", "Data", "TipoDoc"},
    {"DocVenditaOlive", "Numero", "Data", "TipoDoc"},
    {"RicevuteAcquistoOlio", "NRicevuta", "Data", nullptr},
    {"RicevuteAcquistoOlive", "NRicevuta", "Data", nullptr},
    {"RicevuteFiscali", "NRicevuta", "Data", nullptr},
    {"RICEVUTEPRODUTTORI", "NRicevuta", "Data", nullptr},
};

// Compares without regard to case, as SQLite does for column names. An exact match could miss an
// existing column, and adding it again would fail.
bool haCampo(db::Database &db, const QString &tabella, const QString &campo)
{
    for (const auto &f : db::Schema::fields(db, tabella))
        if (f.name.compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

void senzaVirgoletteDoppie(db::Database &db)
{
    // SQLite has separate switches for data statements and schema statements, so both are turned
    // off. The null pointer means the resulting setting is not read back.
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

ArchivioNumerazione::ArchivioNumerazione()
{
    m_db = db::Database::open(archivioCampagna());
    senzaVirgoletteDoppie(*m_db);
    // The date of the miscellaneous documents, which the archive declares from this build on.
    if (!haCampo(*m_db, QStringLiteral("DocVarie"), QStringLiteral("DataDoc")))
        m_db->execute(QStringLiteral("ALTER TABLE \"DocVarie\" ADD COLUMN \"DataDoc\" DATETIME"));
}

void ArchivioNumerazione::parametri(const QString &campagna, bool tipoNumeratore,
                                    bool numeratoreUnico)
{
    // Without a WHERE clause, this changes every row of Parametri.
    m_db->execute(QStringLiteral("UPDATE \"Parametri\" SET \"CampagnaOlearia\" = ?, "
                                 "\"TipoNumeratore\" = ?, \"NumeratoreUnico\" = ?"),
                  {campagna, tipoNumeratore, numeratoreUnico});
}

void ArchivioNumerazione::documento(const QString &tabella, qint64 numero, const QDate &data,
                                    const QString &tipo)
{
    for (const TabellaDocumenti &t : Tabelle) {
        if (tabella.compare(QLatin1String(t.tabella), Qt::CaseInsensitive) != 0)
            continue;
        // The field list is left open here; each branch below closes it, with or without the kind.
        const QString numeroData = QStringLiteral("INSERT INTO %1 (%2, %3")
                                       .arg(db::Database::quoteIdentifier(tabella),
                                            db::Database::quoteIdentifier(t.numero),
                                            db::Database::quoteIdentifier(t.data));
        // An empty kind is stored as NULL, not as empty text. For tables without a kind field the
        // argument is ignored.
        if (t.tipo)
            m_db->execute(numeroData + QStringLiteral(", %1) VALUES (?, ?, ?)")
                                           .arg(db::Database::quoteIdentifier(t.tipo)),
                          {numero, data, tipo.isEmpty() ? QVariant() : QVariant(tipo)});
        else
            m_db->execute(numeroData + QStringLiteral(") VALUES (?, ?)"), {numero, data});
        return;
    }
    // Reached only when no table matched. The failure is recorded but the test goes on, without
    // the row.
    ADD_FAILURE() << "tabella sconosciuta " << tabella.toStdString();
}

qint64 ArchivioNumerazione::conta(const QString &sql)
{
    // A result that is NULL or not a number comes back as 0.
    return m_db->scalar(sql).toLongLong();
}
