#pragma once

#include "registries/ui/FrmAnagraficaSoggetti.h"

class QCheckBox;

// The pomace plants (" Sansifici"), modal. "&Chiudi" hands back the code of the plant shown
// (Anagrafiche::Sansifici); "&Mov." opens the plant's pomace documents.
class FrmSansifici : public FrmAnagraficaSoggetti
{
    Q_OBJECT
public:
    explicit FrmSansifici(QWidget *parent = nullptr);
};
