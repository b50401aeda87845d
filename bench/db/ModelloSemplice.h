#pragma once

#include "Confronto.h"

#include <QAbstractTableModel>
#include <vector>

// The plain model a grid's model is measured beside: the first `righe` rows of a query (the
// rows the grid is going to show) read up front with the raw SQLite API into memory, cells
// handed out from there.
class ModelloSemplice : public QAbstractTableModel
{
public:
    ModelloSemplice(sqlite3 *db, const char *sql, int righe)
    {
        bench::QueryGrezza q(db, sql);
        m_colonne = q.columnCount();
        m_valori.reserve(size_t(std::min(righe, 100000)) * size_t(m_colonne));
        for (int r = 0; r < righe && q.next(); ++r)
            for (int c = 0; c < m_colonne; ++c)
                m_valori.push_back(q.value(c));
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || !m_colonne ? 0 : int(m_valori.size()) / m_colonne;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_colonne;
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_valori[size_t(index.row()) * size_t(m_colonne) + size_t(index.column())];
    }

private:
    int m_colonne = 0;
    std::vector<QVariant> m_valori;
};
