#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>
#include <vector>

// A row of an editable grid: the archive's id of the row (0 while it is not stored), its key
// when the table has one, and the values of the grid's columns in order.
struct RigaGriglia
{
    qint64 id = 0;
    QVariant chiave;
    QVariantList valori;
};

// The editable counterpart of db::DataSourceModel, for grids the user types into: it holds the
// rows it was given (small tables, read whole) and writes them only through the window's logic.
// At most one row is pending: the one being edited, or a new row begun on the empty last line.
// The pending row is written when the user leaves it (CollegamentoModificabile asks for it); a
// refused write leaves it pending, as typed.
class ModelloModificabile : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Colonna
    {
        QString intestazione;
        bool modificabile = true;
    };
    using Leggi = std::function<std::vector<RigaGriglia>()>;
    // Writes the row (new when its id is 0); on success the row is updated with what was stored.
    using Scrivi = std::function<EsitoScheda(RigaGriglia &riga)>;
    using Elimina = std::function<EsitoEliminazione(const RigaGriglia &riga)>;

    explicit ModelloModificabile(QObject *parent = nullptr);

    void setColonne(std::vector<Colonna> colonne);
    void setFunzioni(Leggi leggi, Scrivi scrivi, Elimina elimina);
    // What the grid allows: changing cells, adding rows on the empty last line, deleting rows.
    void setPermessi(bool modifica, bool aggiunta, bool eliminazione);
    bool aggiunta() const { return m_aggiunta; }
    bool eliminazione() const { return m_eliminazione; }

    // Reads every row again; a pending row is dropped.
    void ricarica();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The rows held (stored and pending), the empty last line aside.
    int righe() const { return int(m_righe.size()); }
    const RigaGriglia &riga(int r) const { return m_righe[size_t(r)]; }
    // The empty last line on which a new row is begun.
    bool rigaVuota(int r) const { return m_aggiunta && r == righe(); }
    // The row with edits not written yet, or -1.
    int rigaInSospeso() const { return m_sospesa; }

    // Writes the pending row (ok when there is none).
    EsitoScheda scriviInSospeso();
    // Drops the pending row's edits (a pending new row goes).
    void annullaInSospeso();
    // Deletes row `r` through the logic (the window has asked its question).
    EsitoEliminazione elimina(int r);

private:
    void segnaRiga(int r);

    std::vector<Colonna> m_colonne;
    std::vector<RigaGriglia> m_righe;
    Leggi m_leggi;
    Scrivi m_scrivi;
    Elimina m_elimina;
    bool m_modifica = true;
    bool m_aggiunta = true;
    bool m_eliminazione = true;
    int m_sospesa = -1;
    RigaGriglia m_originale; // the pending row as it was before its edits
};
