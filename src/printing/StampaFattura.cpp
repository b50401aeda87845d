/*
 * Composes the invoice as lines of text and prints it: AperturaDocumento prepares the record and
 * can refuse it, then LayoutFattura, which only reads the record and so prints the amounts it
 * finds there, builds the lines that ChiusuraDocumento delivers.
 */
#include "printing/StampaFattura.h"

#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/PartiFattura.h"
#include "printing/Uscita.h"

namespace Stampa {

QStringList LayoutFattura(const DocumentoStampa &doc, bool intestazione, Origine origine)
{
    FoglioTesto f;
    TestataFattura(f, doc, intestazione, QStringLiteral("NUMERO FATTURA :"),
                   QStringLiteral("DATA FATTURA   :"), 23);
    IntestazioneArticoli(f);
    for (int i = 1; i <= 12; ++i)
        RigaArticolo(f, doc, i);
    RigheArticoliVuote(f, 7);
    // One row either way, so the summary starts at the same height with or without the origin
    // line.
    if (origine == Origine::Stampata)
        RigaOrigine(f);
    else
        RigheArticoliVuote(f, 1);
    BloccoRiepilogo(f, doc, {});
    f.controllo(FineModulo);
    return f.righe();
}

bool StampaFattura(DocumentoStampa &doc, bool riservato, bool ricalcola, bool prezziIvaInclusa,
                   const ImpostazioniStampa &imp, Origine origine)
{
    Q_UNUSED(riservato);
    if (!AperturaDocumento(doc, QStringLiteral("FATTURA"), ricalcola, prezziIvaInclusa, true))
        return false;
    return ChiusuraDocumento(LayoutFattura(doc, IntestazioneAttiva(imp), origine), doc, true, imp);
}

} // namespace Stampa
