/*
 * Turns typed text, key presses and clicks into statements or row moves on the data source shown
 * by the grid. Statements run through apriStatemento, which connects to the open archive, stands
 * on the first row and lays the columns out again. Searches, keyboard moves and clicks on another
 * row pass chiedi first, and its refusal leaves the rows as they were; posiziona skips that
 * question. The data source holds the current row, and its currentRowChanged signal sends the new
 * key to the window. setStatementi only stores its argument, so it must come before the first
 * search.
 */
#include "foundation/ui/ElencoRicerca.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/Misure.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

ElencoRicerca::ElencoRicerca(QWidget *parent)
    : QWidget(parent)
    , m_casella(new QLineEdit(this))
    , m_griglia(new QTableView(this))
    , m_sorgente(new db::DataSource(this))
{
    m_casella->setObjectName(QStringLiteral("TxtRicerca"));
    m_griglia->setObjectName(QStringLiteral("GrigliaRicerca"));
    m_sorgente->setObjectName(QStringLiteral("DataRicerca"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_casella);
    layout->addWidget(m_griglia, 1);

    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font: a 16 pixel font gives rows of 22. eventFilter divides the
    // viewport by this same height to size a page.
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    m_collegamento = new CollegamentoGriglia(m_griglia, m_sorgente);
    // A heading gives the window's own order (a statement), not a sort of the rows in hand.
    m_griglia->setSortingEnabled(false);
    // The header emits sectionClicked only while its sections are clickable, whatever the sorting
    // setting.
    m_griglia->horizontalHeader()->setSectionsClickable(true);
    connect(m_griglia->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ElencoRicerca::clicIntestazione);

    connect(m_sorgente, &db::DataSource::currentRowChanged, this,
            [this] { Q_EMIT rigaCorrenteCambiata(chiaveCorrente()); });
    Guardia::collega(m_casella, &QLineEdit::textChanged, this, &ElencoRicerca::testoCambiato,
                     QStringLiteral("TxtRicerca_Change"));

    m_casella->installEventFilter(this);
    m_griglia->installEventFilter(this);
    // A table view receives keys itself but mouse presses through its viewport, so eventFilter
    // needs to watch both objects.
    m_griglia->viewport()->installEventFilter(this);

    // The rows are read from the open archive; when it closes the list lets go of it.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &ElencoRicerca::chiudiSorgente);
}

// The connection is taken away before the refresh, so that the refresh cannot read again through
// the closing archive.
void ElencoRicerca::chiudiSorgente()
{
    m_sorgente->setDatabase(nullptr);
    m_sorgente->refresh();
}

void ElencoRicerca::setStatementi(const StatementiRicerca &statementi)
{
    m_statementi = statementi;
}

// The name is kept twice: here for chiaveCorrente and posiziona, and in the data source for its
// own use of the key.
void ElencoRicerca::setCampoChiave(const QString &campo)
{
    m_campoChiave = campo;
    m_sorgente->setKeyField(campo);
}

// May be called before or after the first search: with no recordset applicaColonne only computes
// the width, otherwise it rearranges the grid at once.
void ElencoRicerca::setColonne(const QList<QPair<QString, QString>> &colonne)
{
    m_colonne = colonne;
    applicaColonne();
}

namespace {

// A yes/no field as a check box, ticked for any stored value but 0 (true is stored as -1 or 1).
class DelegatoSpunta : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *opzione, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opzione, indice);
        const QVariant v = indice.data(Qt::DisplayRole);
        opzione->features |= QStyleOptionViewItem::HasCheckIndicator;
        // A stored -1 or 1 ticks the box; 0, null and an empty text leave it clear.
        opzione->checkState =
            !v.isNull() && v.toString().trimmed() != QLatin1String("0") && !v.toString().isEmpty()
                ? Qt::Checked
                : Qt::Unchecked;
        // Without this the stored number would be drawn beside the box.
        opzione->text.clear();
    }
};

} // namespace

void ElencoRicerca::setCampiSpunta(const QStringList &campi)
{
    m_campiSpunta = campi;
    applicaColonne();
}

void ElencoRicerca::setCampioni(const QHash<QString, QString> &campioni)
{
    m_campioni = campioni;
    applicaColonne();
}

db::DataSourceModel *ElencoRicerca::modello() const
{
    return m_collegamento->modello();
}

// Also -1 before the first statement, when there is no recordset; formatters set by column
// therefore need a statement to have run.
int ElencoRicerca::colonnaModello(const QString &campo) const
{
    const db::Recordset *rs = m_sorgente->recordset();
    return rs ? rs->fieldIndex(campo) : -1;
}

// Runs after each statement as well as after each setter, because another statement may put the
// same field at another position.
void ElencoRicerca::applicaColonne()
{
    const db::Recordset *rs = m_sorgente->recordset();
    if (m_colonne.isEmpty())
        return;
    // Room for the vertical scroll bar is always counted, so the last column stays whole when the
    // bar appears.
    const int barra =
        m_griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_griglia);
    const int cornice = barra + 2 * m_griglia->frameWidth();
    if (!rs) {
        // No search has run yet: the width comes from the headings and the expected texts,
        // so that the window opens with the list whole.
        int larghezza = m_griglia->verticalHeader()->sizeHint().width() + cornice;
        for (const auto &[campo, intestazione] : std::as_const(m_colonne))
            larghezza += Misure::larghezzaColonna(m_griglia, intestazione, m_campioni.value(campo));
        if (larghezza != m_larghezzaColonne) {
            m_larghezzaColonne = larghezza;
            updateGeometry();
        }
        return;
    }
    // Each listed field shows in its place with its heading; the statement's other fields
    // are hidden.
    QStringList intestazioni;
    for (int i = 0; i < rs->fieldCount(); ++i)
        intestazioni << rs->fieldName(i);
    QHeaderView *testata = m_griglia->horizontalHeader();
    // Everything is hidden first and the listed fields are shown again below, so a field shown for
    // the previous statement cannot linger.
    for (int i = 0; i < rs->fieldCount(); ++i)
        m_griglia->setColumnHidden(i, true);
    // Places are filled from the left, so later moves do not disturb earlier ones. With fields
    // Codice, Nome, Data and the list Data, Nome: Data goes from 2 to 0, which pushes Nome to 2,
    // then Nome goes from 2 to 1 and hidden Codice ends last.
    for (int posto = 0; posto < m_colonne.size(); ++posto) {
        const int colonna = rs->fieldIndex(m_colonne[posto].first);
        if (colonna < 0)
            continue;
        intestazioni[colonna] = m_colonne[posto].second;
        m_griglia->setColumnHidden(colonna, false);
        if (m_campiSpunta.contains(m_colonne[posto].first)) {
            // An existing check box delegate is reused, so repeated searches do not add one each
            // time. The view does not own its delegates; the grid is made the parent so that it
            // frees them.
            if (!dynamic_cast<DelegatoSpunta *>(m_griglia->itemDelegateForColumn(colonna)))
                m_griglia->setItemDelegateForColumn(colonna, new DelegatoSpunta(m_griglia));
        } else if (dynamic_cast<DelegatoSpunta *>(m_griglia->itemDelegateForColumn(colonna))) {
            // Delegates belong to a column number, not to a field: a new statement may put an
            // ordinary field where a yes/no one was.
            m_griglia->setItemDelegateForColumn(colonna, nullptr);
        }
        testata->moveSection(testata->visualIndex(colonna), posto);
    }
    m_collegamento->modello()->setHeaders(intestazioni);
    int larghezza = 0;
    for (const auto &[campo, intestazione] : std::as_const(m_colonne)) {
        Q_UNUSED(intestazione)
        if (const int colonna = rs->fieldIndex(campo); colonna >= 0) {
            Misure::adattaColonna(m_griglia, colonna, m_campioni.value(campo));
            larghezza += m_griglia->columnWidth(colonna);
        }
    }
    larghezza += m_griglia->verticalHeader()->sizeHint().width() + cornice;
    // Layouts are told only of a real change; otherwise each typed letter would trigger a new
    // layout pass.
    if (larghezza != m_larghezzaColonne) {
        m_larghezzaColonne = larghezza;
        updateGeometry();
    }
}

// The columns only widen the base hint: a base of 300 with columns of 420 gives 420, and columns
// of 200 leave 300.
QSize ElencoRicerca::sizeHint() const
{
    const QSize base = QWidget::sizeHint();
    return {std::max(base.width(), m_larghezzaColonne), base.height()};
}

// The header reports the model's column, which moveSection does not alter. If Data is field 2 but
// listed first, a click on it arrives as 2 and is emitted as place 0.
void ElencoRicerca::clicIntestazione(int sezione)
{
    const db::Recordset *rs = m_sorgente->recordset();
    if (!rs)
        return;
    for (int posto = 0; posto < m_colonne.size(); ++posto)
        if (rs->fieldIndex(m_colonne[posto].first) == sezione) {
            Q_EMIT intestazioneCliccata(posto);
            return;
        }
}

void ElencoRicerca::setPrimaDiSpostare(std::function<bool()> controllo)
{
    m_primaDiSpostare = std::move(controllo);
}

// Without a registered check the answer is yes. While the check runs, m_inCorso makes nested calls
// answer yes, so a move that the window makes while settling its detail does not ask a second
// time.
bool ElencoRicerca::chiedi()
{
    if (m_inCorso || !m_primaDiSpostare)
        return true;
    m_inCorso = true;
    const bool ok = m_primaDiSpostare();
    m_inCorso = false;
    return ok;
}

// Does not ask: callers must have passed chiedi already. The columns come last because they are
// matched against the fields of the recordset just opened.
void ElencoRicerca::apriStatemento(const QString &sql, const QVariantList &parametri)
{
    // The connection is the open archive's, never a copy of its owner: the list holds it
    // only while the archive is open (see chiudiSorgente).
    m_sorgente->setDatabase(ConnessioneFinestra());
    m_sorgente->setRecordSource(sql, parametri);
    m_sorgente->refresh(db::DataSource::Keep::FirstRow);
    applicaColonne();
}

// A text change that arrives while the window is being asked runs no search.
void ElencoRicerca::testoCambiato(const QString &testo)
{
    if (m_inCorso)
        return;
    // After a refusal the box must again match the rows on show. With "ro" searched and "ros"
    // typed, "ro" is put back; the blocker keeps that from counting as a new search.
    if (!chiedi()) {
        // The detail could not be settled: the search did not happen.
        const QSignalBlocker blocco(m_casella);
        m_casella->setText(m_testoPrecedente);
        return;
    }
    m_testoPrecedente = testo;
    const StatementoRicerca s = ComponiRicerca(m_statementi, testo);
    apriStatemento(s.sql, s.parametri);
}

// A fixed statement takes precedence over the text. m_testoPrecedente is updated here too, so that
// a later refusal restores the text of this search.
void ElencoRicerca::aggiorna()
{
    if (!chiedi())
        return;
    if (m_fisso) {
        apriStatemento(m_fisso->sql, m_fisso->parametri);
        return;
    }
    const StatementoRicerca s = ComponiRicerca(m_statementi, m_casella->text());
    m_testoPrecedente = m_casella->text();
    apriStatemento(s.sql, s.parametri);
}

void ElencoRicerca::mostraTutti()
{
    if (!chiedi())
        return;
    {
        // Clearing the box with its signals on would enter testoCambiato, which would ask again
        // and run a search of its own.
        const QSignalBlocker blocco(m_casella);
        m_casella->clear();
    }
    m_testoPrecedente.clear();
    apriStatemento(m_statementi.select + m_statementi.tutti, {});
}

// Leaves the box, m_testoPrecedente and m_fisso alone, so the next aggiorna goes back to the fixed
// statement or to the text.
void ElencoRicerca::setStatemento(const QString &sql, const QVariantList &parametri)
{
    if (!chiedi())
        return;
    apriStatemento(sql, parametri);
}

// A refusal returns before anything is stored: the box stays visible and the former statement
// remains in force.
void ElencoRicerca::setStatementoFisso(const QString &sql, const QVariantList &parametri)
{
    if (!chiedi())
        return;
    m_fisso = StatementoRicerca{sql, parametri};
    m_casella->hide();
    apriStatemento(sql, parametri);
}

bool ElencoRicerca::posiziona(const QVariant &chiave)
{
    db::Recordset *rs = m_sorgente->recordset();
    if (!rs || rs->isEmpty() || chiave.isNull())
        return false;
    const int campo = rs->fieldIndex(m_campoChiave);
    if (campo < 0)
        return false;
    // findFirst moves the recordset, not the data source. With row 4 current and the key on row
    // 17, 17 is noted, the recordset goes back to 4, and setCurrentRow(17) then makes the move
    // that the grid sees.
    const int prima = m_sorgente->currentRow();
    const bool trovata =
        rs->findFirst([&](const db::Recordset &r) { return r.value(campo) == chiave; });
    const int riga = rs->position();
    rs->moveTo(prima); // the data source moves itself, so that the grid follows
    if (!trovata)
        return false;
    m_sorgente->setCurrentRow(riga);
    return true;
}

// Returns true only when the row really changed; an empty list, an end already reached and a
// refusal all give false.
bool ElencoRicerca::sposta(int passi)
{
    const int righe = m_sorgente->rowCount();
    if (righe == 0)
        return false;
    const int corrente = m_sorgente->currentRow();
    // With 10 rows, 5 steps from row 7 stop at 9, and one more step gives 9 again, so the window
    // is not asked for a move that cannot happen. With no current row any step leads to row 0.
    const int arrivo = std::clamp(corrente < 0 ? 0 : corrente + passi, 0, righe - 1);
    if (arrivo == corrente)
        return false; // at either end nothing happens
    if (!chiedi())
        return false;
    m_sorgente->setCurrentRow(arrivo);
    return true;
}

bool ElencoRicerca::indietro()
{
    return sposta(-1);
}

bool ElencoRicerca::avanti()
{
    return sposta(1);
}

int ElencoRicerca::righe() const
{
    return m_sorgente->rowCount();
}

QVariant ElencoRicerca::chiaveCorrente() const
{
    return m_sorgente->value(m_campoChiave);
}

bool ElencoRicerca::eventFilter(QObject *oggetto, QEvent *evento)
{
    const auto tipo = evento->type();
    if (tipo == QEvent::KeyPress && (oggetto == m_casella || oggetto == m_griglia)) {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        // A page is the number of whole rows in view: 330 pixels with rows of 22 make 15. The
        // inner max avoids a division by zero, the outer one keeps a page of at least one row in a
        // very low grid.
        const int pagina =
            std::max(1, m_griglia->viewport()->height() /
                            std::max(1, m_griglia->verticalHeader()->defaultSectionSize()));
        int passi = 0;
        switch (tasto->key()) {
        case Qt::Key_Up:
            passi = -1;
            break;
        case Qt::Key_Down:
            passi = 1;
            break;
        case Qt::Key_PageUp:
            passi = -pagina;
            break;
        case Qt::Key_PageDown:
            passi = pagina;
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            // In the box Home and End stay with the text cursor. In the grid a step of the whole
            // row count is enough from anywhere, since sposta clamps it.
            if (oggetto == m_griglia)
                passi = tasto->key() == Qt::Key_Home ? -righe() : righe();
            break;
        default:
            break;
        }
        if (passi != 0) {
            // The box and the grid move the list the same way, asking first.
            Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("Tasto"),
                            [&] { sposta(passi); });
            // The key is consumed even when the move was refused or impossible; passed on, it
            // would let the grid move its own current row unasked.
            return true;
        }
    }
    if ((tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonDblClick) &&
        oggetto == m_griglia->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(evento);
        const int riga = m_griglia->rowAt(int(mouse->position().y()));
        // Clicks below the last row or on the current row change nothing, so they go through
        // without a question.
        if (riga >= 0 && riga != m_sorgente->currentRow()) {
            // Starts as a refusal, so the click is let through only if chiedi has really answered
            // yes.
            bool ok = false;
            Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("Click"),
                            [&] { ok = chiedi(); });
            if (!ok)
                return true; // the detail stays, and so does the list
        }
    }
    // An accepted click continues to the grid, which performs the move itself.
    return QWidget::eventFilter(oggetto, evento);
}
