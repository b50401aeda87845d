#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>

class ContestoParametri;

namespace db {
class Database;
}

// The daily activity sheet of a milling day: the mill's identification and the olives milled,
// the oil and the pomace obtained and, on request, the electricity used that day.
namespace TrasmissioneGiornaliera {

inline const QString CodiceStampa = QStringLiteral("CAT4:TrasmissioneGiornaliera");

// The sheet's figures as printed: the mill's data (an empty field is "0") and the day's sums of
// the lots milled that day (a sum over no lot is "0").
struct Dati
{
    QString codice, ragioneSociale, indirizzo, sede, prov;
    QString olive, olio, sansa;
    QString consumo; // rounded half to even to a whole number
};

// One aggregate of the lots whose milling date is `giorno` ("dd/mm/yyyy", a valid date; a
// stored date with a time counts on its day) and that are no longer "CARICATO", and the mill's
// data.
Dati leggi(db::Database &db, const QString &giorno);

// The sheet's lines; the electricity line only with `conConsumo`.
QStringList righe(const Dati &dati, const QString &giorno, bool conConsumo);

// The print settings: "11,50" landscape, unless the print code's settings say otherwise.
Stampa::ImpostazioniStampa impostazioni(Stampa::ImpostazioniStampa base,
                                        const QString &stampanteProgramma, bool anteprima);

// The check of the day typed: empty when it is a valid date, else the message.
QString controllo(const QString &giorno);

// Writes the sheet and sends it; true when it went out.
bool stampa(db::Database &db, const QString &giorno, bool conConsumo,
            const Stampa::ImpostazioniStampa &impostazioni);

// The day's movement list after the sheet: the movement list's own check (its message shown,
// nothing printed, on a refusal), then the print and its confirmation. True when it went out.
bool stampaMovimenti(db::Database &db, const QString &giorno, const ContestoParametri &parametri,
                     const Stampa::ImpostazioniStampa &correnti);

} // namespace TrasmissioneGiornaliera
