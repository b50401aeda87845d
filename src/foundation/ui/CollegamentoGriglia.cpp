/*
 * Keeps the current row of a table view and that of a data source equal. A move in the grid
 * reaches the source through cambioSelezione, and a move or refresh of the source reaches the grid
 * through selezionaCorrente. Both share m_inCorso, so that the signal raised by one side's change
 * is not taken as a new move by the other.
 */
#include "foundation/ui/CollegamentoGriglia.h"

#include "foundation/Intestazioni.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/Misure.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

CollegamentoGriglia::CollegamentoGriglia(QTableView *griglia, db::DataSource *sorgente)
    : QObject(griglia)
    , m_griglia(griglia)
    , m_sorgente(sorgente)
    , m_modello(new db::DataSourceModel(sorgente, griglia))
{
    // A field without a heading of the window's own is headed in words, never cut.
    m_modello->setHeaderRule(&Intestazioni::leggibile);
    griglia->setModel(m_modello);
    Misure::mantieniIntestazioniIntere(griglia);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // No sort until a heading is clicked: the record source's own order first.
    griglia->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator, which is why the indicator is
    // cleared first.
    griglia->setSortingEnabled(true);

    // setModel gives the view a new selection model, so this connection has to follow it.
    connect(griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &corrente) { cambioSelezione(corrente.row()); });
    connect(sorgente, &db::DataSource::currentRowChanged, this,
            &CollegamentoGriglia::selezionaCorrente);
    // The model resets on the same signal, before this (it was connected first).
    connect(sorgente, &db::DataSource::refreshed, this, &CollegamentoGriglia::selezionaCorrente);
    selezionaCorrente();
}

void CollegamentoGriglia::cambioSelezione(int riga)
{
    if (m_inCorso || riga < 0 || riga == m_sorgente->currentRow())
        return;
    m_inCorso = true;
    m_sorgente->setCurrentRow(riga);
    m_inCorso = false;
}

void CollegamentoGriglia::selezionaCorrente()
{
    if (m_inCorso)
        return;
    m_inCorso = true;
    const int riga = m_sorgente->currentRow();
    QItemSelectionModel *selezione = m_griglia->selectionModel();
    if (riga < 0) {
        selezione->clear();
    } else {
        // The user's column is kept; with no current cell column() is -1, and column 0 is taken.
        const QModelIndex indice =
            m_modello->index(riga, std::max(0, m_griglia->currentIndex().column()));
        selezione->setCurrentIndex(indice,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_griglia->scrollTo(indice);
    }
    m_inCorso = false;
}
