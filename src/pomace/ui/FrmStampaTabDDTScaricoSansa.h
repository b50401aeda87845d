#pragma once

#include "printing/ui/FinestraStampa.h"

class CasellaSoggetto;
class QLineEdit;

// " Stampa Riepilogo DDT scarico sansa": the listing of the pomace sold to one plant or all
// over a range of dates, printed or previewed. The plant field takes a code or the start of a
// name, with the list of the plants it matches under it while it has the focus; Up and Down
// move in the list and put "*" in the field; leaving it takes the plant the list stands on
// (left empty: every plant).
class FrmStampaTabDDTScaricoSansa : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaTabDDTScaricoSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The plant field left: empty, every plant; otherwise the plant the list stands on, or the
    // typed text kept when the list stands on none.
    void txtcodice_Validate();

    CasellaSoggetto *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr, *TxtDataFrom = nullptr, *TxtDataTo = nullptr;

protected:
    bool esegui(bool anteprima) override;

private:
    bool m_spostato = false; // the list was moved since the field was last left
};
