#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

namespace db {
class Database;
}

// The subject imports: the SIAN subject list (CSV, ","), the Pressaverde export file (";") and
// the Brivo producer file (";"). Each format is a line reader that turns one line into a value
// or into the reason it cannot be imported; one machinery applies the values to the registry.
//
// The file is read one line at a time, so a large file costs no more memory than its longest
// line: as UTF-8 when the whole file decodes cleanly as UTF-8 (a byte-order mark is dropped),
// else as Windows-1252; a line ends at CR LF, at a lone CR or at a lone LF. The whole import is one
// BEGIN IMMEDIATE transaction and every line writes one statement inside it: a line is stored
// whole or not at all, a line the database refuses is rolled back alone and named, and a cancel or
// a failure outside a line (lock, disk, commit) leaves nothing stored. New codes are the
// highest + 1, drawn inside the transaction.
namespace ImportaSoggetti {

enum class Tracciato { Sian, Pressaverde, Brivo };
enum class Registro { Produttori, Fornitori, Clienti };

// The longest line read, in characters; a longer line is refused whole.
inline constexpr int LunghezzaMassimaRiga = 65535;
// Lines between two calls of the progress function.
inline constexpr int RigheTraAvanzamenti = 200;

// --- Reading the file ---

enum class Codifica { Utf8, Win1252 };

// The encoding of the file from its current position: UTF-8 when every byte up to the end
// decodes cleanly as UTF-8 (a file of plain ASCII included), else Windows-1252. The file is read
// through and put back where it was; a file that cannot go back counts as Windows-1252.
Codifica rilevaCodifica(QIODevice &file);

// The lines of a file, read a block at a time. A line ends at CR LF, at a lone CR or at a lone
// LF, as files written on any system end them. The empty piece after the last line end is no
// line. A UTF-8 byte-order mark at the start is no part of the first line.
class LettoreRighe
{
public:
    LettoreRighe(QIODevice &file, Codifica codifica);

    // The next line, decoded; false at the end of the file. A line longer than
    // LunghezzaMassimaRiga bytes comes back cut there, with `troppoLunga` set.
    bool prossima(QString &riga, bool &troppoLunga);
    // The number of the line last read, from 1.
    qint32 numero() const { return m_numero; }
    // Bytes consumed so far.
    qint64 byteLetti() const { return m_letti; }

private:
    bool riempi();
    QIODevice &m_file;
    Codifica m_codifica;
    QByteArray m_blocco;
    qsizetype m_pos = 0;
    bool m_saltaLf = false; // a CR just ended a line: an LF right after it belongs to that end
    qint32 m_numero = 0;
    qint64 m_letti = 0;
};

// --- Line readers ---

// What a reader made of one line.
enum class Esito {
    Valida,     // a subject to apply
    Saltata,    // left out without a word (the header, a blank line, a foreign subject)
    Scartata,   // left out with the format's own message (`messaggio`)
    Malformata, // outside the format; `messaggio` says why (without the line number)
};

// A subject of the SIAN list or of the Pressaverde file.
struct Soggetto
{
    QString codiceSian;     // as written in the file: compared as text with the stored code
    qint32 numeroSian = 0;  // its value
    QString campoChiave;    // "PIVA" or "CF": the one field the subject is looked up by
    QString identificativo; // the value looked up
    QString piva;           // what a new row gets
    QString cf;
    QString nome; // first 50 characters
    QString indirizzo;
    QString istat;    // the town's ISTAT code as built from the line (may be blank)
    QString telefono; // Pressaverde: field 10, a blank, field 11; SIAN: empty
};

// A producer of the Brivo file.
struct ProduttoreBrivo
{
    QString cognome;
    QString nome;
    QString sesso;
    QString comuneNascita; // a prefix of the town's name, as written
    QDate dataNascita;     // invalid when the field is not 6 characters long
    QString indirizzo;     // field 5, ", ", field 6
    QString citta;         // a prefix of the town's name, as written
    QString prov;          // as written (empty stays empty here)
    QString cap;
    QString cf;
    QString piva;
    QString telefono;
};

struct RigaSoggetto
{
    Esito esito = Esito::Saltata;
    Soggetto soggetto;
    QString messaggio;
};

struct RigaBrivo
{
    Esito esito = Esito::Saltata;
    ProduttoreBrivo produttore;
    QString messaggio;
};

RigaSoggetto LeggiRigaSian(const QString &riga);
RigaSoggetto LeggiRigaPressaverde(const QString &riga);
RigaBrivo LeggiRigaBrivo(const QString &riga);

// --- Applying ---

struct Opzioni
{
    Tracciato tracciato = Tracciato::Sian;
    Registro registro = Registro::Produttori;     // the Brivo file always goes to the producers
    QString pagamento = QStringLiteral("DENARO"); // the payment mode of new producers
    // Called every RigheTraAvanzamenti lines and at the end of the file with the bytes read and
    // the size of the file; false cancels the import (nothing is stored).
    std::function<bool(qint64 letti, qint64 totale)> avanzamento;
};

struct Risultato
{
    enum class Stato { Completata, Annullata, Fallita };
    Stato stato = Stato::Completata;
    // The messages for the message window, in the order of the lines.
    QStringList messaggi;
    qint32 importate = 0;  // subject lines applied (added, updated or already as in the file)
    qint32 aggiunti = 0;   // new rows stored
    qint32 aggiornati = 0; // SIAN codes rewritten
    // Lines left out with a message: malformed, left out by the format's own rule (an invalid
    // fiscal identifier) or refused by the database.
    qint32 rifiutate = 0;
    QString errore; // Fallita: the sentence for the user
};

// The table a registry's subjects go to.
QString TabellaRegistro(Registro registro);

// Imports `file` into the open archive `db`. Throws nothing for what the file holds or for the
// database's refusals: they end in the result.
Risultato Importa(db::Database &db, QIODevice &file, const Opzioni &opzioni);

// The closing message of a completed import: "Importazione completata." with how many lines
// were imported (for the subject lists, how many added and how many SIAN codes updated; for the
// Brivo file ". Importati: " and the producers added) and how many were refused.
QString MessaggioCompletata(Tracciato tracciato, const Risultato &risultato);

inline const QString MessaggioFileMancante = QStringLiteral("Il file specificato non esiste");
inline const QString DomandaAnnulla =
    QStringLiteral("Interrompere l'importazione? Nessun soggetto verrà registrato.");
inline const QString MessaggioAnnullata = QStringLiteral("Importazione annullata.");

} // namespace ImportaSoggetti
