#pragma once

#include "export/GiornaleContabile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The subject address book handed to the outside accounting package: one line per subject
// account (two per producer: as supplier, then as customer), 17 columns each followed by ";".
namespace RubricaContabile {

struct Scelta
{
    bool produttori = true;
    bool clienti = true;
    bool fornitori = false;
    bool sansifici = false;
};

struct Contenuto
{
    QByteArray testo; // the whole file, header included
    qint32 righe = 0; // the lines written after the header
    // The subjects one of whose values held ";" or a line break, written with those replaced.
    QStringList corretti;
};

// Builds the file from the ticked registers: producers by surname and name (the mill
// included), then customers, suppliers and pomace plants in table order.
Contenuto componi(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p);

// Writes `c` to `percorso` whole or not at all; the sentence for the user, or empty.
QString scrivi(const QString &percorso, const Contenuto &c);

// "Esportazione completata con successo. Esportati: " and the count.
QString messaggioEsportati(qint32 righe);

} // namespace RubricaContabile
