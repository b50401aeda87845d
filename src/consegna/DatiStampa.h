#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

// The hand-over database DatiStampa.db in the program folder: what the main program writes for
// the graphical print tools to read. Both programs link this one definition of its file name,
// tables and states.
//
// Besides the document and register tables, the one-row table Consegna tells the two sides
// apart in time. The main program fills the tables and marks the row waiting with a new
// sequence number in one transaction (SegnaInAttesa), starts the tool and waits until the row
// is no longer waiting with that number. The tool claims the hand-over in one write
// transaction: it marks the row read only where it is still waiting, reads every row it needs
// and commits (LetturaConsegna.h); when nothing was waiting it reads nothing. A hand-over that
// nobody read in time is given up (Rinuncia) only where it is still waiting, so a tool and the
// main program never both decide its fate.
namespace DatiStampa {

inline const QString NomeFile = QStringLiteral("DatiStampa.db");

// States of the Consegna row.
inline const QString StatoAttesa = QStringLiteral("ATTESA");
inline const QString StatoLetta = QStringLiteral("LETTA");
// A hand-over given up by the main program (its tool could not start, never read it, or the
// user stopped waiting).
inline const QString StatoAnnullata = QStringLiteral("ANNULLATA");
// The tool's word on a print it claimed: every page went to the printer, or nothing was
// printed (the reason in the row's `Esito`). A preview records nothing.
inline const QString StatoStampata = QStringLiteral("STAMPATA");
inline const QString StatoFallita = QStringLiteral("FALLITA");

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
// Throws std::invalid_argument for a name not in the list.
const Tabella &TabellaDi(const QString &nome);

// The path of the hand-over database inside a program folder.
QString PercorsoIn(const QString &cartellaProgramma);

// Opens the hand-over database at `percorso` (its own connection, never the archive's),
// creating the file, any missing table and the Consegna row when needed. A damaged file (see
// Integra) holds nothing worth keeping between prints: it is moved aside (Ricrea) and made
// anew, and `avviso`, when given, receives the sentence to show the user once; it is left
// empty when the file was whole. Throws db::DbError when the file cannot be opened or made.
db::DatabasePtr Apri(const QString &percorso, QString *avviso = nullptr);

// Whether the open hand-over database can be used: its pages are whole (the engine's quick
// check) and every table of the hand-over it holds has only declared columns, its key and
// required ones among them (an earlier version's table, lacking columns added since, is whole).
// False also when the engine finds no database or a damaged one; throws db::DbError for any
// other failure (locked, unreadable).
bool Integra(db::Database &dati);

// Moves the damaged hand-over database at `percorso` (and its journal) aside as
// "DatiStampa_danneggiato.db" in the same folder, replacing one moved aside before, and makes
// it anew. Returns the sentence telling the user so. Throws db::DbError, in Italian, when the
// file cannot be moved (another program holds it) or made.
QString Ricrea(const QString &percorso);
inline const QString NomeFileDanneggiato = QStringLiteral("DatiStampa_danneggiato.db");

// Opens the existing hand-over database at `percorso` in `modo` when it is whole (Integra).
// A damaged one is made anew (Ricrea): nullptr then, and `avviso` holds the sentence to show.
// Throws db::DbError when the file cannot be opened for another reason, or cannot be made anew.
db::DatabasePtr ApriEsistente(const QString &percorso, db::Database::OpenMode modo,
                              QString &avviso);
// Creates what is missing on an open connection; a new Consegna row is read (nothing waits).
void CreaSchema(db::Database &dati);

// Inserts one row into a hand-over table: `valori` by column name (without regard to case);
// columns not given stay Null; texts are cut to their column.
void Inserisci(db::Database &dati, const QString &tabella, const QVariantMap &valori);

// The state and sequence number of the Consegna row.
QString Stato(db::Database &dati);
qint64 Sequenza(db::Database &dati);
// Marks the row waiting with the next sequence number, which it returns. Runs inside the
// caller's transaction, the one that filled the tables.
qint64 SegnaInAttesa(db::Database &dati);
// True while the hand-over of `sequenza` is still waiting for its tool.
bool InAttesa(db::Database &dati, qint64 sequenza);
// Gives up the hand-over of `sequenza` where it is still waiting. False when a tool claimed it
// first: it is being printed.
bool Rinuncia(db::Database &dati, qint64 sequenza);

// What the tool said of the print of a hand-over it claimed.
struct EsitoStampa
{
    bool stampata = false;
    QString motivo; // not printed: the tool's message
};
// Records the tool's word on the print of `sequenza`, only where that hand-over is the one it
// claimed (read, with no word yet). False when the row holds another hand-over or a word.
bool RegistraEsito(db::Database &dati, qint64 sequenza, const EsitoStampa &esito);
// The tool's word on the print of `sequenza`: nothing while the hand-over waits or is being
// printed. A hand-over replaced by a later one, or given up, is read as not printed.
std::optional<EsitoStampa> Esito(db::Database &dati, qint64 sequenza);

} // namespace DatiStampa
