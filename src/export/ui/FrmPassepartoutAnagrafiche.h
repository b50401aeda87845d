#pragma once

#include "export/ui/FinestraPassepartout.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The subject address book exchanged with the accounting package: "Importa" reads a file back
// into the registers (RubricaContabile::importa), "Esporta" writes the ticked registers
// (RubricaContabile::componi). F10 exports from either tab.
class FrmPassepartoutAnagrafiche : public FinestraPassepartout
{
    Q_OBJECT
public:
    explicit FrmPassepartoutAnagrafiche(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    bool CmdEsporta_Click() override;
    bool CmdImporta_Click();

    QTabWidget *SSTab1 = nullptr;
    QLineEdit *TxtPercorsoImporta = nullptr;
    QPushButton *CmdSfogliaImporta = nullptr;
    QPushButton *CmdImporta = nullptr;
    QCheckBox *ChkProduttori = nullptr;
    QCheckBox *ChkClienti = nullptr;
    QCheckBox *ChkFornitori = nullptr;
    QCheckBox *ChkSansifici = nullptr;
    QLineEdit *TxtPercorsoEsporta = nullptr;
    QPushButton *CmdSfogliaEsporta = nullptr;
    QPushButton *CmdEsporta = nullptr;
    QPushButton *CmdParametriContabilita = nullptr;
};
