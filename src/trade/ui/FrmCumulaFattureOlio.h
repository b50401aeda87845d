#pragma once

#include "trade/FattureDifferiteOlio.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Fatture Differite Vendita Olio": invoices the sale transport documents of a period, one
// invoice per customer. "Stampa" (F12) checks the boxes and the whole run, stores it in one
// transaction with the documents marked, prints each stored invoice with the boxes locked, then
// asks whether to keep them: Yes closes, No undoes the run and leaves the boxes as they were.
class FrmCumulaFattureOlio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCumulaFattureOlio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    FattureDifferiteOlio::Richiesta richiesta() const;
    void CmbStampa_Click();

    QLineEdit *TxtDataDal = nullptr;
    QLineEdit *TxtDataAl = nullptr;
    QLineEdit *TxtNProssimaFattura = nullptr;
    QLineEdit *TxtDataFattura = nullptr;
    QPlainTextEdit *TxtNotaTesta = nullptr;
    QLineEdit *TxtNotaRiga = nullptr;
    QLabel *LblNota = nullptr;
    QLabel *LblAvanzamento = nullptr;
    QPushButton *CmbStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void blocca(bool bloccata);

    qint32 m_numeroProposto = 0;
    bool m_inCorsa = false;
};
