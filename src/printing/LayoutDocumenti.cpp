#include "printing/LayoutDocumenti.h"

#include "foundation/Messaggi.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/Numeri.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"

namespace Stampa {

bool IntestazioneAttiva(const ImpostazioniStampa &imp)
{
    return imp.IntestazioneStampa == QLatin1String("SI");
}

void ApplicaRegola208(DocumentoStampa &doc)
{
    if (senzaSpazi(doc.Annotazioni).size() == 208)
        doc.Annotazioni.clear();
}

bool AperturaDocumento(DocumentoStampa &doc, const QString &tipo, bool ricalcola,
                       bool prezziIvaInclusa, bool regola208)
{
    if (!tipo.isEmpty())
        doc.TipoDoc = tipo;
    if (ricalcola && CalcolaRiepilogoIVA(doc, prezziIvaInclusa, true) == RiepilogoTroppeAliquote) {
        Messaggi::corrente().avviso(MessaggioTroppeAliquote());
        return false;
    }
    if (regola208)
        ApplicaRegola208(doc);
    return true;
}

void InizioDocumento(FoglioTesto &f, const DocumentoStampa &doc, bool intestazione)
{
    f.controllo(PassoNormale);
    if (!intestazione) {
        for (int i = 0; i < 8; ++i)
            f.vuota();
        return;
    }
    const QString &B = Barra;
    f.regola({1, 78});
    f.vai(1).testo(B).vai(78).testo(B).fine();
    f.vai(1).testo(B).spazi(3).testo(QStringLiteral("Mittente :")).vai(78).testo(B).fine();
    for (int i = 1; i <= 4; ++i)
        f.vai(1).testo(B).spazi(3).testo(doc.mittente(i)).vai(78).testo(B).fine();
    f.vai(1).testo(B).spazi(3).testo(VZ(doc.Mittente_Riga5)).vai(78).testo(B).fine();
}

bool ChiusuraDocumento(const QStringList &righe, const DocumentoStampa &doc, bool graficaAmmessa,
                       const ImpostazioniStampa &imp)
{
    if (!ScriviFileStampa(righe, imp))
        return false;
    if (graficaAmmessa && imp.TipoStampa == QLatin1String("GRAFICA"))
        return StampaGraficaDocumento(doc, imp);
    return InviaStampa(imp);
}

} // namespace Stampa
