#pragma once

#include "lots/ElencoLotti.h"
#include "movements/AzioniBanco.h"
#include "movements/RicercaProduttori.h"
#include "movements/TotaliBanco.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>
#include <array>

class ContestoLotto;
class ModelloLotti;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QTimer;

// The lot desk: the lots of the open season, for all producers or for the one chosen by code,
// surname or "+alias", filtered by state; the day, month and season totals beside the list and
// the listed lots' totals under it; every action on the current lot. Its list, current lot,
// producer and header are the current-lot context's (ContestoLotto): the desk only drives the
// context and shows it. One modeless instance.
class FrmMovimenti : public QWidget
{
    Q_OBJECT
public:
    explicit FrmMovimenti(ContestoLotto &contesto, QWidget *parent = nullptr);
    ~FrmMovimenti() override;

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // --- What other code and the tests drive ---

    // Reloads the list of all lots (the deferred reload's work).
    void RicaricaElenco();
    // The producer search starts: empty list, search list on every producer.
    void AvviaRicerca();
    // Chooses the producer the code box names (or the search list's current one); false, the
    // focus left in the code box, when none matches.
    bool txtcodice_Validate();
    // The header of the current lot's producer in the list of all lots.
    void AggiornaIntestazioneRiga();
    void IntestazioneFornitore();
    // Enables or disables the six lot-action buttons together.
    void Pulsantiera_Enable(bool stato);
    // Runs an action as its button does (nothing while the button is disabled).
    void esegui(AzioniBanco::Azione azione);
    // Opens the lot detail on the current lot.
    void CmdVedi_Click();
    void CmdElimina_Click();
    // A click on the heading of list column `colonna`.
    void IntestazioneColonna_Click(int colonna);
    // The totals' one run.
    void Timer1_Timer();

    // The footer of list column `colonna`.
    QString piede(int colonna) const;
    const QString &Ordinamento() const { return m_ordinamento; }
    ElencoLotti::Stato FiltroStato() const { return m_filtroStato; }
    TotaliBanco::Ambito ModoStatistiche() const { return m_modoStatistiche; }
    const QString &FiltroProduttore() const { return m_filtroProduttore; }

    // Producer header.
    QLineEdit *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QLineEdit *TXTCF = nullptr;
    QComboBox *TxtProvProduzione = nullptr;
    QLineEdit *TxtCodice2 = nullptr;
    QLineEdit *TxtRagioneS2 = nullptr;
    QLineEdit *TxtCF2 = nullptr;
    QLineEdit *TxtProvProduzione2 = nullptr;
    QFrame *FrameFrantOio = nullptr;
    QLabel *LblFrantOio = nullptr;
    QLabel *LblAnagraficaFrantoio = nullptr;

    // Search, list and filters.
    QFrame *FrameRicerca = nullptr;
    QTableView *DBGrid2 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTableView *Piedi = nullptr;
    QLabel *LblMovimenti = nullptr;
    QLabel *LblNMovimento = nullptr;
    QGroupBox *FrameVisualizza = nullptr;
    QRadioButton *OptionTutti = nullptr;
    QRadioButton *OptionDaMolire = nullptr;
    QRadioButton *OptionDaScaricare = nullptr;
    QFrame *CmdListaMovimenti = nullptr;
    QLabel *LblCmdMovimenti = nullptr;
    QLabel *LblPianifica = nullptr;

    // Buttons.
    QPushButton *CmdCarico = nullptr;
    QPushButton *CmdMolitura = nullptr;
    QPushButton *CmdDDT = nullptr;
    QPushButton *CmdAcquistoOlio = nullptr;
    QPushButton *CmdAcquistoOlive = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdVedi = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdPosture = nullptr;
    QPushButton *CmdFatturazione = nullptr;
    QPushButton *SSCommand4 = nullptr;
    QPushButton *SSCommand1 = nullptr;
    QPushButton *CmdMagazzinoProd = nullptr;
    QPushButton *CmdStatistichePRoduttore = nullptr;
    QPushButton *CmdStatisticheCampagna = nullptr;

    // The totals panel: rows olives in, olives milled, oil, pomace, points; columns day,
    // month, season.
    std::array<std::array<QLabel *, 3>, 5> LblTotali{};
    QLabel *LblOliveEntrateTitolo = nullptr;
    QLabel *LblOliveMoliteTitolo = nullptr;

    QTimer *TimerFocus = nullptr;
    QTimer *Timer1 = nullptr;

public Q_SLOTS:
    // A second opening while the desk is open (the daily quantities): its day filter shows at
    // the next reload.
    void preimposta(const QString &argomento);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    // FrmMovimenti.cpp: the window.
    void costruisci();
    void costruisciIntestazione(QWidget *contenitore);
    void costruisciTotali(QWidget *contenitore);
    void collega();
    void Form_Load();
    QPushButton *pulsanteAzione(AzioniBanco::Azione azione) const;
    void aggiornaPulsanti();
    // The list of all lots with a lot current (the code box empty, no producer chosen).
    bool vistaTutti() const;

    // FrmMovimenti_Elenco.cpp: list, search, choice, header.
    void caricaRicerca(const RicercaProduttori::Interrogazione &interrogazione);
    void txtcodice_Change();
    bool spostaRicerca(int passo);
    void sceltaDaRicerca();
    void mostraProduttore();
    void aggiornaPosizione();
    void mostraRigaProduttore(bool mostra);
    void RigaProduttore_Focus(QLineEdit *casella);
    void filtro(ElencoLotti::Stato stato);
    void mostraTutti();
    void menuContestuale(const QPoint &punto);

    // FrmMovimenti_Azioni.cpp: actions, keys, totals.
    bool tasto(QObject *oggetto, class QKeyEvent *evento);
    void apri(const AzioniBanco::Apertura &apertura);
    void NuovoProduttore();
    void ModificaProduttore();
    void ambito(TotaliBanco::Ambito ambito);

    ContestoLotto &m_contesto;
    QPointer<ContestoLotto> m_contestoVivo;
    ModelloLotti *m_modello = nullptr;
    QStandardItemModel *m_ricerca = nullptr;
    QStandardItemModel *m_piedi = nullptr;

    ElencoLotti::Stato m_filtroStato = ElencoLotti::Stato::Tutti;
    QString m_ordinamento;
    bool m_ricercaSospesa = false;
    bool m_ordineDaIntestazione = false;
    bool m_produttoreScelto = false; // the view of one producer
    bool m_lottiAbilitati = false;   // the six lot-action buttons, before registration
    bool m_ricercaTrovata = false;   // the last search found its row
    bool m_senzaRicerca = false;     // the code box takes the focus back: no new search
    bool m_mostraTutti = false;      // the show-all label or F4 asked for the list of all lots
    // Since a click in the search list chose a producer: the second click of a double click
    // then lands on the lot list, and opens nothing there.
    QElapsedTimer m_sceltaConClic;
    qint64 m_codiceRicordato = 0;
    TotaliBanco::Ambito m_modoStatistiche = TotaliBanco::Ambito::Produttore;
    QString m_filtroProduttore;
};
