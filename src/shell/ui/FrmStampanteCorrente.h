#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QPushButton;

// The printer of the next print (" SELEZIONA STAMPANTE IN USO"): the installed printers (the
// printer service, in the system's order) and the current one; "&OK" makes the text of the
// box StampanteCorrente, as typed (a name no printer has leaves the print on the printer
// selected before).
class FrmStampanteCorrente : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStampanteCorrente(QWidget *parent = nullptr);

    // For a window that prints: shows the chooser modally and returns the printer chosen with
    // "&OK" (also left in GLOBALI::stato().StampanteCorrente), or nothing when it was closed.
    static std::optional<QString> Scegli(QWidget *parent);

    QComboBox *CmbStampante = nullptr;
    QPushButton *SSCommand1 = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    const std::optional<QString> &scelta() const { return m_scelta; }

    void SSCommand1_Click();

private:
    std::optional<QString> m_scelta;
};
