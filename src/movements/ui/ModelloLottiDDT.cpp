/*
 * Keeps the lots of a withdrawal in memory and shows them in a grid where only the quantity to
 * unload can be edited. imposta replaces the whole list within a reset. An edit reaches m_lotti
 * through setData, which reads, rounds and checks it first, then notifies the views and whoever
 * follows quantitaCambiate.
 */
#include "movements/ui/ModelloLottiDDT.h"

#include "foundation/Formato.h"
#include "foundation/Messaggi.h"

ModelloLottiDDT::ModelloLottiDDT(QObject *parent)
    : QAbstractTableModel(parent)
{}

void ModelloLottiDDT::imposta(std::vector<DDTRitiro::Lotto> lotti)
{
    beginResetModel();
    m_lotti = std::move(lotti);
    endResetModel();
}

void ModelloLottiDDT::aggiornato()
{
    // With no rows the last index would be row -1, so nothing is announced.
    if (!m_lotti.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, NumeroColonne - 1));
}

int ModelloLottiDDT::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lotti.size());
}

int ModelloLottiDDT::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant ModelloLottiDDT::data(const QModelIndex &index, int role) const
{
    // Editing gets the same text as display, so the editor opens on the formatted number.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const auto &l = m_lotti[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Pesata:
        return l.numeroPesata;
    case DataMolitura:
        return Formato::data(l.dataMolitura);
    case CDeposito:
        return Formato::testoNumero(l.cdeposito);
    case DaScaricare:
        return Formato::testoNumero(l.daScaricare);
    case Postura:
        // A lot without a place gives an empty cell, not a zero.
        return l.idPosturaScarico ? QVariant(*l.idPosturaScarico) : QVariant();
    default:
        return {};
    }
}

bool ModelloLottiDDT::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != DaScaricare)
        return false;
    auto &l = m_lotti[static_cast<std::size_t>(index.row())];
    const QString testo = value.toString().trimmed();
    // An emptied cell means 0. Text that is not a number becomes -1 below, so it is refused by the
    // same test as a negative quantity.
    const auto letto = testo.isEmpty() ? std::optional<double>(0) : Formato::leggiNumero(testo);
    // Rounding comes before the comparison: with 100 in custody, 100.004 becomes 100 and is
    // accepted, while 100.006 becomes 100.01 and is refused.
    const double q = letto ? Formato::arrotonda(*letto, 2) : -1;
    if (q < 0 || q > l.cdeposito) {
        // A refused value leaves the previous quantity in place and emits no signal.
        Messaggi::corrente().mostra({DDTRitiro::messaggioCellaOltreCustodia()});
        return false;
    }
    l.daScaricare = q;
    // The new quantity is stored before either signal goes out, so listeners that read the lots
    // find it already there.
    Q_EMIT dataChanged(index, index);
    Q_EMIT quantitaCambiate();
    return true;
}

Qt::ItemFlags ModelloLottiDDT::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // This must name the same column that setData accepts, or the grid would open editors whose
    // values are rejected.
    if (index.isValid() && index.column() == DaScaricare)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModelloLottiDDT::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Pesata:
        return QStringLiteral("N° Pesata");
    case DataMolitura:
        return QStringLiteral("Data Molitura");
    case CDeposito:
        return QStringLiteral("C/Deposito");
    case DaScaricare:
        return QStringLiteral("Olio da scaricare");
    case Postura:
        return QStringLiteral("Postura");
    default:
        return {};
    }
}
