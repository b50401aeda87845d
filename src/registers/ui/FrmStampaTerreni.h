#pragma once

#include "printing/ui/FinestraStampa.h"

class CasellaSoggetto;
class QLineEdit;
class QPushButton;

// "Stampa Terreni": the land that takes the waste water, for every owner ("*") or one owner
// chosen in the code field's search list (a code or the first letters of the name); printed
// ("Stampa ") or previewed (" Anteprima").
class FrmStampaTerreni : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaTerreni(QWidget *parent = nullptr);

    CasellaSoggetto *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QPushButton *CmdTutti = nullptr;

    void CmdTutti_Click();
    // Leaving the code field: empty text is every owner; any other text takes the owner the
    // list stands on; with an empty list the field keeps what it holds.
    void txtcodice_Validate();

protected:
    bool esegui(bool anteprima) override;
};
