/*
 * Composes and prints two sale invoices that share the item table and the VAT summary and differ
 * in their options and in what follows. Each print function recalculates the record first and
 * stops if it is refused, then builds the page from that record and hands both to
 * ChiusuraDocumento. The accompanying invoice also carries a transport block, where
 * TrasportoConVettore decides, for the page and for the record, whether the carrier appears.
 */
#include "printing/StampaFattureVendita.h"

#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/PartiFattura.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace {

const QString &B = Barra;

// A line with a label after `rientro` blanks and its value right after it, framed with the bar.
void rigaDato(FoglioTesto &f, int rientro, const QString &etichetta, const QString &valore)
{
    // The value must fit before the bar in column 78, as nothing cuts it here: after 3 blanks and
    // a 21-character label it starts in column 26 and has 52 columns.
    f.vai(1).testo(B).spazi(rientro).testo(etichetta).testo(valore).vai(78).testo(B).fine();
}

// The accompanying invoice prints row 12 only when it has something to show: an 11-row
// document keeps its page.
bool stampaDodicesimaRiga(const DocumentoStampa &doc)
{
    // A unit price alone in row 12 does not count, so such a row stays off the page.
    return !VZ(doc.Quantita[12]).isEmpty() || !doc.DESCRIZIONE[12].isEmpty() ||
           !VZ(doc.IMPONIBILE[12]).isEmpty();
}

} // namespace

bool TrasportoConVettore(const DocumentoStampa &doc)
{
    // The match is exact and case-sensitive; another wording, or an empty field, means no carrier.
    return doc.Trasporto == QLatin1String("INCARICATO") ||
           doc.Trasporto == QLatin1String("VETTORE");
}

QStringList LayoutFatturaVendita(const DocumentoStampa &doc)
{
    FoglioTesto f;
    TestataFattura(f, doc, true, QStringLiteral("NUMERO FATTURA :"),
                   QStringLiteral("DATA FATTURA   :"), 23, QStringLiteral("FATTURA DI VENDITA |"));
    IntestazioneArticoli(f);
    ColonneArticoli colonne;
    colonne.prezzoDueDecimali = true;
    colonne.importoSenzaMaschera = true;
    for (int i = 1; i <= 12; ++i)
        RigaArticolo(f, doc, i, colonne);
    // Twelve item rows and eight blanks keep the table at twenty rows.
    RigheArticoliVuote(f, 8);
    OpzioniRiepilogo riepilogo;
    riepilogo.imponibile1SenzaMaschera = true;
    riepilogo.totaliSenzaMaschera = true;
    BloccoRiepilogo(f, doc, riepilogo);
    f.controllo(FineModulo);
    return f.righe();
}

QStringList LayoutFatturaAccompagnatoria(const DocumentoStampa &doc, bool numeroRicevuta)
{
    FoglioTesto f;
    InizioDocumento(f, doc, true);
    Destinatario(f, doc, B, QStringLiteral("Spett.le"), 40, 43);
    RigaCornice(f, B);
    rigaDato(f, 3,
             numeroRicevuta ? QStringLiteral("NUMERO RICEVUTA     : ")
                            : QStringLiteral("NUMERO FATTURA     : "),
             doc.NDOC + QLatin1Char(' ') + doc.SERIEDOC);
    rigaDato(f, 3, QStringLiteral("DATA FATTURA       : "), doc.DataDoc);
    rigaDato(f, 3, QStringLiteral("DESTINAZIONE MERCI : "), doc.DestinazioneMerci);

    IntestazioneArticoli(f);
    // No blank row makes up the difference, so the page is one line longer when row 12 prints.
    const int righe = stampaDodicesimaRiga(doc) ? 12 : 11;
    for (int i = 1; i <= righe; ++i)
        RigaArticolo(f, doc, i);
    RigaOrigine(f);
    OpzioniRiepilogo riepilogo;
    riepilogo.titoloTotale = QStringLiteral("TOTALE DOCUMENTO");
    riepilogo.imponibile1SenzaMaschera = true;
    BloccoRiepilogo(f, doc, riepilogo);

    // Chosen here as well as in the print function, because the layout can be called on its own
    // with a record it may not change. Without a carrier the label still prints, with nothing
    // after it.
    const QString vettore = TrasportoConVettore(doc) ? doc.Vettore : QString();
    rigaDato(f, 2, QStringLiteral("CAUSALE DEL TRASPORTO : "), doc.CAUSALE);
    rigaDato(f, 2, QStringLiteral("TRASPORTO A MEZZO     : "), doc.Trasporto);
    rigaDato(f, 2, QStringLiteral("VETTORE               : "), vettore);
    f.regola({1, 78});
    f.vai(1).testo(B).vai(51).testo(QStringLiteral("FIRMA DEL CONDUCENTE")).vai(78).testo(B).fine();
    RigaCornice(f, B);
    f.vai(1).testo(B).vai(48).testo(QStringLiteral("__________________________")).vai(78).testo(B);
    f.fine();
    RigaCornice(f, B);
    f.regola({1, 78});
    f.controllo(FineModulo);
    return f.righe();
}

bool StampaFatturaVendita(DocumentoStampa &doc, bool riservato, const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    if (!AperturaDocumento(doc, QStringLiteral("FATTURA"), true, false, true))
        return false;
    return ChiusuraDocumento(LayoutFatturaVendita(doc), doc, imp, ModoConsegna{});
}

bool StampaFatturaAccompagnatoria(DocumentoStampa &doc, bool riservato, bool prezziIvaInclusa,
                                  bool numeroRicevuta, const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    // The summary first, then the notes rule, then the kind: a refused document keeps its kind.
    if (!AperturaDocumento(doc, QString(), true, prezziIvaInclusa, true))
        return false;
    doc.TipoDoc = QStringLiteral("FATTURA");
    // Must come before the delivery, which receives the record along with the lines, so that both
    // agree on the carrier.
    if (!TrasportoConVettore(doc))
        doc.Vettore.clear();
    return ChiusuraDocumento(LayoutFatturaAccompagnatoria(doc, numeroRicevuta), doc, imp,
                             ModoConsegna{});
}

} // namespace Stampa
