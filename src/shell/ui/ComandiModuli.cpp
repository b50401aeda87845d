/*
 * Fills the table through which windows are opened by name, so that a caller needs neither the
 * window's class nor its header. RegistraComandiModuli gives registraFinestra a name, a factory
 * and a mode for each ordinary window, and gives registra a name and a function for commands that
 * do their own opening. Along the way it hands callbacks to other modules, which can then reach
 * windows and services they do not include. The start routine calls it before preparing the
 * archives, because the archive-folder window is looked up in this table at that point.
 */
#include "shell/ui/ComandiModuli.h"

#include "foundation/ui/ComandiFinestre.h"

#include "declarations/SeguitiModelloF.h"
#include "declarations/ui/FrmDomandaAiutoProduzione_Selezione.h"
#include "declarations/ui/FrmFormatoModelliF.h"
#include "declarations/ui/FrmModelliF.h"
#include "declarations/ui/FrmPersonalizzaDomandaAiutoProd.h"
#include "export/ui/FrmParametriExport.h"
#include "export/ui/FrmPassepartoutAnagrafiche.h"
#include "export/ui/FrmPassepartoutDoc.h"
#include "export/ui/FrmProduttori_CodContabili.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "invoicing/ui/AperturaDocProduttori.h"
#include "invoicing/ui/FrmAnnullaFatturazione.h"
#include "invoicing/ui/FrmArchivioDocVarie.h"
#include "invoicing/ui/FrmArchivioFattureMolitura.h"
#include "invoicing/ui/FrmArchivioRicevuteCDeposito.h"
#include "invoicing/ui/FrmArchivioRicevuteFiscali.h"
#include "invoicing/ui/FrmDocVarie.h"
#include "invoicing/ui/FrmElencoDocumenti.h"
#include "invoicing/ui/FrmFatturaMoliture.h"
#include "invoicing/ui/FrmRegistroCorrispettivi.h"
#include "invoicing/ui/FrmRicevuteFiscali.h"
#include "invoicing/ui/FrmStampaDifferitaRicevuteCDeposito.h"
#include "invoicing/ui/FrmStampaMovimentiCorr.h"
#include "milling/ui/FrmCarico.h"
#include "milling/ui/FrmContatori.h"
#include "milling/ui/FrmMolitura.h"
#include "milling/ui/FrmQuantitaLavorazione.h"
#include "milling/ui/FrmResaMese.h"
#include "movements/ui/ComandiLotto.h"
#include "movements/ui/FrmArchivioDDTScaricoOlio.h"
#include "movements/ui/FrmDDTRitiro.h"
#include "movements/ui/FrmImpegni.h"
#include "movements/ui/FrmMovimenti.h"
#include "movements/ui/FrmMovimentiLotto.h"
#include "movements/ui/FrmNocciolino.h"
#include "movements/ui/FrmStampaDDTScaricoOLio.h"
#include "movements/ui/FrmVediMovimento.h"
#include "pomace/AutofatturaLotto.h"
#include "pomace/ui/ComandiSansa.h"
#include "printing/ui/FrmStampanti.h"
#include "registers/ui/FrmAttestatoMolitura.h"
#include "registers/ui/FrmElencoRegistro.h"
#include "registers/ui/FrmIntestazioneRegistroProvv.h"
#include "registers/ui/FrmIntestazioneSemplice.h"
#include "registers/ui/FrmP1_ScaricoOlio.h"
#include "registers/ui/FrmP2_DeterminazioneKgOlive.h"
#include "registers/ui/FrmParametriFTMol.h"
#include "registers/ui/FrmRegistroAcqueReflue.h"
#include "registers/ui/FrmRegistroCTerzi.h"
#include "registers/ui/FrmRegistroIVA.h"
#include "registers/ui/FrmRegistroMolitura.h"
#include "registers/ui/FrmRegistroProvvisorio.h"
#include "registers/ui/FrmStampaMovimenti.h"
#include "registers/ui/FrmStampaTerreni.h"
#include "registers/ui/FrmTrasmissioneGiornaliera.h"
#include "registries/ui/AperturaLati.h"
#include "registries/ui/FrmCatasto.h"
#include "registries/ui/FrmClientiEsterni.h"
#include "registries/ui/FrmCodiceFiscale.h"
#include "registries/ui/FrmFornitori.h"
#include "registries/ui/FrmImportaSoggetti.h"
#include "registries/ui/FrmMezziTrasporto.h"
#include "registries/ui/FrmMovimentiSoggetti.h"
#include "registries/ui/FrmProduttori.h"
#include "registries/ui/FrmProduttori_Dettagli.h"
#include "registries/ui/FrmSansifici.h"
#include "registries/ui/FrmStampaAnagrafica.h"
#include "registries/ui/FrmTabellaRiferimento.h"
#include "registries/ui/FrmVettori.h"
#include "shell/ui/FrmCampagne.h"
#include "shell/ui/FrmChiusuraCampagna.h"
#include "shell/ui/FrmGestioneTerminali.h"
#include "shell/ui/FrmINFO.h"
#include "shell/ui/FrmLogger.h"
#include "shell/ui/FrmManagerDB.h"
#include "shell/ui/FrmModificaData.h"
#include "shell/ui/FrmParametri.h"
#include "shell/ui/FrmPassword.h"
#include "shell/ui/FrmPercorsoArchivi.h"
#include "shell/ui/FrmStampanteCorrente.h"
#include "shell/ui/frmAbout.h"
#include "sian/ui/FrmSianInvioAnagrafico.h"
#include "sian/ui/FrmSianRegistroOli.h"
#include "sian/ui/MessaggiSian.h"
#include "statistics/ui/FrmProspettoForProd.h"
#include "statistics/ui/FrmStampaMovimentiFornitore.h"
#include "statistics/ui/FrmStampaPeriodo.h"
#include "statistics/ui/FrmStampaTotali.h"
#include "statistics/ui/FrmStatisticheCampagna.h"
#include "tanks/ui/FrmOperazioniPosture.h"
#include "tanks/ui/FrmOperazioniPostureEdit.h"
#include "tanks/ui/FrmPosturaContenuto.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "tanks/ui/MovimentiPostura.h"
#include "trade/ui/FrmAcquistoOlio.h"
#include "trade/ui/FrmArchivioDDTVenditaOlio.h"
#include "trade/ui/FrmArchivioDocAcquistoOlio.h"
#include "trade/ui/FrmArchivioDocAcquistoOlioTerzi.h"
#include "trade/ui/FrmArchivioDocAcquistoOlive.h"
#include "trade/ui/FrmArchivioRicevuteAcquistoOlio.h"
#include "trade/ui/FrmArchivioRicevuteAcquistoOlive.h"
#include "trade/ui/FrmAutofattureAcquistoOlio.h"
#include "trade/ui/FrmClienti_Movimenti.h"
#include "trade/ui/FrmCommercio.h"
#include "trade/ui/FrmCumulaFattureOlio.h"
#include "trade/ui/FrmDDTVenditaOlio.h"
#include "trade/ui/FrmDocVenditaOlive.h"
#include "trade/ui/FrmFatturaRicevuteAcquistoOlive.h"
#include "trade/ui/FrmFornitori_MovimentiCarico.h"
#include "trade/ui/FrmOlioCDeposito.h"
#include "trade/ui/FrmOliveAcquistate.h"
// Oil sale documents: the immediate sale entry and the sale archive.
#include "trade/ui/FrmArchivioFattureVenditaOlio.h"
#include "trade/ui/FrmFatturaVenditaOlio.h"
#include "wastewater/ui/FrmAcqueReflue.h"
#include "wastewater/ui/FrmMagazzinoGasolio.h"

namespace ComandiFinestre {

namespace {
// The factory of a window that needs nothing but its parent.
template<class Finestra>
QWidget *crea(QWidget *principale, const QString &)
{
    // The second parameter, the argument given with the command, has no name and is dropped, so a
    // window registered through this template cannot react to it; one that needs the argument must
    // bring its own factory, as the Crea functions below do. The class must have a constructor
    // that accepts a QWidget pointer, or the instantiation does not compile. The parent can be
    // null: the start opens FrmPercorsoArchivi before any main window exists.
    return new Finestra(principale);
}
} // namespace

// Each subsystem adds here the call that registers its windows' openers, as it is built.
void RegistraComandiModuli()
{
    // The windows that work without a season archive: every other one is disabled while none
    // is open.
    for (const char *finestra :
         {"FrmPercorsoArchivi", "FrmModificaData", "FrmGestioneTerminali", "FrmPassword",
          "FrmStampanteCorrente", "frmAbout", "FrmCampagne", "FrmStampanti", "FrmCodiceFiscale"})
        senzaArchivio(QString::fromLatin1(finestra));
    // This is not an entry in the window table. ElencoDocumenti is a foundation header and
    // FrmElencoDocumenti an invoicing window; passing the function from here spares the foundation
    // an include of the invoicing module.
    ElencoDocumenti::registra(&FrmElencoDocumenti::Apri);
    // The class's own Crea takes the place of crea<>, with the same two parameters, so it receives
    // the command's argument as well as the parent.
    registraFinestra(QStringLiteral("FrmRicevuteFiscali"), &FrmRicevuteFiscali::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioRicevuteFiscali"),
                     &FrmArchivioRicevuteFiscali::Crea, Modo::Modale);
    // No argument reaches this window: it is built by the template, which passes on the parent
    // alone.
    registraFinestra(QStringLiteral("FrmRegistroCorrispettivi"), &crea<FrmRegistroCorrispettivi>,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmFatturaMoliture"), &FrmFatturaMoliture::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaMovimentiCorr"), &FrmStampaMovimentiCorr::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioFattureMolitura"),
                     &FrmArchivioFattureMolitura::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioRicevuteCDeposito"),
                     &FrmArchivioRicevuteCDeposito::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaDifferitaRicevuteCDeposito"),
                     &FrmStampaDifferitaRicevuteCDeposito::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmAnnullaFatturazione"), &FrmAnnullaFatturazione::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmDocVarie"), &FrmDocVarie::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioDocVarie"), &FrmArchivioDocVarie::Crea,
                     Modo::Modale);
    // Goes in through registra, so no mode is given and ApriDalMenu itself is what apri runs, with
    // the main window and the argument. The table keeps one opener per name: registering a name
    // again replaces the earlier opener without any message, so two entries must not share a name.
    registra(QStringLiteral("FrmCodiceFiscale"), &FrmCodiceFiscale::ApriDalMenu);
    // The lambda does the same as crea<FrmClientiEsterni>: it builds the window on the parent and
    // ignores the argument. The three registrations after it follow the same pattern.
    registraFinestra(
        QStringLiteral("FrmClientiEsterni"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmClientiEsterni(p); },
        Modo::Modale);
    registraFinestra(
        QStringLiteral("FrmFornitori"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmFornitori(p); }, Modo::Modale);
    registraFinestra(
        QStringLiteral("FrmVettori"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmVettori(p); }, Modo::Modale);
    registraFinestra(
        QStringLiteral("FrmMezziTrasporto"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmMezziTrasporto(p); },
        Modo::Modale);
    // The reference tables' grids; the varieties' is the one the user can keep open aside.
    for (const auto t :
         {TabelleRiferimento::Tabella::Colture, TabelleRiferimento::Tabella::Comuni,
          TabelleRiferimento::Tabella::Varieta, TabelleRiferimento::Tabella::FormeAllevamento,
          TabelleRiferimento::Tabella::QualitaOlive})
        registraFinestra(
            FrmTabellaRiferimento::nomeFinestra(t),
            [t](QWidget *principale, const QString &) -> QWidget * {
                // The lambda runs when the user opens the window, long after the loop has ended,
                // so t has to be captured by value; a reference would point to a loop variable
                // that is gone. Each pass makes one entry with its own name and its own copy of t.
                // With t equal to Comuni the window goes in as Modale, with Varieta as NonModale.
                return FrmTabellaRiferimento::crea(t, principale);
            },
            t == TabelleRiferimento::Tabella::Varieta ? Modo::NonModale : Modo::Modale);
    // This factory ignores the parent too, so the window is created without a Qt parent. Its
    // lifetime therefore cannot be assumed to follow the main window's, as it would for a child
    // widget.
    registraFinestra(
        QStringLiteral("FrmCatasto"), [](QWidget *, const QString &) { return new FrmCatasto; },
        Modo::NonModale);
    registraFinestra(QStringLiteral("FrmProduttori"), &FrmProduttori::Crea, Modo::Modale);
    // The producer's situation (the lot desk's opening), the pomace-plant and supplier movement
    // views, and the producer's oil-sale invoices reached from his situation.
    registraFinestra(QStringLiteral("FrmProduttori_Dettagli"), &FrmProduttori_Dettagli::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmSansifici_Movimenti"), &FrmSansifici_Movimenti::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmFornitori_FiltraMovimenti"),
                     &FrmFornitori_FiltraMovimenti::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmFornitori_Movimenti"), &FrmFornitori_Movimenti::Crea,
                     Modo::Modale);
    // The sale documents belong to invoicing, while AperturaLati belongs to the registries. The
    // two functions are handed over here so that the registries can open a sale invoice or the
    // archive without including invoicing headers.
    AperturaLati::registraDocumentiVendita(&AperturaDocProduttori::ApriFatturaVendita,
                                           &AperturaDocProduttori::ApriArchivio);
    registraFinestra(QStringLiteral("FrmParametri"), &FrmParametri::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampanti"), &FrmStampanti::Crea, Modo::Modale);
    // The shell's own windows: company data, installation settings, password, printer, About.
    registraFinestra(QStringLiteral("FrmINFO"), &FrmINFO::Crea, Modo::Modale);
    // The start routine looks for exactly this name when the archive folder has to be chosen. If
    // the name changed here alone, SceltaCartellaArchivi would find nothing and return an empty
    // function, and the start would have no window to offer. The name also stands in the list at
    // the top of this function, since the window must work before any archive is open.
    registraFinestra(QStringLiteral("FrmPercorsoArchivi"), crea<FrmPercorsoArchivi>, Modo::Modale);
    registraFinestra(QStringLiteral("FrmModificaData"), &FrmModificaData::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmGestioneTerminali"), &FrmGestioneTerminali::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmPassword"), crea<FrmPassword>, Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampanteCorrente"), crea<FrmStampanteCorrente>,
                     Modo::Modale);
    // Names are compared exactly, including case: this one starts with a small f, here and in the
    // list at the top. A request for "FrmAbout" would find no entry, and apri would return false.
    registraFinestra(QStringLiteral("frmAbout"), crea<frmAbout>, Modo::Modale);
    // This name is absent from the list at the top, so the window counts among those that need an
    // open season archive, unlike its neighbours for the password, the printer and the working
    // date.
    registraFinestra(
        QStringLiteral("FrmManagerDB"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmManagerDB(p); }, Modo::Modale);
    registraFinestra(QStringLiteral("FrmSelezionaPostura"), &FrmSelezionaPostura::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmOperazioniPosture"), &FrmOperazioniPosture::Crea,
                     Modo::Modale);
    // The tank operations pick their tanks in the chooser; the tank windows open the ledger.
    FrmOperazioniPostureEdit::impostaScelta([](qint32 &qta, qint32 modalita, QWidget *padre) {
        // qta is taken by reference, so that a value the chooser stores in it can get back to the
        // tank operations beside the return value. With a copy in the lambda's signature that
        // second result would be lost.
        return FrmSelezionaPostura::Seleziona(qta, modalita, padre);
    });
    // Fills a callback held by MovimentiPostura and makes no entry in the window table: the ledger
    // is reached through MovimentiPostura, not by asking apri for "FrmPosturaContenuto".
    MovimentiPostura::registra(&FrmPosturaContenuto::ApriVoce);
    // NonModale, like the other windows meant to stay open beside the main one while work goes on
    // elsewhere.
    registraFinestra(QStringLiteral("FrmQuantitaLavorazione"), &FrmQuantitaLavorazione::Crea,
                     Modo::NonModale);
    registraFinestra(QStringLiteral("FrmCarico"), &FrmCarico::Crea, Modo::Modale);
    // Comando is the whole command, not a factory: it returns no window for registraFinestra to
    // show, and since no mode is passed, the way the window appears is up to Comando.
    registra(QStringLiteral("FrmMolitura"), &FrmMolitura::Comando);
    registraFinestra(QStringLiteral("FrmCampagne"), &FrmCampagne::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmInputPassword"), &FrmInputPassword::Crea, Modo::Modale);
    // A name in the table need not belong to a window. This one runs a procedure, and apri treats
    // it like any other entry, calling it through Guardia::esegui with the main window and the
    // argument.
    registra(QStringLiteral("AllineaTotaliDocumenti"), &ComandoAllineaTotali::Esegui);
    registraFinestra(QStringLiteral("FrmContatori"), &FrmContatori::Crea, Modo::NonModale);
    registraFinestra(QStringLiteral("FrmResaMese"), &FrmResaMese::Crea, Modo::Modale);
    // The pomace windows, and the return document the milling opens; the pomace plants.
    ComandiSansa::registra();
    // The pomace self-invoice that follows a confirmed processing declaration.
    SeguitiModelloF::registraAutofattura(
        [](db::Database &db, qint64 lotto, const ContestoParametri &parametri, Messaggi &messaggi) {
            // The lambda captures nothing: the database, the lot, the parameters and the message
            // sink all come from the declaration's run, so the self-invoice is issued on the same
            // database object that the run uses. Nothing is caught here, so an exception from
            // emetti travels back to the caller.
            AutofatturaLotto::emetti(db, lotto, parametri, messaggi);
        });
    // A separate entry from "FrmSansifici_Movimenti" above. Names are matched whole, so a shared
    // beginning does not connect two windows.
    registraFinestra(
        QStringLiteral("FrmSansifici"),
        [](QWidget *p, const QString &) -> QWidget * { return new FrmSansifici(p); }, Modo::Modale);
    registraFinestra(QStringLiteral("FrmDDTRitiro"), &FrmDDTRitiro::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioDDTScaricoOlio"), &FrmArchivioDDTScaricoOlio::Crea,
                     Modo::Modale);
    // Accounting export.
    registraFinestra(QStringLiteral("FrmPassepartoutDoc"), &FrmPassepartoutDoc::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmParametriExport"), &FrmParametriExport::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmPassepartoutAnagrafiche"),
                     &FrmPassepartoutAnagrafiche::Crea, Modo::Modale);
    // The accounting codes window is part of the export module. As with the sale documents, the
    // registries receive only a function to call and do not include the export headers.
    AperturaLati::registraCodiciContabili(&FrmProduttori_CodContabili::Apri);
    // Oil warehouse.
    registraFinestra(QStringLiteral("FrmCommercio"), &FrmCommercio::Crea, Modo::NonModale);
    registraFinestra(QStringLiteral("FrmOlioCDeposito"), &FrmOlioCDeposito::Crea, Modo::NonModale);
    registraFinestra(QStringLiteral("FrmDDTVenditaOlio"), &FrmDDTVenditaOlio::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioDDTVenditaOlio"), &FrmArchivioDDTVenditaOlio::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmClienti_Movimenti"), &FrmClienti_Movimenti::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmFornitori_MovimentiCarico"),
                     &FrmFornitori_MovimentiCarico::Crea, Modo::Modale);
    // The capital L in "OLio" is part of the name and has to be repeated by whoever opens the
    // window. A request for "FrmStampaDDTScaricoOlio" would miss this entry and apri would return
    // false, although "FrmArchivioDDTScaricoOlio" above is spelled the ordinary way.
    registraFinestra(QStringLiteral("FrmStampaDDTScaricoOLio"), &FrmStampaDDTScaricoOLio::Crea,
                     Modo::Modale);
    // Olive sale documents and deferred oil sale invoices.
    registraFinestra(QStringLiteral("FrmDocVenditaOlive"), &FrmDocVenditaOlive::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmCumulaFattureOlio"), &FrmCumulaFattureOlio::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmVediMovimento"), &FrmVediMovimento::Crea, Modo::NonModale);
    // The dot has no special meaning: the table compares the whole string. This entry and the next
    // are actions in their own right, independent of the "FrmMovimenti" window registered below,
    // and either can be run by name through apri.
    registra(QStringLiteral("FrmMovimenti.CmdVedi_Click"), &FrmVediMovimento::CmdVedi_Click);
    registra(QStringLiteral("FrmMovimenti.EliminaMovimento"), &ComandiLotto::EliminaMovimento);
    registraFinestra(QStringLiteral("FrmMovimenti_Carico"), &FrmMovimenti_Carico::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmMovimenti_Scarico"), &FrmMovimenti_Scarico::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmImpegni"), &FrmImpegni::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmNocciolino"), &FrmNocciolino::Crea, Modo::Modale);
    // The movements window is NonModale, while the load and unload windows registered just above
    // are Modale.
    registraFinestra(QStringLiteral("FrmMovimenti"), &FrmMovimenti::Crea, Modo::NonModale);
    // The subject imports, their messages in the program's message window, and the registry
    // listings (the menu's argument names the registry).
    registraFinestra(QStringLiteral("FrmImportaSoggettiSian"), &FrmImportaSoggetti::CreaSian,
                     Modo::Modale);
    // One class stands behind three names, this one and its two neighbours. The name alone decides
    // which of the Crea functions runs, so a further import source needs its own function and its
    // own entry.
    registraFinestra(QStringLiteral("FrmImportaPressaverde"), &FrmImportaSoggetti::CreaPressaverde,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmImportaBrivo"), &FrmImportaSoggetti::CreaBrivo,
                     Modo::Modale);
    FrmImportaSoggetti::registraMessaggi([](const QStringList &messaggi) {
        // Inizio and Fine enclose the batch, and their order around the loop matters: a list of
        // three messages makes five calls, Inizio, three times Log, then Fine. An empty list still
        // makes the first and the last.
        FrmLogger::Inizio();
        for (const QString &m : messaggi)
            FrmLogger::Log(m);
        FrmLogger::Fine();
    });
    registraFinestra(QStringLiteral("FrmStampaAnagrafica"), &FrmStampaAnagrafica::Crea,
                     Modo::Modale);
    // The milling registers.
    registraFinestra(QStringLiteral("FrmRegistroMolitura"), &crea<FrmRegistroMolitura>,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmRegistroCTerzi"), &crea<FrmRegistroCTerzi>, Modo::Modale);
    // The provisional register and the registers' heading sheets.
    registraFinestra(QStringLiteral("FrmRegistroProvvisorio"), &crea<FrmRegistroProvvisorio>,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmIntestazioneRegistroProvv"),
                     &crea<FrmIntestazioneRegistroProvv>, Modo::Modale);
    registraFinestra(QStringLiteral("FrmIntestazioneSemplice"), &crea<FrmIntestazioneSemplice>,
                     Modo::Modale);
    // Statement P1 of a producer's oil sales (the argument is the producer's code).
    registraFinestra(QStringLiteral("FrmP1_ScaricoOlio"), &FrmP1_ScaricoOlio::Crea, Modo::Modale);
    // The oil registers: the listings of a day or a span, one window under each listing's
    // name, and the olives a line may still mill (the desk passes the last milling's line).
    for (const ElenchiRegistri::Descrizione &d : ElenchiRegistri::descrizioni()) {
        // The value is copied out of d because the factory outlives the loop. d is only a
        // reference to an element of the range, which may be gone by the time the window is
        // opened; the copy in the lambda stays valid.
        const ElenchiRegistri::Elenco elenco = d.elenco;
        registraFinestra(
            d.nome,
            [elenco](QWidget *principale, const QString &) {
                // One class serves all these listings and elenco is what tells them apart; the
                // argument is ignored. The names come from descrizioni(), so a listing added there
                // is registered without a change to this loop.
                return new FrmElencoRegistro(elenco, principale);
            },
            Modo::Modale);
    }
    // Uses Crea and not crea<>, because the template would drop the argument that carries the
    // milling's line.
    registraFinestra(QStringLiteral("FrmP2_DeterminazioneKgOlive"),
                     &FrmP2_DeterminazioneKgOlive::Crea, Modo::Modale);
    // Olive purchases: the purchase of the current lot's olives.
    registraFinestra(QStringLiteral("FrmOliveAcquistate"), &FrmOliveAcquistate::Crea, Modo::Modale);
    // The olive purchase receipts: their batch invoicing, their archive and the archives of
    // the self-invoices and invoices made of them.
    registraFinestra(QStringLiteral("FrmFatturaRicevuteAcquistoOlive"),
                     &FrmFatturaRicevuteAcquistoOlive::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioRicevuteAcquistoOlive"),
                     &FrmArchivioRicevuteAcquistoOlive::Crea, Modo::Modale);
    // This entry and the next share the class FrmArchivioDocAcquistoOlive. The two names differ in
    // the function that builds the window, so swapping the functions would open the invoices under
    // the self-invoices' name.
    registraFinestra(QStringLiteral("FrmArchivioAutofattureAcquistoOlive"),
                     &FrmArchivioDocAcquistoOlive::CreaAutofatture, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioFattureAcquistoOlive"),
                     &FrmArchivioDocAcquistoOlive::CreaFatture, Modo::Modale);
    // The purchase of a lot's custody oil: from the desk, or "IMMEDIATO" from the milling.
    registraFinestra(QStringLiteral("FrmAcquistoOlio"), &FrmAcquistoOlio::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmAutofattureAcquistoOlio"),
                     &FrmAutofattureAcquistoOlio::Crea, Modo::Modale);
    // The oil purchase archives: the receipts (argument "<number>;<lot>" from the lot detail),
    // the self-invoices and the invoices.
    registraFinestra(QStringLiteral("FrmArchivioRicevuteAcquistoOlio"),
                     &FrmArchivioRicevuteAcquistoOlio::Crea, Modo::Modale);
    // The same arrangement as for the olives: one class, FrmArchivioDocAcquistoOlio, with one
    // function for self-invoices and one for invoices. The names differ from the olive ones only
    // in the last word, "Olio" against "Olive".
    registraFinestra(QStringLiteral("FrmArchivioAutofattureAcquistoOlio"),
                     &FrmArchivioDocAcquistoOlio::CreaAutofatture, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioFattureAcquistoOlio"),
                     &FrmArchivioDocAcquistoOlio::CreaFatture, Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioDocAcquistoOlioTerzi"),
                     &FrmArchivioDocAcquistoOlioTerzi::Crea, Modo::Modale);
    // The waste-water balance (a sub-window, or modal with "MODALE") and the diesel store.
    registra(QStringLiteral("FrmAcqueReflue"), &FrmAcqueReflue::Comando);
    // Here the mode is fixed at registration; the waste-water entry above leaves it out, because
    // its command chooses according to the argument.
    registraFinestra(QStringLiteral("FrmMagazzinoGasolio"), &FrmMagazzinoGasolio::Crea,
                     Modo::NonModale);
    // The processing declarations: the run (its period window stays loaded while the run
    // goes on) and the print columns.
    registra(QStringLiteral("FrmModelliF"), &FrmModelliF::Apri);
    registraFinestra(QStringLiteral("FrmFormatoModelliF"), &FrmFormatoModelliF::Crea, Modo::Modale);
    // The production-aid application: the selection (kept loaded while its run goes on) and
    // the print positions.
    registra(QStringLiteral("FrmDomandaAiutoProduzione_Selezione"),
             &FrmDomandaAiutoProduzione_Selezione::Apri);
    registraFinestra(QStringLiteral("FrmPersonalizzaDomandaAiutoProd"),
                     &FrmPersonalizzaDomandaAiutoProd::Crea, Modo::Modale);
    // The telematic register and the master data it needs; their messages go to the message
    // window, collected and shown together.
    MessaggiSian::imposta([](const QStringList &messaggi) {
        // The same bracket as for the subject imports: Inizio comes before the first message and
        // Fine after the last, so that the list is handled as one batch.
        FrmLogger::Inizio();
        for (const QString &m : messaggi)
            FrmLogger::Log(m);
        FrmLogger::Fine();
    });
    registraFinestra(QStringLiteral("FrmSianRegistroOli"), &FrmSianRegistroOli::Crea, Modo::Modale);
    // The tanks and, in the next entry, the master data are two uses of FrmSianInvioAnagrafico,
    // chosen by the function registered under each name.
    registraFinestra(QStringLiteral("FrmSianPosture"), &FrmSianInvioAnagrafico::CreaPosture,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmSianAnagrafiche"), &FrmSianInvioAnagrafico::CreaAnagrafiche,
                     Modo::Modale);
    // Statistics and listings; the fee totals and the ranked views open from the statistics.
    registraFinestra(QStringLiteral("FrmStatisticheCampagna"), &FrmStatisticheCampagna::Crea,
                     Modo::Modale);
    // FrmStampaTotali backs three names: this one, "FrmStampaOlioTipoOlive" and
    // "FrmStampaOlioOliveProprieAcquistate". A change to that class therefore has to be checked
    // under all three.
    registraFinestra(QStringLiteral("FrmStampaCDeposito"), &FrmStampaTotali::CreaCDeposito,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaMovimentiFornitore"),
                     &FrmStampaMovimentiFornitore::Crea, Modo::Modale);
    registraFinestra(QStringLiteral("FrmProspettoForProd"), &FrmProspettoForProd::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaOlioTipoOlive"), &FrmStampaTotali::CreaTipoOlive,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaOlioOliveProprieAcquistate"),
                     &FrmStampaTotali::CreaOliveProprieAcquistate, Modo::Modale);
    // FrmStampaPeriodo is likewise shared, by this summary and by the listing registered after it.
    registraFinestra(QStringLiteral("FrmStampaRiepilogoFatturato"),
                     &FrmStampaPeriodo::CreaRiepilogoFatturato, Modo::Modale);
    // Not to be confused with "FrmImpegni" above, which is a different class from the movements
    // module.
    registraFinestra(QStringLiteral("FrmStampaImpegni"), &FrmStampaPeriodo::CreaImpegni,
                     Modo::Modale);
    // Oil sale documents: the immediate sale entry (the warehouse's F7) and the sale archive.
    registraFinestra(QStringLiteral("FrmFatturaVenditaOlio"), &FrmFatturaVenditaOlio::Crea,
                     Modo::Modale);
    registraFinestra(QStringLiteral("FrmArchivioFattureVenditaOlio"),
                     &FrmArchivioFattureVenditaOlio::Crea, Modo::Modale);
    // The summaries and register prints.
    registraFinestra(QStringLiteral("FrmRegistroIVA"), &crea<FrmRegistroIVA>, Modo::Modale);
    registraFinestra(QStringLiteral("FrmStampaTerreni"), &crea<FrmStampaTerreni>, Modo::Modale);
    // "FrmStampaMovimentiCorr" and "FrmStampaMovimentiFornitore" are separate entries with classes
    // of their own; this one, built by the template, ignores any argument.
    registraFinestra(QStringLiteral("FrmStampaMovimenti"), &crea<FrmStampaMovimenti>, Modo::Modale);
    // The daily activity sheet and the waste-water register (also opened by the balance window).
    registraFinestra(QStringLiteral("FrmTrasmissioneGiornaliera"),
                     &crea<FrmTrasmissioneGiornaliera>, Modo::Modale);
    // Since the table is searched by name, the balance window can open this register with the same
    // name the menu would use, and both get the same factory and mode.
    registraFinestra(QStringLiteral("FrmRegistroAcqueReflue"), &crea<FrmRegistroAcqueReflue>,
                     Modo::Modale);
    // The milling certificates and their text.
    registraFinestra(QStringLiteral("FrmAttestatoMolitura"), &crea<FrmAttestatoMolitura>,
                     Modo::Modale);
    // Built by the template like the certificates window before it, so neither of them receives an
    // argument.
    registraFinestra(QStringLiteral("FrmParametriFTMol"), &crea<FrmParametriFTMol>, Modo::Modale);
}

} // namespace ComandiFinestre
