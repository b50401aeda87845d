#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QLineEdit>
#include <QVariant>

class QFrame;
class QTableView;
namespace db {
class DataSource;
class DataSourceModel;
} // namespace db

// A subject's code field with its search list: while the field has the focus, a frame under
// it lists the subjects its text matches (the statements of `StatementiRicerca`: a number the
// code, other text the name); Up and Page Up, Down and Page Down move in the list without
// leaving it (then `spostamento`); Enter (and Tab, when asked) and a double click on a row say
// the user took the current subject. What a window does then (fill the code and name, build,
// validate) is its own.
class CasellaSoggetto : public QLineEdit
{
    Q_OBJECT
public:
    // What the field does with its text when it gains the focus.
    enum class Ingresso {
        Seleziona, // selects it, the list showing what it matches
        Svuota,    // empties it, the list showing what the empty text matches
        Elenca,    // selects it, the list showing what the empty text matches (the field shows
                   // a chosen row as a description, not as something to look for)
    };

    // The list shows the first fields of the statements' rows, one per heading of
    // `intestazioni`; `chiave` tells its rows apart.
    CasellaSoggetto(const StatementiRicerca &statementi, const QStringList &intestazioni,
                    const QString &chiave, QWidget *parent = nullptr);

    void setIngresso(Ingresso ingresso) { m_ingresso = ingresso; }
    // Tab takes the current subject, like Enter, instead of moving on.
    void setTabSceglie(bool sceglie) { m_tabSceglie = sceglie; }

    // The statements of the list from now on, with the values bound in order to the "?" of
    // their `select` (such as the owner whose rows the list shows), before those of the text.
    void setStatementi(const StatementiRicerca &statementi, const QVariantList &parametriSelect)
    {
        m_statementi = statementi;
        m_parametriSelect = parametriSelect;
    }

    // Runs the list's statement for `testo`.
    void filtra(const QString &testo);
    // Whether the list stands on a subject, and a field of that subject.
    bool haCorrente() const;
    QVariant valore(const QString &campo) const;
    int righe() const;
    void mostraElenco();
    void nascondiElenco();

    QFrame *FrameRicerca = nullptr;
    QTableView *DBGrid2 = nullptr;
    db::DataSource *fonte() const { return m_fonte; }

Q_SIGNALS:
    // Enter, or Tab when it takes the subject.
    void invio();
    // An arrow or page key moved the list (or found it at its end); the field keeps its text.
    void spostamento();
    // A double click on a row, which the list already stands on.
    void doppioClic();
    // The field lost the focus; the list is already hidden.
    void uscita();

protected:
    bool event(QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    void sposta(int passo);

    StatementiRicerca m_statementi;
    QVariantList m_parametriSelect;
    Ingresso m_ingresso = Ingresso::Seleziona;
    bool m_tabSceglie = false;
    int m_altezzaElenco = 0; // the list's own height, before it is fitted to the window
    db::DataSource *m_fonte = nullptr;
    db::DataSourceModel *m_modello = nullptr;
};
