#pragma once

#include <QObject>
#include <functional>

class QModelIndex;
class QTableView;
class ModelloModificabile;

// Binds a grid (QTableView) to a ModelloModificabile, the way a datasheet works:
// - the user types into a cell to change it, or on the empty last line to begin a new row;
// - leaving a row with edits (another row made current by keys, a click, New) writes it through
//   the model's logic; a refusal shows its message and puts the cursor back on the row, which
//   keeps what was typed;
// - Escape on a row with edits drops them; Delete deletes the current row after the window's
//   question (a refusal shows its message).
// Every heading shows whole (Misure::intestazioniIntere). The window calls concludi() before it
// closes. Every handler runs under the error guard.
// Owned by the grid (parent), so it ends with it.
class CollegamentoModificabile : public QObject
{
    Q_OBJECT
public:
    CollegamentoModificabile(QTableView *griglia, ModelloModificabile *modello);

    ModelloModificabile *modello() const { return m_modello; }

    // The question asked before a row is deleted: true to delete.
    void setDomandaEliminazione(std::function<bool()> domanda) { m_domanda = std::move(domanda); }

    // Writes the pending row, if any: false when it was refused (the message was shown).
    bool concludi();
    // Writes the pending row, then puts the cursor on the empty last line with the focus on the
    // grid. False when the pending row was refused.
    bool nuovaRiga();
    // Asks the window's question and deletes the current row. True when it was deleted.
    bool eliminaCorrente();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void rigaCambiata(const QModelIndex &corrente, const QModelIndex &precedente);
    // The editor of the cell being typed into, when one is open.
    QWidget *editorAperto() const;
    bool mostraRifiuto(bool ok, const QString &messaggio, int icona);

    QTableView *m_griglia;
    ModelloModificabile *m_modello;
    std::function<bool()> m_domanda;
    bool m_inCorso = false; // a move made here, not to be settled again
};
