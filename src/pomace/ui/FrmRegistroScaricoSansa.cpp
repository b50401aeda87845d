/*
 * Asks for a date range and hands both texts, as typed, to RegistroSansa::stampa for a preview or
 * a print; the buttons and the way a run starts come from FinestraStampa.
 */
#include "pomace/ui/FrmRegistroScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/RegistroSansa.h"

#include <QLineEdit>
#include <QPushButton>

#include <tuple>

FrmRegistroScaricoSansa::FrmRegistroScaricoSansa(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmRegistroScaricoSansa"),
                     QStringLiteral(" Registro di Scarico della sansa"), parent)
{
    // aggiungiPeriodo builds both boxes and returns them together; until this line the public
    // pointers are null.
    std::tie(TxtDataFrom, TxtDataTO) = aggiungiPeriodo(
        QStringLiteral("TxtDataFrom"), QStringLiteral("TxtDataTO"),
        QStringLiteral("Registro scarico sansa dalla data :"), Fuoco::DataLavoroSeVuota);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral("Anteprima"));
    impostaGuida(QStringLiteral("Guida non disponibile!"));
    guidaAPrimo();
    setChiudiDopoStampa(true);
    Controlli::ordineTab({TxtDataFrom, TxtDataTO, CmdAnteprima, CmdStampa, CmdChiudi, CMBGUIDA});
}

QWidget *FrmRegistroScaricoSansa::Crea(QWidget *principale, const QString &)
{
    // Without an open archive the caller gets null, since esegui needs its database.
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmRegistroScaricoSansa(principale);
}

bool FrmRegistroScaricoSansa::esegui(bool anteprima)
{
    // Archive and parameters are looked up at each run, not kept from the opening.
    return RegistroSansa::stampa(ArchivioAperto::corrente().database(),
                                 ContestoParametri::corrente(), Messaggi::corrente(),
                                 TxtDataFrom->text(), TxtDataTO->text(), anteprima);
}
