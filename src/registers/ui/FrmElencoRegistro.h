#pragma once

#include "printing/ui/FinestraStampa.h"
#include "registers/ElenchiRegistri.h"

class QLineEdit;

// The window of the listings of one day or a span (withdrawn oil, olive and oil stock, cold
// millings, oil load, olive-load register): one class, configured by the listing's description
// (its buttons' captions and function keys too) and registered under each listing's name.
class FrmElencoRegistro : public FinestraStampa
{
    Q_OBJECT
public:
    FrmElencoRegistro(ElenchiRegistri::Elenco elenco, QWidget *parent = nullptr);

    ElenchiRegistri::Elenco elenco() const { return m_elenco; }
    // The day, or the first day of the span (TxtData or TxtDataFrom).
    QLineEdit *TxtData = nullptr;
    // The last day of the span (TxtDataTo); nullptr for a one-day listing.
    QLineEdit *TxtDataTo = nullptr;

protected:
    bool esegui(bool anteprima) override;

private:
    ElenchiRegistri::Elenco m_elenco;
};
