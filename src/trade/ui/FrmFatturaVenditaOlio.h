#pragma once

#include "tanks/SelettorePostura.h"
#include "trade/DocumentoVenditaOlio.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SceltaCliente;

// The entry of a new oil sale document, invoice, receipt or takings document
// ("FrmFatturaVenditaOlio"), opened modally from the warehouse (F7). The rows are kept in the
// draft until the save, which stores the document whole in one transaction; "Stampa" saves the
// same way and then prints the stored document. "&Chiudi", Esc in the buyer's code and the title
// bar discard the draft: nothing is written. No connection is kept between actions.
class FrmFatturaVenditaOlio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFatturaVenditaOlio(QWidget *parent = nullptr);
    // The warehouse's starter: with no stock it asks first (No opens nothing), then a new
    // document with its defaults.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The tank chooser the rows use (the chooser window by default).
    void impostaSelettore(SelettorePostura *selettore) { m_selettore = selettore; }

    // Fills the window with a new document's defaults.
    void Nuovo();
    // The draft as the window holds it.
    DocumentoVenditaOlio::Bozza bozza();

    void CmbTipoDOC_Click();
    void CausaleScarico_Validate();
    void CmdSelezionaCausale_Click();
    void CmdPostura_Click();
    void TxtIDPostura_Validate();
    void CmdLotto_Click();
    void CmbTipoOlio_Validate(); // leaving the oil type proposes its price
    void CmdConverti_Click();
    void CmdADD_Click();
    void CmdREMOVE_Click();
    void CmdNuovo_Click();
    void Calcoli();
    // Checks and stores; true when stored (the window then closes).
    bool cmdSalva_Click();
    // Stores, then prints the stored document.
    void CmdStampa_Click();
    void CmdChiudi_Click();
    qint32 idSalvato() const { return m_idSalvato; }

    QComboBox *CmbTipoDOC = nullptr, *TxtCausale = nullptr, *CmbAnnotazioni = nullptr,
              *DcmbAMEZZO = nullptr, *DCMBVettore = nullptr, *CmbTipoOlive = nullptr,
              *CmbTipoOlio = nullptr;
    QLineEdit *TxtNFattura = nullptr, *Txtdata = nullptr, *TxtCausaleScarico = nullptr,
              *TxtPiva = nullptr, *TXTCF = nullptr, *TxtCap = nullptr, *TxtCitta = nullptr,
              *txtprov = nullptr, *TxtDestinazioneMerci = nullptr, *TxtRifDDT = nullptr,
              *TxtIDPostura = nullptr, *TxtLotto = nullptr, *TxtQuantita = nullptr,
              *TxtPrezzoU = nullptr, *TxtAliq = nullptr, *TxtTotImponibile = nullptr,
              *TxtTotIva = nullptr, *TxtTotFattura = nullptr;
    SceltaCliente *Cliente = nullptr;
    QCheckBox *ChkIVAInclusa = nullptr;
    QFrame *FrameQuantita = nullptr;
    QLabel *LblGiacenza = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QPushButton *CmdSelezionaCausale = nullptr, *CmdNuovo = nullptr, *CmdPostura = nullptr,
                *CmdLotto = nullptr, *CmdConverti = nullptr, *CmdADD = nullptr,
                *CmdREMOVE = nullptr, *cmdSalva = nullptr, *CmdStampa = nullptr,
                *CmdChiudi = nullptr;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override; // the title bar and Esc discard as "&Chiudi"

private:
    bool salva(bool stampa);
    void mostraRighe();
    void mostraCliente();
    void mostraGiacenza();
    void aggiornaVettore();
    void aggiornaTipo(bool proponiNumero);
    void esci();

    DocumentoVenditaOlio::Bozza m_bozza; // the rows and what the boxes do not show
    std::unique_ptr<SelettorePostura> m_selettoreFinestra;
    SelettorePostura *m_selettore = nullptr;
    qint32 m_idSalvato = 0;
};
