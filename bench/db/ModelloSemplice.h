#pragma once

#include "Confronto.h"

#include <QAbstractTableModel>
#include <vector>

// The plain model a grid's model is measured beside: every row of a query read up front with the
// raw SQLite API into memory, cells handed out from there.
class ModelloSemplice : public QAbstractTableModel
{
public:
    ModelloSemplice(sqlite3 *db, const char *sql)
    {
        bench::QueryGrezza q(db, sql);
        m_colonne = q.columnCount();
        while (q.next())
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
