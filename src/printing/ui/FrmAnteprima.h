#pragma once

#include "printing/ImpostazioniStampa.h"
#include "printing/TestoStampa.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QPushButton;
class QTextEdit;
class Righello;

// The text preview of the print file, a printed sheet at a time: the sheet's lines in a
// fixed-pitch text box with rulers of columns and lines, each line at its pitch, the sheets laid
// out as the printer path lays them out (turned and scaled alike); the first sheet shows at once
// and the file is read on in steps, so that neither the wait nor the memory grows with a
// season's register. "Stampa" sends the same file with the settings of the job that showed it,
// "Chiudi" (or Esc) closes. What the user types in the box never reaches the print.
class FrmAnteprima : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmAnteprima(QWidget *parent = nullptr);
    ~FrmAnteprima() override;

    // Shows the first sheet of the print file and reads on; "Stampa" sends it with
    // `impostazioni`.
    void carica(const QString &file, const Stampa::ImpostazioniStampa &impostazioni);
    // Shows sheet `n` (0 the first) when it has been found.
    void mostraFoglio(qsizetype n);
    qsizetype foglioMostrato() const { return m_foglio; }
    // Sheets found so far, and whether the whole file has been read.
    qsizetype fogli() const;
    bool lettoTutto() const;
    // How the sheets are laid out (known for certain once the whole file is read).
    const Stampa::Impaginazione &impaginazione() const { return m_impaginazione; }
    // The window hidden while the preview shows, shown again when it closes.
    void impostaFormChiamante(QWidget *finestra);

    QTextEdit *TxtBody = nullptr;
    Righello *FrameRighelloO = nullptr;
    Righello *FrameRighelloV = nullptr;
    QAction *mnstampa = nullptr;
    QAction *mnchiudi = nullptr;
    QAction *mnprima = nullptr;
    QAction *mnprecedente = nullptr;
    QAction *mnsuccessiva = nullptr;
    QAction *mnultima = nullptr;
    QLabel *LblPagina = nullptr;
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
    void leggiAncora();
    void impagina(const Stampa::MisuraTesto &misura);
    void indicizza();
    void aggiornaStato();

    QString m_file;
    // The program's current printer, whose sheets the preview lays out.
    std::unique_ptr<QPrinter> m_stampante;
    std::unique_ptr<Stampa::TestoDaStampare> m_misura;
    Stampa::Misuratore m_misuratore;
    std::unique_ptr<Stampa::IndiceFogli> m_indice;
    Stampa::Impaginazione m_impaginazione;
    qsizetype m_foglio = -1;
    QTimer m_lettura;
    Stampa::ImpostazioniStampa m_impostazioni;
    QPointer<QWidget> m_formChiamante;
};
