#pragma once

#include "printing/ui/FinestraStampa.h"

class AvanzamentoStampa;
class QCheckBox;
class QComboBox;
class QLineEdit;

// " Registro Provvisorio": the provisional register of a span of days, type RC, CZ or CS,
// previewed (F11) or printed (F12), provisional or definitive. After a definitive print that
// went out the window offers to store the next order number for the next definitive print.
class FrmRegistroProvvisorio : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmRegistroProvvisorio(QWidget *parent = nullptr);

    QComboBox *CmbTipoRegistro() const { return m_tipo; }
    QLineEdit *TxtDataFROM() const { return m_dal; }
    QLineEdit *TxtDataTO() const { return m_al; }
    QLineEdit *TxtNOrdine() const { return m_ordine; }
    QCheckBox *CheckDefinitiva() const { return m_definitiva; }
    int RighePagine() const { return m_righePagine; }

protected:
    bool esegui(bool anteprima) override;

private:
    QComboBox *m_tipo;
    QLineEdit *m_dal = nullptr;
    QLineEdit *m_al = nullptr;
    QLineEdit *m_ordine;
    QCheckBox *m_definitiva;
    AvanzamentoStampa *m_avanzamento;
    int m_righePagine = 50;
};
