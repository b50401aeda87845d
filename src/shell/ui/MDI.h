#pragma once

#include "foundation/ArchivioAperto.h"

#include <QHash>
#include <QMainWindow>

class BarraStato;
class FrmMenu;
class QAction;
class QMdiArea;
class QMenu;
class QTimer;

// The main window: the work area where the working windows and the button bar live, the menu
// tree, the status bar with mill, season and working date, and the one-shot start-up that opens
// the season archive of the single mill or of the chosen one.
class MDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDI(QWidget *parent = nullptr);
    ~MDI() override;

    // The captions that depend on the pomace-plant mode.
    void AggiornaMenu();
    // Re-reads the season state of the open archive and shows or hides the button bar.
    void AggiornaStatoCampagna();
    // Re-arms the start-up timer (several-mills operation: the mill chooser runs again).
    void RiavviaAvvio();
    // Enables each item and button whose window can be opened now (registered, and the season
    // archive open when it needs one), and each menu that has an enabled item.
    void aggiornaAbilitazioni();

    // Makes `scelta` the open archive: the windows of the archive open now are closed first
    // (one that refuses to close stops the change: false, nothing changed), then the archive
    // is upgraded and opened (ArchivioAperto), and the status bar, the menus and the button
    // bar follow it. False also when the archive could not be opened (the user was told; no
    // archive is open then). The season chooser calls it too.
    bool apriArchivio(ArchivioAperto::Scelta scelta);
    // Asks every window of the open archive to close (the work area's windows but the button
    // bar, and the main window's other non-modal windows); true when none is left.
    bool chiudiFinestreArchivio();
    // The windows of the open archive: the work area's (shown or loaded hidden) but the button
    // bar, and the main window's non-modal windows shown over it.
    QList<QWidget *> finestreArchivio() const;

    QMdiArea *area() const { return m_area; }
    BarraStato *StatusBar1() const { return m_barraStato; }
    FrmMenu *barraPulsanti() const { return m_frmMenu; }
    // A menu or an item by its control name (mnstampa, mnesci, mndbgrid...).
    QMenu *menu(const QString &nome) const { return m_menu.value(nome.toLower()); }
    QAction *voce(const QString &nome) const { return m_voci.value(nome.toLower()); }
    // The lot desk's context menu.
    QMenu *mndbgrid() const { return menu(QStringLiteral("mndbgrid")); }

    QTimer *Timer1 = nullptr;

    // Whether the exit asked at closing was confirmed and carried out.
    bool uscitaEseguita() const { return m_uscita; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    bool avvioArchivioSingolo();
    // Tells the office, at opening, the oil-type rows of the settings to check.
    void avvisaTipiOlio();
    // Names the documents of this workstation's runs left unfinished (CorseInCorso).
    void avvisaCorseInterrotte();
    // The open archive is closing: any of its windows still there goes, whether it agrees.
    void archivioInChiusura();
    void mostraArchivio();
    void mostraBarraPulsanti(bool mostra, int sinistraTwip);
    void mostraMenuCampagna(bool mostra);

    // Menus (MDI_Menu.cpp).
    void creaMenu();
    // Enables `menu` when one of its visible items (or of its submenus) is enabled; returns
    // whether it is.
    bool abilitaMenu(QMenu *menu);
    void eseguiVoce(const QString &nome, const QString &finestra, const QString &argomento);

    // Commands that act by themselves (MDI_Comandi.cpp).
    void mnesci_Click();
    void mncampagnachiudi_Click();
    void mncambiafrantoiocorrente_Click();
    void mnTrasferimentoOlio_Click();
    void mnresetInvioAnagrafiche_Click();
    void mnResetTrasmissionePosture_Click();
    void mncalcolatrice_Click();
    void mngestioneArchivi_Click();
    void mnbackup_Click();
    void mncodiceabarre_Click();
    void mnhelp1_Click();
    void mncontrolloddtritiro_Click();

    void pannelloCliccato(int pannello);

    QMdiArea *m_area = nullptr;
    BarraStato *m_barraStato = nullptr;
    FrmMenu *m_frmMenu = nullptr;
    QHash<QString, QMenu *> m_menu;
    QHash<QString, QAction *> m_voci;
    // Item -> window it opens, for the enabling rule.
    QHash<QString, QString> m_finestraVoce;
    bool m_uscita = false;
};
