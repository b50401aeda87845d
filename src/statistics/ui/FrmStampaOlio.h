#pragma once

#include "printing/ui/FinestraStampa.h"
#include "statistics/TotaliMovimenti.h"

// Prints each producer's olives and oil split by olive kind, or into own and bought olives;
// a print closes the window, a preview leaves it open.
class FrmStampaOlio : public FinestraStampa
{
    Q_OBJECT
public:
    FrmStampaOlio(TotaliMovimenti::Suddivisione suddivisione, QWidget *parent = nullptr);
    static QWidget *CreaTipoOlive(QWidget *principale, const QString &argomento);
    static QWidget *CreaOliveProprieAcquistate(QWidget *principale, const QString &argomento);

protected:
    bool esegui(bool anteprima) override;

private:
    TotaliMovimenti::Suddivisione m_suddivisione;
};
