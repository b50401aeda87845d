#include "foundation/ui/Pulsanti.h"

#include <QPushButton>

namespace Controlli {

QPushButton *pulsante(QWidget *padre, const char *nome, const QString &testo,
                      const QString &suggerimento)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(QString::fromLatin1(nome));
    p->setAutoDefault(false);
    if (!suggerimento.isEmpty())
        p->setToolTip(suggerimento);
    return p;
}

} // namespace Controlli
