#pragma once

#include <QDialog>

class QLineEdit;

// "Registro Corrispettivi": the register of takings of a period, printed or previewed (F12, F11).
class FrmRegistroCorrispettivi : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRegistroCorrispettivi(QWidget *parent = nullptr);

    QLineEdit *TxtDataFrom() const { return m_dal; }
    QLineEdit *TxtDataTo() const { return m_al; }
    void CmdStampa_Click();
    void CmdAnteprima_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QLineEdit *m_dal;
    QLineEdit *m_al;
};
