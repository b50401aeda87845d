#pragma once

#include "trade/DocumentoVenditaOlio.h"
#include "trade/ui/FinestraVenditaOlio.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The entry of a new oil sale document, invoice, receipt or takings document
// ("FrmFatturaVenditaOlio"), opened modally from the warehouse (F7). The rows are kept in the
// draft until the save, which stores the document whole in one transaction; "Stampa" saves the
// same way and then prints the stored document. "&Chiudi", Esc in the buyer's code and the title
// bar discard the draft: nothing is written. No connection is kept between actions.
class FrmFatturaVenditaOlio : public FinestraVenditaOlio
{
    Q_OBJECT
public:
    explicit FrmFatturaVenditaOlio(QWidget *parent = nullptr);
    // The warehouse's starter: with no stock it asks first (No opens nothing), then a new
    // document with its defaults.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The draft as the window holds it.
    DocumentoVenditaOlio::Bozza bozza();

    void CmbTipoDOC_Click();
    void CausaleScarico_Validate() override;
    void CmdPostura_Click();
    void TxtIDPostura_Validate();
    void CmdLotto_Click();
    void CmbTipoOlio_Validate(); // leaving the oil type proposes its price
    void CmdConverti_Click();
    void CmdADD_Click();
    void CmdREMOVE_Click();
    void Calcoli();

    QComboBox *CmbTipoDOC = nullptr, *CmbAnnotazioni = nullptr, *DCMBVettore = nullptr,
              *CmbTipoOlive = nullptr, *CmbTipoOlio = nullptr;
    QLineEdit *TxtNFattura = nullptr, *TxtRifDDT = nullptr, *TxtIDPostura = nullptr,
              *TxtLotto = nullptr, *TxtQuantita = nullptr, *TxtPrezzoU = nullptr,
              *TxtAliq = nullptr, *TxtTotImponibile = nullptr, *TxtTotIva = nullptr,
              *TxtTotFattura = nullptr;
    QCheckBox *ChkIVAInclusa = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QPushButton *CmdPostura = nullptr, *CmdLotto = nullptr, *CmdConverti = nullptr,
                *CmdADD = nullptr, *CmdREMOVE = nullptr;

protected:
    void nuovaBozza(db::Database &db) override;
    void dopoNuovo() override;
    QString controllaBozza(db::Database &db, QString &dataDoc) override;
    // An empty body is stored only when the user confirms it.
    bool memorizzaBozza(db::Database &db) override;
    bool chiediNumero(db::Database &db) override;
    bool stampaSalvato(db::Database &db) override;
    // The date, number, tank, oil type and buyer's code boxes' own rules.
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void mostraRighe();
    void mostraGiacenza() override;
    void aggiornaTipo(bool proponiNumero);

    DocumentoVenditaOlio::Bozza m_bozza;     // the rows and what the boxes do not show
    DocumentoVenditaOlio::Bozza m_daSalvare; // the draft being saved, as checked
};
