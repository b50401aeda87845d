#pragma once

#include <QDialog>

class CasellaSoggetto;
class QLabel;
class QPushButton;
class QTableView;
namespace db {
class DataSource;
class DataSourceModel;
} // namespace db

// A supplier's statement in both his roles, shown in a read-only grid and printed from the
// grid's preview. The supplier field is cleared on entering; Enter or Tab builds the statement
// of the supplier the list stands on.
class FrmProspettoForProd : public QDialog
{
    Q_OBJECT
public:
    explicit FrmProspettoForProd(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLabel *LblTipo = nullptr;
    CasellaSoggetto *TxtFornitore = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QPushButton *CmdChiudi = nullptr;
    db::DataSource *DsProspettoForProd = nullptr;

    // Builds the statement of supplier `codice` with his linked producer `collegato`.
    void CaricaProspetto(qint64 codice, qint64 collegato);
    void CmdStampa_Click();

private:
    void scegli();

    db::DataSourceModel *m_modello = nullptr;
    QString m_fornitore; // code and name of the supplier of the statement shown
};
