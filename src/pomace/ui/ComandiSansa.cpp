/*
 * Ties the pomace windows to the rest of the program: registra files their factories under a name
 * with a modal or modeless mode, and installs the callback that prepares the milling's return
 * document. The other two entry points start a new transport document by asking AvvioDDTSansa for
 * a proposal and passing it to mostra, which opens the document window on it. Both need a current
 * ContestoSansa and return false without touching the archive when there is none. The milling
 * callback uses no ContestoSansa and tests that the archive is open instead.
 */
#include "pomace/ui/ComandiSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "lots/ContestoLotto.h"
#include "milling/SalvaMolitura.h"
#include "pomace/AvvioDDTSansa.h"
#include "pomace/GiacenzaSansa.h"
#include "pomace/ui/FrmArchivioCessioneSansa.h"
#include "pomace/ui/FrmArchivioDdtScaricoSansa.h"
#include "pomace/ui/FrmArchivioFattureSansa.h"
#include "pomace/ui/FrmArchivioRicevuteProduttori.h"
#include "pomace/ui/FrmAutofattureSansa.h"
#include "pomace/ui/FrmCumulaFattureSansa.h"
#include "pomace/ui/FrmDdtScaricoSansa.h"
#include "pomace/ui/FrmElencoDDTScaricoSansa.h"
#include "pomace/ui/FrmRegistroScaricoSansa.h"
#include "pomace/ui/FrmRicevuteProduttori.h"
#include "pomace/ui/FrmSansa.h"
#include "pomace/ui/FrmStampaDDTRitiroSansa.h"
#include "pomace/ui/FrmStampaTabDDTScaricoSansa.h"

#include <QApplication>
#include <QTime>

namespace ComandiSansa {

namespace {

// Blocks in exec until the user closes the window. True means that the window was shown, not that
// a document was saved, since the result of exec is dropped; an empty proposal opens nothing and
// gives false.
bool mostra(const std::optional<AvvioDDTSansa::Proposta> &proposta, QWidget *padre)
{
    if (!proposta)
        return false;
    FrmDdtScaricoSansa finestra(*proposta, padre);
    finestra.exec();
    return true;
}

} // namespace

bool NuovoDDTVendita(QWidget *padre)
{
    ContestoSansa *sansa = ContestoSansa::corrente();
    if (!sansa)
        return false;
    // The day comes from the global working date and the time from the system clock, so the two
    // need not describe the same moment. The context is dereferenced in this call, hence the null
    // test above it.
    return mostra(AvvioDDTSansa::vendita(ArchivioAperto::corrente().database(), *sansa,
                                         ContestoParametri::corrente(), Messaggi::corrente(),
                                         GLOBALI::stato().DataLavoro, QTime::currentTime()),
                  padre);
}

bool NuovoDDTRestituzione(QWidget *padre)
{
    ContestoSansa *sansa = ContestoSansa::corrente();
    if (!sansa)
        return false;
    // The lot the desk stands on names the producer and the pomace returned.
    const ContestoLotto *lotto = ContestoLotto::corrente();
    // A missing lot does not stop the document: the movement number passed is then 0, while a
    // current lot passes its own nMovimento.
    return mostra(AvvioDDTSansa::restituzione(ArchivioAperto::corrente().database(), *sansa,
                                              ContestoParametri::corrente(), Messaggi::corrente(),
                                              GLOBALI::stato().DataLavoro, QTime::currentTime(),
                                              lotto ? lotto->nMovimento() : 0),
                  padre);
}

void registra()
{
    using namespace ComandiFinestre;
    registraFinestra(QStringLiteral("FrmSansa"), &FrmSansa::Crea, Modo::NonModale);
    registraFinestra(QStringLiteral("FrmRegistroScaricoSansa"), &FrmRegistroScaricoSansa::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioDdtScaricoSansa"),
                     &FrmArchivioDdtScaricoSansa::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioFattureSansa"), &FrmArchivioFattureSansa::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmCumulaFattureSansa"), &FrmCumulaFattureSansa::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmElencoDDTScaricoSansa"), &FrmElencoDDTScaricoSansa::Crea,
                     Modo::NonModale);
    registraFinestra(QStringLiteral("FrmStampaTabDDTScaricoSansa"),
                     &FrmStampaTabDDTScaricoSansa::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaDDTRitiroSansa"), &FrmStampaDDTRitiroSansa::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmAutofattureSansa"), &FrmAutofattureSansa::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmRicevuteProduttori"), &FrmRicevuteProduttori::Crea,
                     Modo::Modale);
    // One class serves two archives, so it is registered twice: the two factories differ in the
    // archive they give to the constructor.
    registraFinestra(QStringLiteral("FrmArchivioAutofattureCessioneSansa"),
                     &FrmArchivioCessioneSansa::CreaAutofatture, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioFattureCessioneSansa"),
                     &FrmArchivioCessioneSansa::CreaFatture, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioRicevuteProduttori"),
                     &FrmArchivioRicevuteProduttori::Crea, Modo::Modale);
    // The milling's return document: prepared and shown after the milling's commit.
    SalvaMolitura::registraRestituzioneSansa([](const SalvaMolitura::RestituzioneSansa &r) {
        // The test must precede the next statement, which reads the database of the current
        // archive.
        if (!ArchivioAperto::corrente().aperto())
            return false;
        // The callback receives no parent widget, so the dialog is attached to whichever window is
        // active now; with none active it opens without a parent.
        return mostra(AvvioDDTSansa::restituzioneMolitura(ArchivioAperto::corrente().database(),
                                                          ContestoParametri::corrente(), r,
                                                          QTime::currentTime()),
                      QApplication::activeWindow());
    });
}

} // namespace ComandiSansa
