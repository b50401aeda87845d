#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// " Stampa Registro Lavorazione": the register of processing for third parties of one date,
// previewed (F11) or printed (F12); a print that went out may be made definitive, which stores
// its rows under their numbers and moves the proposed number on.
class FrmRegistroCTerzi : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRegistroCTerzi(QWidget *parent = nullptr);

    void CmdStampa_Click();
    void CmdAnteprima_Click();
    void CMBGUIDA_Click();

    QLineEdit *TxtData() const { return m_data; }
    QLineEdit *TxtProg() const { return m_prog; }
    QCheckBox *ChkStampaEstesa() const { return m_estesa; }
    QCheckBox *ChkEscludiFrantoio() const { return m_escludi; }
    QComboBox *CmbSaltoPagina() const { return m_salto; }
    QComboBox *CmbStampaOlioRitirato() const { return m_olio; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    bool controllo();
    void blocca(bool bloccata);

    QLineEdit *m_data;
    QLineEdit *m_prog;
    QCheckBox *m_estesa;
    QCheckBox *m_escludi;
    QComboBox *m_salto;
    QComboBox *m_olio;
    QList<QPushButton *> m_pulsanti;
    bool m_inCorso = false;
};
