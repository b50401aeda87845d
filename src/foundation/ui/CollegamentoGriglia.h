#pragma once

#include <QObject>

class QTableView;

namespace db {
class DataSource;
class DataSourceModel;
} // namespace db

// Binds a grid (QTableView) to a window's data source: the grid shows the data source's rows
// through a DataSourceModel, its selection and the data source's current row follow each other
// both ways (selecting a row moves the data source; moving the data source selects and shows
// the row), and a click on a heading sorts the rows by that column, ascending then descending,
// keeping the current row. After a refresh or a sort the grid selects the current row again.
//
// A column without a heading of the window's own (setHeaders) is headed by its field's name in
// words (Intestazioni::leggibile), and every heading shows whole (Misure::intestazioniIntere).
//
// Owned by the grid (parent), so it ends with it. The model is the grid's: set headers and
// formatters on modello().
class CollegamentoGriglia : public QObject
{
    Q_OBJECT
public:
    CollegamentoGriglia(QTableView *griglia, db::DataSource *sorgente);

    db::DataSourceModel *modello() const { return m_modello; }

private:
    void selezionaCorrente();
    void cambioSelezione(int riga);

    QTableView *m_griglia;
    db::DataSource *m_sorgente;
    db::DataSourceModel *m_modello;
    bool m_inCorso = false; // a change made here, not to be echoed back
};
