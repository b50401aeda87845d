#pragma once

#include <QString>
#include <functional>
#include <optional>

class Messaggi;

namespace db {
class Database;
}

// The access password of the installation, kept as its digest (RC43_Crypt::CriptaTesto) in the
// one row of `PWD` of the base archive, or the marker Login::MarcatoreNessunaPassword when none
// is asked. The login reads it (Login::VerificaPassword); the password window sets, changes
// and switches it off here.
namespace PasswordAccesso {

// Whether a password is set: the stored value is not the marker.
bool Attiva(db::Database &base);

// What the prompt is asked for, and the caption of its label.
enum class Richiesta {
    VecchiaPassword,     // "Vecchia Password"
    ConfermaPrima,       // "Conferma Password :": the second typing of a first password
    ConfermaDopoVecchia, // "Conferma Password": the second typing after the old one was right
};
QString Etichetta(Richiesta richiesta);

// Shows the prompt; the text typed and confirmed with Enter, or nothing when the user left it
// with Esc or the close box.
using Chiedi = std::function<std::optional<QString>(Richiesta)>;

struct Scelta
{
    bool attiva = false; // the check box "Password Attivata"
    // The new password typed; nothing while the box was not touched (the stored value is never
    // shown, so an untouched box means the password stays as it is).
    std::optional<QString> nuova;
};

enum class Esito {
    Invariata, // nothing to write: the window closes
    Scritta,   // the marker or the new digest was stored: the window closes
    Resta,     // refused, cancelled or not written (the user was told): the window stays open
};

// "&Ok": switching off and changing a set password ask the old one first; a new password is
// typed a second time; an empty one (or only blanks, whose digest is empty and which the login
// would never accept) is refused with "Inserire la password oppure disattivarla."; leaving a
// prompt with Esc cancels and writes nothing.
Esito Conferma(db::Database &base, const Scelta &scelta, const Chiedi &chiedi, Messaggi &messaggi);

} // namespace PasswordAccesso
