#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Parametri Fattura di Molitura": the text every milling certificate prints, edited as plain
// text and saved whole into the program folder's certificate file. A note above the text says
// where it is printed and that it is printed as it stands.
class FrmParametriFTMol : public QDialog
{
    Q_OBJECT
public:
    explicit FrmParametriFTMol(QWidget *parent = nullptr);

    QLabel *LblSpiegazione = nullptr;
    QPlainTextEdit *RichTextBox1 = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;

    // Saves the text and closes; a failed save says why and keeps the window and the old file.
    void CmdOK_Click();
};
