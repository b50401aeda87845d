#pragma once

#include "invoicing/ui/FinestraDocumentoCliente.h"
#include "trade/DocVenditaOlive.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SceltaCliente;

// "Vendita Olive" ("Vendita Sansa" in a pomace plant): the olive sale documents, one at a time,
// in stored order. Browse (0) shows the stored document with its totals worked out again;
// "Nuovo" inserts (1) with the proposed number, "&Modifica" edits (2); "Salva " checks and
// stores (a new document's number registered in its series, an edited one's corrected there),
// "&Annulla" drops the edit. "Stampa" stores first in insert or edit mode, then previews the
// stored document. The logic is DocVenditaOlive's; the window copies texts in and out.
class FrmDocVenditaOlive : public FinestraDocumentoCliente
{
    Q_OBJECT
public:
    explicit FrmDocVenditaOlive(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    enum Modalita { Consulta = 0, Inserimento = 1, Modifica = 2 };
    int modalita() const { return m_modo; }

    // The document as the boxes hold it.
    DocVenditaOlive::Documento documento() const;

    void ImpostaModalita(int modo);
    void PulisciCampi();
    void CalcolaTotali();
    void FormattaPrezzo();
    void CmdNuovo_Click();
    void CmdModifica_Click();
    // True when stored.
    bool CmdSalva_Click();
    void CmdAnnulla_Click();
    void CmdElimina_Click();
    void CmdPrecedente_Click();
    void CmdSuccessivo_Click();
    void CmdStampa_Click();
    void CmdNuovoCliente_Click();
    void CmbTrasporto_LostFocus();
    // Leaving the customer box: the customer's code and destination.
    void prendiCliente();

    QLineEdit *TxtNumero = nullptr;
    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtOra = nullptr;
    QLabel *LblStato = nullptr;
    SceltaCliente *Cliente = nullptr;
    QLineEdit *TxtDestinazioneMerci = nullptr;
    QPushButton *CmdNuovoCliente = nullptr;
    QLineEdit *TxtQuantita = nullptr;
    QLineEdit *TxtDescrizione = nullptr;
    QLineEdit *TxtPrezzoUnitario = nullptr;
    QLineEdit *TxtAliquotaIVA = nullptr;
    QLineEdit *TxtTotaleImponibile = nullptr;
    QLineEdit *TxtTotaleIVA = nullptr;
    QLineEdit *TxtTotaleDocumento = nullptr;
    QComboBox *CmbTrasporto = nullptr;
    QComboBox *CmbVettore = nullptr;
    QLineEdit *TxtNumeroColli = nullptr;
    QLineEdit *TxtAspettoBeni = nullptr;
    QLineEdit *TxtNote = nullptr;
    QWidget *FrameDati = nullptr;
    QPushButton *CmdNuovo = nullptr;
    QPushButton *CmdModifica = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdAnnulla = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdPrecedente = nullptr;
    QPushButton *CmdSuccessivo = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    bool proponiNuova(db::Database &db, Scheda &scheda) override;
    // Puts `numero` in the number box as the proposal (the series' next number after a refusal).
    void proponiNumero(qint32 numero);
    void primaDiScrivere(Scheda &scheda) override;
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    // Shows stored document `id`, or none.
    void mostraDocumento(std::optional<qint32> id);
    // Copies the row shown into the boxes the frame does not bind.
    void dopoMostra();
    void mostraCliente();
    std::optional<qint32> corrente() const;

    int m_modo = Consulta;
    qint32 m_numeroProposto = 0;
};
