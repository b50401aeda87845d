#pragma once

#include "tanks/SelettorePostura.h"
#include "trade/DDTVenditaOlio.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SceltaCliente;

// The entry of a new oil transport document ("FrmDDTVenditaOlio"), opened modally from the
// warehouse (F5) on a draft with the proposed number and defaults. Draws are kept in the draft
// until the save, which stores the document and its draws in one transaction; "Stampa" saves the
// same way and then prints the stored document. "&Chiudi" and the title bar discard the draft:
// nothing is written. No connection is kept between actions.
class FrmDDTVenditaOlio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmDDTVenditaOlio(QWidget *parent = nullptr);
    // The warehouse's opener: a new document with its defaults.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The tank chooser the draws and the packaging tank use (the chooser window by default).
    void impostaSelettore(SelettorePostura *selettore) { m_selettore = selettore; }

    // Fills the window with a new document's defaults.
    void Nuovo();
    // The draft as the window holds it.
    DDTVenditaOlio::Bozza bozza();

    void CausaleScarico_Validate(); // leaving the reason box
    void CmdSelezionaCausale_Click();
    void CmdConvertiLitriToKg_Click();
    void CmdAggiungiPostura_Click();
    void CmdEliminaPostura_Click();
    void CmdNuovo_Click();
    // Checks and stores; true when stored (the window then closes).
    bool cmdSalva_Click();
    // Stores, then prints the stored document.
    void CmdStampa_Click();
    void CmdChiudi_Click();
    // The id of the document stored last (0 before a save).
    qint32 idSalvato() const { return m_idSalvato; }

    QLineEdit *TxtCausaleScarico = nullptr, *TxtNddt = nullptr, *Txtdata = nullptr,
              *TxtDestinazioneMerci = nullptr, *TxtCitta = nullptr, *txtprov = nullptr,
              *TxtCap = nullptr, *TXTCF = nullptr, *TxtPiva = nullptr, *TxtQta = nullptr,
              *txtAspettoBeni = nullptr, *TxtNColli = nullptr, *TxtAnnotazioni = nullptr;
    SceltaCliente *Cliente = nullptr;
    QGroupBox *FrameDestinatario = nullptr;
    QComboBox *TxtCausale = nullptr, *DcmbAMEZZO = nullptr, *TxtVettore = nullptr,
              *CmbDescrizione = nullptr, *CmbTipoOlive = nullptr;
    QFrame *FrameQuantita = nullptr;
    QLabel *LblGiacenza = nullptr;
    QTableWidget *GridPosture = nullptr;
    QPushButton *CmdSelezionaCausale = nullptr, *CmdNuovo = nullptr,
                *CmdConvertiLitriToKg = nullptr, *CmdAggiungiPostura = nullptr,
                *CmdEliminaPostura = nullptr, *CMBGUIDA = nullptr, *CmdChiudi = nullptr,
                *CmdStampa = nullptr, *cmdSalva = nullptr;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override; // the title bar and Esc discard as "&Chiudi"

private:
    bool salva(bool stampa);
    void mostraPrelievi();
    void mostraCliente();
    void mostraGiacenza();
    void aggiornaVettore();

    DDTVenditaOlio::Bozza m_bozza; // the draws and what the boxes do not show
    std::unique_ptr<SelettorePostura> m_selettoreFinestra;
    SelettorePostura *m_selettore = nullptr;
    qint32 m_idSalvato = 0;
};
