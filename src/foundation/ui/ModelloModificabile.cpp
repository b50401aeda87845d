/*
 * Holds a small table in memory and keeps the user's edits to one row back until they are written.
 * setData marks that row in m_sospesa and saves its earlier state in m_originale; scriviInSospeso
 * passes it to the write callback, and annullaInSospeso undoes it. While adding is allowed,
 * rowCount is one more than righe(), the extra line being where a new row starts. setFunzioni has
 * to come before a write or a delete, which call straight into the callbacks it stores.
 */
#include "foundation/ui/ModelloModificabile.h"

namespace {

bool vuoto(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Null and empty text are the same to the user.
bool uguali(const QVariant &a, const QVariant &b)
{
    // When either side is empty the values match only if both are, so null against "" is no
    // change.
    if (vuoto(a) || vuoto(b))
        return vuoto(a) && vuoto(b);
    return a == b;
}

} // namespace

ModelloModificabile::ModelloModificabile(QObject *parent)
    : QAbstractTableModel(parent)
{}

void ModelloModificabile::setColonne(std::vector<Colonna> colonne)
{
    beginResetModel();
    m_colonne = std::move(colonne);
    endResetModel();
}

void ModelloModificabile::setFunzioni(Leggi leggi, Scrivi scrivi, Elimina elimina)
{
    m_leggi = std::move(leggi);
    m_scrivi = std::move(scrivi);
    m_elimina = std::move(elimina);
}

void ModelloModificabile::setPermessi(bool modifica, bool aggiunta, bool eliminazione)
{
    // A full reset, because the adding permission changes the number of lines and the other flags
    // depend on these values too.
    beginResetModel();
    m_modifica = modifica;
    m_aggiunta = aggiunta;
    m_eliminazione = eliminazione;
    endResetModel();
}

void ModelloModificabile::ricarica()
{
    // The callback runs before the reset opens, so views keep the old rows while it reads. Without
    // a callback the grid becomes empty.
    std::vector<RigaGriglia> righe;
    if (m_leggi)
        righe = m_leggi();
    beginResetModel();
    m_righe = std::move(righe);
    m_sospesa = -1;
    endResetModel();
}

int ModelloModificabile::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : righe() + (m_aggiunta ? 1 : 0);
}

int ModelloModificabile::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colonne.size());
}

QVariant ModelloModificabile::data(const QModelIndex &index, int role) const
{
    // The line for a new row has no entry in m_righe, so it must be answered before the lookup
    // below.
    if (!index.isValid() || index.row() >= righe())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariantList &valori = m_righe[size_t(index.row())].valori;
    return index.column() < valori.size() ? valori[index.column()] : QVariant();
}

Qt::ItemFlags ModelloModificabile::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A row begun but not stored still has id 0 and follows the adding permission, so it can be
    // completed even where stored rows may not be changed.
    const bool nuova = index.row() >= righe() || m_righe[size_t(index.row())].id == 0;
    const bool scrivibile = nuova ? m_aggiunta : m_modifica;
    if (scrivibile && m_colonne[size_t(index.column())].modificabile)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModelloModificabile::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? m_colonne[size_t(section)].intestazione
                                                       : QVariant();
    // The row selectors: the line for a new row, and the row being edited.
    if (rigaVuota(section))
        return QStringLiteral("*");
    if (section == m_sospesa)
        return QStringLiteral("\u270E");
    return QString();
}

bool ModelloModificabile::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int r = index.row();
    // One pending row at a time: the grid writes it before the user edits another.
    if (m_sospesa >= 0 && m_sospesa != r)
        return false;
    if (rigaVuota(r)) {
        if (vuoto(value))
            return false;
        // The empty line becomes a new pending row, and a new empty line follows it.
        beginInsertRows({}, r + 1, r + 1);
        RigaGriglia nuova;
        for (int c = 0; c < columnCount(); ++c)
            nuova.valori << QVariant();
        m_righe.push_back(std::move(nuova));
        endInsertRows();
    }
    // Taken only after the insertion, since push_back may move the rows and leave an earlier
    // reference dangling.
    RigaGriglia &riga = m_righe[size_t(r)];
    // The read callback may give fewer values than there are columns; the row is padded so that
    // the cell exists.
    while (riga.valori.size() < columnCount())
        riga.valori << QVariant();
    // Confirming a cell unchanged succeeds without making the row pending.
    if (uguali(riga.valori[index.column()], value))
        return true;
    // Only the first change saves the row, so undoing goes back past all its edits.
    if (m_sospesa < 0) {
        m_originale = riga;
        m_sospesa = r;
    }
    riga.valori[index.column()] = value;
    segnaRiga(r);
    return true;
}

EsitoScheda ModelloModificabile::scriviInSospeso()
{
    EsitoScheda esito;
    esito.ok = true;
    if (m_sospesa < 0)
        return esito;
    const int r = m_sospesa;
    // The callback works on a copy, so whatever it alters is kept only when the write succeeds.
    RigaGriglia riga = m_righe[size_t(r)];
    esito = m_scrivi(riga);
    if (!esito.ok)
        return esito;
    m_righe[size_t(r)] = std::move(riga);
    // Cleared before the signal, because headerData reads m_sospesa to choose the row's mark.
    m_sospesa = -1;
    segnaRiga(r);
    return esito;
}

void ModelloModificabile::annullaInSospeso()
{
    if (m_sospesa < 0)
        return;
    const int r = m_sospesa;
    m_sospesa = -1;
    if (m_righe[size_t(r)].id == 0) {
        // A new row not written: the line it began on is the empty line again.
        beginRemoveRows({}, r + 1, r + 1);
        m_righe.erase(m_righe.begin() + r);
        endRemoveRows();
        segnaRiga(r);
        return;
    }
    m_righe[size_t(r)] = m_originale;
    segnaRiga(r);
}

EsitoEliminazione ModelloModificabile::elimina(int r)
{
    EsitoEliminazione esito;
    esito.ok = true;
    if (r < 0 || r >= righe())
        return esito;
    // A new row that was never written has nothing stored to delete, so dropping it is enough and
    // the callback is not called.
    if (r == m_sospesa && m_righe[size_t(r)].id == 0) {
        annullaInSospeso();
        return esito;
    }
    esito = m_elimina(m_righe[size_t(r)]);
    if (!esito.ok)
        return esito;
    beginRemoveRows({}, r, r);
    m_righe.erase(m_righe.begin() + r);
    // The pending index follows its row: with row 5 pending, deleting row 2 makes it 4.
    if (m_sospesa == r)
        m_sospesa = -1;
    else if (m_sospesa > r)
        --m_sospesa;
    endRemoveRows();
    return esito;
}

void ModelloModificabile::segnaRiga(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    Q_EMIT dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1)));
    Q_EMIT headerDataChanged(Qt::Vertical, r, r);
}
