#pragma once

#include "movements/RigheLotti.h"

#include <QAbstractTableModel>
#include <QHash>

class ContestoLotto;

// The lot desk's grid over the current-lot context's list: one row per listed lot in list
// order, read a page at a time as the grid shows it, so a season of many lots opens at once.
// It follows the context: a new list resets it, a lot read again shows its new values.
class ModelloLotti : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModelloLotti(ContestoLotto &contesto, QObject *parent = nullptr);

    // The columns of the view: the mill's own lots, the pomace-plant mode.
    void impostaColonne(bool frantoio, bool sansificio);
    const RigheLotti::Colonne &colonne() const { return m_colonne; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;

private:
    void ricarica();
    void rileggiCorrente();
    const QVector<QVariant> &riga(int r) const;

    ContestoLotto &m_contesto;
    RigheLotti::Colonne m_colonne;
    QSet<QString> m_presenti;
    QString m_tipoOliveA, m_tipoOliveB;
    int m_righe = 0;
    mutable QHash<int, QVector<QVector<QVariant>>> m_pagine;
};
