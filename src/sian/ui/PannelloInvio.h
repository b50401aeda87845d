#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The send panel of the three SIAN windows: the send date (the working date), the send counter
// (bound by the window to its field of Parametri) and "Esporta".
class PannelloInvio : public QWidget
{
    Q_OBJECT
public:
    explicit PannelloInvio(QWidget *parent = nullptr);

    QLineEdit *TxtDataInvio = nullptr;
    QLineEdit *TxtProgressivoInvio = nullptr;
    QPushButton *CmdEsporta = nullptr;
};
