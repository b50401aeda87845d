#pragma once

#include "foundation/db/Database.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;

// The journal entries handed to the outside accounting package: a heads file (one line per
// document) and a rows file (subject row, account rows, VAT row per document), written from the
// season's sale and purchase documents not yet exported, with the documents written marked as
// exported (Flag_Export) in the same run.
namespace GiornaleContabile {

// --- Value formats of both files ---

// Two decimals, decimal comma, no grouping, halves away from zero ("1234,50", "0,13").
QString importo(double v);
// A debit: the amount's text, a negative one with its minus.
QString dare(double v);
// A credit: "-" before a positive amount or zero ("-0,00"), a negative amount without sign.
QString avere(double v);
// The rate in its shortest form ("20", "10,5").
QString aliquota(double v);
// A subject's account: the prefix, then the code as five digits (a longer number whole, a text
// that is not a number unchanged, no code "00000").
QString contoSoggetto(const QString &prefisso, const QVariant &codice);
// The account codes given more than once, found without holding every code: each code of a
// first read is counted by its 64-bit hash alone (eight bytes a code), and chiudi() keeps the
// hashes that came more than once. forseRipetuto() is then true for every code given more than
// once, and for the rare one whose hash another code shares: a caller keeps the holders of those
// codes only, and tells a code given twice by its holders.
class CodiciRipetuti
{
public:
    void conta(const QString &codice);
    void chiudi();
    bool forseRipetuto(const QString &codice) const;

private:
    std::vector<size_t> m_hash;
};

// A parameter as written: empty or Null reads "0".
QString parametro(const QVariant &valore);
// "ddmmyyyy" of a stored date.
QString data(const QVariant &valore);

// A producer's accounting code as typed: a number rewritten as five digits ("7" gives "00007",
// a fraction rounded to a whole number); nothing for a text that is not a number, the empty
// text included.
std::optional<QString> codiceContabile(const QString &testo);

// Appends one line of the files: the fields joined by ";" in the code page, then CR LF.
void linea(QByteArray &out, std::initializer_list<QStringView> campi);

// --- Parameters ---

// The 22 fields of Parametri_Passepartout, in the order of the table.
const QStringList &campiParametri();

struct Parametri
{
    QHash<QString, QString> valori; // by field name, as stored ("" for Null)
    // The value as written into the files ("0" for empty). An empty one is noted in
    // `mancanti`: the export refuses to write an account or causale it does not have.
    QString operator[](const QString &campo) const
    {
        const QString v = valori.value(campo);
        if (v.trimmed().isEmpty())
            mancanti.insert(campo);
        return parametro(v);
    }
    mutable QSet<QString> mancanti;
};

// Reads the one row of Parametri_Passepartout; an archive whose table has no row gets its empty
// row first, in its own write transaction.
Parametri leggiParametri(db::Database &db);
// The first parameter holding ";", a carriage return or a line feed, which would break the
// files' layout; nothing when every parameter can be written.
std::optional<QString> parametroNonScrivibile(const Parametri &p);
// The message that refuses such a parameter.
QString messaggioParametro(const QString &campo);
// Where a parameter is set in the parameters window: its group and label
// ("Vendite, Fatture Molitura: Prestazione servizio").
QString descrizioneParametro(const QString &campo);
// The refusal of an export whose documents need parameters left empty: each named by
// descrizioneParametro, in the order of the table, and where to set them.
QString messaggioParametriMancanti(const QSet<QString> &campi);

// --- The export ---

// The seven document kinds, in the order the export runs them.
enum Sezione {
    FattureMolitura,
    CessioneSansa,
    AcquistoOlioProduttori,
    AcquistoOlioTerzi,
    AcquistoOlive,
    VenditaOlio,
    VenditaSansa,
    NumeroSezioni
};

// The steps of putting a run's files in place, for a test to stop the program at (as a power
// cut or a kill would).
enum class Fase {
    PrimoSpostato,  // the previous pair's heads file moved aside, its rows file not yet
    FileInPosizione // both new files in place, the marks not yet committed
};

struct Richiesta
{
    QDate dal;
    QDate al;
    QDate registrazione;
    std::array<bool, NumeroSezioni> sezioni{};
    bool contrassegna = false;
    QString percorsoTestate;
    QString percorsoRighe;
    std::function<void(Fase)> dopoFase; // tests only
};

// A document left out, with why (the section's message, its number and date).
struct Scartato
{
    Sezione sezione;
    QString motivo;
};

struct Esito
{
    enum Stato {
        Esportato,           // both files in place, the documents marked when asked
        NienteDaEsportare,   // no document to write: the files left as they were
        Annullato,           // stopped by the user: nothing written, nothing marked
        ParametriMancanti,   // the documents need parameters left empty: nothing written
        ValoreNonScrivibile, // a value would break its line: nothing written
        SoggettiSenzaConto,  // a subject has no account of his own: nothing written
        Occupato,            // another workstation held the archive: nothing written
        ErroreFile,          // a file could not be written or put in place: the previous pair kept
        MarcheNonRegistrate  // another workstation marked a document meanwhile: nothing written
    };
    Stato stato = Esportato;
    int documenti = 0; // the documents written (the last progressive number)
    std::array<int, NumeroSezioni> perSezione{};
    std::vector<Scartato> scartati;
    QString errore; // the sentence for the user when not Esportato
    // The previous pair, moved aside under dated names (empty when there was none).
    QString testatePrecedenti;
    QString righePrecedenti;
    // What the run found of an earlier run interrupted between its files and its marks.
    QString avviso;
};

// The two files of a run being written beside their targets (see componi).
struct FileComposti;

// The documents of a run, as (table, rowid), in the order they were written. They come table by
// table, each table's rowids mostly rising: each table is kept once with its run of documents,
// each rowid as its difference from the one before in a few bytes, so that a season's worth
// of ten seasons takes about a megabyte.
class Documenti
{
public:
    void aggiungi(const QString &tabella, qint64 rowid);
    std::size_t size() const { return m_quanti; }
    bool empty() const { return m_quanti == 0; }

    class const_iterator
    {
    public:
        using value_type = std::pair<QString, qint64>;
        using difference_type = std::ptrdiff_t;
        value_type operator*() const { return {m_d->m_tratti[m_tratto].tabella, m_rowid}; }
        const_iterator &operator++();
        bool operator==(const const_iterator &o) const { return m_indice == o.m_indice; }

    private:
        friend class Documenti;
        void leggi(); // reads the rowid at m_posizione, when there is one
        const Documenti *m_d = nullptr;
        std::size_t m_indice = 0;  // 0-based position among the documents
        std::size_t m_tratto = 0;  // the run of the current table
        qsizetype m_posizione = 0; // the next byte to read
        qint64 m_rowid = 0;
    };
    const_iterator begin() const;
    const_iterator end() const;

private:
    struct Tratto
    {
        QString tabella;
        std::size_t fine; // the position after the run's last document
    };
    std::vector<Tratto> m_tratti;
    QByteArray m_differenze; // zigzag LEB128 of each rowid less the one before
    std::size_t m_quanti = 0;
    qint64 m_ultimo = 0;
};

// What the export writes, before the files are put in place.
struct Contenuto
{
    // The lines composed and not yet passed to their files.
    QByteArray testate;
    QByteArray righe;
    // The two files, written as they are composed; put in place (or dropped) by registra.
    std::shared_ptr<FileComposti> file;
    // The documents written, as (table, rowid), for their marks.
    Documenti documenti;
    std::array<int, NumeroSezioni> perSezione{};
    std::vector<Scartato> scartati;
    // The parameters the documents need and that are empty.
    QSet<QString> parametriMancanti;
    // The values that would break their line (";" or a line break), each naming its subject or
    // document; the run then writes nothing.
    QStringList nonScrivibili;
    // The subjects of the documents that have no account of their own (no accounting code, or
    // an account the address book gives another subject too), each named once with why; the
    // run then writes nothing.
    QStringList senzaConto;
    bool annullato = false;
};

// Builds the two files from the documents of the ticked sections, writing them as they are
// composed into temporary files beside r.percorsoTestate and r.percorsoRighe, so that a season's
// files are never held whole in memory; nothing replaces the targets until registra puts them
// in place, and a Contenuto dropped unregistered leaves them as they were. `annullaRichiesto` is
// asked before every document; `avanzamento` gets the section, the 1-based position and the
// count of its documents. Reads only from the archive.
Contenuto componi(db::Database &db, const Richiesta &r, const Parametri &p,
                  const std::function<bool()> &annullaRichiesto = {},
                  const std::function<void(Sezione, int, int)> &avanzamento = {});

// The second half of a run: the composed files put in place and, with r.contrassegna, their
// documents marked (see esporta).
Esito registra(db::Database &db, const Richiesta &r, Contenuto c);

// The whole run: componi; a run that needs an empty parameter, holds a value that would break
// its line or a subject without an account of his own writes nothing. Otherwise, under the
// archive's write lock (another workstation waits for it, or is told), the documents are marked
// where still unmarked, the previous pair of files is moved aside under dated names and the new
// pair put in place, and the marks are committed last: a run stopped before the commit leaves no
// mark, and its files are found by the next run and renamed as not to be imported. A run with no
// document writes nothing. A database error while reading or marking is thrown (db::DbError) with
// the previous files in place.
Esito esporta(db::Database &db, const Richiesta &r, const Parametri &p,
              const std::function<bool()> &annullaRichiesto = {},
              const std::function<void(Sezione, int, int)> &avanzamento = {});

// The refusal of a run whose documents' subjects have no account of their own, naming them
// (the first 30, then how many more).
QString messaggioSenzaConto(const QStringList &soggetti);

// The sentence for a run that wrote no file because it had no document.
QString messaggioNienteDaEsportare(const Richiesta &r);
// The sentence naming the previous pair kept aside.
QString messaggioPrecedenti(const Esito &e);

// The closing message: "Documenti esportati in contabilità : " and the count.
QString messaggioEsportati(int documenti);

} // namespace GiornaleContabile
