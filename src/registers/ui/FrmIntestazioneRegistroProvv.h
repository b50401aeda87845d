#pragma once

#include "printing/ui/FinestraStampa.h"

class AvanzamentoStampa;
class QComboBox;
class QLineEdit;

// " Intestazione Registro Provvisorio": the numbered heading sheets of the provisional register,
// RC/CZ or CS, for a range of sheet numbers, previewed (F11) or printed (F12).
class FrmIntestazioneRegistroProvv : public FinestraStampa
{
    Q_OBJECT
public:
    explicit FrmIntestazioneRegistroProvv(QWidget *parent = nullptr);

    QComboBox *CmbTipoRegistro() const { return m_tipo; }
    QLineEdit *PaginaFROM() const { return m_dal; }
    QLineEdit *PaginaTO() const { return m_al; }

protected:
    bool esegui(bool anteprima) override;

private:
    QComboBox *m_tipo;
    QLineEdit *m_dal;
    QLineEdit *m_al;
    AvanzamentoStampa *m_avanzamento;
};
