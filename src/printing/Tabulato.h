#pragma once

#include "printing/CampiElenco.h"
#include "printing/ImpostazioniStampa.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Database;
}

// The column layout of a boxed text listing.
struct LayoutTabulato
{
    // Start column of each table column (entries 0 to NumeroColonne, as text of a whole
    // number); the last entry is the end of the last column. Callers build it from room widths
    // w(k): Posizione(0) = 2, Posizione(k) = Posizione(k - 1) + w(k) + 2.
    QStringList Posizione;
    // Heading of each table column; entry 0 heads the running row number.
    QStringList Intestazione;
    // Table columns, the row-number column included: the first NumeroColonne - 1 query fields
    // are shown, further fields are read but not printed.
    int NumeroColonne = 0;
    // By query field (0 = first field): true when the field is totalled.
    QList<bool> Totalizza;
    // By query field: the totals, filled when totals are asked for.
    QList<double> Totale;
    // By query field: format mask of a numeric field ("###,###,##0.00"); empty for none.
    QStringList Formato;
};

namespace Tabulato {

// A listing as composed: its lines, no row to list, or the reason it could not be read whole.
struct EsitoTabulato
{
    enum class Stato { Composto, Vuoto, Errore };
    Stato stato = Stato::Vuoto;
    QStringList righe;
    QString errore; // the database's words, with Errore
};

// The rows of a listing read one at a time: what one statement gives, or rows a listing puts
// together from several reads.
class Righe
{
public:
    virtual ~Righe() = default;
    // The kind of each field, as Elenchi judges a statement's fields (GeneriCampi).
    virtual std::vector<Elenchi::Genere> generi() const = 0;
    virtual int campi() const = 0;
    // Steps to the next row; false at the end. Throws when the reading fails.
    virtual bool avanti() = 0;
    // Field `campo` of the row it stands on, valid until the next call (rows kept whole lend
    // their own values, with no copy per printed field).
    virtual const QVariant &valore(int campo) const = 0;
};

// Opens a listing's rows on the archive, inside the read transaction the listing is read in.
using ApriRighe = std::function<std::unique_ptr<Righe>(db::Database &)>;

// The rows of `sql` with `parametri` bound, each field as the statement gives it.
ApriRighe RigheDi(const QString &sql, const QVariantList &parametri = {});

// Lines of a boxed listing of the rows `apri` gives on `archivio`, read in one read transaction,
// as Componi of a statement lays them out.
EsitoTabulato Componi(db::Database &archivio, const ApriRighe &apri, LayoutTabulato &layout,
                      const QString &titolo, bool conTotali, bool saltoPagina, int righePerPagina,
                      const QString &rigaFrantoio);

// Lines of a boxed listing of the rows of `sql` on `archivio`: heading (normal pitch, the mill
// line, the title, condensed pitch, the table heading), one ruled line per row with a running
// number, the table heading repeated every `righePerPagina` rows (with a form feed when
// `saltoPagina`), an optional totals line, and the closing rule (and form feed). With
// `conTotali` the layout's Totale is filled from the rows listed. Vuoto when the query gives
// no rows; Errore when it cannot run or its reading fails part-way (no lines, no totals).
// `parametri` are bound to the query's placeholders.
EsitoTabulato Componi(db::Database &archivio, const QString &sql, LayoutTabulato &layout,
                      const QString &titolo, bool conTotali, bool saltoPagina, int righePerPagina,
                      const QString &rigaFrantoio, const QVariantList &parametri = {});

// How a listing split into groups ended: every group composed, stopped by the caller, or the
// reason the rows could not be read whole.
struct EsitoGruppi
{
    enum class Stato { Composto, Interrotto, Errore };
    Stato stato = Stato::Composto;
    QString errore; // the database's words, with Errore
};

// Receives each group's listing as composed: the value of its key, its lines and its layout
// with the group's totals. False stops the reading.
using Gruppo = std::function<bool(const QVariant &chiave, const QStringList &righe,
                                  const LayoutTabulato &layout)>;

// One boxed listing per group of the rows of `sql`, read once: the last field of the query is
// the group's key (read, never printed or totalled) and consecutive rows with the same key
// make one group, so the query orders by the key first. Each group's lines are those Componi
// gives for its rows alone with an empty title; a query without rows gives no group.
EsitoGruppi ComponiPerGruppi(db::Database &archivio, const QString &sql,
                             const LayoutTabulato &layout, bool conTotali, bool saltoPagina,
                             int righePerPagina, const QString &rigaFrantoio,
                             const QVariantList &parametri, const Gruppo &gruppo);

// The mill line of the listings: " RagioneSociale Indirizzo Sede P.IVA PIVA", from the one row
// of InfoFrantoio (missing values empty).
QString RigaFrantoio(db::Database &archivio);

// Writes the listing of `sql` on the season archive into the job's print file (appended when
// `modo` is 1, rewritten otherwise) and, with `stampaAlTermine`, sends it
// (Stampa::InviaStampa). Lines per page from the job's RighePerPagina. False when the query
// gave no rows ("Nessun movimento da stampare" when `avvisaSeVuoto`), when the data could not
// be read whole (the user is told why, and nothing is written), or when the print file could
// not be written or the print did not go out (the user is told). `percorsoDb` is the
// archive's path that callers pass; the open archive is used.
bool CreaTabulato(const QString &percorsoDb, const QString &sql, LayoutTabulato &layout,
                  const QString &titolo, bool conTotali, int modo, bool stampaAlTermine,
                  bool avvisaSeVuoto, bool saltoPagina,
                  const Stampa::ImpostazioniStampa &impostazioni,
                  const QVariantList &parametri = {});

// As CreaTabulato of a statement, with the rows `apri` gives.
bool CreaTabulato(const ApriRighe &apri, LayoutTabulato &layout, const QString &titolo,
                  bool conTotali, int modo, bool stampaAlTermine, bool avvisaSeVuoto,
                  bool saltoPagina, const Stampa::ImpostazioniStampa &impostazioni);

} // namespace Tabulato
