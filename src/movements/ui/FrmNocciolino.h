#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Nocciolino": the pits produced in the season, sold and left, computed once at opening.
class FrmNocciolino : public QDialog
{
    Q_OBJECT
public:
    explicit FrmNocciolino(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLabel *LblNocciolinoProdotto = nullptr;
    QLabel *LblNocciolinoVenduto = nullptr;
    QLabel *LblNocciolinoResiduo = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmbDDT = nullptr;
};
