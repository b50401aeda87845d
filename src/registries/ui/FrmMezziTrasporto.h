#pragma once

#include "registries/ui/FrmAnagraficaSoggetti.h"

// The transport vehicles (" Archivio Mezzi di Trasporto"): kind and plate, record by record,
// without search box or list; the code cannot be typed.
class FrmMezziTrasporto : public FrmAnagraficaSoggetti
{
    Q_OBJECT
public:
    explicit FrmMezziTrasporto(QWidget *parent = nullptr);

    bool ConvalidaDati() { return true; }
};
