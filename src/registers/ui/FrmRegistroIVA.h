#pragma once

#include "printing/ui/FinestraStampa.h"

class QLineEdit;
class QRadioButton;

// "Registro IVA": the purchase or sales VAT register of a span of days, printed (" Stampa ")
// or previewed (" Anteprima ") as text, portrait.
class FrmRegistroIVA : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmRegistroIVA(QWidget *parent = nullptr);

    QRadioButton *OptAcquisti = nullptr;
    QRadioButton *OptVendite = nullptr;
    QLineEdit *TxtDallaData = nullptr;
    QLineEdit *TxtAllaData = nullptr;

protected:
    bool esegui(bool anteprima) override;
};
