#pragma once

#include "printing/DocumentoStampa.h"

// Records of the documents printed by the receipt, sale and self-invoice layouts, as their
// windows fill them (amounts still to compute). Each fills `d` from scratch.

// The milling invoice of fatturaDiProva(): rows at 22% and 10%.
void fatturaIn(DocumentoStampa &d);
// The same with a third row at 5%: three VAT groups.
void fatturaTreAliquote(DocumentoStampa &d);
// Adds a row at 5% (row 3) to a record whose rows are at other rates.
void treAliquote(DocumentoStampa &d);
// Rows 1 to n filled ("RIGA i", quantity 1, price 10, 22%), the others emptied.
void conRighe(DocumentoStampa &d, int n);

// An accompanying invoice of an oil sale: oil at 4%, transport at 22%, by carrier.
void accompagnatoriaDiProva(DocumentoStampa &d);
// An oil sale receipt: two rows without VAT rate.
void venditaOlioDiProva(DocumentoStampa &d);
// A pomace self-invoice for a producer without VAT number: pomace at 22%, oil in kind at 4%.
void autofatturaDiProva(DocumentoStampa &d);
// An occasional producer's receipt for olives.
void ricevutaProduttoreDiProva(DocumentoStampa &d);
