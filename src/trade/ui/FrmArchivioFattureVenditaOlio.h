#pragma once

#include "foundation/ui/FinestraArchivio.h"
#include "tanks/SelettorePostura.h"
#include "trade/DocumentoVenditaOlio.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SceltaCliente;

// " Archivio Fatture e Ricevute di Vendita Olio": the stored oil sale documents one at a time,
// by date and number, with their stored totals (browsing computes nothing). After "&Modifica"
// the header is corrected and written when the window leaves the document, prints or closes,
// with the totals recomputed and the number carried into its kind's series; rows are added and
// removed at once, each in one transaction; a delete releases the number and frees the transport
// documents the invoice took. A document exported to the accounts is neither changed nor
// deleted.
class FrmArchivioFattureVenditaOlio : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioFattureVenditaOlio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void impostaSelettore(SelettorePostura *selettore) { m_selettore = selettore; }

    void CmdPostura_Click();
    void CmdADD_Click();
    void CmdREMOVE_Click();
    // The typed or chosen tank selects its category and proposes its price, as in the entry.
    void TxtIDPostura_Validate();
    void CmbTipoOlio_Validate();
    void Calcoli(); // the totals of the header as edited, shown
    bool stampaDocumento(bool anteprima) override;
    qint64 idCorrente() const;
    // The header as the boxes hold it, with the stored rows.
    DocumentoVenditaOlio::Bozza bozza();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    QLabel *LblGiacenza = nullptr;
    QFrame *FrameNdoc = nullptr, *FrameDestinatario = nullptr, *FrameTabellare = nullptr,
           *FrameQuantita = nullptr;
    QComboBox *CmbTipoDOC = nullptr, *TxtCausale = nullptr, *DcmbAMEZZO = nullptr,
              *DCMBVettore = nullptr, *CmbTipoOlive = nullptr, *CmbTipoOlio = nullptr;
    QLineEdit *TxtCausaleScarico = nullptr, *TxtNFattura = nullptr, *Txtdata = nullptr,
              *TxtPiva = nullptr, *TxtCap = nullptr, *TxtCitta = nullptr, *txtprov = nullptr,
              *TXTCF = nullptr, *TxtDestinazioneMerci = nullptr, *TxtPrezzoU = nullptr,
              *TxtQuantita = nullptr, *TxtIDPostura = nullptr, *TxtAliq = nullptr,
              *TxtTotImponibile = nullptr, *TxtTotIva = nullptr, *TxtTotFattura = nullptr,
              *TxtAnnotazioni = nullptr, *TxtRifDDT = nullptr;
    SceltaCliente *Cliente = nullptr;
    QCheckBox *ChkIVAInclusa = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QPushButton *CmdPostura = nullptr, *CmdADD = nullptr, *CmdREMOVE = nullptr;

protected:
    bool eliminaDocumento(qint64 chiave) override;
    void abilitaModifica(bool attiva) override;
    bool modificabile() override;
    void mostraDocumento() override;
    QString parolaContatore() override;
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void atterra();
    void atterraCliente();
    void caricaRighe();
    void mostraGiacenza();

    std::vector<DocumentoVenditaOlio::Riga> m_righe; // the current document's stored rows
    std::unique_ptr<SelettorePostura> m_selettoreFinestra;
    SelettorePostura *m_selettore = nullptr;
};
