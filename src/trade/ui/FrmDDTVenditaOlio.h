#pragma once

#include "trade/DDTVenditaOlio.h"
#include "trade/ui/FinestraVenditaOlio.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The entry of a new oil transport document ("FrmDDTVenditaOlio"), opened modally from the
// warehouse (F5) on a draft with the proposed number and defaults. Draws are kept in the draft
// until the save, which stores the document and its draws in one transaction; "Stampa" saves the
// same way and then prints the stored document. "&Chiudi" and the title bar discard the draft:
// nothing is written. No connection is kept between actions.
class FrmDDTVenditaOlio : public FinestraVenditaOlio
{
    Q_OBJECT
public:
    explicit FrmDDTVenditaOlio(QWidget *parent = nullptr);
    // The warehouse's opener: a new document with its defaults.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The draft as the window holds it.
    DDTVenditaOlio::Bozza bozza();

    void CausaleScarico_Validate() override; // leaving the reason box
    void CmdConvertiLitriToKg_Click();
    void CmdAggiungiPostura_Click();
    void CmdEliminaPostura_Click();

    QLineEdit *TxtNddt = nullptr, *TxtQta = nullptr, *txtAspettoBeni = nullptr,
              *TxtNColli = nullptr, *TxtAnnotazioni = nullptr;
    QGroupBox *FrameDestinatario = nullptr;
    QComboBox *TxtVettore = nullptr, *CmbDescrizione = nullptr, *CmbTipoOlive = nullptr;
    QTableWidget *GridPosture = nullptr;
    QPushButton *CmdConvertiLitriToKg = nullptr, *CmdAggiungiPostura = nullptr,
                *CmdEliminaPostura = nullptr, *CMBGUIDA = nullptr;

protected:
    void nuovaBozza(db::Database &db) override;
    void dopoNuovo() override;
    QString controllaBozza(db::Database &db, QString &dataDoc) override;
    // A packaging reason first asks for the tank that receives the oil and its lot.
    bool memorizzaBozza(db::Database &db) override;
    bool chiediNumero(db::Database &db) override;
    bool stampaSalvato(db::Database &db) override;

private:
    void chiediConfezionamento();
    void mostraPrelievi();
    void mostraGiacenza() override;

    DDTVenditaOlio::Bozza m_bozza;     // the draws and what the boxes do not show
    DDTVenditaOlio::Bozza m_daSalvare; // the draft being saved, as checked
};
