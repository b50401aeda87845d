#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace db {
class Database;
}

// The five small reference tables of the season archive, each kept in a grid window: crops,
// towns, olive varieties, training forms and the olive quality classes (seen by the user as
// the olive macro-areas). Rows are told apart by their rowid (the towns have no key of their
// own); a new row of a keyed table gets the highest key + 1, drawn inside its write.
namespace TabelleRiferimento {

enum class Tabella { Colture, Comuni, Varieta, FormeAllevamento, QualitaOlive };

struct Colonna
{
    QString campo;
    QString intestazione;
    bool modificabile = true; // the key shown in a grid is the archive's, never typed
};

struct Descrizione
{
    Tabella tabella;
    QString nome;   // the table
    QString chiave; // its key field (drawn at insert); empty for the towns
    std::vector<Colonna> colonne;
    bool aggiunta = true;     // rows may be added
    bool eliminazione = true; // rows may be deleted
    bool maiuscole = false;   // texts are stored in capitals (the towns)
    // The fields of other tables that name a row by its key: a row they name is not deleted.
    std::vector<Riferimento> riferimenti;
};

const Descrizione &descrizione(Tabella tabella);

// A row as the grid holds it: its rowid (0 for a row not stored yet), its key (null for the
// towns and for a row not stored yet) and the values of the description's columns, in order.
struct Riga
{
    qint64 rowid = 0;
    QVariant chiave;
    QVariantList valori;
};

// Every row, in the table's own order.
std::vector<Riga> leggi(db::Database &db, const Descrizione &d);

// Writes `riga` in one transaction: a stored row is changed by rowid (a row deleted meanwhile
// is reported, and nothing is written), a new one is inserted with its key drawn as the highest
// + 1. The towns' texts go in capitals. A text longer than its field is refused naming the field
// (never cut). On success `riga` holds what was stored (the rowid, the key, the capitals). The
// towns' shared name list is read again afterwards.
EsitoScheda scrivi(db::Database &db, const Descrizione &d, Riga &riga);

// Deletes a stored row in one transaction, after checking that no reference names its key.
EsitoEliminazione elimina(db::Database &db, const Descrizione &d, const Riga &riga);

} // namespace TabelleRiferimento
