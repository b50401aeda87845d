#pragma once

#include "printing/ui/FinestraStampa.h"

// Prints the milling appointments of a period; it binds no keys and stays open after a print.
class FrmStampaImpegni : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaImpegni(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;

protected:
    bool esegui(bool anteprima) override;
};
