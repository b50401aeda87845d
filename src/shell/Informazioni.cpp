/*
 * Builds the About window's texts; the schema number comes from the Archivi constant, while the
 * release date is fixed text that must be edited here by hand.
 */
#include "shell/Informazioni.h"

#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"

namespace Informazioni {

QString VersioneProgramma()
{
    return QStringLiteral("%1 24/10/2016").arg(Archivi::VersioneCorrente);
}

QString VersioneArchivi(db::Database &archivio)
{
    return QStringLiteral("ARCHIVI: %1").arg(AggiornamentoDB::LeggiVersione(archivio));
}

QString MessaggioInfoSistema()
{
    return QStringLiteral("Le informazioni sul sistema non sono attualmente disponibili.");
}

} // namespace Informazioni
