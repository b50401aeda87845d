/*
 * Decides when the pending row of a ModelloModificabile is written, dropped or kept. rigaCambiata
 * writes it when the cursor goes to another row, concludi when its caller asks, and Escape drops
 * it. nuovaRiga leans on rigaCambiata: it moves the cursor, then looks whether a row is still
 * pending. Refusals are told through mostraRifiuto.
 */
#include "foundation/ui/CollegamentoModificabile.h"

#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/ModelloModificabile.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

CollegamentoModificabile::CollegamentoModificabile(QTableView *griglia,
                                                   ModelloModificabile *modello)
    : QObject(griglia)
    , m_griglia(griglia)
    , m_modello(modello)
{
    m_griglia->setModel(m_modello);
    Misure::mantieniIntestazioniIntere(m_griglia);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    m_griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_griglia->installEventFilter(this);
    // Connected after the view's own handler, which hands the open editor's text to the model
    // first: by then the row left holds everything typed.
    Guardia::collega(m_griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                     &CollegamentoModificabile::rigaCambiata,
                     QStringLiteral("Griglia_RowColChange"));
}

// Hands `ok` back unchanged, so that a caller can return the outcome and report a refusal in one
// step.
bool CollegamentoModificabile::mostraRifiuto(bool ok, const QString &messaggio, int icona)
{
    if (ok)
        return true;
    Messaggi::Messaggio m;
    m.testo = messaggio;
    m.icona = Messaggi::Icona(icona);
    Messaggi::corrente().mostra(m);
    return false;
}

void CollegamentoModificabile::rigaCambiata(const QModelIndex &corrente,
                                            const QModelIndex &precedente)
{
    const int sospesa = m_modello->rigaInSospeso();
    // With row 4 pending, a move from 4 to 7 goes on to the write, while a move onto row 4 itself
    // writes nothing.
    if (m_inCorso || sospesa < 0 || corrente.row() == sospesa)
        return;
    const EsitoScheda esito = m_modello->scriviInSospeso();
    if (esito.ok)
        return;
    // Back to the refused row, which keeps what was typed.
    m_inCorso = true;
    // The cursor goes back to the column it left. This raises currentRowChanged again, and
    // m_inCorso makes that nested call return at once. The message waits until the cursor is back
    // in place.
    m_griglia->setCurrentIndex(
        m_modello->index(sospesa, precedente.isValid() ? precedente.column() : 0));
    m_inCorso = false;
    mostraRifiuto(false, esito.messaggio, int(esito.icona));
}

QWidget *CollegamentoModificabile::editorAperto() const
{
    // A cell's editor is a child of the grid's viewport, and has the focus while it is open.
    QWidget *w = QApplication::focusWidget();
    // isAncestorOf is false for the viewport itself, so focus on the grid or its viewport does not
    // count as an open editor.
    return w && m_griglia->viewport()->isAncestorOf(w) ? w : nullptr;
}

bool CollegamentoModificabile::concludi()
{
    // An editor still open hands its text over first.
    if (QWidget *editor = editorAperto()) {
        // commitData and closeEditor are protected slots of the view, hence the calls by name. The
        // text has to be committed before the editor closes, and both before the pending row is
        // written.
        QMetaObject::invokeMethod(m_griglia, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(
            m_griglia, "closeEditor", Q_ARG(QWidget *, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    const EsitoScheda esito = m_modello->scriviInSospeso();
    return mostraRifiuto(esito.ok, esito.messaggio, int(esito.icona));
}

bool CollegamentoModificabile::nuovaRiga()
{
    if (!m_modello->aggiunta())
        return false;
    m_griglia->setFocus(Qt::OtherFocusReason);
    const int colonna = std::max(0, m_griglia->currentIndex().column());
    // Rows run from 0 to righe() - 1, so index righe() is the empty last line: with 5 rows, index
    // 5. The move itself makes rigaCambiata write the row left.
    m_griglia->setCurrentIndex(m_modello->index(m_modello->righe(), colonna));
    // A refused row keeps the cursor.
    return m_modello->rigaInSospeso() < 0;
}

bool CollegamentoModificabile::eliminaCorrente()
{
    if (!m_modello->eliminazione())
        return false;
    const int r = m_griglia->currentIndex().row();
    // The empty last line has index righe() and stops here: with 5 rows, 0 to 4 can be deleted and
    // 5 cannot.
    if (r < 0 || r >= m_modello->righe())
        return false;
    // When no question was set, the row is deleted without asking.
    if (m_domanda && !m_domanda())
        return false;
    const EsitoEliminazione esito = m_modello->elimina(r);
    return mostraRifiuto(esito.ok, esito.messaggio, int(Messaggi::Icona::Esclamazione));
}

bool CollegamentoModificabile::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_griglia && evento->type() == QEvent::KeyPress && !editorAperto()) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Delete) {
            Guardia::esegui(QStringLiteral("Griglia"), QStringLiteral("Elimina"),
                            [this] { eliminaCorrente(); });
            // Consumed even when nothing was deleted: AnyKeyPressed is among the edit triggers,
            // and the key must not go on to the view.
            return true;
        }
        // Escape drops the row's edits (and only then: otherwise it closes the window).
        if (tasto == Qt::Key_Escape && m_modello->rigaInSospeso() >= 0) {
            m_modello->annullaInSospeso();
            return true;
        }
    }
    return QObject::eventFilter(oggetto, evento);
}
