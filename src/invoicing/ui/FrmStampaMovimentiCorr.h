#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// " Stampa Corrispettivi": the fees agreed at intake for the lots of a period, of all producers
// or one, printed ("Stampa ", F12: closes after the print) or previewed (" Anteprima", F11).
class FrmStampaMovimentiCorr : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampaMovimentiCorr(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QComboBox *CmbProduttore = nullptr;
    QLineEdit *TxtDataFrom = nullptr, *TxtDataTo = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdAnteprima = nullptr, *CmdChiudi = nullptr;

    void CmdStampa_Click();
    void CmdAnteprima_Click();
    // Builds and sends the listing; true when it was produced.
    bool InviaTabulato(bool anteprima);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool controllo();
};
