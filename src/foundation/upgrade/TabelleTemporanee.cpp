/*
 * Builds the CREATE statement of a temporary table from the season archive's declaration, matching
 * table and field names whatever their case. `crea` only runs the text `istruzione` returns.
 */
#include "foundation/upgrade/TabelleTemporanee.h"

#include "foundation/db/Database.h"
#include "foundation/upgrade/SchemaArchivi.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace TabelleTemporanee {

QString istruzione(const QString &tabella, const std::vector<db::FieldDef> &cambiati,
                   const std::vector<db::FieldDef> &aggiunti)
{
    const auto &tabelle = SchemaArchivi::TabelleCampagna443();
    const auto def = std::find_if(tabelle.begin(), tabelle.end(), [&](const auto &t) {
        return t.nome.compare(tabella, Qt::CaseInsensitive) == 0;
    });
    if (def == tabelle.end())
        throw std::logic_error(("table not declared: " + tabella).toStdString());
    QStringList colonne;
    for (const db::FieldDef &f : def->campi) {
        // A changed field keeps the place of the declared one, so the column order holds. An entry
        // of `cambiati` that matches no declared field is passed over without an error.
        const auto cambio = std::find_if(cambiati.begin(), cambiati.end(), [&](const auto &c) {
            return c.name.compare(f.name, Qt::CaseInsensitive) == 0;
        });
        colonne << db::Schema::columnDefinition(cambio == cambiati.end() ? f : *cambio);
    }
    for (const db::FieldDef &f : aggiunti)
        colonne << db::Schema::columnDefinition(f);
    // IF NOT EXISTS leaves a copy the connection already has as it is, even when this call asks
    // for other fields.
    return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"%1\" (%2)")
        .arg(def->nome, colonne.join(QStringLiteral(", ")));
}

void crea(db::Database &db, const QString &tabella, const std::vector<db::FieldDef> &cambiati,
          const std::vector<db::FieldDef> &aggiunti)
{
    db.execute(istruzione(tabella, cambiati, aggiunti));
}

} // namespace TabelleTemporanee
