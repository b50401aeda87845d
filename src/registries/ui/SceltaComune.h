#pragma once

#include <QComboBox>
#include <optional>

#include "registries/Comuni.h"

class QCompleter;
class QStringListModel;

// The town box of the registry windows: an editable drop-down over every town name, completing
// as the user types (a case-insensitive prefix, the list opening at once). When the box is left
// the name is looked up exactly (Comuni::PerNome) and comuneTrovato or comuneNonTrovato is
// signalled; each window fills its dependent fields and moves the focus as it must.
// The names come from the shared list of the open archive (ElencoComuni), read once and read
// again after the towns table is saved.
class SceltaComune : public QComboBox
{
    Q_OBJECT
public:
    explicit SceltaComune(QWidget *parent = nullptr);

    QString testo() const { return currentText(); }
    void setTesto(const QString &testo);

    // The completer over the names (its popup is the list that opens as the user types).
    QCompleter *completamento() const { return m_completamento; }

Q_SIGNALS:
    void comuneTrovato(const Comuni::Comune &comune);
    void comuneNonTrovato(const QString &testo);

protected:
    void focusOutEvent(QFocusEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;

private:
    // Takes the shared list when it has been read again since this box took it.
    void aggiornaNomi();
    void cerca();
    // The focus is in the box's drop-down list.
    bool inLista() const;

    QStringListModel *m_nomi;
    QCompleter *m_completamento;
    int m_generazione = -1;
};
