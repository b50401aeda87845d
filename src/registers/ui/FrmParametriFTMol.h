#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Parametri Fattura di Molitura": the text every milling certificate prints, edited as plain
// text and saved whole into the program folder's certificate file.
class FrmParametriFTMol : public QDialog
{
    Q_OBJECT
public:
    explicit FrmParametriFTMol(QWidget *parent = nullptr);

    QPlainTextEdit *RichTextBox1 = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;

    // Saves the text and closes; a failed save says why and keeps the window and the old file.
    void CmdOK_Click();
};
