#pragma once

#include "printing/ComposizioneTesto.h"
#include "printing/DocumentoStampa.h"

#include <QString>

// The parts of the invoice page that the other document layouts (receipts, sale and
// accompanying invoices, self-invoices, producers' receipts) print again, some with their own
// labels or masks: the addressee, the item table, the notes and VAT block.
namespace Stampa {

// Lines 1 to 20 of the invoice page, with the document's own labels: the normal-pitch line, the
// sender block (or the room of pre-printed paper), "Spett.le" and the addressee, the number
// and date lines with their values from `colonnaValori`, the descriptive line. The heading
// lines are framed with Cornice(intestazione). `titoloRiga2` is the title some documents
// print on the second line of the sender block.
void TestataFattura(FoglioTesto &f, const DocumentoStampa &doc, bool intestazione,
                    const QString &etichettaNumero, const QString &etichettaData, int colonnaValori,
                    const QString &titoloRiga2 = QString());

// The addressee lines: the title at column `colonnaTitolo`, the three address lines (cut to 30
// characters), the tax code and, unless `senzaPartitaIva`, the VAT number from column
// `colonnaRighe`; each line framed with `cornice` at columns 1 and 78. With
// `senzaPartitaIva` the VAT number line is framed and empty.
void Destinatario(FoglioTesto &f, const DocumentoStampa &doc, const QString &cornice,
                  const QString &titolo, int colonnaTitolo, int colonnaRighe,
                  bool senzaPartitaIva = false);

// A line with a label after three blanks and a value from column `colonnaValore`, framed with
// `cornice` ("NUMERO FATTURA :", "DATA FATTURA   :" and their kin).
void RigaEtichetta(FoglioTesto &f, const QString &cornice, const QString &etichetta,
                   int colonnaValore, const QString &valore);
// A line holding its frame only.
void RigaCornice(FoglioTesto &f, const QString &cornice);

// The head of the item table: the rule, the three heading lines and the rule again, with the
// amount column titled `titoloImporto`.
inline const QString TitoloImponibile = QStringLiteral("IMPONIBILE");
inline const QString TitoloImporto = QStringLiteral("  IMPORTO");
void IntestazioneArticoli(FoglioTesto &f, const QString &titoloImporto = TitoloImponibile);

// How the item rows print their values.
struct ColonneArticoli
{
    bool prezzoDueDecimali = false;    // the unit price through M2 in place of M23
    bool importoSenzaMaschera = false; // the amount as the record holds it, thousands points too
    bool senzaAliquota = false;        // two blanks in place of the rate (receipt forms)
};

// Item row i of the five-column table.
void RigaArticolo(FoglioTesto &f, const DocumentoStampa &doc, int i,
                  const ColonneArticoli &colonne = {});
// `n` empty rows of the five-column table.
void RigheArticoliVuote(FoglioTesto &f, int n);
// The line " PRODOTTO DI ORIGINE ITALIANA" in the description column.
void RigaOrigine(FoglioTesto &f);

// How the notes and VAT block prints its amounts.
struct OpzioniRiepilogo
{
    QString titoloTotale = QStringLiteral("TOTALE FATTURA");
    bool imponibile1SenzaMaschera = false; // group 1's taxable amount as the record holds it
    bool imposta1DueDecimali = false;      // group 1's tax through M2
    bool totaliSenzaMaschera = false;      // the three totals as the record holds them
};

// The notes and VAT block of the invoice, rules included: the rule, the heading, group 1 with
// the total taxable amount, group 2, group 3 (when the document has one) on the line of
// "TOTALE IVA", the tax total, the document total and the closing rule. The notes print in
// seven chunks of 29 characters beside it.
void BloccoRiepilogo(FoglioTesto &f, const DocumentoStampa &doc, const OpzioniRiepilogo &opzioni);

// The heading line of the notes and VAT block.
void IntestazioneNote(FoglioTesto &f);
// Notes chunk `k` after the bar of column 1, then the bare bars of columns 31, 41 and 46.
void RigaNote(FoglioTesto &f, const QString &annotazioni, int k);
// Notes chunk `k`, then from column 31 the bar and the cells of VAT group `gruppo` (2 or 3),
// zeros blank, up to the tax after the bar of column 46. An empty group gives the same
// blanks as the bare bars, so a document without a third group prints as it always has.
void RigaNoteGruppo(FoglioTesto &f, const DocumentoStampa &doc, int k, int gruppo);
// The right-hand box cells from column 56: a text between bars, or the box's closing frame.
void CellaRiquadro(FoglioTesto &f, const QString &testo);
void ChiusuraRiquadro(FoglioTesto &f);

} // namespace Stampa
