#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Fatturazione Acquisto Olive": the suppliers' unbilled olive receipts of a period turned into
// one self-invoice or invoice per supplier, stored, printed and confirmed in one run. The
// inputs and buttons stay locked from the command to the answer. Opening removes what a run of
// this workstation left unconfirmed.
class FrmFatturaRicevuteAcquistoOlive : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFatturaRicevuteAcquistoOlive(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *txtFornitore = nullptr, *TxtDataDal = nullptr, *TxtDataAl = nullptr,
              *txtDataDoc = nullptr, *txtInizioNumerazione = nullptr;
    QLabel *LblAvanzamento = nullptr;
    QPushButton *CmbStampa = nullptr, *CmdChiudi = nullptr;

    // The supplier field's check: false (field "TUTTI", focus kept) for an unknown code.
    bool controllaFornitore();
    // The run; true when the user confirmed it.
    bool CmbStampa_Click();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The first number as the window proposed it.
    QString m_inizioProposto;
    void blocca(bool bloccato);
};
