#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

// " Stampa in differita delle Ricevute C/Deposito": prints again the custody receipts of a range
// of milling dates or receipt numbers, one print job per receipt, then closes.
class FrmStampaDifferitaRicevuteCDeposito : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampaDifferitaRicevuteCDeposito(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The checks of the range; false with the message shown.
    bool Controllo();
    void CmdStampa_Click();

    QRadioButton *OptionData = nullptr;
    QRadioButton *OptionNDDT = nullptr;
    QFrame *FrameDATA = nullptr;
    QFrame *FrameNDDT = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QLineEdit *TxtNDDT_FROM = nullptr;
    QLineEdit *TxtNDDT_TO = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
