#pragma once

#include <QDialog>

class AvanzamentoStampa;
class QComboBox;
class QLineEdit;
class QPushButton;

// " Intestazione Registro Provvisorio": the numbered heading sheets of the provisional register,
// RC/CZ or CS, for a range of sheet numbers, previewed (F11) or printed (F12).
class FrmIntestazioneRegistroProvv : public QDialog
{
    Q_OBJECT
public:
    explicit FrmIntestazioneRegistroProvv(QWidget *parent = nullptr);

    void CmdStampa_Click();
    void CmdAnteprima_Click();
    void CmdGuida_Click();

    QComboBox *CmbTipoRegistro() const { return m_tipo; }
    QLineEdit *PaginaFROM() const { return m_dal; }
    QLineEdit *PaginaTO() const { return m_al; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void stampaIntestazione(bool anteprima);
    void blocca(bool bloccata);

    QComboBox *m_tipo;
    QLineEdit *m_dal;
    QLineEdit *m_al;
    AvanzamentoStampa *m_avanzamento;
    QList<QPushButton *> m_pulsanti;
    bool m_inCorso = false;
};
