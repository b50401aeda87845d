#pragma once

#include "printing/ui/FinestraStampa.h"

class QCheckBox;
class QLineEdit;

// "Registro Acque Reflue": the waste-water register of a period from an opening stock, in full
// or reduced; a print closes the window, a preview leaves it open.
class FrmRegistroAcqueReflue : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmRegistroAcqueReflue(QWidget *parent = nullptr);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTO = nullptr;
    QLineEdit *TxtGiacenzaIniziale = nullptr;
    QCheckBox *ChkStampaRidotta = nullptr;

protected:
    bool esegui(bool anteprima) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
