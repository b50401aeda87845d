#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// " Stampa Differita Ddt restituzione Sansa": prints again the pomace return documents of a
// range of days, in date and number order; F12 prints, Esc closes. After a run that printed
// the window closes, saying how many documents printed.
class FrmStampaDDTRitiroSansa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampaDDTRitiroSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CmdStampa_Click();

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
