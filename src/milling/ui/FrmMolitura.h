#pragma once

#include "milling/AzioniMolitura.h"
#include "milling/LineaMolitura.h"
#include "milling/Molitura.h"
#include "milling/QuantitaMolitura.h"

#include <QDialog>
#include <QPointer>

class ContestoLotto;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The milling window ("Produzione"): mills the current lot of the lot desk, alone or with
// other unmilled weighings of its producer, keeps its quantities consistent as the user types,
// checks them, puts the oil into tanks and stores the milling once, by confirm, withdrawal or
// purchase. Opened modally by `Apri` from the desk, the intake and the olive purchase.
class FrmMolitura : public QDialog
{
    Q_OBJECT
public:
    // How the opener presets the payment: the desk assigns the producer's stored value
    // ("DENARO" when missing), the intake and the olive purchase its text (empty when missing).
    enum class Pagamento { ComeDesk, ComeTesto };

    // The opening steps: the olive kilograms, the lines in use, the proposed line through the
    // line handler, the payment preset; then the window is shown modally and its deferred load
    // runs. Returns when the window has closed.
    static void Apri(QWidget *parent, ContestoLotto &contesto, const QString &kgOlive,
                     const QString &lineaProposta, Pagamento pagamento);
    // The shell's opener ("FrmMolitura"): `argomento` is the proposed line letter; kilograms and
    // payment come from the current lot.
    // With an empty argument the line is proposed as for the intake.
    static void Comando(QWidget *principale, const QString &argomento);
    // The line proposed for the current lot: the producer's, the olive kind's, the last
    // milling's.
    static QString LineaProposta(const ContestoLotto &contesto);

    FrmMolitura(ContestoLotto &contesto, QWidget *parent = nullptr);

    // The opening steps before the window shows (what `Apri` does before `exec`).
    void preimposta(const QString &kgOlive, const QString &lineaProposta, Pagamento pagamento);

    // The tank chooser the actions use; tests replace it with a script.
    void impostaSelettore(AzioniMolitura::Selettore *selettore) { m_selettore = selettore; }
    // The random source of the proposals (consumption, yield); tests fix it.
    void impostaCasuale(LineaMolitura::Casuale casuale) { m_casuale = std::move(casuale); }

    // Runs the deferred load now (tests; the window runs it 100 ms after it shows).
    void caricaDifferito();

    void CmbLINEA_Click();
    void CmbPagamento_Click();
    void CmbMolituraFreddo_Click();
    void ImpostaDestinazioneOlio(Molitura::Destinazione destinazione);
    void CmdOk_Click();
    void CmdScaricoOlio_Click();
    void CmdAcquistoOlio_Click();
    void cmbannulla_Click();
    void CmdBolla_Click();
    void CmdBollettaCDEPOSITO_Click();

    // The window's values as the checks and the save read them.
    Molitura::Dati dati() const;
    const Molitura::Dati &stato() const { return m_stato; }

    QLabel *LblAnagraficaProduttore = nullptr;
    QLabel *TxtKGOlive = nullptr;
    QLabel *LblOliveMoliteGiorno = nullptr;
    QPushButton *CmdSelect = nullptr;
    QGroupBox *FrameCarico = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QLineEdit *TxtDataMolitura = nullptr;
    QLineEdit *LblResa = nullptr;
    QLineEdit *TXTKGOLIO = nullptr;
    QLineEdit *txtsansa = nullptr;
    QLineEdit *TxtSansaPercentuale = nullptr;
    QLabel *LblNocciolino = nullptr;
    QLineEdit *TxtNocciolino = nullptr;
    QLineEdit *TxtNocciolinoPercentuale = nullptr;
    QLabel *LblGasolio = nullptr;
    QLabel *LblGasolioUM = nullptr;
    QLineEdit *TxtGasolio = nullptr;
    QLineEdit *TxtGasolioPercentuale = nullptr;
    QLineEdit *TxtAcidita = nullptr;
    QComboBox *CmbTipoOlio = nullptr;
    QGroupBox *FrameFrantoio = nullptr;
    QLabel *LblMolenda = nullptr;
    QLineEdit *TxtMolenda = nullptr;
    QLineEdit *TxtAcqueReflue = nullptr;
    QLineEdit *TxtPlus = nullptr;
    QLineEdit *TxtTotConsumo = nullptr;
    QGroupBox *FrameParametri = nullptr;
    QComboBox *CmbLINEA = nullptr;
    QLineEdit *TxtKWConsumati1KG = nullptr;
    QComboBox *CmbMolituraFreddo = nullptr;
    QComboBox *CmbPSF = nullptr;
    QComboBox *CmbBIO = nullptr;
    QLabel *LblOra = nullptr;
    QLineEdit *TxtOra = nullptr;
    QLabel *LblTemperatura = nullptr;
    QLineEdit *TxtTemperatura = nullptr;
    QComboBox *CmbSansaRitirata = nullptr;
    QComboBox *CmbPagamento = nullptr;
    QPushButton *CmdOk = nullptr;
    QPushButton *cmbannulla = nullptr;
    QPushButton *CmdScaricoOlio = nullptr;
    QPushButton *CmdAcquistoOlio = nullptr;
    QPushButton *CmdBollettaCDEPOSITO = nullptr;
    QPushButton *CmdBolla = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *e) override;

private:
    void costruisci();
    void carica();
    void mostraPesate();
    void spuntaCambiata(int riga);

    QuantitaMolitura::Valori valori() const;
    void mostra(const QuantitaMolitura::Valori &v);
    QuantitaMolitura::Impostazioni impostazioni() const;
    void esitoRegola(const QuantitaMolitura::Esito &e);

    // The rule of a field left; false when it refuses (the focus stays there).
    bool regolaCampo(QObject *campo);
    // Before an action: the focused field's rule, as if the field were left.
    bool regolaCampoAttivo();
    bool validaData();
    bool validaPagamento();
    bool validaSansaRitirata();

    void dopoAzione(const AzioniMolitura::Esito &esito, const QString &finestraSeguente,
                    const QString &argomento);
    AzioniMolitura::Contesto contestoAzioni();

    ContestoLotto &m_contesto;
    Molitura::Dati m_stato; // lot, line, weighings, destination, tanks, receipt
    AzioniMolitura::Selettore *m_selettore = nullptr;
    LineaMolitura::Casuale m_casuale;
    bool m_olioInserito = false;
    bool m_caricato = false;
    QString m_resaAvvisata;
    QString m_eccedenzaAvvisata; // the balance refusal shown last, empty once the figures fit
    QPointer<QWidget> m_campoInRifiuto;
    // The quantity box that last took the focus and its text then: leaving it unchanged runs no
    // rule, so a figure shown from its partner (a percent from the kilograms, the yield from the
    // oil) never rewrites what the clerk typed in the partner.
    QPointer<QObject> m_campoEntrato;
    QString m_testoEntrata;
    // The member of each pair the clerk typed last (QuantitaMolitura::Valori).
    bool m_sansaDigitata = false;
    bool m_nocciolinoDigitato = false;
    bool m_gasolioDigitato = false;
};
