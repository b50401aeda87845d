/*
 * One window serves several register lists: the description belonging to the given `Elenco`
 * decides the titles, date fields, labels and buttons. `esegui` passes the dates on as typed and
 * returns the outcome of `ElenchiRegistri::stampa`.
 */
#include "registers/ui/FrmElencoRegistro.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"

#include <QLineEdit>

FrmElencoRegistro::FrmElencoRegistro(ElenchiRegistri::Elenco elenco, QWidget *parent)
    : FinestraStampa(ElenchiRegistri::descrizione(elenco).nome,
                     ElenchiRegistri::descrizione(elenco).titoloFinestra, parent)
    , m_elenco(elenco)
{
    const ElenchiRegistri::Descrizione &d = ElenchiRegistri::descrizione(elenco);
    const Fuoco fuoco = d.dataLavoroAlFuoco ? Fuoco::DataLavoroSeVuota : Fuoco::Seleziona;
    TxtData = aggiungiData(d.intervallo ? QStringLiteral("TxtDataFrom") : QStringLiteral("TxtData"),
                           d.etichetta, d.dataLavoroAllApertura, fuoco);
    // The second date exists only for lists over a range; `esegui` takes a null `TxtDataTo` as a
    // single date and passes an empty text in its place.
    if (d.intervallo)
        TxtDataTo = aggiungiData(QStringLiteral("TxtDataTo"), d.etichettaAl,
                                 d.dataLavoroAllApertura, fuoco);
    impostaPulsanti(d.testoStampa, d.testoAnteprima, d.tastiFunzione);
    impostaGuida(QStringLiteral("Guida non disponibile"));
}

bool FrmElencoRegistro::esegui(bool anteprima)
{
    return ElenchiRegistri::stampa(ArchivioAperto::corrente().database(), m_elenco, TxtData->text(),
                                   TxtDataTo ? TxtDataTo->text() : QString(),
                                   ElenchiRegistri::impostazioni(m_elenco, anteprima));
}
