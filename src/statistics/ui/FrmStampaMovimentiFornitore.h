#pragma once

#include "printing/ui/FinestraStampa.h"
#include "statistics/TotaliMovimenti.h"

#include <optional>

class CasellaSoggetto;

// Prints the olives one supplier sold to each producer over a period of intake dates; a print
// closes the window, a preview leaves it open.
class FrmStampaMovimentiFornitore : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaMovimentiFornitore(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    CasellaSoggetto *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;

    // The supplier the field holds, if any.
    const std::optional<TotaliMovimenti::Fornitore> &fornitore() const { return m_fornitore; }

protected:
    bool esegui(bool anteprima) override;

private:
    // A code in the field that the list holds becomes the chosen supplier; anything else
    // empties the field and the name.
    void convalida();
    void prendiCorrente();

    std::optional<TotaliMovimenti::Fornitore> m_fornitore;
};
