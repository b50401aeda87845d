#include "foundation/upgrade/FunctionDB.h"

#include "foundation/db/Database.h"

#include <sqlite3.h>

ArchivioDanneggiato::ArchivioDanneggiato(const QString &tabella)
    : std::runtime_error(QStringLiteral("L'archivio è danneggiato: manca la tabella %1.")
                             .arg(tabella)
                             .toStdString())
    , m_tabella(tabella)
{}

FunctionDB::FunctionDB(db::Database &db, std::function<void(const QString &)> stato)
    : m_db(db)
    , m_stato(std::move(stato))
{}

FunctionDB::~FunctionDB() = default;

void FunctionDB::stato(const QString &testo)
{
    if (m_stato)
        m_stato(testo);
}

db::Database &FunctionDB::database()
{
    ApplicaCampiAggiunti();
    return m_db;
}

void FunctionDB::pulisci()
{
    DB_TABELLA = DB_TABELLA.trimmed();
    DB_CAMPO = DB_CAMPO.trimmed();
}

FunctionDB::Tabella *FunctionDB::tabella(const QString &nome)
{
    if (!m_tabelleLette) {
        auto righe = m_db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                               "'table'"));
        while (righe.next()) {
            const QString reale = righe.value(0).toString();
            m_tabelle.insert(reale.toLower(), Tabella{reale, {}, false});
        }
        m_tabelleLette = true;
    }
    const auto trovata = m_tabelle.find(nome.toLower());
    return trovata == m_tabelle.end() ? nullptr : &trovata.value();
}

const QSet<QString> &FunctionDB::campi(Tabella &t)
{
    if (!t.campiLetti) {
        auto righe = m_db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.nome});
        while (righe.next())
            t.campi.insert(righe.value(0).toString().toLower());
        t.campiLetti = true;
    }
    return t.campi;
}

QString FunctionDB::tabellaReale()
{
    QString nome = DB_TABELLA;
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    const Tabella *t = tabella(nome);
    return t ? t->nome : QString();
}

bool FunctionDB::EsisteTabella()
{
    pulisci();
    try {
        return !tabellaReale().isEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

bool FunctionDB::EsisteCampo()
{
    pulisci();
    try {
        Tabella *t = tabella(tabellaReale());
        return t && campi(*t).contains(DB_CAMPO.toLower());
    } catch (const std::exception &) {
        return false;
    }
}

void FunctionDB::CreaTabella()
{
    db::FieldDef campo;
    campo.name = DB_CAMPO.trimmed();
    campo.type = DB_TIPO;
    campo.size = DB_TIPO == db::FieldType::Text ? DB_DIMENSIONE : 0;
    CreaTabella({campo});
}

void FunctionDB::CreaTabella(const std::vector<db::FieldDef> &campi)
{
    pulisci();
    if (EsisteTabella())
        return;
    QString nome = DB_TABELLA;
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    stato(QStringLiteral("Aggiunta DB_TABELLA ") + DB_TABELLA.toUpper());
    ApplicaCampiAggiunti();
    db::Schema::createTable(m_db, nome, campi);
    Tabella t{nome, {}, true};
    for (const db::FieldDef &campo : campi)
        t.campi.insert(campo.name.toLower());
    m_tabelle.insert(nome.toLower(), t);
}

void FunctionDB::RichiediTabella()
{
    if (!EsisteTabella())
        throw ArchivioDanneggiato(DB_TABELLA);
}

void FunctionDB::AggiungiCampo(bool autoIncremento)
{
    pulisci();
    if (!EsisteTabella())
        throw ArchivioDanneggiato(DB_TABELLA);
    if (EsisteCampo())
        return;
    stato(QStringLiteral("Aggiunto il DB_CAMPO ") + DB_CAMPO.toUpper() +
          QStringLiteral(" alla DB_TABELLA ") + DB_TABELLA.toUpper());
    db::FieldDef campo;
    campo.name = DB_CAMPO;
    campo.type = DB_TIPO;
    campo.size = DB_TIPO == db::FieldType::Text ? DB_DIMENSIONE : 0;
    campo.autoIncrement = autoIncremento;
    Tabella *t = tabella(tabellaReale());
    if (m_formatoVerificato) {
        aggiungiInSospeso(t->nome, db::Schema::columnDefinition(campo));
    } else {
        ApplicaCampiAggiunti();
        db::Schema::addField(m_db, t->nome, campo);
        m_formatoVerificato = true;
    }
    campi(*t);
    t->campi.insert(campo.name.toLower());
}

void FunctionDB::EliminaCampo()
{
    pulisci();
    if (!EsisteCampo())
        return;
    stato(QStringLiteral("Eliminato il DB_CAMPO ") + DB_CAMPO.toUpper() +
          QStringLiteral(" dalla DB_TABELLA ") + DB_TABELLA.toUpper());
    ApplicaCampiAggiunti();
    Tabella *t = tabella(tabellaReale());
    db::Schema::dropField(m_db, t->nome, DB_CAMPO);
    t->campi.remove(DB_CAMPO.toLower());
}

void FunctionDB::RinominaCampo(const QString &nuovo)
{
    pulisci();
    if (!EsisteCampo())
        return;
    ApplicaCampiAggiunti();
    Tabella *t = tabella(tabellaReale());
    db::Schema::renameField(m_db, t->nome, DB_CAMPO, nuovo);
    t->campi.remove(DB_CAMPO.toLower());
    t->campi.insert(nuovo.toLower());
}

void FunctionDB::aggiungiInSospeso(const QString &tabella, const QString &definizione)
{
    for (auto &[nome, definizioni] : m_inSospeso) {
        if (nome == tabella) {
            definizioni << definizione;
            return;
        }
    }
    m_inSospeso.emplace_back(tabella, QStringList{definizione});
}

// The fields are appended to each table's CREATE TABLE text in sqlite_master and the schema
// version is raised once, which is what ALTER TABLE ADD COLUMN itself does for one field (the
// procedure SQLite documents for schema changes that leave the stored rows as they are): rows
// written before keep fewer values and read the new fields as their default. A field is
// appended this way only when ALTER TABLE would take it too (no key, no NOT NULL without a
// default: the helpers never make one), and the new text is compiled on an in-memory database
// before it is written, so a text that would not read back never reaches the archive.
void FunctionDB::ApplicaCampiAggiunti()
{
    if (m_inSospeso.empty())
        return;
    const auto inSospeso = std::move(m_inSospeso);
    m_inSospeso.clear();
    if (!m_verifica)
        m_verifica = db::Database::open(QStringLiteral(":memory:"), db::Database::OpenMode::Create);

    std::vector<std::pair<QString, QString>> testi; // table, new CREATE TABLE text
    for (const auto &[tabella, definizioni] : inSospeso) {
        const QString sql = m_db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE "
                                                       "type = 'table' AND name = ?"),
                                        {tabella})
                                .toString()
                                .trimmed();
        if (!sql.endsWith(QLatin1Char(')'))) {
            // A definition this program did not write (options after the field list): leave
            // it to ALTER TABLE.
            for (const QString &definizione : definizioni)
                m_db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                 .arg(db::Database::quoteIdentifier(tabella), definizione));
            continue;
        }
        const QString nuovo = sql.left(sql.size() - 1) + QStringLiteral(", ") +
                              definizioni.join(QStringLiteral(", ")) + QLatin1Char(')');
        const QByteArray testo = nuovo.toUtf8();
        sqlite3_stmt *st = nullptr;
        const int rc = sqlite3_prepare_v2(m_verifica->handle(), testo.constData(),
                                          int(testo.size()), &st, nullptr);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            throw db::DbError(rc, QString::fromUtf8(sqlite3_errmsg(m_verifica->handle())), nuovo);
        testi.emplace_back(tabella, nuovo);
    }
    if (testi.empty())
        return;

    const qint64 versione = m_db.scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    m_db.executeScript(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        for (const auto &[tabella, nuovo] : testi)
            m_db.execute(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE type = 'table' "
                                        "AND name = ?"),
                         {nuovo, tabella});
        // The new version makes every connection, this one included, read the schema again.
        m_db.executeScript(QStringLiteral("PRAGMA schema_version = %1").arg(versione + 1));
    } catch (...) {
        m_db.executeScript(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    m_db.executeScript(QStringLiteral("PRAGMA writable_schema = OFF"));
}

void FunctionDB::Dimentica()
{
    m_inSospeso.clear();
    m_tabelle.clear();
    m_tabelleLette = false;
    // A rolled-back ALTER TABLE takes its file format change back with it.
    m_formatoVerificato = false;
}
