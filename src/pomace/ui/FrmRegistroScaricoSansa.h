#pragma once

#include "printing/ui/FinestraStampa.h"

class QLineEdit;

// " Registro di Scarico della sansa": the pomace discharge register of a range of dates,
// previewed (the window stays) or printed (it closes), as text or through the register tool.
class FrmRegistroScaricoSansa : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmRegistroScaricoSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom = nullptr, *TxtDataTO = nullptr;

protected:
    bool esegui(bool anteprima) override;
};
