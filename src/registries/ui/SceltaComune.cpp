#include "registries/ui/SceltaComune.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "registries/ElencoComuni.h"

#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>

namespace {

// Lists of thousands of rows of one line each: the views need not measure every row.
void righeUniformi(QAbstractItemView *vista)
{
    if (auto *elenco = qobject_cast<QListView *>(vista))
        elenco->setUniformItemSizes(true);
}

} // namespace

SceltaComune::SceltaComune(QWidget *parent)
    : QComboBox(parent)
    , m_nomi(new QStringListModel(this))
{
    setEditable(true);
    // What the user types is looked up, never added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Sized by a town name's length, not by measuring every name.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
    setMaxVisibleItems(12);
    setModel(m_nomi);
    righeUniformi(view());

    m_completamento = new QCompleter(m_nomi, this);
    m_completamento->setObjectName(QStringLiteral("CompletamentoComuni"));
    m_completamento->setCaseSensitivity(Qt::CaseInsensitive);
    m_completamento->setCompletionMode(QCompleter::PopupCompletion);
    m_completamento->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    m_completamento->setMaxVisibleItems(12);
    setCompleter(m_completamento);
    righeUniformi(m_completamento->popup());

    aggiornaNomi();
}

void SceltaComune::setTesto(const QString &testo)
{
    setCurrentIndex(-1);
    setEditText(testo);
}

void SceltaComune::aggiornaNomi()
{
    auto &elenco = ElencoComuni::corrente();
    const QStringList nomi = elenco.nomi();
    if (elenco.generazione() == m_generazione)
        return;
    m_generazione = elenco.generazione();
    // A new list resets the box: what it shows is put back.
    const QString testo = currentText();
    m_nomi->setStringList(nomi);
    setTesto(testo);
}

void SceltaComune::focusInEvent(QFocusEvent *evento)
{
    QComboBox::focusInEvent(evento);
    // Back from its own list (or from another application): nothing to open again.
    if (evento->reason() == Qt::PopupFocusReason || evento->reason() == Qt::ActiveWindowFocusReason)
        return;
    Guardia::esegui(QStringLiteral("SceltaComune"), QStringLiteral("GotFocus"), [this] {
        aggiornaNomi();
        // The list opens at once on the text already there.
        lineEdit()->selectAll();
        m_completamento->setCompletionPrefix(currentText());
        m_completamento->complete();
    });
}

void SceltaComune::focusOutEvent(QFocusEvent *evento)
{
    QComboBox::focusOutEvent(evento);
    // Its own list opening, or the user switching to another application, is not leaving it.
    if (evento->reason() == Qt::PopupFocusReason ||
        evento->reason() == Qt::ActiveWindowFocusReason || inLista())
        return;
    Guardia::esegui(QStringLiteral("SceltaComune"), QStringLiteral("LostFocus"),
                    [this] { cerca(); });
}

bool SceltaComune::inLista() const
{
    // The drop-down moves the focus into its list while it opens. (The completer's list keeps
    // the focus on the box, and closes before the box is left.)
    const QWidget *lista = QApplication::activePopupWidget();
    return lista && lista == view()->window();
}

void SceltaComune::cerca()
{
    auto &archivio = ArchivioAperto::corrente();
    const QString testo = currentText();
    std::optional<Comuni::Comune> comune;
    if (archivio.aperto() && !testo.trimmed().isEmpty())
        comune = Comuni::PerNome(archivio.database(), testo);
    if (comune)
        Q_EMIT comuneTrovato(*comune);
    else
        Q_EMIT comuneNonTrovato(testo);
}
