#include "printing/StampaFattura.h"

#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/PartiFattura.h"
#include "printing/Uscita.h"

namespace Stampa {

QStringList LayoutFattura(const DocumentoStampa &doc, bool intestazione)
{
    FoglioTesto f;
    TestataFattura(f, doc, intestazione, QStringLiteral("NUMERO FATTURA :"),
                   QStringLiteral("DATA FATTURA   :"), 23);
    IntestazioneArticoli(f);
    for (int i = 1; i <= 12; ++i)
        RigaArticolo(f, doc, i);
    RigheArticoliVuote(f, 7);
    RigaOrigine(f);
    BloccoRiepilogo(f, doc, {});
    f.controllo(FineModulo);
    return f.righe();
}

bool StampaFattura(DocumentoStampa &doc, bool riservato, bool ricalcola, bool prezziIvaInclusa,
                   const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    if (!AperturaDocumento(doc, QStringLiteral("FATTURA"), ricalcola, prezziIvaInclusa, true))
        return false;
    return ChiusuraDocumento(LayoutFattura(doc, IntestazioneAttiva(imp)), doc, true, imp);
}

} // namespace Stampa
