/*
 * Holds the common start and end of the document layouts. AperturaDocumento prepares the record
 * and can refuse it, InizioDocumento writes the top of the page, and ChiusuraDocumento takes the
 * finished lines. The closing first looks for an open LavoroUnico and leaves the document to it;
 * without one it rewrites the print file and then sends the file or hands the record over.
 */
#include "printing/LayoutDocumenti.h"

#include "foundation/Messaggi.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/LavoroUnico.h"
#include "printing/Numeri.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"

namespace Stampa {

bool IntestazioneAttiva(const ImpostazioniStampa &imp)
{
    // Plain paper unless the settings say the forms carry the heading already: a fresh
    // installation's documents name their issuer.
    return imp.IntestazioneStampa != QLatin1String("NO");
}

void ApplicaRegola208(DocumentoStampa &doc)
{
    // Blanks at the ends are not counted, those inside are; notes of 207 or 209 characters stay.
    if (senzaSpazi(doc.Annotazioni).size() == 208)
        doc.Annotazioni.clear();
}

bool AperturaDocumento(DocumentoStampa &doc, const QString &tipo, bool ricalcola,
                       bool prezziIvaInclusa, bool regola208)
{
    if (!tipo.isEmpty())
        doc.TipoDoc = tipo;
    // Just this result stops the print. The kind set above then stays in the record, and the notes
    // rule has not run.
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
    InizioDocumento(f, doc, intestazione, QStringLiteral("Mittente :"), QString());
}

void InizioDocumento(FoglioTesto &f, const DocumentoStampa &doc, bool intestazione,
                     const QString &titolo, const QString &titoloRiga2)
{
    f.controllo(PassoNormale);
    // Eight lines, as many as the framed block below: the rule, the second line, the title, four
    // sender lines and the fifth. A line added to one branch must be added to the other, or the
    // rest of the page shifts.
    if (!intestazione) {
        for (int i = 0; i < 8; ++i)
            f.vuota();
        return;
    }
    const QString &B = Barra;
    f.regola({1, 78});
    // The title closes the frame itself: from column 59 it must be 20 characters long for its bar
    // to fall in column 78.
    if (titoloRiga2.isEmpty())
        f.vai(1).testo(B).vai(78).testo(B).fine();
    else
        f.vai(1).testo(B).vai(59).testo(titoloRiga2).fine();
    f.vai(1).testo(B).spazi(3).testo(titolo).vai(78).testo(B).fine();
    for (int i = 1; i <= 4; ++i)
        f.vai(1).testo(B).spazi(3).testo(doc.mittente(i)).vai(78).testo(B).fine();
    f.vai(1).testo(B).spazi(3).testo(VZ(doc.Mittente_Riga5)).vai(78).testo(B).fine();
}

bool ChiusuraDocumento(const QStringList &righe, const DocumentoStampa &doc, bool graficaAmmessa,
                       const ImpostazioniStampa &imp)
{
    // True here means collected, not printed: no file is written yet, and a failure shows later in
    // the answer of LavoroUnico::invia.
    if (LavoroUnico *lavoro = LavoroUnico::corrente()) {
        lavoro->aggiungi(righe, doc, imp,
                         graficaAmmessa && imp.TipoStampa == QLatin1String("GRAFICA"), false);
        return true;
    }
    if (!ScriviFileStampa(righe, imp))
        return false;
    if (graficaAmmessa && imp.TipoStampa == QLatin1String("GRAFICA"))
        return StampaGraficaDocumento(doc, imp);
    return InviaStampa(imp);
}

bool ChiusuraDocumento(const QStringList &righe, const DocumentoStampa &doc,
                       const ImpostazioniStampa &imp, const ModoConsegna &modo)
{
    // A document queued for a later graphical print keeps its own way.
    LavoroUnico *lavoro = LavoroUnico::corrente();
    // Queuing bypasses the job just on "GRAFICA"; with another print way `accoda` has no effect
    // and the document joins the run.
    if (lavoro && !(modo.accoda && imp.TipoStampa == QLatin1String("GRAFICA"))) {
        lavoro->aggiungi(righe, doc, imp, imp.TipoStampa == QLatin1String("GRAFICA"),
                         modo.ricevutaPrivato);
        return true;
    }
    if (!ScriviFileStampa(righe, imp))
        return false;
    // This test comes before `accoda`, so a text print is sent at once even when queuing was
    // asked.
    if (imp.TipoStampa != QLatin1String("GRAFICA"))
        return InviaStampa(imp);
    if (modo.accoda)
        return AccodaDatiStampa(doc, modo.svuotaAccodando);
    return StampaGraficaDocumento(doc, imp, modo.ricevutaPrivato);
}

} // namespace Stampa
