#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

class Messaggi;

// The menu commands that act by themselves: the SIAN transmission resets, the access-code gate
// of the SQL console, and the calculator.
namespace ComandiServizi {

// What the clerk is told once the subjects are marked as not sent.
inline const QString MessaggioAnagraficheReimpostate =
    QStringLiteral("Trasmissione anagrafiche reimpostata: produttori, clienti, fornitori e "
                   "sansifici saranno inviati di nuovo al SIAN.");

// "Reset Trasmissione Anagrafiche": asks, then marks every producer, customer, supplier and
// pomace plant as not yet sent to SIAN, in one transaction, and says so. False when the user
// said No.
bool ResetTrasmissioneAnagrafiche(db::Database &db, Messaggi &messaggi);
// "Reset Trasmissione Posture": the same for the tanks.
bool ResetTrasmissionePosture(db::Database &db, Messaggi &messaggi);

// The access code of "&Gestione Archivi": Config.ini [SICUREZZA] "CodiceGestioneArchivi",
// "2957" when the key is missing or empty.
QString CodiceGestioneArchivi();
// Whether a typed code opens the SQL console: equal to the setting, exactly (letter case and
// blanks count). A cancelled input box opens nothing.
bool CodiceAccessoValido(const std::optional<QString> &digitato);

// The desktop calculator programs to try, in order, found on PATH; empty when there is none.
QStringList Calcolatrici();

} // namespace ComandiServizi
