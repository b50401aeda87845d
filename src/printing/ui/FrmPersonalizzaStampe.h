#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The per-document print settings of a category: printer, font, orientation, copies, heading
// and graphical layout of the category's own section or of one of its print codes, and the
// layout designer of the graphical print tool on that layout.
class FrmPersonalizzaStampe : public QDialog
{
    Q_OBJECT
public:
    // `categoria` "CAT0", "CAT1", "CAT2" or "CAT4"; `grafica` shows the layout file and the
    // designer button (a category printed "GRAFICA").
    FrmPersonalizzaStampe(const QString &categoria, bool grafica, QWidget *parent = nullptr);

    const QString Categoria;

    // The entries by name; each item's data is its entry ("FATTURA_MOLITURA").
    QComboBox *CmbStampa = nullptr;
    QComboBox *CmbStampante = nullptr;
    QLineEdit *TxtFontName = nullptr;
    QLineEdit *TxtFontSize = nullptr;
    QComboBox *TxtOrientamento = nullptr;
    QLineEdit *TxtNCopie = nullptr;
    QComboBox *CmbIntestazione = nullptr;
    QLabel *LblFileStampaGrafica = nullptr;
    QLineEdit *TxtFileStampaGrafica = nullptr;
    QPushButton *CmdPersonalizza = nullptr;
    QPushButton *CmdApplica = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    // The section of Stampanti.ini that the chosen entry edits.
    QString sezione() const;

    void CmbStampa_Click();
    bool CmdApplica_Click();
    void CmdOK_Click();
    void CmdPersonalizza_Click();
    void CMBGUIDA_Click();
};
