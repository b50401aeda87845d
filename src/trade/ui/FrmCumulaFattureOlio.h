#pragma once

#include "trade/FattureDifferiteOlio.h"

#include "foundation/ui/FinestraCorsa.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Fatture Differite Vendita Olio": invoices the sale transport documents of a period, one
// invoice per customer. "Stampa" (F12) checks the boxes and the whole run, stores it in one
// transaction with the documents marked, prints each stored invoice with the boxes locked, then
// asks whether to keep them: Yes closes, No undoes the run and leaves the boxes as they were.
// The invoices are stored before they print, so the run has no "Annulla".
class FrmCumulaFattureOlio : public FinestraCorsa
{
    Q_OBJECT
public:
    explicit FrmCumulaFattureOlio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    FattureDifferiteOlio::Richiesta richiesta() const;
    void CmbStampa_Click() { CmdStampa_Click(); }

    QLineEdit *TxtDataDal = nullptr;
    QLineEdit *TxtDataAl = nullptr;
    QLineEdit *TxtNProssimaFattura = nullptr;
    QLineEdit *TxtDataFattura = nullptr;
    QPlainTextEdit *TxtNotaTesta = nullptr;
    QLineEdit *TxtNotaRiga = nullptr;
    QLabel *LblNota = nullptr;
    // The run button and the help button under their names in this window.
    QPushButton *const &CmbStampa = CmdStampa;
    QPushButton *const &CMBGUIDA = CmdGuida;

protected:
    bool corsa() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // Puts `numero` (when above 0) in the first number's box as the proposal.
    void proponiNumero(qint32 numero);

    qint32 m_numeroProposto = 0;
};
