#pragma once

#include "foundation/db/Schema.h"

#include <QString>
#include <vector>

class FunctionDB;

// The steps of the upgrade chain: the schema requests of each step as a table, and the data
// parts that go with them.
namespace PassiAggiornamento {

struct Richiesta
{
    enum class Tipo {
        Campo,    // add a field to a table the archive must already have
        Tabella,  // make sure a table that the step only extends is there
        Crea,     // create a table with its first field unless it exists
        Elimina,  // drop a field when present
        Rinomina, // rename a field
        Sql       // a data statement of the program's own, run in the middle of the schema part
    };
    Tipo tipo;
    const char *nomeTabella = "";
    const char *nomeCampo = "";
    db::FieldType tipoCampo = db::FieldType::Text;
    int dimensione = 0;
    const char *altro = ""; // the new name (Rinomina) or the statement (Sql)

    static Richiesta campo(const char *t, const char *c, db::FieldType ty, int dim = 0)
    {
        return {Tipo::Campo, t, c, ty, dim, ""};
    }
    static Richiesta tabella(const char *t) { return {Tipo::Tabella, t, "", {}, 0, ""}; }
    static Richiesta crea(const char *t, const char *c, db::FieldType ty, int dim = 0)
    {
        return {Tipo::Crea, t, c, ty, dim, ""};
    }
    static Richiesta elimina(const char *t, const char *c)
    {
        return {Tipo::Elimina, t, c, {}, 0, ""};
    }
    static Richiesta rinomina(const char *t, const char *c, const char *nuovo)
    {
        return {Tipo::Rinomina, t, c, {}, 0, nuovo};
    }
    static Richiesta sql(const char *testo) { return {Tipo::Sql, "", "", {}, 0, testo}; }
};

struct PassoSchema
{
    int versione;
    std::vector<Richiesta> richieste;
};

// Every step of the chain, in ascending order.
const std::vector<PassoSchema> &PassiSchema();

// Runs the schema part of one step through the helpers.
void EseguiSchema(const PassoSchema &passo, FunctionDB &f);
// Runs the data part of step `versione` (nothing for a step without one). Steps up to 361 show
// "Aggiornamento Dati ver N" first.
void EseguiDati(int versione, FunctionDB &f);

} // namespace PassiAggiornamento
