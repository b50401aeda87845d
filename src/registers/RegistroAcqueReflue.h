#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>

class ContestoParametri;

namespace db {
class Database;
}

// The waste-water register: the day-by-day ledger of the first-collection tank over a period,
// entries from milling, exits on discharge documents (those not emptying the storage tank) and
// the running stock in cubic metres, in full or reduced.
namespace RegistroAcqueReflue {

inline const QString CodiceStampa = QStringLiteral("CAT2:REGISTRO_ACQUEREFLUE");

// The window's choices as typed.
struct Richiesta
{
    QString dal; // "dd/mm/yyyy"
    QString al;
    QString giacenzaIniziale = QStringLiteral("0"); // cubic metres
    bool ridotta = false;
};

// The check before a run: empty when the choices pass, else the first message
// ("Giacenza Iniziale Non Valida!", "Data Errata!", "Data Iniziale Maggiore Di Quella Finale!").
QString controllo(const Richiesta &r, const ContestoParametri &parametri);

// The register's lines (the choices checked) and the warnings of the documents whose customer or
// parcel is missing, in the order met.
struct Registro
{
    QStringList righe;
    QStringList avvisi;
};
Registro componi(db::Database &db, const Richiesta &r);

// The print settings: "6,50" landscape, unless the print code's settings say otherwise.
Stampa::ImpostazioniStampa impostazioni(Stampa::ImpostazioniStampa base,
                                        const QString &stampanteProgramma, bool anteprima);

// Composes the register, shows its warnings, writes the print file and sends it; true when it
// went out.
bool stampa(db::Database &db, const Richiesta &r, const Stampa::ImpostazioniStampa &impostazioni);

} // namespace RegistroAcqueReflue
