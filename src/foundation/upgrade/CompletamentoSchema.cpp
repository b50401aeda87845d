#include "foundation/upgrade/CompletamentoSchema.h"

#include "foundation/db/Database.h"
#include "foundation/upgrade/FunctionDB.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace CompletamentoSchema {

namespace {

using SchemaArchivi::DefIndice;
using SchemaArchivi::DefTabella;

QString q(const QString &nome)
{
    return db::Database::quoteIdentifier(nome);
}

// Every table of the archive with its fields, all in lower case: one read of the schema.
QHash<QString, QSet<QString>> campiEsistenti(db::Database &d)
{
    QHash<QString, QSet<QString>> tabelle;
    auto righe = d.query(QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m, "
                                        "pragma_table_info(m.name) AS p WHERE m.type = 'table'"));
    while (righe.next())
        tabelle[righe.value(0).toString().toLower()].insert(righe.value(1).toString().toLower());
    return tabelle;
}

// Every index of the archive by its name in lower case, and whether it is unique.
QHash<QString, bool> indiciEsistenti(db::Database &d)
{
    QHash<QString, bool> indici;
    auto righe = d.query(QStringLiteral("SELECT i.name, i.\"unique\" FROM sqlite_master AS m, "
                                        "pragma_index_list(m.name) AS i WHERE m.type = 'table'"));
    while (righe.next())
        indici.insert(righe.value(0).toString().toLower(), righe.value(1).toInt() != 0);
    return indici;
}

// Whether two rows of `tabella` hold the same values in the index's fields, as a unique index
// compares them (each field's own collation; a row with an empty field never clashes).
bool haDoppioni(db::Database &d, const QString &tabella, const QStringList &campi)
{
    QStringList colonne;
    QStringList pieni;
    for (const QString &c : campi) {
        colonne << q(c);
        pieni << q(c) + QStringLiteral(" IS NOT NULL");
    }
    const QString elenco = colonne.join(QStringLiteral(", "));
    return d
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 GROUP BY %3 HAVING COUNT(*) > 1 "
                              "LIMIT 1")
                   .arg(q(tabella), pieni.join(QStringLiteral(" AND ")), elenco))
        .next();
}

QString notaIndiceSemplice(const DefIndice &indice)
{
    return QStringLiteral("Indice %1: nella tabella %2 più righe hanno gli stessi valori in %3, "
                          "perciò l'indice è stato creato senza il vincolo di unicità. Correggere "
                          "i doppioni: l'indice diventerà univoco alla prossima apertura "
                          "dell'archivio.")
        .arg(indice.nome, indice.tabella, indice.campi.join(QStringLiteral(", ")));
}

// An index over a field the table lacks is a fault of the declarations: stop rather than let the
// database take the name for something else.
void richiediCampi(FunctionDB &f, const DefIndice &indice)
{
    QStringList campi = indice.campi;
    if (!indice.campoTipo.isEmpty())
        campi.prepend(indice.campoTipo);
    for (const QString &campo : campi) {
        f.DB_TABELLA = indice.tabella;
        f.DB_CAMPO = campo;
        if (!f.EsisteCampo())
            throw std::runtime_error(QStringLiteral("l'indice %1 riguarda il campo %2, che la "
                                                    "tabella %3 non ha.")
                                         .arg(indice.nome, campo, indice.tabella)
                                         .toStdString());
    }
}

} // namespace

bool DaCompletare(db::Database &d, const std::vector<DefTabella> &tabelle,
                  const std::vector<DefIndice> &indici, const QStringList &dismessi)
{
    const auto campi = campiEsistenti(d);
    for (const DefTabella &tabella : tabelle) {
        const auto trovata = campi.find(tabella.nome.toLower());
        if (trovata == campi.end())
            return true;
        for (const db::FieldDef &campo : tabella.campi)
            if (!trovata->contains(campo.name.toLower()))
                return true;
    }
    const auto esistenti = indiciEsistenti(d);
    for (const DefIndice &indice : indici) {
        const auto trovato = esistenti.find(indice.nome.toLower());
        if (trovato == esistenti.end())
            return true;
        if (indice.unico && !trovato.value() &&
            !haDoppioni(d, db::Schema::actualTableName(d, indice.tabella), indice.campi))
            return true;
    }
    for (const QString &nome : dismessi)
        if (esistenti.contains(nome.toLower()))
            return true;
    return false;
}

QStringList Completa(FunctionDB &f, const std::vector<DefTabella> &tabelle,
                     const std::vector<DefIndice> &indici, const QStringList &dismessi)
{
    for (const DefTabella &tabella : tabelle) {
        f.DB_TABELLA = tabella.nome;
        if (!f.EsisteTabella()) {
            f.CreaTabella(tabella.campi);
            continue;
        }
        for (const db::FieldDef &campo : tabella.campi) {
            f.DB_CAMPO = campo.name;
            f.DB_TIPO = campo.type;
            f.DB_DIMENSIONE = campo.size;
            f.AggiungiCampo(false);
        }
    }

    QStringList note;
    db::Database &d = f.database();
    const auto esistenti = indiciEsistenti(d);
    // A retired index goes before its replacement is made: the archive never keeps both.
    for (const QString &nome : dismessi)
        if (esistenti.contains(nome.toLower()))
            d.execute(QStringLiteral("DROP INDEX %1").arg(q(nome)));
    for (const DefIndice &indice : indici) {
        richiediCampi(f, indice);
        const QString tabella = db::Schema::actualTableName(d, indice.tabella);
        const auto trovato = esistenti.find(indice.nome.toLower());
        if (trovato == esistenti.end()) {
            if (!indice.campoTipo.isEmpty() || !indice.espressioni.isEmpty() ||
                !indice.condizione.isEmpty()) {
                QStringList chiavi;
                if (!indice.campoTipo.isEmpty())
                    chiavi << SchemaArchivi::chiaveTipo(q(indice.campoTipo));
                chiavi << indice.espressioni;
                for (const QString &c : indice.campi)
                    chiavi << q(c);
                d.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                              .arg(q(indice.nome), q(tabella), chiavi.join(QStringLiteral(", ")),
                                   indice.condizione.isEmpty()
                                       ? QString()
                                       : QStringLiteral(" WHERE ") + indice.condizione));
                continue;
            }
            if (!indice.unico) {
                db::Schema::createIndex(d, indice.nome, tabella, indice.campi);
                continue;
            }
            try {
                db::Schema::createIndex(d, indice.nome, tabella, indice.campi, true);
            } catch (const db::DbError &e) {
                // Rows already break it: the archive opens all the same, with a plain index
                // that still serves the searches, and the user is told.
                if (!e.isConstraint())
                    throw;
                db::Schema::createIndex(d, indice.nome, tabella, indice.campi);
                note << notaIndiceSemplice(indice);
            }
        } else if (indice.unico && !trovato.value() && !haDoppioni(d, tabella, indice.campi)) {
            // Made plain earlier because of duplicates that are now gone.
            d.execute(QStringLiteral("DROP INDEX %1").arg(q(indice.nome)));
            db::Schema::createIndex(d, indice.nome, tabella, indice.campi, true);
        }
    }
    return note;
}

} // namespace CompletamentoSchema
