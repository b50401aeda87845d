#pragma once

#include "export/GiornaleContabile.h"
#include "export/ui/FinestraPassepartout.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The journal export window: the span, the registration date, the two files and the document
// kinds; "Esporta" (or F10) checks them and runs GiornaleContabile::esporta. While a run goes
// only "Annulla" works; it (or closing the window) stops the run with nothing written and
// nothing marked.
class FrmPassepartoutDoc : public FinestraPassepartout
{
    Q_OBJECT
public:
    explicit FrmPassepartoutDoc(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The five checks in order, then the run; false when a check refused or the run failed.
    bool CmdEsporta_Click() override;
    void CmdSfoglia_Click(QLineEdit *percorso, const QString &nome);
    void CmdParametriContabilita_Click();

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

private:
    void blocca(bool blocca);
    GiornaleContabile::Parametri m_parametri;
};
