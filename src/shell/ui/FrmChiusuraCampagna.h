#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The prompt in front of the season close: the close password, then the close window.
class FrmInputPassword : public QDialog
{
    Q_OBJECT
public:
    explicit FrmInputPassword(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtPassword = nullptr;
    QPushButton *CmdOk = nullptr;

    void CmdOk_Click();

protected:
    void showEvent(QShowEvent *evento) override;
};

// The season close: a warning, "&SI" closes the current season and opens the next one.
class FrmChiusuraCampagna : public QDialog
{
    Q_OBJECT
public:
    explicit FrmChiusuraCampagna(QWidget *parent = nullptr);

    QPushButton *CmdSI = nullptr;
    QPushButton *CmdNO = nullptr;
    QProgressBar *Avanzamento = nullptr;

    void CmdSI_Click();
};

// "Allinea Totali Documenti": the realignment, its list of documents and its final message.
namespace ComandoAllineaTotali {
void Esegui(QWidget *principale, const QString &argomento);
}
