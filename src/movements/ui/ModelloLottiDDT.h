#pragma once

#include "movements/DDTRitiro.h"

#include <QAbstractTableModel>
#include <vector>

// The withdrawal window's lot list, held in memory: weighing number, milling date, custody,
// the kilograms to draw and the unloading tank. Only the kilograms to draw can be typed, from 0
// to the lot's custody; a value outside that is refused (the message is shown) and the cell
// keeps what it held.
class ModelloLottiDDT : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonna { Pesata, DataMolitura, CDeposito, DaScaricare, Postura, NumeroColonne };

    explicit ModelloLottiDDT(QObject *parent = nullptr);

    void imposta(std::vector<DDTRitiro::Lotto> lotti);
    std::vector<DDTRitiro::Lotto> &lotti() { return m_lotti; }
    const std::vector<DDTRitiro::Lotto> &lotti() const { return m_lotti; }
    // After the window changed the lots' draws or tanks.
    void aggiornato();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void quantitaCambiate();

private:
    std::vector<DDTRitiro::Lotto> m_lotti;
};
