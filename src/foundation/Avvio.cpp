#include "foundation/Avvio.h"
#include "foundation/Parametri.h"
namespace Avvio {
Cartelle CalcolaCartelle(const QString &, const QString &)
{
    return {};
}
bool SistemaCartelle(GLOBALI::StatoLavoro &, Messaggi &)
{
    return false;
}
bool LeggiModalitaMultiFrantoio()
{
    return false;
}
void ValoriInizialiFinestraPrincipale(GLOBALI::StatoLavoro &, const QString &) {}
QString NomeArchivio(const QString &)
{
    return {};
}
void ApriArchivioFrantoio(GLOBALI::StatoLavoro &, const QString &, ContestoParametri &) {}
bool RimuoviTerminale(const QString &, const QString &)
{
    return false;
}
} // namespace Avvio
namespace GLOBALI {
void ChiudiProgramma(const StatoLavoro &) {}
} // namespace GLOBALI
