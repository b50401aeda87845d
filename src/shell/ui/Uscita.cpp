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
        w->hide();
        w->deleteLater();
    }
    QCoreApplication::quit();
}

} // namespace Uscita
