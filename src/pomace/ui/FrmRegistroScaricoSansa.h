#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// " Registro di Scarico della sansa": the pomace discharge register of a range of dates,
// previewed (the window stays) or printed (it closes), as text or through the register tool.
class FrmRegistroScaricoSansa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRegistroScaricoSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    bool InviaReport(bool anteprima);
    void CmdAnteprima_Click();
    void CmdStampa_Click();

    QLineEdit *TxtDataFrom = nullptr, *TxtDataTO = nullptr;
    QPushButton *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr,
                *CMBGUIDA = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
