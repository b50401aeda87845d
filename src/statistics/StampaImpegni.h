#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The milling appointments of a period as a fixed-width listing: date, time, producer and
// quantity, by date and time, with the total quantity; no page breaks of its own.
namespace StampaImpegni {

// The lines, or the sentence that refuses the period.
struct Composizione
{
    QString rifiuto; // "Data iniziale non valida!", "Data finale non valida!"; empty when composed
    QStringList righe;
};

// The appointments dated from `dal` to `al` ("dd/mm/yyyy" as typed, both days included).
Composizione componi(db::Database &db, const QString &dal, const QString &al);

// Font "7,20" portrait unless "CAT1:TABULATO_FATTURATO" says otherwise.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);

// Composes, writes the print file and sends it; false when refused (the user is told) or when
// it did not go out.
bool stampa(db::Database &db, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &imp);

} // namespace StampaImpegni
