#pragma once

#include "printing/ui/FinestraStampa.h"

class QLineEdit;
class QPushButton;

// "Stampa Terreni": the land that takes the waste water, for every owner ("*") or one owner
// chosen by code; printed ("Stampa ") or previewed (" Anteprima").
class FrmStampaTerreni : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaTerreni(QWidget *parent = nullptr);

    QLineEdit *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QPushButton *CmdTutti = nullptr;

    void CmdTutti_Click();
    // Leaving the code field: empty text is every owner; a code shows its owner's name.
    void txtcodice_Validate();

protected:
    bool esegui(bool anteprima) override;
};
