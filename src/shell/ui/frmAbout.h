#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Informazioni su TORCHIVAR": the program's version and the schema version of the open archive,
// read again each time the window is shown.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *LblVersioneSoftware = nullptr;
    QLabel *LblVersioneArchivi = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

    // Fills the version labels; a label that cannot be filled keeps its text.
    void aggiorna();
    void cmdSysInfo_Click();

protected:
    void showEvent(QShowEvent *evento) override;
};
