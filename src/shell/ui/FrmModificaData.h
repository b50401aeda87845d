#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The working date of the running program ("Modifica Data"): "+" and "-" (and the arrow and page
// keys in the box) move it by a day; "Conferma" makes it DataLavoro. Windows already open keep
// the dates they proposed.
class FrmModificaData : public QDialog
{
    Q_OBJECT
public:
    explicit FrmModificaData(QWidget *parent = nullptr);

    // The shell's opener: the window, with the main window's date panel following a change.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtData = nullptr;
    QPushButton *CmdAumenta = nullptr;
    QPushButton *CmdDiminuisci = nullptr;
    QPushButton *SSCommand1 = nullptr;

    void CmdAumenta_Click();
    void CmdDiminuisci_Click();
    void SSCommand1_Click();

Q_SIGNALS:
    void dataCambiata();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void sposta(int giorni);
};
