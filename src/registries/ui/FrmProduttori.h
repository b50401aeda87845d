#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <QVariant>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ElencoRicerca;
class SceltaComune;

// The producers window: a search box over the list of producers, the detail of the current one
// and the bar of buttons to move, add, save, delete and close. Always shown modal; Close hands
// the list's current producer back to the opener (codiceScelto(), GLOBALI::CodiceScelto).
//
// Moving to another producer checks and writes pending edits (a refusal keeps them and the
// row); Close and the close box discard them. The code can be typed only for a new producer.
// The side windows (further data, situation, movements, accounting codes, P1 statement) open on
// the producer shown; what the further data and the accounting codes hand back waits in the
// fields for Save. The accounting codes and the P1 statement are enabled once their windows
// are registered.
class FrmProduttori : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmProduttori(QWidget *parent = nullptr);

    // The shell's factory (menu and button bar): the window over `principale`, with the
    // opener's preset.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // Starts a new producer (the movement desk's new-producer button calls it before showing
    // the window).
    void cmdnew_Click();
    // The input check of the detail as it stands.
    bool Controllo(QString &MsgErr);
    // Stands on producer `codice` (the movement desk's current producer).
    void Posiziona(qint64 codice);

    void cmdSalva_Click();
    void cmdElimina_Click();
    void cmdIndietro_Click();
    void cmdAvanti_Click();
    void CmdChiudi_Click();
    void CmdCodiceFiscale_Click();
    // The side windows and the personal-data declaration.
    void CmdUlterioriDati_Click();
    void cmdMagazzino_Click();
    void cmdMovimenti_Click();
    void CmdCodiciContabili_Click();
    void P1_Click();
    void CmdStampaDatiPersonali_Click();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

public Q_SLOTS:
    // The opener's preset: "RICERCA" puts the focus on the search box.
    void preimposta(const QString &argomento);

public:
    ElencoRicerca *Elenco = nullptr;
    // "Anagrafica"
    QLineEdit *txtCodice = nullptr;
    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtSesso = nullptr;
    QLineEdit *txtDataNascita = nullptr;
    QLineEdit *txtIndirizzo = nullptr;
    QLineEdit *txtFrazione = nullptr;
    SceltaComune *cboComune = nullptr;
    QLineEdit *txtProv = nullptr;
    QLineEdit *txtCap = nullptr;
    QLineEdit *txtIstat = nullptr;
    QLineEdit *txtPIVA = nullptr;
    QLineEdit *txtCF = nullptr;
    QPushButton *CmdCodiceFiscale = nullptr;
    QLineEdit *txtTelefono = nullptr;
    QLineEdit *txtFax = nullptr;
    SceltaComune *cboComuneNascita = nullptr;
    QLineEdit *txtProvNascita = nullptr;
    QLineEdit *txtCapNascita = nullptr;
    QLineEdit *txtCodiceSian = nullptr;
    QCheckBox *chkPrivacy = nullptr;
    QCheckBox *chkTrasmessoSian = nullptr;
    // second frame
    QLineEdit *txtAlias = nullptr;
    QLineEdit *txtDestinazioneMerci = nullptr;
    std::array<QLineEdit *, 5> txtProvProduzione{};
    QComboBox *cboLinea = nullptr;
    QComboBox *cboPagamento = nullptr;
    QComboBox *cboAutofattura = nullptr;
    QCheckBox *chkRicevutaFiscale = nullptr;
    QCheckBox *chkOccasionale = nullptr;
    QPushButton *CmdCodiciContabili = nullptr;
    QPushButton *CmdUlterioriDati = nullptr;
    QPushButton *CmdStampaDatiPersonali = nullptr;
    // "Altri Dati": shown read-only, saved as they stand
    QCheckBox *chkPSF = nullptr;
    QCheckBox *chkMF = nullptr;
    QLineEdit *txtEnteCertBio = nullptr;
    QPlainTextEdit *txtCertBio = nullptr;
    QLineEdit *txtTotPagato = nullptr;
    QLineEdit *txtSuperficie = nullptr;
    QLineEdit *txtCodColtura = nullptr;
    QLineEdit *txtSconto = nullptr;
    QLineEdit *txtAssociazione = nullptr;
    QPlainTextEdit *txtAnnotazioni = nullptr;
    QLineEdit *txtCodPassepartout = nullptr;
    QLineEdit *txtCodPassepartout_Fornitore = nullptr;
    // button bar
    QPushButton *cmdElimina = nullptr;
    QPushButton *cmdIndietro = nullptr;
    QPushButton *cmdAvanti = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *cmdSalva = nullptr;
    QPushButton *cmdnew = nullptr;
    QPushButton *cmdMagazzino = nullptr;
    QPushButton *cmdMovimenti = nullptr;

protected:
    bool proponiNuova(db::Database &db, Scheda &scheda) override;
    ArchivioSchede::Opzioni opzioniSalvataggio() const override;
    std::vector<Riferimento> riferimenti() const override;
    void primaDiScrivere(Scheda &scheda) override;

    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void costruisciAnagrafica(QWidget *pagina);
    void costruisciSecondoRiquadro(QWidget *pagina);
    void costruisciAltriDati(QWidget *pagina);
    void costruisciPulsanti();
    void collegaCampi();

    // After another row is shown, a new row started or a row saved: the code editable only for
    // a new row, the move buttons only in browse.
    void aggiornaStato();
    void intestazione_Click(int colonna);
    void Ricerca_LostFocus();
    void Attivazione();
    void Elenco_RigaCambiata(const QVariant &chiave);

    // The field handlers; those that return false keep the focus in their field.
    void cboComune_Trovato(const QString &siglaProv, const QString &cap, const QString &istat);
    bool txtDataNascita_Validate();
    void txtSesso_LostFocus();
    void txtNome_LostFocus();
    void txtCF_LostFocus();
    void txtPIVA_LostFocus();
    bool cboPagamento_Validate();
    bool cboAutofattura_Validate();
    bool cboLinea_Validate();
    void chkOccasionale_Change();

    // The side windows' buttons follow the row shown.
    void aggiornaLati();
    // Sets a detail field as a user edit would (the window then holds pending changes).
    static void imposta(QLineEdit *campo, const QString &testo);

    // Set after the situation window opened from here returned.
    bool MagazzinoShowed = false;

    QVariant m_sianProposto;   // what New proposed, for the save's check
    QVariant m_ultimaMostrata; // the stored producer shown last
};
