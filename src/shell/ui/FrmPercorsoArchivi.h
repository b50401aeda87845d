#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The archive folder of this installation ("Percorso Archivi"): the folder is typed or chosen
// with the folder dialog, checked by the start routine's rule and written to Config.ini; it
// takes effect at the next start.
class FrmPercorsoArchivi : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPercorsoArchivi(QWidget *parent = nullptr);

    QLineEdit *TxtArchiviBase = nullptr;
    QPushButton *SSCommand1 = nullptr; // the folder dialog
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *SSCommand2 = nullptr;

    void SSCommand1_Click();
    void CmdOK_Click();
    void SSCommand2_Click();
};
