#include "shell/ui/Uscita.h"

#include <QApplication>
#include <QWidget>

namespace Uscita {

void ScaricaTutto(QWidget *tranne)
{
    const QWidgetList finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre) {
        if (w == tranne || w->parentWidget() != nullptr)
            continue;
        // Windows that own themselves go with their close; the others are only hidden, since
        // their owner may still hold them.
        w->close();
    }
    QCoreApplication::quit();
}

} // namespace Uscita
