/*
 * Builds the frame with a fixed caption and an empty figure label, hidden at first.
 */
#include "trade/ui/RiquadroGiacenza.h"

#include "foundation/ui/Misure.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

RiquadroGiacenza RiquadroGiacenza::crea(QWidget *padre)
{
    // The struct holds plain pointers: the labels belong to the frame and the frame to padre, so
    // copies may be dropped.
    RiquadroGiacenza r;
    r.frame = new QFrame(padre);
    r.frame->setObjectName(QStringLiteral("FrameQuantita"));
    r.giacenza = new QLabel(r.frame);
    r.giacenza->setObjectName(QStringLiteral("LblGiacenza"));
    auto *l = new QHBoxLayout(r.frame);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Giacenza "), r.frame));
    l->addWidget(r.giacenza);
    Misure::riservaSpazio(r.frame);
    r.frame->setVisible(false);
    return r;
}
