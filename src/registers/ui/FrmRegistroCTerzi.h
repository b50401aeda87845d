#pragma once

#include "printing/ui/FinestraStampa.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// " Stampa Registro Lavorazione": the register of processing for third parties of one date,
// previewed (F11) or printed (F12); a print that went out may be made definitive, which stores
// its rows under their numbers and moves the proposed number on.
class FrmRegistroCTerzi : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmRegistroCTerzi(QWidget *parent = nullptr);

    QLineEdit *TxtData() const { return m_data; }
    QLineEdit *TxtProg() const { return m_prog; }
    QCheckBox *ChkStampaEstesa() const { return m_estesa; }
    QCheckBox *ChkEscludiFrantoio() const { return m_escludi; }
    QComboBox *CmbSaltoPagina() const { return m_salto; }
    QComboBox *CmbStampaOlioRitirato() const { return m_olio; }

protected:
    bool esegui(bool anteprima) override;

private:
    bool controllo();

    QLineEdit *m_data = nullptr;
    QLineEdit *m_prog = nullptr;
    QCheckBox *m_estesa = nullptr;
    QCheckBox *m_escludi = nullptr;
    QComboBox *m_salto = nullptr;
    QComboBox *m_olio = nullptr;
};
