#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Altri Parametri": further switches of the settings row, the pomace-plant mode among them,
// opened modal from the settings window. Like it, it has no Save button: its fields are
// written when it closes, and only the fields it shows, so the settings window still open
// beneath it keeps its own edits and overwrites none of these.
class FrmParametri_Altri : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmParametri_Altri(QWidget *parent = nullptr);

    QCheckBox *Check9 = nullptr;
    QCheckBox *Check10 = nullptr;
    QCheckBox *Check5 = nullptr;
    QCheckBox *Check4 = nullptr;
    QCheckBox *ChkIVAInclusa2 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check6 = nullptr;
    QCheckBox *Check7 = nullptr;
    QCheckBox *Check8 = nullptr;
    QCheckBox *Check1 = nullptr;
    std::array<QLineEdit *, 3> Text11{};
    QPushButton *CmdChiudi = nullptr;
};
