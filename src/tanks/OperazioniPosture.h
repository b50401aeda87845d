#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class Messaggi;

// The categories offered in the two lists of a category change are Postura::Categorie.
//
// The tank operations (table `TrasferimentoOlio`): the movements of oil that no milling,
// purchase or sale document records. A transfer moves a quantity from one tank to another;
// a loss, the separation of dregs and the conversion into lampante oil take it out of one
// tank; a category change rewrites the oil category of one tank and moves nothing.
//
// The reason is stored as one of five literal texts, which the tank content, the ledger, the
// oil warehouse and the SIAN register compare as they stand. The categories of an operation
// (`VecchioTipoOlio`, `NuovoTipoOlio`) and of a tank (`Posture.IDTipoOlio`) are `CategorieOlio.Id`
// values: the one code space the SIAN register and the milling read.
namespace OperazioniPosture {

// The reasons, in the order of the edit window's list.
enum Causale : int {
    Trasferimento = 0,
    PerditeOCali = 1,
    SeparazioneMorchie = 2,
    CambioCategoria = 3,
    ConversioneLampante = 4,
};
// The five texts, by position.
const QStringList &Causali();
// The position of a stored reason text; -1 for a text that is none of the five.
int PosizioneCausale(const QString &testo);

// A tank as the edit window shows it beside its number.
struct PosturaOperazione
{
    qint32 ID = 0;
    QString Descrizione;
    QString TipoOlio;
    QVariant IDTipoOlio; // Null when the tank has none
    double Giacenza = 0; // the cached stock of the chooser's last refresh, Null as 0
    bool Confezionato = false;
    bool bio = false;
};

// The tank number typed in a box: a whole number (blanks around it, leading zeros and a sign
// allowed), an empty box counting as 0; nothing for a text that is no whole number.
std::optional<qint32> NumeroPostura(const QString &testo);
// The tank that a box names; nothing when the text is no number or no tank has it.
std::optional<PosturaOperazione> CercaPostura(db::Database &db, const QString &testo);

// The description box beside a tank number: the tank's name, a blank and its oil type (or
// `categoria`, the text of the category list, where the edit window shows that instead).
QString DescrizionePostura(const PosturaOperazione &p,
                           const std::optional<QString> &categoria = {});

// One operation as the edit window holds it: the boxes' texts and the categories chosen.
struct Operazione
{
    std::optional<qint32> ID; // none until stored
    QString Data;             // "dd/mm/yyyy"
    QString Quantita;         // kilograms as typed, decimal comma; empty is 0
    QString IDPosturaS;       // the tank the oil leaves (for a category change: the tank)
    QString IDPosturaC;       // the tank the oil enters (transfers only)
    int Causale = Trasferimento;
    QString Lotto;
    // The categories chosen in the two lists (category changes), -1 for no selection.
    qint32 VecchioTipoOlio = -1;
    qint32 NuovoTipoOlio = -1;
    // The tanks as stored when the operation was read (Null as 0; 0 for a new one): a save
    // takes a tank's category again only when its number changed.
    qint32 IDPosturaSLetta = 0;
    qint32 IDPosturaCLetta = 0;
};

// A new operation: empty boxes, the working date, the first reason.
Operazione Nuova(const QDate &dataLavoro);
// The stored operation `id`; nothing when it is no longer in the archive. Null numbers read
// "0", a Null category 0.
std::optional<Operazione> Leggi(db::Database &db, qint32 id);

struct Esito
{
    enum class Stato {
        Salvata,   // stored, `id` its ID
        Rifiutata, // a check failed and its message was shown; nothing written
        Annullata, // the user answered No to the category change question; nothing written
        Scomparsa, // a changed operation is no longer in the archive (message shown)
    };
    Stato stato = Stato::Rifiutata;
    qint32 id = -1;
};

// Checks and stores `op` (the edit window's OK), telling the user through `messaggi`.
//
// Checks, in order: the two tank numbers equal as numbers (5 and 05 are one tank; texts that
// are no number compare as texts, two empty boxes are equal) whatever the reason; the date; the
// quantity (when typed, a number within Limiti::KgMassimi, stored rounded once to the whole
// kilograms the tanks keep, Limiti::quantitaDocumento; one that rounds to 0 or less is refused). A
// category change then needs its tank and a new category and asks before it goes on. A transfer's
// load tank and every other reason's unload tank must name a tank ("Postura Carico non trovata",
// "Postura Scarico non trovata"): a number of no tank, "-1" after a cancelled chooser included, is
// refused. Inside the transaction the unload tank's stock is read (a changed operation's own stored
// unload from it given back first) and a quantity above it is refused naming the tank and its stock
// (ElencoPosture::ControllaScarico); a changed transfer that lowers or moves the load it put in
// its tank is refused, once written, when that oil has left the tank meanwhile
// (ElencoPosture::ControllaDopo, naming the later documents to correct first).
//
// Everything is written in one BEGIN IMMEDIATE transaction: a new operation takes its ID there
// (highest + 1) with `ora` as its time; a category change rewrites the tank's `IDTipoOlio` and
// `TipoOlio` in the same transaction, and the category of the producers' custody a season close
// carried over in the tank (CustodiaRiportata::cambiaCategoria). A tank taken away meanwhile is
// reported and nothing is written.
Esito Salva(db::Database &db, const Operazione &op, const QTime &ora, Messaggi &messaggi);

// Deletes operation `id`; a category change leaves its tank's category (and its carried-over
// custody's) as it is. Refused, with
// the tank named, when the tank a transfer loaded no longer holds that oil as the mill's
// (ElencoPosture::ControllaDopo, inside the deleting transaction); empty when deleted.
QString Elimina(db::Database &db, qint32 id);
// What Elimina would answer now, with nothing written: the window refuses before it asks.
QString ProvaElimina(db::Database &db, qint32 id);

// The list window's query: every operation with the names of its two tanks (empty for a
// number of no tank), by date, time and ID. Fields Data, ID, Caus, IDPosturaS, IDPosturaC,
// Quantita, DescrPosturaC, DescrPosturaS.
QString SqlElenco();

} // namespace OperazioniPosture
