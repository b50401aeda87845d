/*
 * Builds the vehicles' window on the general registry form: a configuration passed to the base
 * constructor, then the fields, then completa().
 */
#include "registries/ui/FrmMezziTrasporto.h"

#include "registries/Vettori.h"

namespace {

FrmAnagraficaSoggetti::Configurazione ConfigurazioneMezzi()
{
    // Starts from the shared configuration and overrides only what differs for vehicles.
    FrmAnagraficaSoggetti::Configurazione c = FrmAnagraficaSoggetti::ConfigurazioneSenzaControlli();
    c.descrizione = &MezziTrasporto::Descrizione();
    c.nomeFinestra = QStringLiteral("FrmMezziTrasporto");
    c.titolo = QStringLiteral(" Archivio Mezzi di Trasporto");
    c.titoloDettaglio = QStringLiteral("Anagrafica Mezzi di Trasporto");
    c.colonne = {{QStringLiteral("Codice"), QStringLiteral("Codice")},
                 {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                 {QStringLiteral("Targa"), QStringLiteral("Targa")}};
    c.conRicerca = false;
    c.domandaElimina = QStringLiteral("Eliminare?");
    return c;
}

} // namespace

FrmMezziTrasporto::FrmMezziTrasporto(QWidget *parent)
    : FrmAnagraficaSoggetti(ConfigurazioneMezzi(), parent)
{
    // The last two numbers are row and column: three rows in a single column.
    aggiungiCampo(QStringLiteral("Tipo"), QStringLiteral("Tipo"), 0, 0);
    aggiungiCampo(QStringLiteral("Targa"), QStringLiteral("Targa"), 1, 0);
    aggiungiCodice(QStringLiteral("Codice :"), 2, 0);
    // Comes last, once the fields and the code are in place.
    completa();
}
