#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The milling fees the lots would earn at the type-A price beside those taken by hand: the
// season's totals on opening, a period's on "Aggiorna".
class FrmStatisticheCorrispettivi : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStatisticheCorrispettivi(QWidget *parent = nullptr);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTO = nullptr;
    QLineEdit *TxtTotCorrispettivo = nullptr;
    QLineEdit *TxtTotCorrispettivoIncassato = nullptr;
    QLineEdit *TxtTotMolenda = nullptr;
    QLineEdit *TxtTotOlioTrattenuto = nullptr;
    QPushButton *CmdAggiorna = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    // The totals of the typed period; an invalid date is refused and the last totals stay.
    void CmdAggiorna_Click();

private:
    void mostra(const QDate &dal, const QDate &al);
};
