/*
 * Keeps table rows in memory as Scheda objects and lets a table view edit them. `carica` fills the
 * rows from the configured statement, and `setData` changes just the row in memory. When the
 * view's current row changes, `cambioRiga` calls `assesta`, which checks, completes and saves the
 * row left behind, or sends the user back to it. The view sees one row more than `righe()` unless
 * the model is change-only, so row numbers coming from the view must be tested against `righe()`
 * before indexing `m_righe`.
 */
#include "foundation/ui/GrigliaModificabile.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <QApplication>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

namespace {

// Used for both display and editing, so an editor opens on the same formatted text the cell shows.
// Null gives an empty cell.
QString testoDi(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
        return Formato::testoNumero(v.toDouble());
    case QMetaType::QDate:
        return Formato::data(v.toDate());
    default:
        return v.toString();
    }
}

} // namespace

GrigliaModificabile::GrigliaModificabile(const ArchivioSchede &archivio, QObject *parent)
    : QAbstractTableModel(parent)
    , m_archivio(archivio)
{
    // The rows belong to the open archive: when it closes they go with it.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        beginResetModel();
        m_righe.clear();
        endResetModel();
    });
}

void GrigliaModificabile::setColonne(const QList<QPair<QString, QString>> &colonne)
{
    beginResetModel();
    m_colonne = colonne;
    endResetModel();
}

void GrigliaModificabile::setStatemento(const QString &sql, const QVariantList &parametri)
{
    m_sql = sql;
    m_parametri = parametri;
}

void GrigliaModificabile::setSoloModifica(bool solo)
{
    beginResetModel();
    m_soloModifica = solo;
    endResetModel();
}

void GrigliaModificabile::setSolaLettura(const QString &campo, bool sola)
{
    m_solaLettura.removeAll(campo);
    if (sola)
        m_solaLettura << campo;
}

void GrigliaModificabile::carica()
{
    db::Database &db = ArchivioAperto::corrente().database();
    // Rows are gathered in a local vector and swapped in at the end: if reading throws, the grid
    // keeps the rows it had.
    std::vector<Scheda> righe;
    db::Statement st(db, m_sql, m_parametri);
    QStringList campi;
    for (int i = 0; i < st.columnCount(); ++i)
        campi << st.columnName(i);
    while (st.next()) {
        Scheda s = m_archivio.nuova();
        s.carica(campi, st.row());
        // Marks the row as stored; otherwise `scarta` and `elimina` would take it for a new line
        // and drop it without touching the database.
        s.setNuova(false);
        righe.push_back(std::move(s));
    }
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// The range test also covers -1 (no current row) and the empty last line, for which `assesta` then
// has nothing to write.
bool GrigliaModificabile::rigaModificata(int r) const
{
    return r >= 0 && r < righe() && (m_righe[size_t(r)].modificata());
}

bool GrigliaModificabile::assesta(int r)
{
    if (!rigaModificata(r))
        return true;
    // Work goes on a copy, which replaces the line once the save succeeds. Each refusal returns
    // earlier and leaves the typed values in place.
    Scheda daScrivere = m_righe[size_t(r)];
    // The check sees the line as typed; the completions go on the copy that is written.
    QString MsgErr;
    Messaggi &messaggi = Messaggi::corrente();
    if (m_opzioni.controllo && !m_opzioni.controllo(daScrivere, MsgErr)) {
        messaggi.mostra({MsgErr, QStringLiteral("Torchivar"), m_opzioni.iconaControllo});
        return false;
    }
    if (m_primaDiScrivere)
        m_primaDiScrivere(daScrivere);
    ArchivioSchede::Opzioni opzioni = m_opzioni;
    // The check has already run on the row as typed, so it is taken out of the options before the
    // completed copy goes to `salva`.
    opzioni.controllo = nullptr;
    const EsitoScheda esito =
        m_archivio.salva(ArchivioAperto::corrente().database(), daScrivere, opzioni);
    if (!esito.ok) {
        messaggi.mostra({esito.messaggio, QStringLiteral("Torchivar"), esito.icona});
        return false;
    }
    m_righe[size_t(r)] = daScrivere;
    // The whole line is refreshed, since the completions may have changed columns other than the
    // one edited.
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    for (const QString &avviso : esito.avvisi)
        messaggi.informazione(avviso);
    Q_EMIT rigaScritta(esito.chiave);
    return true;
}

// A line never written is removed from the model; a stored one is read again from the archive,
// replacing what was typed.
void GrigliaModificabile::scarta(int r)
{
    if (r < 0 || r >= righe())
        return;
    Scheda &s = m_righe[size_t(r)];
    if (s.isNuova()) {
        beginRemoveRows({}, r, r);
        m_righe.erase(m_righe.begin() + r);
        endRemoveRows();
        return;
    }
    if (auto letta = m_archivio.leggi(ArchivioAperto::corrente().database(), s.chiaveLetta()))
        s = *letta;
    else
        s.segnaAllineata();
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
}

bool GrigliaModificabile::elimina(int r, const QString &domanda, const QString &titolo)
{
    if (m_soloModifica || r < 0 || r >= righe())
        return false;
    Messaggi &messaggi = Messaggi::corrente();
    if (m_righe[size_t(r)].isNuova()) {
        scarta(r);
        return true;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    const QVariant chiave = m_righe[size_t(r)].chiaveLetta();
    // Checked before the question, so the user isn't asked to confirm a delete that the references
    // forbid.
    EsitoEliminazione esito = m_archivio.controllaRiferimenti(db, chiave, m_riferimenti);
    if (!esito.ok) {
        messaggi.avviso(esito.messaggio);
        return false;
    }
    if (!messaggi.domanda(domanda, titolo))
        return false;
    // The references are passed again, and a refusal at this point still keeps the line: it leaves
    // the model just after the delete has succeeded.
    esito = m_archivio.elimina(db, chiave, m_riferimenti);
    if (!esito.ok) {
        messaggi.avviso(esito.messaggio);
        return false;
    }
    beginRemoveRows({}, r, r);
    m_righe.erase(m_righe.begin() + r);
    endRemoveRows();
    return true;
}

// --- the grid ---

void GrigliaModificabile::collega(QTableView *griglia, const QString &domandaEliminazione,
                                  const QString &titolo)
{
    m_griglia = griglia;
    griglia->setModel(this);
    griglia->setSelectionBehavior(QAbstractItemView::SelectItems);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    Guardia::collega(griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     [this](const QModelIndex &corrente, const QModelIndex &precedente) {
                         cambioRiga(corrente.row(), precedente.row());
                     });
    m_domandaEliminazione = domandaEliminazione;
    m_titoloEliminazione = titolo;
    griglia->installEventFilter(this);
}

bool GrigliaModificabile::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_griglia && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete &&
        !m_domandaEliminazione.isEmpty() && !m_soloModifica) {
        // (A cell being typed in has the keys itself: the grid sees Delete only outside it.)
        Guardia::esegui(Guardia::dettaglio::nome(m_griglia), QStringLiteral("Elimina"), [this] {
            elimina(m_griglia->currentIndex().row(), m_domandaEliminazione, m_titoloEliminazione);
        });
        // Consumes the key, so the view does not handle Delete as well. With an empty question or
        // in change-only mode the key goes on to the base class.
        return true;
    }
    return QAbstractTableModel::eventFilter(oggetto, evento);
}

// The tests run left to right, so `assesta` is reached just for a real change of row; `precedente`
// is -1 when there was no row before.
void GrigliaModificabile::cambioRiga(int corrente, int precedente)
{
    if (m_inRitorno || precedente < 0 || precedente == corrente || assesta(precedente))
        return;
    // Refused: back to the line, with what was typed. Done once the view has finished its
    // own move, so that the move does not win over the return.
    QTimer::singleShot(0, this, [this, precedente] {
        // The rows may have been reloaded or removed before the timer fires.
        if (!m_griglia || precedente >= rowCount())
            return;
        m_inRitorno = true;
        const int colonna = std::max(0, m_griglia->currentIndex().column());
        m_griglia->setCurrentIndex(index(precedente, colonna));
        m_inRitorno = false;
    });
}

bool GrigliaModificabile::assestaCorrente()
{
    if (!m_griglia)
        return true;
    // A cell being typed in gives its text to the model first.
    QWidget *fuoco = QApplication::focusWidget();
    // commitData is a protected slot of the view, hence the call by name. It passes the editor's
    // text to `setData`, so `assesta` sees the last cell too.
    if (fuoco && fuoco != m_griglia && m_griglia->isAncestorOf(fuoco))
        QMetaObject::invokeMethod(m_griglia, "commitData", Q_ARG(QWidget *, fuoco));
    return assesta(m_griglia->currentIndex().row());
}

// --- the model ---

int GrigliaModificabile::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // With 3 stored rows the view gets 4, and row 3 is the empty line.
    return righe() + (m_soloModifica ? 0 : 1);
}

int GrigliaModificabile::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colonne.size());
}

QVariant GrigliaModificabile::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= righe() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return testoDi(m_righe[size_t(index.row())].valore(m_colonne[index.column()].first));
}

bool GrigliaModificabile::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int r = index.row();
    if (r == righe()) {
        // Typing on the empty last line starts a new row (its key is drawn when written).
        if (value.toString().isEmpty())
            return false;
        // The empty line becomes the row, and a new empty line follows it.
        beginInsertRows({}, r + 1, r + 1);
        // With 3 stored rows, typing on row 3 announces row 4 as inserted: row 3 keeps its index,
        // and so the open editor, while `righe()` becomes 4 and `rowCount` 5.
        m_righe.push_back(m_archivio.nuova());
        endInsertRows();
    }
    m_righe[size_t(r)].imposta(m_colonne[index.column()].first, value);
    Q_EMIT dataChanged(this->index(r, 0), this->index(r, columnCount() - 1));
    return true;
}

Qt::ItemFlags GrigliaModificabile::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A read-only column can still be selected; `setData` consults these flags too, so a write
    // from code is refused as well.
    if (!m_solaLettura.contains(m_colonne[index.column()].first, Qt::CaseInsensitive))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GrigliaModificabile::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Stored rows are numbered from 1; the empty last line shows an asterisk.
    if (orientation == Qt::Vertical)
        return section < righe() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
    return section < m_colonne.size() ? m_colonne[section].second : QVariant();
}
