#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataSource;
}

// The parcel list: the land parcels of one owner at a time (a producer, a supplier or an outside
// customer, found by code or by name), with the totals of area and capacity; it opens the
// parcel editor to add or change a parcel and deletes one that nothing names. A modeless child
// of the main window.
class FrmCatasto : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCatasto(QWidget *parent = nullptr);

    // The kind of owner chosen (1 producer, 2 supplier, 3 outside customer; 0 none yet) and the
    // owner's code (0 until one is chosen).
    int tipo() const { return m_tipo; }
    qint64 proprietario() const { return m_proprietario; }

    QComboBox *CmbTipo = nullptr;
    QLabel *LblProdFor = nullptr;
    QLineEdit *TxtProdFor = nullptr;
    QFrame *FrameRicerca = nullptr;
    QTableView *DBGrid2 = nullptr;
    db::DataSource *DataProdFor = nullptr;
    QTableView *TDBGrid1 = nullptr;
    db::DataSource *DataCatasto = nullptr;
    QLabel *LblTotSuperficie = nullptr;
    QLabel *LblTotCapacita = nullptr;
    QPushButton *CmdNuovo = nullptr;
    QPushButton *CmdModifica = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdChiudi = nullptr;

    void CmbTipo_Click();
    void TxtProdFor_GotFocus();
    void TxtProdFor_Change(const QString &testo);
    void TxtProdFor_LostFocus();
    void CmdNuovo_Click();
    void CmdModifica_Click();
    void CmdElimina_Click();
    void CmdChiudi_Click();
    // The totals of the current owner in the footers.
    void CalcolaTotali();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // The kind the drop-down shows: 1, 2 or 3.
    int tipoScelto() const;
    void abilitaPulsanti(bool abilita);
    // After the editor saved parcel `id`: the list again, standing on it, and the totals.
    void dopoEditor(int id);
    void mostraRicerca();
    void spostaProprietari(int passo);
    void lasciaArchivio();

    int m_tipo = 0;
    qint64 m_proprietario = 0;
};
