/*
 * Joins a search list and a read-only name box into one customer choice. Leaving the code box,
 * double-clicking a row or calling imposta() all end in conferma(), which settles both boxes from
 * the list's current row and then emits confermato. The m_nessuno flag ties the steps together: a
 * confirmation that finds no customer sets it, codice() returns nothing while it is set, and a
 * signalled change of the current row clears it.
 */
#include "invoicing/ui/SceltaCliente.h"

#include "foundation/Guardia.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/ElencoRicerca.h"
#include "invoicing/DocumentiElenco.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

SceltaCliente::SceltaCliente(QWidget *parent)
    : QWidget(parent)
    , m_elenco(new ElencoRicerca(this))
    , m_nome(new QLineEdit(this))
{
    m_elenco->setStatementi(DocumentiElenco::RicercaClienti());
    m_elenco->casella()->setObjectName(QStringLiteral("txtcodice"));
    m_elenco->griglia()->setObjectName(QStringLiteral("DBGrid2"));
    m_nome->setObjectName(QStringLiteral("TxtRagioneS"));
    m_nome->setReadOnly(true);
    // Without focus the name box is skipped by Tab and by clicks.
    m_nome->setFocusPolicy(Qt::NoFocus);
    auto *etichetta = new QLabel(QStringLiteral("Cliente :"), this);
    etichetta->setObjectName(QStringLiteral("LblCliente"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(etichetta, 0, 0, Qt::AlignTop);
    layout->addWidget(m_elenco, 0, 1);
    layout->addWidget(m_nome, 0, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);

    m_elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Cod.")},
                          {QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale")}});
    m_elenco->aggiorna();
    m_elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Cod.")},
                          {QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale")}});
    // The list opens wide enough for a whole company name, and the name column takes what the
    // list has beyond the code.
    m_elenco->setCampioni({{QStringLiteral("RagioneS"), QStringLiteral("WWWWWWWWWWWWWWWW")}});
    m_elenco->griglia()->horizontalHeader()->setStretchLastSection(true);
    m_elenco->casella()->installEventFilter(this);
    // Typing or moving the list chooses its current row again.
    connect(m_elenco, &ElencoRicerca::rigaCorrenteCambiata, this, [this] { m_nessuno = false; });
    Guardia::collega(m_elenco->griglia(), &QTableView::doubleClicked, this, [this] { conferma(); });
}

QLineEdit *SceltaCliente::txtcodice() const
{
    return m_elenco->casella();
}

std::optional<qint64> SceltaCliente::codice() const
{
    // The flag counts as much as the key: after a failed confirmation the list shows rows again,
    // so a key alone would pass for a choice.
    const QVariant c = m_elenco->chiaveCorrente();
    if (c.isNull() || m_nessuno)
        return std::nullopt;
    return c.toLongLong();
}

void SceltaCliente::conferma()
{
    // Code and name are taken before the box is written, since new text can start a search and
    // move the current row.
    const auto c = codice();
    if (!c || m_elenco->righe() == 0) {
        m_elenco->mostraTutti();
        m_nome->clear();
        // Set after mostraTutti(), because a row change signalled by that call would clear the
        // flag.
        m_nessuno = true;
    } else {
        const QString nome = m_elenco->DataRicerca()->value(QStringLiteral("RagioneS")).toString();
        const QString testo = QString::number(*c);
        if (txtcodice()->text() != testo)
            txtcodice()->setText(testo);
        // Puts the list back on the confirmed code, wherever the new text led it.
        m_elenco->posiziona(*c);
        m_nome->setText(QLatin1Char(' ') + nome);
    }
    Q_EMIT confermato();
}

void SceltaCliente::imposta(qint64 codice)
{
    // The text goes in first, as conferma() reads the list's row and not its caller's code.
    txtcodice()->setText(QString::number(codice));
    conferma();
}

bool SceltaCliente::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The event is only observed: it still goes on to the box, which handles its own loss of
    // focus.
    if (oggetto == txtcodice() && evento->type() == QEvent::FocusOut)
        Guardia::esegui(QStringLiteral("SceltaCliente"), QStringLiteral("txtcodice_LostFocus"),
                        [this] { conferma(); });
    return QWidget::eventFilter(oggetto, evento);
}
