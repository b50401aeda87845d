#pragma once

#include "printing/ui/FinestraStampa.h"
#include "registers/ElencoMovimenti.h"

class AvanzamentoStampa;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

// " Stampa Movimenti": the list of olive lots of a period, chosen by date, producer range,
// province, organic and cold milling, in one of three layouts, as one listing or producer by
// producer. "Stampa " (F12) prints and closes the window, " Anteprima" (F11) previews.
class FrmStampaMovimenti : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmStampaMovimenti(QWidget *parent = nullptr);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QRadioButton *OptDataMolitura = nullptr;
    QRadioButton *OptDataCaricoOlive = nullptr;
    QLineEdit *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QLineEdit *TxtCodice2 = nullptr;
    QLineEdit *TxtRagioneS2 = nullptr;
    QLineEdit *TxtProvProduzione = nullptr;
    QComboBox *CmbOrdina = nullptr;
    QRadioButton *OptStandard = nullptr;
    QRadioButton *OptRidotta = nullptr;
    QRadioButton *OptTracciabilita = nullptr;
    QCheckBox *ChkSoloBio = nullptr;
    QCheckBox *ChkSoloMF = nullptr;
    QCheckBox *ChkTotaliProduttore = nullptr;
    QCheckBox *ChkSaltoPagina = nullptr;
    AvanzamentoStampa *Bar1 = nullptr;

    // The window's choices as one value.
    ElencoMovimenti::Scelta scelta() const;

protected:
    bool esegui(bool anteprima) override;

private:
    // Leaving a code field: empty is the placeholder ("*"), a code shows its producer.
    void convalida(QLineEdit *codice, QLineEdit *nome, const QString &segnaposto);
};
