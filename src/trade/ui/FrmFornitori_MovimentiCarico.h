#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Movimenti di carico": the intake weighings with their purchase document and supplier, all or
// one supplier's, with the total kilograms and the printed listing. Opened from the menu
// ("VISUALIZZA": every weighing) and, in a pomace plant, from the suppliers' window on a
// supplier's code. It only reads.
class FrmFornitori_MovimentiCarico : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFornitori_MovimentiCarico(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void VisualizzaMovimentiCarico();
    void CmdStampa_Click(bool anteprima = false);

    QCheckBox *ChkFiltroFornitore = nullptr;
    QComboBox *CmbFornitore = nullptr;
    QTableWidget *DBGrid = nullptr;
    QLabel *LblTotale = nullptr;
    QPushButton *CmdStampa = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::optional<qint64> fornitore() const;
};
