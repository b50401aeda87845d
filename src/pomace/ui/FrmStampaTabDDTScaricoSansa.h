#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// " Stampa Riepilogo DDT scarico sansa": the listing of the pomace sold to one plant or all
// over a range of dates, printed or previewed. The plant field takes a code or the start of a
// name (left empty: every plant) and shows the plant chosen when left.
class FrmStampaTabDDTScaricoSansa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampaTabDDTScaricoSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The plant field left: the plant chosen, or the typed text kept when none matches.
    void txtcodice_Validate();
    bool InviaDati(bool anteprima);

    QLineEdit *txtcodice = nullptr, *TxtRagioneS = nullptr, *TxtDataFrom = nullptr,
              *TxtDataTo = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdAnteprima = nullptr, *CmdChiudi = nullptr,
                *CMBGUIDA = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
