#pragma once

#include "registries/ui/FrmAnagraficaSoggetti.h"

class QCheckBox;

// The outside customers (" Clienti"), with the "Fornitore" button that makes a supplier of the
// customer on show.
class FrmClientiEsterni : public FrmAnagraficaSoggetti
{
    Q_OBJECT
public:
    explicit FrmClientiEsterni(QWidget *parent = nullptr);

    QPushButton *CmbGeneraFornitore = nullptr;

    // Asks, then writes the new supplier and says its code; a refused write is shown.
    void CmbGeneraFornitore_Click();
};
