#pragma once

#include "registers/ui/FinestraFogli.h"

class QComboBox;

// " Intestazione Registro Provvisorio": the numbered heading sheets of the provisional register,
// RC/CZ or CS, for a range of sheet numbers, previewed (F11) or printed (F12).
class FrmIntestazioneRegistroProvv : public FinestraFogli
{
    Q_OBJECT
public:
    explicit FrmIntestazioneRegistroProvv(QWidget *parent = nullptr);

    QComboBox *CmbTipoRegistro() const { return m_tipo; }

protected:
    bool esegui(bool anteprima) override;

private:
    QComboBox *m_tipo;
};
