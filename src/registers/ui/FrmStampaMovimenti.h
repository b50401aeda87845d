#pragma once

#include "printing/ui/FinestraStampa.h"
#include "registers/ElencoMovimenti.h"

class AvanzamentoStampa;
class CasellaSoggetto;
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
    CasellaSoggetto *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    CasellaSoggetto *TxtCodice2 = nullptr;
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
    // A producer code field with its search list (a code, a surname, or a surname and a name):
    // an arrow key moves the list and puts "*" in the field with the placeholder name, the list
    // staying where the key left it;
    // Enter moves on; leaving it takes the producer the list stands on.
    void collega(CasellaSoggetto *codice, QLineEdit *nome, const QString &segnaposto);
    // Leaving a code field: empty is "*" with the placeholder name; any other text takes the
    // producer the list stands on; with an empty list both fields keep what they hold.
    void convalida(CasellaSoggetto *codice, QLineEdit *nome, const QString &segnaposto);
};
