/*
 * Turns a line edit into a search box: each change of its text composes a query, the data source
 * runs it, and the rows fill a table in a frame laid over the window. Gaining the focus refills
 * and shows the list, losing it hides the list. The data source's current row is the shared state:
 * keys and clicks move it, its signals bring the table's selection into line, and the field values
 * are read from it. The box fills in nothing itself but emits signals, after the row has moved.
 */
#include "foundation/ui/CasellaSoggetto.h"

#include "foundation/Guardia.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/ConnessioneFinestra.h"

#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

CasellaSoggetto::CasellaSoggetto(const StatementiRicerca &statementi,
                                 const QStringList &intestazioni, const QString &chiave,
                                 QWidget *parent)
    : QLineEdit(parent)
    , m_statementi(statementi)
{
    m_fonte = new db::DataSource(this);
    m_fonte->setKeyField(chiave);
    m_modello = new db::DataSourceModel(m_fonte, this);

    // The frame belongs to the window so that it may stand over the fields below the box.
    FrameRicerca = new QFrame(parent ? parent->window() : this);
    FrameRicerca->setObjectName(QStringLiteral("FrameRicerca"));
    FrameRicerca->setFrameShape(QFrame::Box);
    FrameRicerca->setAutoFillBackground(true);
    DBGrid2 = new QTableView(FrameRicerca);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setModel(m_modello);
    // Clicking the list leaves the focus in the box, which keeps the list open.
    DBGrid2->setFocusPolicy(Qt::NoFocus);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid2->verticalHeader()->hide();
    DBGrid2->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(FrameRicerca);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(DBGrid2);
    FrameRicerca->resize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 34,
                         fontMetrics().height() * 10);
    FrameRicerca->hide();

    const int mostrate = int(intestazioni.size());
    // Runs after each refresh because the columns come with the statement's result. With 2
    // headings and 4 columns, columns 2 and 3 are hidden and get empty titles, yet their values
    // can still be read through valore().
    connect(m_fonte, &db::DataSource::refreshed, this, [this, intestazioni, mostrate] {
        for (int c = 0; c < m_modello->columnCount(); ++c)
            DBGrid2->setColumnHidden(c, c >= mostrate);
        QStringList titoli = intestazioni;
        for (int c = mostrate; c < m_modello->columnCount(); ++c)
            titoli << QString();
        m_modello->setHeaders(titoli);
        if (m_fonte->rowCount() > 0)
            DBGrid2->selectRow(m_fonte->currentRow());
    });
    connect(m_fonte, &db::DataSource::currentRowChanged, this, [this](int riga) {
        if (riga >= 0)
            DBGrid2->selectRow(riga);
    });
    Guardia::collega(DBGrid2, &QTableView::clicked, this,
                     [this](const QModelIndex &i) { m_fonte->setCurrentRow(i.row()); });
    // The row is made current before the signal, so a listener that calls valore() reads the row
    // that was double-clicked.
    Guardia::collega(DBGrid2, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        m_fonte->setCurrentRow(i.row());
        Q_EMIT doppioClic();
    });
    // textChanged also fires when the program sets the text, so a window that fills in the code
    // runs the search again too.
    Guardia::collega(this, &QLineEdit::textChanged, this,
                     [this](const QString &testo) { filtra(testo); });
}

void CasellaSoggetto::filtra(const QString &testo)
{
    // The connection is taken at the first search, so the box can be built before its window has
    // one.
    if (!m_fonte->database())
        m_fonte->setDatabase(ConnessioneFinestra());
    const StatementoRicerca s = ComponiRicerca(m_statementi, testo);
    // The bound values follow the order of the "?" marks: those of the select first, then those of
    // the text.
    m_fonte->setRecordSource(s.sql, m_parametriSelect + s.parametri);
    m_fonte->refresh();
}

bool CasellaSoggetto::haCorrente() const
{
    return m_fonte->isOpen() && m_fonte->rowCount() > 0 && !m_fonte->isEOF() && !m_fonte->isBOF();
}

QVariant CasellaSoggetto::valore(const QString &campo) const
{
    return haCorrente() ? m_fonte->value(campo) : QVariant();
}

int CasellaSoggetto::righe() const
{
    return m_fonte->rowCount();
}

// With a font 16 pixels high the list wants 160 and at least 80. Given 58 free below and 200
// above, it goes above, 160 high, with its top at 40. Given only 50 above, it stays below, 58
// high.
void CasellaSoggetto::mostraElenco()
{
    QWidget *finestra = FrameRicerca->parentWidget();
    if (finestra != this) {
        // Under the box, down to the first button below it (the window's buttons stay in
        // reach); above the box when there is more room there.
        const QPoint sotto = mapTo(finestra, QPoint(2, height() + 2));
        const int sopraBox = mapTo(finestra, QPoint(0, 0)).y() - 2;
        int limite = finestra->height();
        for (const QPushButton *p : finestra->findChildren<QPushButton *>()) {
            // findChildren also returns buttons of dialogs owned by this window; those and the
            // hidden ones must not shorten the list.
            if (!p->isVisible() || p->window() != finestra->window())
                continue;
            const int cima = p->mapTo(finestra, QPoint(0, 0)).y();
            if (cima >= sotto.y())
                limite = std::min(limite, cima - 2);
        }
        // Kept from the first showing only: the frame is resized below, and reading its height
        // again would make the list shrink for good after one tight fit.
        if (m_altezzaElenco <= 0)
            m_altezzaElenco = FrameRicerca->height();
        const int righeMinime = fontMetrics().height() * 5;
        const int spazioSotto = limite - sotto.y();
        if (spazioSotto >= std::min(m_altezzaElenco, righeMinime) || spazioSotto >= sopraBox) {
            FrameRicerca->resize(FrameRicerca->width(),
                                 std::max(righeMinime / 2, std::min(m_altezzaElenco, spazioSotto)));
            FrameRicerca->move(sotto);
        } else {
            const int h = std::min(m_altezzaElenco, sopraBox);
            FrameRicerca->resize(FrameRicerca->width(), h);
            FrameRicerca->move(sotto.x(), sopraBox - h);
        }
    }
    FrameRicerca->show();
    // The frame is a sibling of the window's other widgets, and those created after it would
    // otherwise be painted over it.
    FrameRicerca->raise();
}

void CasellaSoggetto::nascondiElenco()
{
    FrameRicerca->hide();
}

void CasellaSoggetto::sposta(int passo)
{
    // The list stays on its first or last subject rather than leaving them.
    const int riga = m_fonte->currentRow() + passo;
    // On an empty list no row passes this test, so nothing moves.
    if (riga >= 0 && riga < m_fonte->rowCount())
        m_fonte->setCurrentRow(riga);
}

bool CasellaSoggetto::event(QEvent *evento)
{
    // Tab is caught here because QWidget::event uses it to move the focus before keyPressEvent
    // would see it.
    if (m_tabSceglie && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Tab) {
        // Takes the subject, then moves on as Tab does.
        Guardia::esegui(QStringLiteral("CasellaSoggetto"), QStringLiteral("KeyDown"),
                        [this] { Q_EMIT invio(); });
    }
    return QLineEdit::event(evento);
}

void CasellaSoggetto::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        Guardia::esegui(QStringLiteral("CasellaSoggetto"), QStringLiteral("KeyDown"), [this] {
            sposta(-1);
            Q_EMIT spostamento();
        });
        return;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        Guardia::esegui(QStringLiteral("CasellaSoggetto"), QStringLiteral("KeyDown"), [this] {
            sposta(1);
            Q_EMIT spostamento();
        });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Guardia::esegui(QStringLiteral("CasellaSoggetto"), QStringLiteral("KeyDown"),
                        [this] { Q_EMIT invio(); });
        // The key is not passed on, so QLineEdit emits no returnPressed, and the event stays
        // accepted, which keeps Enter from pressing a dialog's default button.
        return;
    default:
        QLineEdit::keyPressEvent(evento);
    }
}

void CasellaSoggetto::focusInEvent(QFocusEvent *evento)
{
    QLineEdit::focusInEvent(evento);
    Guardia::esegui(QStringLiteral("CasellaSoggetto"), QStringLiteral("GotFocus"), [this] {
        if (m_ingresso == Ingresso::Svuota)
            clear();
        else
            selectAll();
        // Called outright because selecting the text, or clearing a box already empty, emits no
        // textChanged, and the list would keep its old rows.
        filtra(m_ingresso == Ingresso::Elenca ? QString() : text());
        mostraElenco();
    });
}

void CasellaSoggetto::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    // A popup of the box itself (its context menu) leaves the list as it is.
    if (evento->reason() == Qt::PopupFocusReason)
        return;
    // Hidden before the signal, so an error in a listener cannot leave the list open.
    nascondiElenco();
    Guardia::esegui(QStringLiteral("CasellaSoggetto"), QStringLiteral("LostFocus"),
                    [this] { Q_EMIT uscita(); });
}
