#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

// The hand-over database DatiStampa.db in the program folder: what the main program writes for
// the graphical print tools to read. This is the one place where its tables are defined.
//
// Besides the document and register tables, the one-row table Consegna tells the two sides
// apart in time: the main program fills the tables and sets Stato = "ATTESA" with a new
// Sequenza in one transaction; a tool reads every row it needs, then runs
//   UPDATE Consegna SET Stato='LETTA' WHERE ID=1 AND Sequenza=?
// and the main program refills the tables only once the state is no longer "ATTESA".
namespace DatiStampa {

inline const QString NomeFile = QStringLiteral("DatiStampa.db");

inline const QString StatoAttesa = QStringLiteral("ATTESA");
inline const QString StatoLetta = QStringLiteral("LETTA");
// A hand-over given up by the main program (its tool could not start, or never read it).
inline const QString StatoAnnullata = QStringLiteral("ANNULLATA");

// One column of a hand-over table. Texts longer than `lunghezza` are cut to it when written.
struct Colonna
{
    QString nome;
    enum Tipo { Testo, Intero, Reale } tipo = Testo;
    int lunghezza = 50; // texts; 0 for a text without a length
    bool chiave = false;
    bool obbligatoria = false; // NOT NULL
};

struct Tabella
{
    QString nome;
    std::vector<Colonna> colonne;
};

// Every table of the hand-over, Consegna included.
const std::vector<Tabella> &Tabelle();
const Tabella &TabellaDi(const QString &nome);

// The path of the hand-over database.
QString Percorso();

// Opens the hand-over database (its own connection, never the archive's), creating the file,
// any missing table and the Consegna row when needed.
db::DatabasePtr Apri();
// Creates what is missing on an open connection.
void CreaSchema(db::Database &dati);

// Inserts one row into a hand-over table: `valori` by column name (without regard to case);
// columns not given stay Null; texts are cut to their column.
void Inserisci(db::Database &dati, const QString &tabella, const QVariantMap &valori);

} // namespace DatiStampa
