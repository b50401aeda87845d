#pragma once

#include "foundation/Messaggi.h"
#include "foundation/schede/Scheda.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// A field of another table that names a row of a registry: a row may not be deleted while one
// of these names it. Table, field and filter come from the program's own lists.
struct Riferimento
{
    enum class Tipo {
        Numero, // the field holds the code as a number
        Testo,  // the field holds the code as text ("12")
    };
    QString tabella;
    QString campo;
    Tipo tipo = Tipo::Numero;
    QString etichetta; // how the refusal names it ("Movimenti", "DDT vendita olio"...)
    // Text put before the code in the field (the miscellaneous documents name their party as
    // "P12", "C12", "F12"); implies Testo.
    QString prefisso;
    // A fixed condition the referencing rows must also meet, such as "Causale IN ('CE','AU')".
    QString filtro;
    // When set, a refusal by this reference shows this message alone in place of the list.
    QString messaggioProprio;
};

// The answer to a save.
struct EsitoScheda
{
    bool ok = false;
    QVariant chiave;   // the key of the row written
    QString messaggio; // the refusal (when !ok)
    Messaggi::Icona icona = Messaggi::Icona::Informazione;
    QString campo;      // the field the refusal is about, when there is one
    QStringList avvisi; // what the user must be told of a save that went through differently
                        // than typed (a code taken meanwhile moved on)
};

// The answer to a delete (or to its check beforehand).
struct EsitoEliminazione
{
    bool ok = false;
    QStringList etichette; // the references found
    QString messaggio;     // the refusal: a reference's own message, or the list of labels
};

// The text shown when references stop a delete: "Impossibile eliminare. Riferimenti presenti
// in: " followed by the labels.
QString MessaggioRiferimenti(const QStringList &etichette);

// Why the value of `campo` cannot be written as its field's type (a text longer than the
// field, a number where a yes/no goes...), naming the field; empty text when it can. `nome` is
// how the message names the field, quotes included (a window passes the label the user sees,
// with its tab); empty, the field's name in quotes.
QString ErroreValore(const Scheda &scheda, const QString &campo, const QString &nome = {});

// The statements of a registry's search list, from the window's own fixed list; what the user
// types reaches SQL only as bound values.
struct StatementiRicerca
{
    // The head of every statement, such as
    // "SELECT IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS RagioneSociale, * FROM Produttori".
    QString select;
    // Appended for a numeric text, each "?" bound to the number read (so "007" looks for 7):
    // " WHERE Codice = ? OR CodiceSoggettoSIAN = ? ORDER BY Codice".
    QString perNumero;
    // Appended for any other text, the "?" bound to the text as a prefix (FUNZIONI::ModelloLike,
    // "%", "_", "\" and "*" plain): " WHERE Cognome LIKE ? ESCAPE '\' ORDER BY Cognome, Nome".
    QString perTesto;
    // Appended for an empty text: " ORDER BY Codice".
    QString tutti;
    // Optional: appended for a text of exactly two words, a surname and a name prefix, the
    // "?" bound in turn to each word's prefix: " WHERE Cognome LIKE ? ESCAPE '\' AND Nome
    // LIKE ? ESCAPE '\' ORDER BY Cognome, Nome". Empty, two words go to perTesto as one text.
    QString perDueParole;
    // Optional: "*" and "?" typed in the text keep their wildcard meaning in perTesto and
    // perDueParole (any characters, one character), so "*" lists every subject that has the
    // field; "%" and "_" still match only themselves. Off, both are plain characters.
    bool jolly = false;
};

struct StatementoRicerca
{
    QString sql;
    QVariantList parametri;
};

// The statement a search text gives.
StatementoRicerca ComponiRicerca(const StatementiRicerca &statementi, const QString &testo);

// Reads, proposes, saves and deletes the rows of one registry table, keyed by a whole number.
// Every call takes the database; none keeps a statement open. Saves and deletes run in one
// BEGIN IMMEDIATE transaction; a delete inside a caller's transaction is a savepoint of it, a
// save inside a caller's write transaction runs in it directly (its one write is whole or
// nothing by itself).
class ArchivioSchede
{
public:
    // What a save does when a new row's code is already held (another workstation saved it
    // meanwhile).
    enum class CodiceOccupato {
        Rifiuta,        // refuse with `messaggioDuplicato` (critical icon): the code was typed
        ProssimoLibero, // take the next free code and say so: the code cannot be typed
    };

    struct Opzioni
    {
        // The registry's input check: false with the message of the first failed test.
        std::function<bool(const Scheda &, QString &MsgErr)> controllo;
        CodiceOccupato codiceOccupato = CodiceOccupato::Rifiuta;
        QString messaggioDuplicato;
        // The row holds `CodiceSoggettoSIAN`, unique over producers, customers, suppliers and
        // pomace plants: a new row's proposal taken meanwhile moves on (with a notice), any
        // other value held by another subject is refused.
        bool codiceSian = false;
        QVariant sianProposto; // the value New proposed
        // The icon of a refusal by `controllo`.
        Messaggi::Icona iconaControllo = Messaggi::Icona::Informazione;
    };

    explicit ArchivioSchede(QString tabella, QString campoChiave = QStringLiteral("Codice"));

    QString tabella() const { return m_tabella; }
    QString campoChiave() const { return m_campoChiave; }

    // The highest code a registry takes (the largest 32-bit number).
    static constexpr qint64 CodiceMassimo = 2147483647;

    // An empty new row of the table.
    Scheda nuova() const;
    // The stored row with key `chiave`, or nothing.
    std::optional<Scheda> leggi(db::Database &db, const QVariant &chiave) const;
    // The first stored row (by key), or nothing on an empty table: the row of a one-row table.
    std::optional<Scheda> primaRiga(db::Database &db) const;

    // The next code: the highest + 1, 1 on an empty table (or one holding only code 0). Nothing
    // with `messaggio` set when the highest code is already the largest 32-bit number.
    std::optional<qint64> prossimoCodice(db::Database &db, QString *messaggio = nullptr) const;

    // Runs `controllo`, then writes the row in one transaction: a new row's key is checked free
    // again inside it (as `codiceOccupato` says), texts longer than their field are refused
    // naming the field (never cut), the SIAN code is checked when asked. On success the row is
    // marked stored and aligned, and holds the key written. A database error is a refusal with
    // the database's own text; nothing is written then.
    EsitoScheda salva(db::Database &db, Scheda &scheda, const Opzioni &opzioni) const;

    // The references that name `chiave` now (empty: it may be deleted).
    EsitoEliminazione controllaRiferimenti(db::Database &db, const QVariant &chiave,
                                           const std::vector<Riferimento> &riferimenti) const;
    // Checks the references again and deletes the row, in one transaction.
    EsitoEliminazione elimina(db::Database &db, const QVariant &chiave,
                              const std::vector<Riferimento> &riferimenti) const;

private:
    QString m_tabella;
    QString m_campoChiave;
};
