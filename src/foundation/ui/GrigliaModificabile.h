#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QAbstractTableModel>
#include <QPair>
#include <functional>
#include <vector>

class QTableView;

// An editable grid over the rows of one registry table (the lookup tables: crops, varieties,
// training forms, olive macro-areas, towns), beside the read-only DataSourceModel. Each line
// of the grid is a Scheda; an edit stays in the line until the user leaves it, and the line is
// then written through ArchivioSchede (the window's check first, a new row's key drawn inside
// the write when it has none). A refused write shows its message and keeps the user on the
// line with what was typed. A new row is typed on the empty last line; a row is deleted after
// its references are checked and the window's question is answered Yes.
//
// The rows are read once by `carica` (every field, the statement's order); the model holds no
// statement open. Bind it to its grid with `collega`, which makes leaving a line settle it.
class GrigliaModificabile : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GrigliaModificabile(const ArchivioSchede &archivio, QObject *parent = nullptr);

    const ArchivioSchede &archivio() const { return m_archivio; }

    // The grid's columns: field and heading each.
    void setColonne(const QList<QPair<QString, QString>> &colonne);
    // The statement that lists the rows (from the window's own fixed list).
    void setStatemento(const QString &sql, const QVariantList &parametri = {});
    // The options of each write (check, duplicate policy...).
    void setOpzioni(const ArchivioSchede::Opzioni &opzioni) { m_opzioni = opzioni; }
    // Completes a row before it is written (towns in capitals...).
    void setPrimaDiScrivere(std::function<void(Scheda &)> f) { m_primaDiScrivere = std::move(f); }
    // The fields that name a row, checked before a delete.
    void setRiferimenti(std::vector<Riferimento> riferimenti)
    {
        m_riferimenti = std::move(riferimenti);
    }
    // Change only: no empty last line, no delete.
    void setSoloModifica(bool solo);
    bool soloModifica() const { return m_soloModifica; }
    // Columns the user may not type in (the key shown for reference).
    void setSolaLettura(const QString &campo, bool sola = true);

    // Reads the rows again from the open archive (pending edits are dropped).
    void carica();

    // The stored rows (the empty last line aside).
    int righe() const { return int(m_righe.size()); }
    const Scheda &riga(int r) const { return m_righe[size_t(r)]; }
    bool rigaModificata(int r) const;
    // Writes line `r` when it holds edits: true when written or nothing was pending; on a
    // refusal the message is shown and the line keeps what was typed.
    bool assesta(int r);
    // Drops the edits of line `r` (a new line goes).
    void scarta(int r);
    // The references first (refusal shown), then `domanda` (Yes/No, titled `titolo`), then the
    // delete. A new line not yet written just goes.
    bool elimina(int r, const QString &domanda,
                 const QString &titolo = QStringLiteral("Torchivar"));

    // Makes `griglia` show this model, settle a line when the current line changes (a refusal
    // puts the user back on it) and delete with the Delete key after `domanda`.
    void collega(QTableView *griglia, const QString &domandaEliminazione = {},
                 const QString &titolo = QStringLiteral("Torchivar"));
    // Settles the current line of the bound grid (before Close): false when refused.
    bool assestaCorrente();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

Q_SIGNALS:
    // A line was written, with its key.
    void rigaScritta(const QVariant &chiave);

private:
    void cambioRiga(int corrente, int precedente);

    ArchivioSchede m_archivio;
    QList<QPair<QString, QString>> m_colonne;
    QStringList m_solaLettura;
    QString m_sql;
    QVariantList m_parametri;
    ArchivioSchede::Opzioni m_opzioni;
    std::function<void(Scheda &)> m_primaDiScrivere;
    std::vector<Riferimento> m_riferimenti;
    std::vector<Scheda> m_righe;
    bool m_soloModifica = false;
    QTableView *m_griglia = nullptr;
    QString m_domandaEliminazione;
    QString m_titoloEliminazione;
    bool m_inRitorno = false; // putting the user back on a refused line
};
