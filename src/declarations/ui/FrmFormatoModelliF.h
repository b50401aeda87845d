#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <array>

class QLineEdit;
class QPushButton;

// " PERSONALIZZAZIONE FORMATO MODELLI 'F'": the 21 print columns of the processing declaration
// (the one row of `FormatoModelloF`), the standard set, a shift of every column, and the
// alignment test on the "CAT3" printer. What the boxes hold is written when the window closes.
class FrmFormatoModelliF : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmFormatoModelliF(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CmdImpostaStandard_Click();
    void CmdVariazione_Click();
    void CmdTest_Click();

    std::array<QLineEdit *, 21> COLONNA{};
    QPushButton *CmdImpostaStandard = nullptr;
    QPushButton *CmdVariazione = nullptr;
    QPushButton *CmdTest = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;
};
