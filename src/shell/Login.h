#pragma once

#include "foundation/Globali.h"
#include "foundation/db/Database.h"

#include <QString>
#include <optional>

class Messaggi;

// The login of a workstation: working date, access password and terminal number checked
// against the base archive, and the workstation registered in its `Terminali`.
namespace Login {

// The digest field of `PWD` holds this marker when no password is asked.
inline const QString MarcatoreNessunaPassword = QStringLiteral("q5087k64r");

// What the user typed in the login window.
struct Richiesta
{
    QString data;
    QString password;
    QString terminale;
};

// Where the login window puts the focus after a refusal.
enum class Campo { Nessuno, Password, Terminale };

struct Esito
{
    bool entrato = false;
    bool forzato = false; // entered by forcing a busy terminal
    Campo fuoco = Campo::Nessuno;
};

// The terminal number a text stands for: digits only (blanks around them ignored), greater
// than 0; nullopt otherwise. "03" is 3.
std::optional<qint32> NumeroTerminale(const QString &testo);

// Whether `password` opens the base archive: true when `PWD` holds the no-password marker, or
// the digest of `password`. A missing row, a Null or otherwise unreadable value lets nothing in.
enum class ControlloPassword { Valida, Errata, NonLeggibile };
ControlloPassword VerificaPassword(db::Database &base, const QString &password);

// The alias of a terminal in `Alias_Terminali`, or "NESSUN ALIAS IMPOSTATO".
QString AliasTerminale(db::Database &base, qint32 numero);
bool TerminaleOccupato(db::Database &base, qint32 numero);
// Adds the workstation's row to `Terminali` with its alias and no mill.
void RegistraTerminale(db::Database &base, qint32 numero);
// A forced login: the existing row keeps number and alias and loses its mill.
void ForzaTerminale(db::Database &base, qint32 numero);

// "Avvia": the whole check in order, with the program's messages and the busy-terminal
// question through `messaggi`. Writes the terminal number to Config.ini once it is valid, and on
// success sets DataLavoro and NumeroTerminale of `stato`.
Esito Avvia(db::Database &base, const Richiesta &richiesta, GLOBALI::StatoLavoro &stato,
            Messaggi &messaggi);

// The label under the fields: "VERSIONE 443 24/10/2016".
QString TestoVersione();
// The session's user name in capitals, or "USER1" when none can be read.
QString NomeUtenteSessione();

} // namespace Login
