/*
 * Composes and prints three documents under the heading the invoice uses. The fiscal receipt has
 * the VAT summary, so its opening can refuse the record; the oil sale receipt and the takings
 * document share a table without VAT that shows a single total, and their opening refuses nothing.
 * In each print function the record is prepared first, the layout then reads it, and
 * ChiusuraDocumento gets the lines, the record and a delivery mode carrying the caller's `accoda`.
 */
#include "printing/StampaRicevute.h"

#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/PartiFattura.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace {

const QString &B = Barra;

void barreQuattroColonne(FoglioTesto &f)
{
    // The caller has already written column 1; this adds the other bars and ends the line.
    f.vai(11).testo(B).vai(46).testo(B).vai(56).testo(B).vai(78).testo(B).fine();
}

// Lines 21 to 50 of the oil sale receipt and of the takings document: the table without VAT,
// the notes and the total.
void tabellaSenzaIva(FoglioTesto &f, const DocumentoStampa &doc)
{
    f.regola({1, 11, 46, 56, 78});
    f.vai(1).testo(B).vai(11).testo(B).vai(46).testo(B).vai(48).testo(QStringLiteral("PREZZO"));
    f.vai(56).testo(B).vai(78).testo(B).fine();
    f.vai(1)
        .testo(B)
        .vai(2)
        .testo(QStringLiteral("QUANTITA'"))
        .vai(11)
        .testo(B)
        .vai(23)
        .testo(QStringLiteral("DESCRIZIONE"))
        .vai(46)
        .testo(B)
        .vai(48)
        .testo(QStringLiteral("UNITARIO"))
        .vai(56)
        .testo(B)
        .vai(65)
        .testo(QStringLiteral("IMPORTO"))
        .vai(78)
        .testo(B)
        .fine();
    // The nine characters of this text fill columns 2 to 10 exactly, up to the bar in column 11.
    f.vai(1).testo(B).testo(QStringLiteral(" (K.G.)  "));
    barreQuattroColonne(f);
    f.regola({1, 11, 46, 56, 78});

    // All twelve rows print, empty ones included. The description has columns 12 to 45, 34
    // characters, and is not cut here, so it must arrive no longer than that for the next bar to
    // stay on its line.
    for (int i = 1; i <= 12; ++i) {
        f.vai(1)
            .testo(B)
            .vai(4)
            .testo(doc.Quantita[i])
            .vai(11)
            .testo(B)
            .testo(doc.DESCRIZIONE[i])
            .vai(46)
            .testo(B)
            .testo(R(8, M23(doc.PrezzoU[i])))
            .vai(56)
            .testo(B)
            .testo(R(20, M2(doc.IMPONIBILE[i])))
            .vai(78)
            .testo(B)
            .fine();
    }
    for (int i = 0; i < 8; ++i) {
        f.vai(1).testo(B);
        barreQuattroColonne(f);
    }

    f.regola({1, 11, 31, 41, 46, 56, 72, 78});
    // Notes and total share two lines, left part first: moving back to a lower column would start
    // a new line.
    f.vai(1).testo(B).testo(QStringLiteral("NOTE :"));
    CellaRiquadro(f, QStringLiteral("TOTALE"));
    f.vai(1).testo(B).testo(L(doc.Annotazioni, 28));
    CellaRiquadro(f, QStringLiteral("(euro)") + R(14, M2(doc.Tot_Imponibile)));
    f.regola({1, 31, 41, 46, 56, 78});
    // The page ends here, so the layouts that call this add no end of page of their own.
    f.controllo(FineModulo);
}

// The opening of the receipts without a VAT summary: the kind (unless empty), the amounts
// when asked, the notes rule. Their total covers every rate, so none is refused for its rates.
void aperturaSenzaRiepilogo(DocumentoStampa &doc, const QString &tipo, bool ricalcola)
{
    // The kind can be set first because no later step here turns the document away.
    if (!tipo.isEmpty())
        doc.TipoDoc = tipo;
    // Without the recalculation the table prints the amounts and Tot_Imponibile already in the
    // record, so the caller must have filled them.
    if (ricalcola)
        CalcolaRiepilogoIVA(doc, false, true);
    ApplicaRegola208(doc);
}

} // namespace

QStringList LayoutRicevutaFiscale(const DocumentoStampa &doc, bool intestazione)
{
    FoglioTesto f;
    TestataFattura(f, doc, intestazione, QStringLiteral("NUMERO RICEVUTA :"),
                   QStringLiteral("DATA RICEVUTA   :"), 23);
    IntestazioneArticoli(f);
    for (int i = 1; i <= 12; ++i)
        RigaArticolo(f, doc, i);
    RigheArticoliVuote(f, 8);
    OpzioniRiepilogo riepilogo;
    riepilogo.titoloTotale = QStringLiteral("TOTALE RICEVUTA");
    BloccoRiepilogo(f, doc, riepilogo);
    f.controllo(FineModulo);
    return f.righe();
}

QStringList LayoutRicevutaVenditaOlio(const DocumentoStampa &doc, bool intestazione)
{
    FoglioTesto f;
    TestataFattura(f, doc, intestazione, QStringLiteral("NUMERO RICEVUTA :"),
                   QStringLiteral("DATA RICEVUTA   :"), 23);
    tabellaSenzaIva(f, doc);
    return f.righe();
}

QStringList LayoutCorrispettivo(const DocumentoStampa &doc, bool intestazione)
{
    FoglioTesto f;
    // The label is 22 characters against the receipt's 17, and the last argument grows by the same
    // five, from 23 to 28.
    TestataFattura(f, doc, intestazione, QStringLiteral("NUMERO CORRISPETTIVO :"),
                   QStringLiteral("DATA CORRISPETTIVO   :"), 28);
    tabellaSenzaIva(f, doc);
    return f.righe();
}

bool StampaRicevutaFiscale(DocumentoStampa &doc, bool accoda, bool ricalcola,
                           const ImpostazioniStampa &imp)
{
    if (!AperturaDocumento(doc, QStringLiteral("RICEVUTA"), ricalcola, false, true))
        return false;
    ModoConsegna modo;
    modo.accoda = accoda;
    return ChiusuraDocumento(LayoutRicevutaFiscale(doc, IntestazioneAttiva(imp)), doc, imp, modo);
}

bool StampaRicevutaVenditaOlio(DocumentoStampa &doc, bool accoda, bool ricalcola,
                               const ImpostazioniStampa &imp)
{
    aperturaSenzaRiepilogo(doc, QStringLiteral("RICEVUTA"), ricalcola);
    ModoConsegna modo;
    modo.accoda = accoda;
    return ChiusuraDocumento(LayoutRicevutaVenditaOlio(doc, IntestazioneAttiva(imp)), doc, imp,
                             modo);
}

bool StampaCorrispettivo(DocumentoStampa &doc, bool accoda, bool ricalcola,
                         const ImpostazioniStampa &imp)
{
    // The empty kind leaves `TipoDoc` as the caller set it.
    aperturaSenzaRiepilogo(doc, QString(), ricalcola);
    ModoConsegna modo;
    modo.accoda = accoda;
    modo.svuotaAccodando = true;
    return ChiusuraDocumento(LayoutCorrispettivo(doc, IntestazioneAttiva(imp)), doc, imp, modo);
}

} // namespace Stampa
