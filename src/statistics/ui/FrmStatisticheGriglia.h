#pragma once

#include <QDialog>

class QPushButton;
class QTableView;
namespace db {
class DataSource;
class DataSourceModel;
} // namespace db

// A read-only grid over a query of its opener, headed by the query's field names.
class FrmStatistiche_Griglia : public QDialog
{
    Q_OBJECT
public:
    FrmStatistiche_Griglia(const QString &titolo, const QString &sql, QWidget *parent = nullptr);

    QTableView *TDBGrid1 = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    db::DataSource *DataTMP = nullptr;

private:
    db::DataSourceModel *m_modello = nullptr;
};
