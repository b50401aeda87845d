#pragma once

#include "foundation/ui/FinestraScheda.h"

class CollegamentoModificabile;
class ModelloModificabile;
class QComboBox;
class QTableView;

// The monthly yield bands " Genera resa olio automatica": the averages recomputed from the
// lots at every opening, the bands typed into the grid (each month's row written when the
// user leaves it), and `Parametri.ResaCasuale` written when the window closes. No buttons: Esc
// or the close box closes it.
class FrmResaMese : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmResaMese(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QComboBox *CmbResaCasuale = nullptr;
    QTableView *TDBGrid1 = nullptr;
    ModelloModificabile *DataResaMese = nullptr;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    CollegamentoModificabile *m_griglia = nullptr;
};
