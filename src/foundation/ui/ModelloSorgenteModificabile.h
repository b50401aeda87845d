#pragma once

#include "foundation/db/DataSource.h"

#include <QSet>
#include <functional>

// The editable mode of db::DataSourceModel, for grids over tables too large to read whole: the
// rows are still read a block at a time; a cell the user changes goes to the window's write
// callback (one UPDATE of that row, by the key in the record source's first column), and the
// row is read again. The first column is the key and is hidden by the window.
class ModelloSorgenteModificabile : public db::DataSourceModel
{
    Q_OBJECT
public:
    // Writes `valore` into column `colonna` of the row whose key is `chiave`; false when refused
    // (the cell then keeps the stored value).
    using Scrivi = std::function<bool(const QVariant &chiave, int colonna, const QVariant &valore)>;

    ModelloSorgenteModificabile(db::DataSource *sorgente, Scrivi scrivi, QObject *parent = nullptr);

    // Columns the user may change; those of `spunte` show a tick box (stored as 1 or 0).
    void setModificabili(const QSet<int> &colonne, const QSet<int> &spunte = {});

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    Scrivi m_scrivi;
    QSet<int> m_modificabili;
    QSet<int> m_spunte;
};
