/*
 * Shows how far a long job has got and lets the user stop it, all on the window's own thread.
 * `inizia` clears the stop flag, the job calls `avanza` as it proceeds, and the button only sets
 * the flag that `avanza` reports back.
 */
#include "registers/ui/AvanzamentoStampa.h"

#include "foundation/ui/Pulsanti.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

AvanzamentoStampa::AvanzamentoStampa(QWidget *parent)
    : QWidget(parent)
    , m_barra(new QProgressBar(this))
    , m_annulla(Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("Annulla")))
{
    setObjectName(QStringLiteral("Avanzamento"));
    m_barra->setRange(0, 1000);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_barra, 1);
    layout->addWidget(m_annulla);
    connect(m_annulla, &QPushButton::clicked, this, [this] { m_annullata = true; });
    // Keeps its place in the layout while hidden, so the window does not change size.
    QSizePolicy politica = sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    setSizePolicy(politica);
    hide();
}

void AvanzamentoStampa::inizia()
{
    m_annullata = false;
    m_barra->setValue(0);
    show();
}

void AvanzamentoStampa::termina()
{
    hide();
}

bool AvanzamentoStampa::avanza(qint64 fatti, qint64 totale)
{
    // Scaled to thousandths and capped: 250 of 2000 gives 125. A total of zero shows a full bar
    // and avoids the division.
    m_barra->setValue(totale > 0 ? int(qMin<qint64>(1000, fatti * 1000 / totale)) : 1000);
    // Delivers clicks and repaints during the job; without it `m_annullata` could not change
    // before the end.
    QCoreApplication::processEvents();
    return !m_annullata;
}
