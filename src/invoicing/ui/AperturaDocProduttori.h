#pragma once

#include <QtGlobal>

class QWidget;
class FrmArchivioDocProduttori;
class FrmProduttori_DocScarico;

// How the producer's detail window opens his oil-sale invoices: its buttons "Fattura Vendita
// Olio" and "Archivio" call the Apri... functions, which show the window modally and return when
// it closes. The Prepara... functions make the window ready to show (for callers that show it
// themselves).
namespace AperturaDocProduttori {

// The entry window of a new invoice of producer `codProduttore`: caption "Fattura di Vendita
// Olio - Mittente : " with his name, sender and kind "FATTURA", the proposed number (the highest
// of his series plus one, DocProduttori::PropostaNumero; 1 for his first), addressee code 1, the
// working date.
FrmProduttori_DocScarico *PreparaFatturaVendita(QWidget *parent, qint64 codProduttore);
void ApriFatturaVendita(QWidget *parent, qint64 codProduttore);

// The archive of producer `codProduttore`'s invoices, captioned "Archivio Fatture del Produttore
// : " with his name.
FrmArchivioDocProduttori *PreparaArchivio(QWidget *parent, qint64 codProduttore);
void ApriArchivio(QWidget *parent, qint64 codProduttore);

} // namespace AperturaDocProduttori
