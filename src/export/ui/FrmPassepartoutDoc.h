#pragma once

#include "export/GiornaleContabile.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The journal export window: the span, the registration date, the two files and the document
// kinds; "Esporta" (or F10) checks them and runs GiornaleContabile::esporta. While a run goes
// only "Annulla" works; it (or closing the window) stops the run with nothing written and
// nothing marked.
class FrmPassepartoutDoc : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPassepartoutDoc(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The five checks in order, then the run; false when a check refused or the run failed.
    bool CmdEsporta_Click();
    void CmdSfoglia_Click(QLineEdit *percorso, const QString &nome);
    void CmdParametriContabilita_Click();
    bool inCorso() const { return m_inCorso; }

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QLineEdit *TxtDataRegistrazione = nullptr;
    QLineEdit *TxtPercorsoPNT = nullptr;
    QLineEdit *TxtPercorsoPNR = nullptr;
    QPushButton *CmdSfoglia = nullptr;
    QPushButton *SSCommand1 = nullptr;
    std::array<QCheckBox *, GiornaleContabile::NumeroSezioni> Check{};
    QCheckBox *checkContrassegna = nullptr;
    QPushButton *CmdEsporta = nullptr;
    QPushButton *CmdParametriContabilita = nullptr;
    QPushButton *CmdGuida = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;
    QPushButton *CmdAnnulla = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void blocca(bool blocca);
    GiornaleContabile::Parametri m_parametri;
    bool m_inCorso = false;
    bool m_annulla = false;
};
