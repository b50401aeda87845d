#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The land parcels of the subjects (table `Catasto`): producers' and suppliers' parcels, from
// which olives come, and outside customers' land, which takes the mill's waste water up to its
// capacity. This is the logic of the parcel editor and of the parcel list: reading and writing
// one parcel, its waste-water capacity, the owners' search and totals, the delete check.
namespace Catasto {

// The kinds of owner, as `Catasto.TipoProprietario` stores them.
enum Tipo : int {
    Produttore = 1,    // Produttori
    Fornitore = 2,     // Fornitori
    ClienteEsterno = 3 // Clienti Esterni: the land that takes waste water
};

// One parcel as the editor shows it: the numbers as the text of their boxes, the variety and
// the training form by their description.
struct Terreno
{
    std::optional<qint32> ID; // none for a parcel not stored yet
    int TipoProprietario = 0;
    qint64 IDProprietario = 0;
    QString Comune;
    QString Prov;
    QString Cap;
    QString Localita;
    QString Alias;
    QString Foglio;
    QString Particella;
    QString SubParticella;
    QString AnnoImpianto;
    QString UPO;
    QString Superficie;
    QString CapAssorbimento;
    QString AnniSpargimento = QStringLiteral("1");
    QString StoricoAcqueReflue;
    QString Conduzione;
    QString SestoImpianto;
    QString Varieta;          // a `Varieta.Descrizione`
    QString FormaAllevamento; // a `FormeAllevamento.Descrizione`
    QString Irriguo;
    QString StatoSanitario;
    QString TipoRaccolta;

    // The stored row this parcel was read from and the owner it had then: a change rewrites
    // that row only while it still holds this parcel (older archives may hold two parcels with
    // one ID, and the row of a parcel deleted meanwhile may be taken by another).
    qint64 rigaLetta = 0;
    int tipoLetto = 0;
    qint64 proprietarioLetto = 0;
};

// The parcel `id` (the first row with that ID), with Null numbers shown as the editor shows
// them; nothing when no parcel has that ID.
std::optional<Terreno> Leggi(db::Database &db, qint32 id);

// The waste-water capacity of a parcel, in cubic metres.
struct Capacita
{
    double totale = 0;  // area x capacity per hectare x years, not rounded
    double residua = 0; // the total rounded to 2 decimals, less what was spread; may be < 0
};

// Each box is read as a number (decimal comma, empty or not a number as 0, rounded to 2
// decimals); `annoCorrente` is what was spread this season (SmaltitoAnnoCorrente).
Capacita CalcolaCapacita(const QString &superficie, const QString &capAssorbimento,
                         const QString &anniSpargimento, const QString &storico,
                         double annoCorrente);

// Waste water spread on parcel `id` this season, in cubic metres: the hectolitres of the
// waste-water discharge documents that are not discharges from the storage tank, / 10, rounded
// to 2 decimals.
double SmaltitoAnnoCorrente(db::Database &db, qint32 id);

// The values of list `chiave` ("Irriguo", "StatoSanitario", "TipoRaccolta") of section VARIE of
// Config.ini, split at ","; one empty value when the key is empty or missing.
QStringList ListaVarie(const QString &chiave);

// The descriptions of the varieties and of the training forms, for the editor's drop-downs.
QStringList DescrizioniVarieta(db::Database &db);
QStringList DescrizioniFormeAllevamento(db::Database &db);

// Writes the parcel in one transaction and returns its ID (EsitoScheda::chiave). A new parcel
// takes the highest ID + 1 there; a changed one keeps its own owner and rewrites the row it was
// read from, and is refused when that row is gone (nothing is written). A capacity per hectare
// or a quantity of earlier years that is not a number, or years that are not a whole number,
// are refused naming the field (EsitoScheda::campo is the field's name), as is a text too long
// for its field. A variety or training form not found leaves the stored link as it was.
EsitoScheda Salva(db::Database &db, Terreno &terreno);

// The fields of other tables that name a parcel: a parcel they name is not deleted.
const std::vector<Riferimento> &Riferimenti();
// The references that name parcel `id` now.
EsitoEliminazione ControllaRiferimenti(db::Database &db, qint32 id);
// Checks the references again and deletes the parcel, in one transaction.
EsitoEliminazione Elimina(db::Database &db, qint32 id);

// --- the parcel list ---

// The totals of an owner's parcels, each rounded to 2 decimals (0 without parcels).
struct Totali
{
    double superficie = 0;
    double capacita = 0;
};
Totali TotaliProprietario(db::Database &db, int tipo, qint64 proprietario);

// The columns of the parcel list: field and heading each.
const QList<QPair<QString, QString>> &ColonneElenco();
// The statement of the parcel list: every parcel (tipo 0) or those of one owner.
StatementoRicerca StatementoElenco(int tipo, qint64 proprietario);

// The owners' search of kind `tipo`: a number looks for the code, any other text for the names
// that begin with it (the company name of customers, read as `Cognome`). The rows hold
// `Codice`, `Cognome`, `Nome`, `DataNascita`, `Indirizzo`, `Citta`.
StatementiRicerca StatementiProprietari(int tipo);
// The columns of the owner list: field and heading each.
const QList<QPair<QString, QString>> &ColonneProprietari();
// How the owner box shows the chosen owner: surname, one blank and name; a customer by its
// company name alone.
QString NomeProprietario(int tipo, const QString &cognome, const QString &nome);

} // namespace Catasto
