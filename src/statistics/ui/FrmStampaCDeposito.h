#pragma once

#include "printing/ui/FinestraStampa.h"

// Prints every producer's season totals with his custody oil; a print closes the window, a
// preview leaves it open.
class FrmStampaCDeposito : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaCDeposito(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

protected:
    bool esegui(bool anteprima) override;
};
