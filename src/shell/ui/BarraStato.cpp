/*
 * Builds a status bar from five labels and turns a mouse release on one of them into
 * pannelloCliccato. The constructor makes the bar the event filter of each label, so eventFilter
 * sees their events first and finds the sender in m_pannelli. Callers count panels from 1 and the
 * array from 0, so panel 5 is m_pannelli[4].
 */
#include "shell/ui/BarraStato.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStyle>

BarraStato::BarraStato(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    const QString suggerimenti[5] = {
        QStringLiteral("Fare clic per cambiare il frantoio corrente "),
        QStringLiteral("Fare clic per cambiare il frantoio corrente "),
        QStringLiteral("fare clic per cambiare la campagna corrente"),
        QStringLiteral("fare clic per cambiare la campagna corrente"),
        QStringLiteral("fare clic per cambiare la data corrente"),
    };
    const QString testi[5] = {QStringLiteral("FRANTOIO :"),
                              QStringLiteral("NESSUN FRANTOIO ATTIVO"),
                              QStringLiteral("CAMPAGNA : "), QString(), QString()};
    for (int i = 0; i < 5; ++i) {
        auto *p = new QLabel(testi[i], this);
        p->setObjectName(QStringLiteral("Pannello%1").arg(i + 1));
        p->setToolTip(suggerimenti[i]);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        // A QLabel has no clicked signal of its own; without this filter pannelloCliccato would
        // never be emitted.
        p->installEventFilter(this);
        // The working date carries a small calendar picture.
        if (i == 4)
            p->setMinimumWidth(120);
        // Stretch 1 lets panels 2 and 4 share the spare width; the others keep the size they need.
        addWidget(p, i == 1 || i == 3 ? 1 : 0);
        m_pannelli[i] = p;
    }
}

void BarraStato::impostaTesto(int pannello, const QString &testo)
{
    if (pannello >= 1 && pannello <= 5)
        m_pannelli[pannello - 1]->setText(testo);
}

QString BarraStato::testo(int pannello) const
{
    // An out-of-range number gives the same empty string as a blank panel.
    return pannello >= 1 && pannello <= 5 ? m_pannelli[pannello - 1]->text() : QString();
}

QLabel *BarraStato::pannello(int n) const
{
    return n >= 1 && n <= 5 ? m_pannelli[n - 1] : nullptr;
}

bool BarraStato::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 5; ++i) {
            if (oggetto == m_pannelli[i]) {
                Q_EMIT pannelloCliccato(i + 1);
                // True stops the release here, so the label does not process it.
                return true;
            }
        }
    }
    return QStatusBar::eventFilter(oggetto, evento);
}
