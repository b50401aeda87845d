#pragma once

#include "printing/ui/FinestraStampa.h"

class QCheckBox;
class QLineEdit;

// " Trasmissione Dati Giornaliera": the daily activity sheet of one milling day, with the
// electricity line and, after a print, the day's movement list on request. No function keys.
class FrmTrasmissioneGiornaliera : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmTrasmissioneGiornaliera(QWidget *parent = nullptr);

    QLineEdit *Txtdata = nullptr;
    QCheckBox *ChkStampaConsumo = nullptr;
    QCheckBox *ChkStampaMovimenti = nullptr;

protected:
    bool esegui(bool anteprima) override;
};
