#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Ricevuta C/Deposito": the custody receipt of one lot, modal. Argument "<NMovimento>" shows
// the lot's receipt; "<NMovimento>|<numero>|<quantita>" (decimal comma) proposes a new one.
// "&Stampa " prints the lot's receipt as the boxes show it, as a text print.
// Closing the window in any way stores the number and quantity shown on the lot, in one write
// transaction, the number through the custody receipt sequence; "&Elimina" stores 0 and 0.
class FrmArchivioRicevuteCDeposito : public QDialog
{
    Q_OBJECT
public:
    explicit FrmArchivioRicevuteCDeposito(QWidget *parent = nullptr, const QString &argomento = {});
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNRicevuta = nullptr, *TxtQuantita = nullptr;
    QPushButton *CmdStampa = nullptr, *cmdelimina = nullptr, *CmdOK = nullptr;

    void CmdStampa_Click();
    void cmdelimina_Click();
    // Stores what the boxes show; false (the user told) when it was refused.
    bool memorizza();

protected:
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    qint64 m_lotto = 0;
    bool m_trovato = false;
};
