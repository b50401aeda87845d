#pragma once

#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Stampa Differita Ddt Scarico Olio": prints again the stored withdrawal documents of a range
// of dates or numbers, in date and number order, and remembers the last one printed.
class FrmStampaDDTScaricoOLio : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampaDDTScaricoOLio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CmdStampa_Click();

    QRadioButton *OptionData = nullptr;
    QRadioButton *OptionNDDT = nullptr;
    QFrame *FrameDATA = nullptr;
    QFrame *FrameNDDT = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QLineEdit *TxtNDDT_FROM = nullptr;
    QLineEdit *TxtNDDT_TO = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
