#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QPushButton;

// The printer set-up: the printer and the print way of each of the five print categories of
// Stampanti.ini, the page set-up of a printer, and the per-document settings of a category.
class FrmStampanti : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Righe = 5;

    // The window as the program opens it: the print state's StampanteCorrente becomes the
    // program's current printer; with no printer installed the user is told and there is no
    // window (nullptr).
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    explicit FrmStampanti(QWidget *parent = nullptr);

    std::array<QComboBox *, Righe> CmbStampante{};
    std::array<QComboBox *, Righe> CmbTipoStampa{};
    std::array<QPushButton *, Righe> CmdProprieta{};
    std::array<QPushButton *, Righe> CmdPersonalizza{};
    QPushButton *SSCommand1 = nullptr; // "&Salva Impostazioni"
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    void CmdProprieta_Click(int riga);
    void CmdPersonalizza_Click(int riga);
    void SSCommand1_Click();
    void CMBGUIDA_Click();

private:
    void carica();
};
