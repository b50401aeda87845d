#pragma once

#include "printing/layouts/RicevutaCDeposito.h"

#include <QString>
#include <QStringList>

// The delivery voucher of a milling ("BUONO CONFERIMENTO/SCARICO OLIVE/OLIO"): the producer,
// the oil produced, the fee in oil and the olives milled, in the custody receipt's 61-column
// box. Printed from the milling window under the custody receipt's print code.
namespace Stampa {

struct ProspettoLavorazione
{
    QString numero; // the custody receipt number of the milling window, "0" before one
    QString data;   // the milling date
    ProduttoreRicevuta produttore;
    QString provProduzione; // the lot's province of production
    QString olio;           // oil produced, kg
    QString molenda;        // fee in oil, kg
    QString olive;          // olives milled, kg
};

QStringList LayoutProspettoLavorazione(const ProspettoLavorazione &p);

} // namespace Stampa
