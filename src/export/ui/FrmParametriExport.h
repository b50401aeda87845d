#pragma once

#include "foundation/ui/FinestraScheda.h"

class QPushButton;

// The accounting parameters: the one row of Parametri_Passepartout, edited in place and written
// when the window closes (no way to discard). An archive whose table has no row gets its empty
// row when the window opens.
class FrmParametriExport : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmParametriExport(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QPushButton *SSCommand1 = nullptr;
    QPushButton *CmdChiudi = nullptr;
};
