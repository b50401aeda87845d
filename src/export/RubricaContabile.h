#pragma once

#include "export/GiornaleContabile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The subject address book handed to the outside accounting package: one line per subject
// account (two per producer: as supplier, then as customer), 17 columns each followed by ";".
namespace RubricaContabile {

struct Scelta
{
    bool produttori = true;
    bool clienti = true;
    bool fornitori = false;
    bool sansifici = false;
};

struct Contenuto
{
    QByteArray testo; // the whole file, header included
    qint32 righe = 0; // the lines written after the header
    // The subjects one of whose values held ";" or a line break, written with those replaced.
    QStringList corretti;
    // The subjects whose accounting code holds ";" or a line break: the file is not written.
    QStringList codiciNonScrivibili;
    // Each account code given to more than one line ("40100012: PRODUTTORE 1 ROSSI MARIO,
    // CLIENTE 5 OLEARIA SRL"): the package would keep only one, so the file is not written.
    QStringList codiciDoppi;
};

// Builds the file from the ticked registers: producers by surname and name, then customers,
// suppliers and pomace plants in table order; the mill's own code 0 is left out of each. Names
// are trimmed; an empty phone or fax stays empty.
Contenuto componi(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p);

// Why `c` must not be written (a code that would break its line, a code given twice), or empty.
QString rifiuto(const Contenuto &c);

// Writes `c` to `percorso` whole or not at all, unless rifiuto(c) refuses it; the sentence for
// the user, or empty.
QString scrivi(const QString &percorso, const Contenuto &c);

// Composes the file as componi does and writes it to `percorso` as it is composed, so that the
// file is never held whole in memory: whole or not at all (a temporary file that takes the
// old one's place only when complete and not refused by rifiuto). `c` gets what componi gives
// but the text. The sentence for the user, or empty.
QString esporta(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p,
                const QString &percorso, Contenuto &c);

// A line of an imported file left out: its number (the header is line 1) and why.
struct RigaScartata
{
    int riga;
    QString motivo;
};

struct Importazione
{
    QString rifiuto;        // the file was refused as a whole (nothing written): why
    bool annullata = false; // stopped by the user: nothing written
    qint32 importate = 0;
    std::vector<RigaScartata> scartate;
};

// Brings an address-book file into the registers in one write transaction: each account line
// goes by its prefix to producers (also when customers share the prefix), customers, suppliers
// or pomace plants; the subject is found by VAT number, else fiscal code (the first in the
// register's order), else added with the next code. On a stored subject an empty value or a
// filler of the export never replaces what is stored, and a name the export wrote from the
// stored surname and first name leaves them as they are. A line holding a value longer than
// its field's declared size is left out whole and listed. `annullaRichiesto` is asked before
// every line; a cancelled run, or a database error (thrown), writes nothing.
Importazione importa(db::Database &db, const QByteArray &file,
                     const GiornaleContabile::Parametri &p,
                     const std::function<bool()> &annullaRichiesto = {},
                     const std::function<void(int, int)> &avanzamento = {});

// "Importazione completata. Importati: " and the counts.
QString messaggioImportati(const Importazione &i);

// "Esportazione completata con successo. Esportati: " and the count.
QString messaggioEsportati(qint32 righe);

} // namespace RubricaContabile
