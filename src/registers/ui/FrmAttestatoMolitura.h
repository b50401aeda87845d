#pragma once

#include "printing/ui/FinestraStampa.h"
#include "registers/AttestatoMolitura.h"

class QLineEdit;

// "Attestato di Molitura": the milling certificates of a producer range for the invoices of a
// period. Each producer field holds a code followed by the producer's name; 0 means no bound.
// " Stampa " (F12) prints and closes the window, "Anteprima " (F11) previews.
class FrmAttestatoMolitura : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmAttestatoMolitura(QWidget *parent = nullptr);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTO = nullptr;
    QLineEdit *txtDalProduttore = nullptr;
    QLineEdit *txtAlProduttore = nullptr;

    // Leaving a producer field: 0 or no number is the placeholder; a code shows its producer;
    // a code that no producer has gives the placeholder back and keeps the focus in the field.
    void convalida(QLineEdit *campo);
    AttestatoMolitura::Scelta scelta() const;

protected:
    bool esegui(bool anteprima) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
