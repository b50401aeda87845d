#pragma once

#include "foundation/Limiti.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class ContestoParametri;
class Messaggi;
namespace db {
class Database;
}

// The olive intake: one weighing of a producer's olives stored as a new lot in state
// "CARICATO" with its weighing row. The window fills `Dati` with its boxes' texts and calls
// these functions; they never touch a widget.
namespace CaricoOlive {

// What the intake window holds, as typed.
struct Dati
{
    qint64 produttore = 0; // Produttori.Codice; 0 = the mill's own olives
    QString dataEntrata;   // "dd/mm/yyyy"
    QString kgOlive;
    QString nbc;     // intake note number
    QString nPesata; // weighing number
    QString altrePesate;
    std::array<QString, 5> cestelli;
    QString provProduzione;
    int tipoOlive = 0;      // position of the olive kind in its list (0 or 1)
    QString tipoOliveTesto; // the kind's name as shown (empty: none chosen)
    QVariant qualitaOliveID = 1;
    qint64 terreno = -1; // Catasto.ID of the parcel chosen; -1 = none
    QString euro;        // fee typed by hand, money
    QString kgOlio;      // fee typed by hand, kilograms
};

// The most olives one lot may weigh: a larger figure is a typing slip (and would overflow the
// day's, month's and season's totals), so the intake refuses it.
inline constexpr qint64 KgMassimiLotto = qint64(Limiti::KgMassimi);

// The olives' kilograms: whole kilograms from 1 to KgMassimiLotto, read by the program's one
// number reading; nothing for an empty box, a text that is no number, a fraction (the lot is
// weighed in whole kilograms and is never rounded behind the user's back) or a figure outside
// those bounds. Controllo says which.
std::optional<qint64> KgOlive(const QString &testo);

// The intake note proposed: a typed text is kept (a text that is no number is refused by the
// checks, never replaced); an empty box gets 1 + the highest stored (1 on an empty season).
QString ProponiNBC(db::Database &db, const QString &attuale);
// The weighing number proposed: a typed text other than a 0 is kept (the checks refuse one that
// is no number); otherwise the last weighing of the latest entry day plus
// `Parametri.PassoPesata` (empty or 0 counting as 1), 1 on an empty season.
QString ProponiPesata(db::Database &db, const QString &attuale, const ContestoParametri &parametri);
// Both proposals, written into `dati`.
void ProponiNumeri(db::Database &db, Dati &dati, const ContestoParametri &parametri);

// The input checks in order (date, quantity, weighing number, intake note, olive kind,
// province, the fees typed by hand); false with `msgErr` set to the first failure's message. An
// empty quantity or number keeps its own request ("Inserire ..."); a typed one that is no
// number, a fraction or out of bounds is refused naming its box.
bool Controllo(const Dati &dati, QString &msgErr, const ContestoParametri &parametri);

// The basket list stored on the lot: box 1 as typed, then "," and each numeric box of 2 to 5.
QString ElencoCestelli(const std::array<QString, 5> &cestelli);

struct Esito
{
    enum class Stato {
        Salvato,   // the lot and its weighing are stored
        Rifiutato, // a check failed (message shown)
        Annullato, // the taken-number question was cancelled
        Errore     // the database refused (message shown, nothing stored)
    };
    Stato stato = Stato::Rifiutato;
    qint64 nMovimento = 0;
    qint64 kgOlive = 0;
    bool salvato() const { return stato == Stato::Salvato; }
};

// The intake's save: proposals and checks (a failure shown as an information box), then the
// lot and its weighing in one BEGIN IMMEDIATE transaction in which the weighing number is
// checked free. A taken number asks for another ("Numero Pesata", proposing the typed number
// + 1): an answer is written into `dati.nPesata` and the save runs again; cancel or an empty
// answer stores nothing. A database failure rolls both rows back and is reported.
Esito Salva(db::Database &db, Dati &dati, const ContestoParametri &parametri, Messaggi &messaggi);

} // namespace CaricoOlive
