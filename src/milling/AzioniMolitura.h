#pragma once

#include "milling/Molitura.h"
#include "tanks/SelettorePostura.h"

#include <QDate>
#include <QString>

class ContestoParametri;
class Messaggi;
namespace db {
class Database;
}

// The actions that end a milling: confirm (the oil into a tank, in custody or on the mill's
// own account), withdrawal (the producer takes the oil at once) and purchase (the mill buys
// it at once). Each checks, picks its tanks through a `Selettore`, stores the milling once and
// runs the follow-ups; the window then closes or opens the next window.
namespace AzioniMolitura {

// The tank chooser as the actions use it (load mode 0, caption set first).
using Selettore = SelettorePostura;

inline const QString TitoloProprio = QStringLiteral("Seleziona postura per c/proprio");
inline const QString TitoloDeposito = QStringLiteral("Seleziona postura per C/deposito");
inline const QString TitoloMolenda = QStringLiteral("Seleziona postura per molenda");

// The confirm button's caption and tooltip for the oil's destination.
QString DidascaliaConferma(Molitura::Destinazione destinazione);
QString SuggerimentoConferma(Molitura::Destinazione destinazione);

struct Contesto
{
    db::Database &db;
    const ContestoParametri &parametri;
    Messaggi &messaggi;
    Selettore &selettore;
    QDate dataLavoro;
};

struct Esito
{
    bool salvato = false;     // the milling is stored
    bool chiudi = false;      // the window closes (stored, or the capacity question declined)
    bool acqueReflue = false; // the user asked to discharge the waste water
};

// The fee oil's tank: 0 when there is none to place (own account, no fee oil); the chooser's
// answer otherwise, -1 when cancelled or refused by the tank check.
qint64 ScegliPosturaMolenda(Contesto &c, Molitura::Dati &d);

// Confirm (CmdOk, F10).
Esito Conferma(Contesto &c, Molitura::Dati &d);
// Withdrawal (CmdScaricoOlio, F7): no tank for the milled oil and no custody receipt.
Esito Ritiro(Contesto &c, Molitura::Dati &d);
// Purchase (CmdAcquistoOlio, F8): as the withdrawal.
Esito Acquisto(Contesto &c, Molitura::Dati &d);

// Whether the milling is cumulative: the setting on and more than one weighing ticked.
bool Cumulativa(const ContestoParametri &parametri, const Molitura::Dati &d);

// The message when the oil or the fee changed after the custody receipt was printed.
inline const QString QuantitaCambiata = QStringLiteral(
    "La quantità in C/Deposito è cambiata dopo la stampa della ricevuta: ristampare la ricevuta.");

} // namespace AzioniMolitura
