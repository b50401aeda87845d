/*
 * Moves the tables read from the hand-over database into the DatiReport that layouts are evaluated
 * on. Claiming and plain reading differ only in the DatiStampa call; both pass through the same
 * conversion.
 */
#include "printtools/ConsegnaStampa.h"

#include "consegna/DatiStampa.h"

namespace printtools {

namespace {

DatiReport datiReport(DatiStampa::ConsegnaLetta letta)
{
    DatiReport dati;
    for (DatiStampa::TabellaLetta &t : letta.tabelle) {
        Tabella tab;
        tab.nome = std::move(t.nome);
        tab.colonne = std::move(t.colonne);
        tab.righe = std::move(t.righe);
        dati.aggiungi(std::move(tab));
    }
    return dati;
}

} // namespace

std::optional<Consegna> rivendicaConsegna(const QString &cartellaProgramma, Strumento strumento)
{
    auto letta = DatiStampa::Rivendica(DatiStampa::PercorsoIn(cartellaProgramma), strumento);
    if (!letta)
        return std::nullopt;
    Consegna c;
    // Must be copied before the next line, which moves the contents of `letta` away.
    c.sequenza = letta->sequenza;
    c.dati = datiReport(std::move(*letta));
    return c;
}

DatiReport leggiUltimaConsegna(const QString &cartellaProgramma, Strumento strumento)
{
    return datiReport(
        DatiStampa::LeggiSenzaRivendicare(DatiStampa::PercorsoIn(cartellaProgramma), strumento));
}

} // namespace printtools
