#include "foundation/upgrade/FunctionDB.h"

#include <QCoreApplication>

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

void FunctionDB::stato(const QString &testo)
{
    if (m_stato)
        m_stato(testo);
}

void FunctionDB::pulisci()
{
    DB_TABELLA = DB_TABELLA.trimmed();
    DB_CAMPO = DB_CAMPO.trimmed();
}

QString FunctionDB::tabellaReale()
{
    QString nome = DB_TABELLA;
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    return db::Schema::actualTableName(m_db, nome);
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
        const QString tabella = tabellaReale();
        return !tabella.isEmpty() && db::Schema::fieldExists(m_db, tabella, DB_CAMPO);
    } catch (const std::exception &) {
        return false;
    }
}

void FunctionDB::CreaTabella()
{
    pulisci();
    if (EsisteTabella())
        return;
    QString nome = DB_TABELLA;
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    stato(QStringLiteral("Aggiunta DB_TABELLA ") + DB_TABELLA.toUpper());
    db::FieldDef campo;
    campo.name = DB_CAMPO;
    campo.type = DB_TIPO;
    campo.size = DB_TIPO == db::FieldType::Text ? DB_DIMENSIONE : 0;
    db::Schema::createTable(m_db, nome, {campo});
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
    db::Schema::addField(m_db, tabellaReale(), campo);
}

void FunctionDB::EliminaCampo()
{
    pulisci();
    if (!EsisteCampo())
        return;
    stato(QStringLiteral("Eliminato il DB_CAMPO ") + DB_CAMPO.toUpper() +
          QStringLiteral(" dalla DB_TABELLA ") + DB_TABELLA.toUpper());
    db::Schema::dropField(m_db, tabellaReale(), DB_CAMPO);
}

void FunctionDB::RinominaCampo(const QString &nuovo)
{
    pulisci();
    if (!EsisteCampo())
        return;
    db::Schema::renameField(m_db, tabellaReale(), DB_CAMPO, nuovo);
}
