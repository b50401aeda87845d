// The menu tree of the main window, in menu order, with the command of every item.
#include "shell/ui/MDI.h"

#include "foundation/Guardia.h"
#include "foundation/ui/ComandiFinestre.h"

#include <QMenuBar>

namespace {

// The rows form a flat list whose nesting comes from their order alone. Menu starts a new top
// level, Sottomenu goes one level down and FineSottomenu comes back up. There is no deeper level,
// and a Menu row needs no closing row: the next Menu simply takes over.
enum class Tipo { Menu, Sottomenu, FineSottomenu, Voce, Separatore };

using Azione = void (MDI::*)();

// One line of the tree: a menu of the bar, a submenu (closed by FineSottomenu), an item that
// opens a window (with the preset its opener reads) or runs one of the window's own commands,
// or a separator. Captions keep their trailing blanks.
struct VoceMenu
{
    // Decides which other fields are read. Only Voce rows use finestra, argomento and azione;
    // FineSottomenu rows use none and leave testo and nome null.
    Tipo tipo;
    // UTF-8 text, where an ampersand marks the next character as the keyboard mnemonic. Separators
    // carry "-", which is never shown.
    const char *testo;
    // Becomes the object name and, in lower case, the key under which the menu or action is
    // stored. Two names differing only in case would therefore share a key. The trailing digit
    // matters too: mnricevutefiscali opens FrmRicevuteFiscali, while mnricevutefiscali1 opens
    // FrmArchivioRicevuteFiscali.
    const char *nome;
    // The name handed to ComandiFinestre::apri, which is not always a form: AllineaTotaliDocumenti
    // and FrmMovimenti.CmdVedi_Click travel the same way. It may be set together with azione; it
    // is then recorded for the item, but the click runs azione.
    const char *finestra = nullptr;
    // Lets several items share one window. FrmArchivioDdtScaricoSansa, for example, is opened with
    // SCARICO by one item and with RESTITUZIONE by another. It is not read when azione is set, so
    // a command that needs a preset must pass it itself.
    const char *argomento = nullptr;
    // When not null it replaces the plain opening of finestra. Commands that check something
    // first, such as mngestioneArchivi_Click, depend on this precedence.
    Azione azione = nullptr;
};

} // namespace

// The tree lives in a function so it can name the window's private commands.
void MDI::creaMenu()
{
    using T = Tipo;
    // The order of the rows is the order on screen, and the first row must be a Menu, because
    // every other type works on a menu already created. Fields left out at the end of a row are
    // null through their default initializers. The array can go away when the function returns:
    // menus and handlers hold their own copies of the text, not pointers to the rows.
    const VoceMenu albero[] = {
        {T::Menu, "&Campagna", "mncampagna"},
        {T::Voce, "&Anagrafica Frantoio", "infoazienda", "FrmINFO"},
        {T::Voce, "Chiusura campagna olearia", "mncampagnachiudi", "FrmInputPassword", nullptr,
         &MDI::mncampagnachiudi_Click},
        {T::Separatore, "-", "mnSepar"},
        {T::Voce, "&Cambia frantoio corrente", "mncambiafrantoiocorrente", nullptr, nullptr,
         &MDI::mncambiafrantoiocorrente_Click},
        {T::Separatore, "-", "mnsep7"},
        {T::Voce, "Percorso Archivi", "mnposzionearchivi", "FrmPercorsoArchivi"},
        {T::Separatore, "-", "mnsep345"},
        {T::Voce, "Fine Lavoro", "mnesci", nullptr, nullptr, &MDI::mnesci_Click},

        {T::Menu, "&Parametri", "mnvisualizza"},
        {T::Voce, "&Parametri di base", "mnparametri", "FrmParametri"},
        {T::Separatore, "-", "mnsep202"},
        {T::Voce, "Linee di Lavorazione", "mnconttori", "FrmContatori"},
        {T::Voce, "&Stampanti", "mnsetstampanti", "FrmStampanti"},
        {T::Voce, "&Imposta Modelli F", "mnmodelliF", "FrmFormatoModelliF"},
        {T::Voce, "&Parametri Export", "mncodexport", "FrmParametriExport"},

        {T::Menu, "&Tabelle", "mnTabelle"},
        {T::Voce, "Produttori", "mnProduttori", "FrmProduttori", "RICERCA"},
        {T::Separatore, "-", "mnsep4"},
        {T::Voce, "Clienti", "mnclientiesterni", "FrmClientiEsterni"},
        {T::Voce, "Fornitori", "mnFornitori", "FrmFornitori"},
        {T::Voce, "Sansifici", "mnsansifici", "FrmSansifici"},
        {T::Voce, "Vettori                          ", "mnvettori", "FrmVettori"},
        {T::Voce, "Mezzi di Trasporto", "mnMezziTrasporto", "FrmMezziTrasporto"},
        {T::Separatore, "-", "mnsep678"},
        // The articles registry is no part of this system: the item stays without a command.
        {T::Voce, "Articoli", "mnArticoli", "FrmArticoli", "ELENCO"},
        {T::Voce, "Varietà", "mnVarieta", "FrmVarieta"},
        {T::Voce, "Forme di Allevamento", "mnformeAllevamento", "FrmFormeAllevamento"},
        {T::Voce, "Colture", "mncolture", "FrmColture"},
        {T::Separatore, "-", "mnsep22343"},
        {T::Voce, "Catasto", "mnCatasto", "FrmCatasto"},
        {T::Voce, "Posture", "mnPostureTabelle", "FrmSelezionaPostura", "2"},
        {T::Voce, "Macroaree Olive", "mnQualitaOlive", "FrmMacroareeOlive"},

        {T::Menu, "&Gestione", "mnMovimenti"},
        {T::Voce, "&Movimenti", "mnregistrazione", "FrmMovimenti"},
        {T::Separatore, "-", "mnsep65"},
        {T::Voce, "&Sansa", "mnGestsansa", "FrmSansa"},
        {T::Voce, "Nocciolino", "mnNocciolino", "FrmNocciolino"},
        {T::Voce, "&Acque Reflue", "mnscaricoAcqueReflue", "FrmAcqueReflue"},
        {T::Voce, "&Gasolio", "mngasolio", "FrmMagazzinoGasolio"},
        {T::Voce, "&C/Deposito", "mnoliocdeposito", "FrmOlioCDeposito"},
        {T::Voce, "Posture", "mnPosture", "FrmSelezionaPostura", "2"},
        {T::Voce, "Operazioni su Posture", "mnTrasferimentoOlio", "FrmOperazioniPosture", nullptr,
         &MDI::mnTrasferimentoOlio_Click},
        {T::Separatore, "-", "mnsep62"},
        {T::Voce, "Vendita Olive", "mnVenditaOlive", "FrmDocVenditaOlive"},
        {T::Voce, "&Lavorazione Mese", "mnquantitalav", "FrmQuantitaLavorazione"},

        {T::Menu, "&Stampe", "mnstampa"},
        {T::Voce, "Registro IVA", "mnRegistroIVA", "FrmRegistroIVA"},
        {T::Voce, "Registro Lavorazione", "mnregistroterzi", "FrmRegistroCTerzi"},
        {T::Voce, "Registro Scarico Sansa", "mnregistroscaricosansa", "FrmRegistroScaricoSansa"},
        {T::Voce, "Registro dell'Attività di Molitura", "mnregistromolitura",
         "FrmRegistroMolitura"},
        {T::Voce, "Registro Moliture a Freddo", "mnRegistroMolitureFreddo",
         "FrmRegistroMolitureFreddo"},
        {T::Voce, "Registro Acque Reflue", "mnRegistroAcqueReflue", "FrmRegistroAcqueReflue"},
        {T::Voce, "Registro Provvisorio", "mnregistroProvvisorio", "FrmRegistroProvvisorio"},
        {T::Voce, "Registro Corrispettivi", "mnregistricorrispettivi", "FrmRegistroCorrispettivi"},
        {T::Voce, "Trasmissione Dati Giornalieri", "mntrasmissionedati",
         "FrmTrasmissioneGiornaliera"},
        {T::Voce, "Movimenti", "modellif", "FrmModelliF"},
        {T::Separatore, "-", "mnsep14"},
        {T::Voce, "Riepilogo Fatturato", "MnriepilogoFatturato", "FrmStampaRiepilogoFatturato"},
        {T::Voce, "Domanda di aiuto alla produzione   ", "mndomandaaiutoprod",
         "FrmDomandaAiutoProduzione_Selezione"},
        {T::Separatore, "-", "mnsep200"},
        {T::Voce, "Olio &Ritirato", "mnstampaolioritirato", "FrmOlioRitirato"},
        {T::Separatore, "-", "mnsep1984"},
        {T::Sottomenu, "Stampa in differita", "mnstampadifferita"},
        {T::Voce, "DDT scarico olio ", "mnstampaddtscaricoolio", "FrmStampaDDTScaricoOLio"},
        {T::Voce, "DDT restituzione sansa", "mnrddtritirosansadifferita",
         "FrmStampaDDTRitiroSansa"},
        {T::Voce, "Ricevute Olio in C/Deposito", "mnstampadiffricevuteCDeposito",
         "FrmStampaDifferitaRicevuteCDeposito"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Separatore, "-", "mnsep60"},
        {T::Sottomenu, "Registri di Giacenza", "mnreggiacenza"},
        {T::Voce, "Giacenza Olive", "mngiacenzaOlive", "FrmGiacenzaOlive"},
        {T::Voce, "Giacenza Olio", "mngiacenzaOLio", "FrmGiacenzaOlio"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "Registri di Carico", "mnregistridicarico"},
        {T::Voce, "Carico Olive", "mnregcaricoolive", "FrmRegistroCaricoOlive"},
        {T::Voce, "Carico Olio", "mnregcaricoolio", "FrmRegistroCaricoOlio"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Separatore, "-", "mnsep70"},
        {T::Sottomenu, "Anagrafica", "mnstampaanagrafica"},
        {T::Voce, "Anagrafica Produttori", "mnstampanagraficaprod", "FrmStampaAnagrafica",
         "PRODUTTORI"},
        {T::Voce, "Anagrafica Clienti", "mnstampaanagraficacliesterni", "FrmStampaAnagrafica",
         "CLIENTI ESTERNI"},
        {T::Voce, "Anagrafica Fornitori", "mnanagraficafornitori", "FrmStampaAnagrafica",
         "FORNITORI"},
        {T::Voce, "Anagrafica Sansifici", "mnstampaanagraficasansific", "FrmStampaAnagrafica",
         "SANSIFICI"},
        {T::Voce, "Anagrafica Vettori", "mnstampaanagraficavettori", "FrmStampaAnagrafica",
         "VETTORI"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Separatore, "-", "mnsep201"},
        {T::Sottomenu, "Movimenti Produttori", "mnstampamovimenti1"},
        {T::Voce, "&Dettagli                ", "mnstampaoliocdeposito", "FrmStampaMovimenti"},
        {T::Voce, "&Totali                                               ", "mnstampamovtotali",
         "FrmStampaCDeposito"},
        {T::Voce, "Corrispettivi", "mnMovCorrispettivi", "FrmStampaMovimentiCorr"},
        {T::Separatore, "-", "mnsep9999"},
        {T::Voce, "&Riepilogo Olio per Tipo Olive", "mnriepilogoOliotipoolive",
         "FrmStampaOlioTipoOlive"},
        {T::Voce, "Riepilogo Olio da Olive Proprie/Acquistate", "mnriepilogooliveproprieacquis",
         "FrmStampaOlioOliveProprieAcquistate"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "Movimenti Fornitori", "mnmovfor"},
        {T::Voce, "Movimenti di Carico", "mnMovimentiCaricoFornitori",
         "FrmFornitori_MovimentiCarico", "VISUALIZZA"},
        {T::Voce, "Movimenti", "mnstampamovimentiforn", "FrmStampaMovimentiFornitore"},
        {T::Voce, "Prospetto Fornitore-Produttore", "mnprospettoForProd", "FrmProspettoForProd"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Separatore, "-", "mnsep3345"},
        {T::Voce, "Attestato di Molitura", "mnattestatoMolitura", "FrmAttestatoMolitura"},
        {T::Voce, "&Impegni", "mnImpegni", "FrmStampaImpegni"},
        {T::Voce, "Riepilogo situazione terreni/acque reflue", "mnterreniClienti",
         "FrmStampaTerreni"},

        {T::Menu, "&Fatturazione", "mnfatture"},
        {T::Voce, "&Fatture di Molitura", "mnfatturazionemoliture", "FrmFatturaMoliture"},
        {T::Voce, "&Autofatture Cessione Sansa/Olio", "mnautofatturazionemol",
         "FrmAutofattureSansa"},
        {T::Separatore, "-", "mnsep333"},
        {T::Voce, "Autofatture Acquisto Olio", "mnautofattureacquistoolio",
         "FrmAutofattureAcquistoOlio"},
        {T::Voce, "Autofatture Acquisto Olive", "mnDifferitaAcquistoOlive",
         "FrmFatturaRicevuteAcquistoOlive"},
        {T::Separatore, "-", "mnsep1985"},
        {T::Voce, "&Ricevute Fiscali", "mnricevutefiscali", "FrmRicevuteFiscali"},
        {T::Voce, "Produttori C/Ricevute", "mnProduttoriRicevute", "FrmRicevuteProduttori"},
        {T::Separatore, "-", "mnsep22"},
        {T::Voce, "Documenti Vari", "mnfattureautofatturevarie", "FrmDocVarie", "NUOVA"},

        {T::Menu, "&Commercio", "mnCommercio"},
        {T::Voce, "Gestione Magazzino Olio ", "mnmagazino", "FrmCommercio"},

        {T::Menu, "&Archivi", "mnArchivi"},
        {T::Sottomenu, "&Autofatture", "mnArchiviAutofatture"},
        {T::Voce, "Acquisto Olive", "MnarchivioFattureolive",
         "FrmArchivioAutofattureAcquistoOlive"},
        {T::Voce, "Acquisto Olio", "mnfattureacquistoolio1", "FrmArchivioAutofattureAcquistoOlio"},
        {T::Voce, "Cessione Sansa/Olio", "mnautofatturecessionesansa",
         "FrmArchivioAutofattureCessioneSansa"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "&Fatture", "mnarchiviFatture"},
        {T::Voce, "Molitura", "mnarcfattumol", "FrmArchivioFattureMolitura"},
        {T::Voce, "Vendita Sansa", "mnfatturesansa", "FrmArchivioFattureSansa"},
        {T::Voce, "Vendita Olio", "mnArchivioFattureVenditaOlio", "FrmArchivioFattureVenditaOlio"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "&Documenti di trasporto", "mnArchiviDDT"},
        {T::Voce, "Restituzione Olio ai produttori", "mnddtolio", "FrmArchivioDDTScaricoOlio",
         "TIMER"},
        {T::Voce, "Scarico Sansa", "mnddtscaricosansa", "FrmArchivioDdtScaricoSansa", "SCARICO"},
        {T::Voce, "Scarico Olio", "mnDDTScaricoOlio", "FrmArchivioDDTVenditaOlio"},
        {T::Voce, "Restituzione Sansa ai produttori", "mnDdtRestituzioneSansa",
         "FrmArchivioDdtScaricoSansa", "RESTITUZIONE"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "Ricevute", "mnArchiviRicevute"},
        {T::Voce, "Ricevute Acquisto Olive", "mnricevuteAcquistoOlive",
         "FrmArchivioRicevuteAcquistoOlive"},
        {T::Voce, "Ricevute Acquisto Olio", "mnarchivioricevuteacquistoolio",
         "FrmArchivioRicevuteAcquistoOlio"},
        {T::Voce, "Ricevute &Fiscali", "mnricevutefiscali1", "FrmArchivioRicevuteFiscali"},
        {T::Voce, "Produttori C/Ricevute", "mnProduttoriCRicevute",
         "FrmArchivioRicevuteProduttori"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "Fatture per &terzi", "mnarchiviFattureperterzi"},
        {T::Voce, "Acquisto Olive", "mnArchivioFattureAcquistoOlive",
         "FrmArchivioFattureAcquistoOlive"},
        {T::Voce, "Acquisto Olio", "mnfattureacquistoolio", "FrmArchivioFattureAcquistoOlio"},
        {T::Voce, "Cessione Sansa/Olio", "mnfatturecessionesansa",
         "FrmArchivioFattureCessioneSansa"},
        {T::Voce, "Doc. Acquisto Olio da Terzi", "mnDocAcquistoOlioTerzi",
         "FrmArchivioDocAcquistoOlioTerzi"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Voce, "Documenti Vari", "mnDocumentiVari", "FrmArchivioDocVarie"},

        {T::Menu, "&Servizi", "mnservizi"},
        {T::Sottomenu, "Invio dati SIAN", "mninviosian"},
        {T::Voce, "Registro commercializzazione oli", "mnRegistro", "FrmSianRegistroOli"},
        {T::Voce, "Anagrafiche", "mnsiananagrafiche", "FrmSianAnagrafiche"},
        {T::Voce, "Posture", "mnsianposture", "FrmSianPosture"},
        {T::Separatore, "-", "mnSeparatore2"},
        {T::Voce, "Reset Trasmissione Anagrafiche", "mnresetInvioAnagrafiche", nullptr, nullptr,
         &MDI::mnresetInvioAnagrafiche_Click},
        {T::Voce, "Reset Trasmissione Posture", "mnResetTrasmissionePosture", nullptr, nullptr,
         &MDI::mnResetTrasmissionePosture_Click},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "Passepartout", "mnPassepartout"},
        {T::Voce, "Anagrafiche", "mnPasspartoutAnagrafiche", "FrmPassepartoutAnagrafiche"},
        {T::Voce, "Documenti", "mnPasspartoutDoc", "FrmPassepartoutDoc"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Voce, "Importazione Soggetti SIAN", "mnImportazioneSoggettiSIAN",
         "FrmImportaSoggettiSian"},
        {T::Voce, "Importazione BRIVO", "mnImportBrivo", "FrmImportaBrivo"},
        {T::Voce, "Importazione Pressaverde", "mnImportazionePressaverde", "FrmImportaPressaverde"},
        {T::Separatore, "-", "mnsep28"},
        {T::Voce, "Modifica Data", "mnmodificadata", "FrmModificaData"},
        {T::Voce, "Gestione &Terminali", "mngestioneterminali", "FrmGestioneTerminali"},
        {T::Voce, "Statistiche Campagna", "mnstatistiche", "FrmStatisticheCampagna"},
        {T::Sottomenu, "Intestazione Fogli", "mnintestazione"},
        {T::Voce, "Intestazione Semplice", "mnintestsemplice", "FrmIntestazioneSemplice"},
        {T::Voce, "Intestazione Registro Provvisorio", "mnintestaprovv",
         "FrmIntestazioneRegistroProvv"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Sottomenu, "Sicurezza", "mnsicurezza"},
        {T::Voce, "Password", "mnpassword", "FrmPassword"},
        {T::FineSottomenu, nullptr, nullptr},
        {T::Separatore, "-", "mnsep80"},
        {T::Voce, "Controlla DDT Ritiro Olio", "mncontrolloddtritiro", nullptr, nullptr,
         &MDI::mncontrolloddtritiro_Click},
        {T::Voce, "Calcolo Codice Fiscale", "mncf", "FrmCodiceFiscale", "COGNOME"},
        {T::Voce, "Comuni d'Italia", "mncomuni", "FrmComuni"},
        {T::Voce, "&Stampa Codice a Barre", "mncodiceabarre", nullptr, nullptr,
         &MDI::mncodiceabarre_Click},
        {T::Separatore, "-", "mnsep71"},
        {T::Voce, "Allinea Totali Documenti", "mnalltotali", "AllineaTotaliDocumenti"},
        {T::Voce, "Calcolatrice", "mncalcolatrice", nullptr, nullptr, &MDI::mncalcolatrice_Click},
        {T::Voce, "&Gestione Archivi", "mngestioneArchivi", "FrmManagerDB", nullptr,
         &MDI::mngestioneArchivi_Click},
        {T::Separatore, "-", "mnsep34"},
        {T::Voce, "Annulla Fatturazione", "mnAnnullaFatturazione", "FrmAnnullaFatturazione"},
        {T::Voce, "Utilità di backup archivi", "mnbackup", nullptr, nullptr, &MDI::mnbackup_Click},

        {T::Menu, "&?", "mnhelp"},
        {T::Voce, "&Sommario", "mnhelp1", nullptr, nullptr, &MDI::mnhelp1_Click},
        {T::Voce, "&Indice", "mnindice1", nullptr, nullptr, &MDI::mnhelp1_Click},
        {T::Voce, "&Trova..", "mnTrova", nullptr, nullptr, &MDI::mnhelp1_Click},
        {T::Separatore, "-", "mnsep"},
        {T::Voce, "Informazioni su Torchivar", "mninfo", "frmAbout"},

        // The lot desk's context menu: never in the bar.
        {T::Menu, "dbgrid", "mndbgrid"},
        {T::Voce, "Movimenti di &Carico", "mnmoivmenticarico", "FrmMovimenti_Carico", "LOTTO"},
        {T::Voce, "Movimenti di &Scarico", "mnmovimentiscarico", "FrmMovimenti_Scarico", "LOTTO"},
        {T::Separatore, "-", "mnsep30"},
        {T::Voce, "Dettagli riga", "mndettagliriga", "FrmMovimenti.CmdVedi_Click"},
    };

    // The menu that receives the next item or separator: the open submenu if there is one,
    // otherwise the same menu as contenitore.
    QMenu *menuCorrente = nullptr;
    // The top-level menu being filled, remembered while a submenu is open. In "Stampe", the row
    // "Stampa in differita" moves menuCorrente to the submenu, its three items land there, and
    // FineSottomenu brings menuCorrente back here, so the separator mnsep60 falls in "Stampe"
    // again.
    QMenu *contenitore = nullptr;
    for (const VoceMenu &v : albero) {
        // FineSottomenu rows have null pointers here and get empty strings, which their case does
        // not use.
        const QString nome = QString::fromLatin1(v.nome ? v.nome : "");
        // Captions are decoded as UTF-8 while names are plain ASCII read as Latin-1. The
        // difference matters for "Varietà": its last letter takes two bytes in UTF-8 and would
        // show as two wrong characters if read as Latin-1.
        const QString testo = QString::fromUtf8(v.testo ? v.testo : "");
        switch (v.tipo) {
        case Tipo::Menu:
            // The context menu is made with the window as parent, so it lives as long as the
            // window, but it is not added to the bar. It is filled by the same rows and stored in
            // m_menu like the others, from where it can be fetched under "mndbgrid".
            if (nome == QLatin1String("mndbgrid"))
                contenitore = new QMenu(testo, this);
            else
                contenitore = menuBar()->addMenu(testo);
            contenitore->setObjectName(nome);
            // The menu and the action that represents it in its parent are two objects. Both get
            // the name, so a search by object name works for either type; hiding or disabling the
            // entry in the bar acts on this action.
            contenitore->menuAction()->setObjectName(nome);
            // The key is lower case while the object name keeps the case of the table. A direct
            // lookup must lower the name first: "mnTabelle" is stored as "mntabelle".
            m_menu.insert(nome.toLower(), contenitore);
            // Items that follow go directly into this menu until a submenu opens. Setting it here
            // also drops any submenu left current by the previous menu.
            menuCorrente = contenitore;
            break;
        case Tipo::Sottomenu:
            // The submenu is attached to contenitore, not to menuCorrente. A Sottomenu row met
            // before the previous one is closed would therefore become its sibling, not its child;
            // deeper nesting would need a stack in place of these two pointers.
            menuCorrente = contenitore->addMenu(testo);
            menuCorrente->setObjectName(nome);
            menuCorrente->menuAction()->setObjectName(nome);
            m_menu.insert(nome.toLower(), menuCorrente);
            break;
        case Tipo::FineSottomenu:
            // Without this row, the items and separators after a submenu would keep landing inside
            // it. With no submenu open the two pointers are already equal and nothing changes.
            menuCorrente = contenitore;
            break;
        case Tipo::Separatore: {
            QAction *s = menuCorrente->addSeparator();
            s->setObjectName(nome);
            // Separators share the map with the items, so code that finds an action by name can
            // reach them too, for instance to hide a separator along with its group. Their names
            // must therefore not clash with those of items.
            m_voci.insert(nome.toLower(), s);
            break;
        }
        case Tipo::Voce: {
            // The menu owns the new action; m_voci keeps just a pointer to it, filed under the
            // lower-case name.
            QAction *a = menuCorrente->addAction(testo);
            a->setObjectName(nome);
            m_voci.insert(nome.toLower(), a);
            const QString finestra = QString::fromLatin1(v.finestra ? v.finestra : "");
            const QString argomento = QString::fromLatin1(v.argomento ? v.argomento : "");
            // Items without a window, such as mnesci, get no entry. Items with both a window and a
            // command do: "mngestionearchivi" maps to FrmManagerDB although its click runs
            // mngestioneArchivi_Click. The map tells which window an item stands for, not what the
            // click does.
            if (!finestra.isEmpty())
                m_finestraVoce.insert(nome.toLower(), finestra);
            // Every command runs under the error guard, named by its item in the log.
            if (v.azione) {
                // The row's member function is connected as it is, so finestra and argomento play
                // no part in this click. The name is passed along to identify the item in the log.
                Guardia::collega(a, &QAction::triggered, this, v.azione, nome);
            } else {
                // The three strings are captured by value because they are locals of this turn of
                // the loop and the handler runs long after it; references would dangle. Each item
                // thus keeps its own window and preset.
                Guardia::collega(
                    a, &QAction::triggered, this,
                    [this, nome, finestra, argomento] { eseguiVoce(nome, finestra, argomento); },
                    nome);
            }
            break;
        }
        }
    }
    // This must follow the loop, since the action does not exist before its row is handled, and
    // renaming the mnhelp1 row means changing this line as well. The key is given to one of the
    // three help items only: Qt treats a shortcut shared by several active actions as ambiguous
    // and triggers none of them.
    voce(QStringLiteral("mnhelp1"))->setShortcut(QKeySequence(Qt::Key_F1));
}

// The common end of every item that has no command of its own. A row without a preset arrives with
// an empty argomento, not a null pointer. The item's name has no effect on what opens; the log
// receives it separately through Guardia::collega.
void MDI::eseguiVoce(const QString &nome, const QString &finestra, const QString &argomento)
{
    Q_UNUSED(nome);
    ComandiFinestre::apri(finestra, this, argomento);
}
