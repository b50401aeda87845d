#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QPushButton;
class QTextEdit;
class Righello;

// The text preview of the print file: the file in a fixed-pitch text box with rulers of
// columns and lines; "Stampa" sends the same file with the settings of the job that showed it,
// "Chiudi" (or Esc) closes. What the user types in the box never reaches the print.
class FrmAnteprima : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmAnteprima(QWidget *parent = nullptr);

    // Loads the print file into the text box; "Stampa" sends it with `impostazioni`.
    void carica(const QString &file, const Stampa::ImpostazioniStampa &impostazioni);
    // The window hidden while the preview shows, shown again when it closes.
    void impostaFormChiamante(QWidget *finestra);

    QTextEdit *TxtBody = nullptr;
    Righello *FrameRighelloO = nullptr;
    Righello *FrameRighelloV = nullptr;
    QAction *mnstampa = nullptr;
    QAction *mnchiudi = nullptr;
    QPushButton *CmdNascosto = nullptr;

signals:
    // The preview has closed (the button bar goes back to its place).
    void chiusa();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mnstampa_Click();
    void aggiornaRighelli();

    QString m_file;
    Stampa::ImpostazioniStampa m_impostazioni;
    QPointer<QWidget> m_formChiamante;
};
