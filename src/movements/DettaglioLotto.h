#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "movements/RicalcoloLotto.h"
#include "tanks/CategorieOlio.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class ContestoParametri;
class Scheda;
namespace db {
class Database;
}

// What the lot detail checks and reads beside the recomputation: the check of the lot as typed
// before it is written, the settings of the lot's line and the linked documents.
namespace DettaglioLotto {

// The check of a lot row as typed: dates must be dates ("Data non valida"), the cold-milling
// time a time of day ("Ora non valida"), numbers numbers and kilograms not negative, the yield
// one to three integer digits and two decimals ("Valore non valido"), oil, pomace and pits
// together no more than the olives (`BilancioLotto::Eccedenza`, on the yield, or on the olives
// of a lot without oil). False with the message and the field that failed.
bool Controlla(const Scheda &lotto, QString &messaggio, QString &campo);

// Writes the lot as the detail corrected it (`archivio` the lots' table) in one transaction,
// nested in the caller's when there is one. A correction may lower what the lot put in a tank
// (its oil, its fee in oil, its custody) or move it to another tank: the tanks the stored lot
// and the corrected one name (`IDPostura`, `IDPosturaScarico`, `IDPOSTURAMOLENDA`) are read
// before the write and checked after it, inside the transaction (ElencoPosture::LeggiConti,
// ElencoPosture::ControllaDopo), so that a tank whose oil was sold, moved or withdrawn meanwhile,
// on this workstation or another, is never left below nothing nor its own oil below the
// producers' custody. Then nothing is written and the refusal names the tank, what it holds and
// the later documents to correct first. A correction that raises a load, or leaves it where it
// is, always passes. A lot moved to another tank (`IDPostura`) whose custody was drawn from the
// tank it left (`IDPosturaScarico` the same) takes its custody along, unless the correction
// names the unloading tank itself; `lotto` then holds the row as written.
EsitoScheda Scrivi(db::Database &db, const ArchivioSchede &archivio, Scheda &lotto,
                   const ArchivioSchede::Opzioni &opzioni);

// The oil types the detail offers for a lot: the oil categories of the mode (`sansificio`)
// and, when the lot's own (`tipoOlio`, a `CategorieOlio.Id` as the milling stores it) is not
// among them, that one too, named from the table or else by the name the lot stored
// (`tipoOlioDesc`). The list shows the names; choosing one stores its id and its name.
QList<CategorieOlio::Categoria> CategorieLotto(db::Database &db, bool sansificio,
                                               const QVariant &tipoOlio,
                                               const QString &tipoOlioDesc);

// A land parcel of the producer, as the detail's parcel list shows it: the columns `Comune`,
// `Prov`, `Localita`, `Foglio`, `Particella`, `SubParticella`, `Superficie`, `UPO` as text
// (the area as a plain number).
struct Terreno
{
    qint64 id = 0;
    QStringList colonne;
};
// The headings of the parcel list's columns.
QStringList TitoliTerreni();
// The parcels of producer `codice` (`Catasto` rows of a producer's owner kind), in the table's
// order.
QVector<Terreno> TerreniProduttore(db::Database &db, qint64 codice);
// The place of parcel `idTerreno` in `terreni`, -1 when it is not among them (no parcel, or a
// parcel of someone else): the list then shows nothing and the lot keeps its value.
int IndiceTerreno(const QVector<Terreno> &terreni, const QVariant &idTerreno);

// The settings of line `indiceLinea` (1 to 5) that the recomputation reads.
RicalcoloLotto::Linea LeggiLinea(db::Database &db, int indiceLinea);
// The kind of line `indiceLinea` (`TIPO`) and 1 when it runs on diesel, else 0.
struct TipoLinea
{
    QString tipo;
    int gasolio = 0;
};
TipoLinea LeggiTipoLinea(db::Database &db, int indiceLinea);
RicalcoloLotto::Impostazioni LeggiImpostazioni(const ContestoParametri &parametri);

// The line letters offered: one per line in use ("A" up to "E"), none for a value of
// `NContaKw` outside 1 to 5.
QStringList LettereLinee(const QVariant &nContaKw);

// The title of the detail's lot list.
QString TitoloElenco(const QString &codice, const QString &ragioneSociale,
                     const QString &codiceFiscale);

// The sort key of a column of the detail's lot list (0 to 12): "C/Proprio" sorts by the fee
// kept in oil, the yield by its leading number; empty for column 10, which keeps the order.
QString ChiaveColonna(int colonna);
// The order after a click on `colonna`'s heading: ascending, descending when it was ascending.
QString OrdineDopoClic(const QString &attuale, int colonna);

// A supplier of bought olives as the seller search lists it.
struct Fornitore
{
    qint64 codice = 0;
    QString ragioneSociale; // surname, a blank, first name
};
// The seller search: a numeric text finds that code; any other text the suppliers whose surname
// begins with it ("*" any run, "?" one character; "%" and "_" only themselves); empty text
// lists every supplier. In the table's order.
QVector<Fornitore> CercaFornitori(db::Database &db, const QString &testo);

// The argument of the custody receipt window for lot `nMovimento`: "<lot>" when the lot has
// receipt `numeroAttuale`, else "<lot>|<next number>|<quantity>" to propose a new one (the
// number 1 + the highest, the window storing it when it closes).
QString ArgomentoRicevutaCDeposito(db::Database &db, qint64 nMovimento, qint64 numeroAttuale,
                                   const QString &quantita);

// The oil purchase receipt the detail opens: the number when it is among the receipts; else
// the refusal ("Nessuna ricevuta acquisto olio associata al movimento" for an empty box,
// "Impossibile aprire la ricevuta associata" for a number not found) in `rifiuto`, with
// `critico` telling its icon.
std::optional<qint64> RicevutaAcquistoOlio(db::Database &db, const QString &testo, QString &rifiuto,
                                           bool &critico);

} // namespace DettaglioLotto
