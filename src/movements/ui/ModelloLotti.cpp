/*
 * Feeds the context's lot list to a table view, reading rows from the database only when a cell of
 * their page is asked for. data goes through riga, which loads a missing page by the lots' keys
 * and keeps it in m_pagine. A new list or a new set of columns empties those pages inside a model
 * reset, while a change of the current lot replaces one cached row. Row numbers are positions in
 * the context's list, so the row count and the pages must be renewed together.
 */
#include "movements/ui/ModelloLotti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Parametri.h"
#include "lots/ContestoLotto.h"

namespace {
constexpr int RighePagina = 64;
// As wide as the grid, so that taking a column from it is valid even when a row could not be read.
const QVector<QVariant> RigaVuota(RigheLotti::NumeroColonne);
} // namespace

ModelloLotti::ModelloLotti(ContestoLotto &contesto, QObject *parent)
    : QAbstractTableModel(parent)
    , m_contesto(contesto)
    , m_colonne(RigheLotti::colonne(false, false))
{
    // Read before the first load because RigheLotti::leggi needs it with each page.
    m_presenti = RigheLotti::campiPresenti(contesto.database());
    ricarica();
    connect(&contesto, &ContestoLotto::elencoCambiato, this, &ModelloLotti::ricarica);
    connect(&contesto, &ContestoLotto::lottoCorrenteCambiato, this, &ModelloLotti::rileggiCorrente);
}

void ModelloLotti::impostaColonne(bool frantoio, bool sansificio)
{
    const auto nuove = RigheLotti::colonne(frantoio, sansificio);
    bool uguali = true;
    for (int c = 0; c < RigheLotti::NumeroColonne; ++c)
        uguali = uguali && nuove[size_t(c)].campo == m_colonne[size_t(c)].campo &&
                 nuove[size_t(c)].titolo == m_colonne[size_t(c)].titolo;
    // With the same fields and titles there is no reset, which would cost the view its selection
    // and the cached pages.
    if (uguali)
        return;
    beginResetModel();
    m_colonne = nuove;
    // Cached rows hold their values by column position, so they do not fit the new columns.
    m_pagine.clear();
    endResetModel();
}

void ModelloLotti::ricarica()
{
    beginResetModel();
    // The count is kept in m_righe, not asked of the context at each call, so the view sees it
    // change only within a reset.
    m_righe = m_contesto.conteggio();
    m_pagine.clear();
    // The olive kinds' names, as the settings hold them now.
    const ContestoParametri &p = m_contesto.parametri();
    m_tipoOliveA = FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveA")));
    m_tipoOliveB = FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveB")));
    endResetModel();
}

void ModelloLotti::rileggiCorrente()
{
    const int r = m_contesto.posizione();
    if (r < 0 || r >= m_righe)
        return;
    // A lot written by a user shows its new values at once: its row is read again.
    const auto pagina = m_pagine.find(r / RighePagina);
    // A page not yet loaded needs nothing: it will be read with the new values when it is shown.
    if (pagina == m_pagine.end())
        return;
    // Row 130 is in page 130 / 64 = 2, at place 130 - 128 = 2.
    const int i = r - (r / RighePagina) * RighePagina;
    if (i >= pagina->size())
        return;
    (*pagina)[i] =
        RigheLotti::leggi(m_contesto.database(), {m_contesto.chiave(r)}, m_colonne, m_presenti)
            .value(0, RigaVuota);
    Q_EMIT dataChanged(index(r, 0), index(r, RigheLotti::NumeroColonne - 1));
}

int ModelloLotti::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_righe;
}

int ModelloLotti::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RigheLotti::NumeroColonne;
}

// The reference points into the page cache or to RigaVuota, so it must be used at once and not
// kept across a reset. The cache is mutable because data, which is const, fills it.
const QVector<QVariant> &ModelloLotti::riga(int r) const
{
    const int pagina = r / RighePagina;
    auto it = m_pagine.find(pagina);
    if (it == m_pagine.end()) {
        QVector<qint64> chiavi;
        // The last page may be short: with 150 lots, page 2 covers rows 128 to 149, not up to 191.
        const int fine = std::min(m_righe, (pagina + 1) * RighePagina);
        for (int i = pagina * RighePagina; i < fine; ++i)
            chiavi << m_contesto.chiave(i);
        it = m_pagine.insert(
            pagina, RigheLotti::leggi(m_contesto.database(), chiavi, m_colonne, m_presenti));
    }
    const int i = r - pagina * RighePagina;
    // If fewer rows came back than keys were asked for, the places beyond them show as empty.
    return i < it->size() ? it->at(i) : RigaVuota;
}

QVariant ModelloLotti::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= m_righe)
        return {};
    if (ruolo == Qt::DisplayRole)
        return RigheLotti::testo(indice.column(), riga(indice.row()).at(indice.column()),
                                 m_tipoOliveA, m_tipoOliveB);
    if (ruolo == Qt::TextAlignmentRole) {
        const int c = indice.column();
        // These are column positions, so they must be kept in step with the column order of
        // RigheLotti.
        const bool numero = c == 2 || (c >= 4 && c <= 8) || c == 11;
        return QVariant::fromValue(Qt::AlignVCenter | (numero ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant ModelloLotti::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole || orientamento != Qt::Horizontal || sezione < 0 ||
        sezione >= RigheLotti::NumeroColonne)
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    return m_colonne[size_t(sezione)].titolo;
}
