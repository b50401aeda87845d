/*
 * Lets chosen columns of a block-read grid be changed one cell at a time, with no pending state.
 * setData turns the view's value into the one to store, takes the row's key from column 0 and
 * calls the write callback; only if that accepts is the source told that the row changed.
 */
#include "foundation/ui/ModelloSorgenteModificabile.h"

ModelloSorgenteModificabile::ModelloSorgenteModificabile(db::DataSource *sorgente, Scrivi scrivi,
                                                         QObject *parent)
    : db::DataSourceModel(sorgente, parent)
    , m_scrivi(std::move(scrivi))
{}

void ModelloSorgenteModificabile::setModificabili(const QSet<int> &colonne, const QSet<int> &spunte)
{
    // No signal goes out here, so a view already showing the grid is not told of the change.
    m_modificabili = colonne;
    m_spunte = spunte;
}

QVariant ModelloSorgenteModificabile::data(const QModelIndex &index, int role) const
{
    if (m_spunte.contains(index.column())) {
        if (role == Qt::CheckStateRole) {
            // Asks the base class directly, since this class returns nothing for a tick column's
            // edit role. A non-zero number or the text "true" in any case is ticked; null is not.
            const QVariant v = db::DataSourceModel::data(index, Qt::EditRole);
            return v.toLongLong() != 0 ||
                           v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                       ? Qt::Checked
                       : Qt::Unchecked;
        }
        // No text is drawn beside the tick box.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
    }
    if (role == Qt::EditRole)
        return db::DataSourceModel::data(index, Qt::DisplayRole);
    return db::DataSourceModel::data(index, role);
}

bool ModelloSorgenteModificabile::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Tick columns are checked against m_modificabili too, so they must be in both sets to be
    // written.
    if (!index.isValid() || !m_modificabili.contains(index.column()) || !m_scrivi)
        return false;
    QVariant valore;
    if (m_spunte.contains(index.column())) {
        if (role != Qt::CheckStateRole)
            return false;
        // Qt::Checked is 2, so the state is mapped to 1 or 0 rather than stored as it comes.
        valore = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role == Qt::EditRole) {
        valore = value;
    } else {
        return false;
    }
    const QVariant chiave = db::DataSourceModel::data(this->index(index.row(), 0), Qt::EditRole);
    if (!m_scrivi(chiave, index.column(), valore))
        return false;
    // The grid reads the row again, as stored.
    source()->rowChanged(index.row());
    return true;
}

Qt::ItemFlags ModelloSorgenteModificabile::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = db::DataSourceModel::flags(index);
    if (m_spunte.contains(index.column()))
        f |= Qt::ItemIsUserCheckable;
    else if (m_modificabili.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}
