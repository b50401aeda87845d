/*
 * Holds the functions installed for windows of other modules and calls them on request, so the
 * registries open those windows without depending on their code. Registering again replaces the
 * earlier opener.
 */
#include "registries/ui/AperturaLati.h"

namespace AperturaLati {

namespace {
struct Aperture
{
    ApriDocumenti fattura;
    ApriDocumenti archivio;
    ApriCodici codici;
};
Aperture &aperture()
{
    static Aperture a;
    return a;
}
} // namespace

void registraDocumentiVendita(ApriDocumenti fattura, ApriDocumenti archivio)
{
    aperture().fattura = std::move(fattura);
    aperture().archivio = std::move(archivio);
}

bool documentiVenditaDisponibili()
{
    // One answer covers both windows, so a single missing opener makes it false.
    return aperture().fattura && aperture().archivio;
}

void ApriFatturaVendita(QWidget *padre, qint64 codice)
{
    if (aperture().fattura)
        aperture().fattura(padre, codice);
}

void ApriArchivio(QWidget *padre, qint64 codice)
{
    if (aperture().archivio)
        aperture().archivio(padre, codice);
}

void registraCodiciContabili(ApriCodici apri)
{
    aperture().codici = std::move(apri);
}

bool codiciContabiliDisponibili()
{
    return bool(aperture().codici);
}

std::optional<CodiciContabili> ApriCodiciContabili(QWidget *padre, const CodiciContabili &codici)
{
    // Nothing is also what a cancelled window gives, so the result alone does not tell the two
    // cases apart.
    if (!aperture().codici)
        return std::nullopt;
    return aperture().codici(padre, codici);
}

} // namespace AperturaLati
