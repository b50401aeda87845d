#pragma once

#include <QDialog>

class AvanzamentoStampa;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// " Registro Provvisorio": the provisional register of a span of days, type RC, CZ or CS,
// previewed (F11) or printed (F12), provisional or definitive. After a definitive print that
// went out the window offers to store the next order number for the next definitive print.
class FrmRegistroProvvisorio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRegistroProvvisorio(QWidget *parent = nullptr);

    void CmdStampa_Click();
    void CmdAnteprima_Click();
    void CMBGUIDA_Click();

    QComboBox *CmbTipoRegistro() const { return m_tipo; }
    QLineEdit *TxtDataFROM() const { return m_dal; }
    QLineEdit *TxtDataTO() const { return m_al; }
    QLineEdit *TxtNOrdine() const { return m_ordine; }
    QCheckBox *CheckDefinitiva() const { return m_definitiva; }
    int RighePagine() const { return m_righePagine; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void stampaRegistro(bool anteprima);
    void blocca(bool bloccata);

    QComboBox *m_tipo;
    QLineEdit *m_dal;
    QLineEdit *m_al;
    QLineEdit *m_ordine;
    QCheckBox *m_definitiva;
    AvanzamentoStampa *m_avanzamento;
    QList<QPushButton *> m_pulsanti;
    int m_righePagine = 50;
    bool m_inCorso = false;
};
