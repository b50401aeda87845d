#include "shell/ui/ComandiFinestre.h"

#include "foundation/Guardia.h"

#include <QHash>

namespace ComandiFinestre {

namespace {
QHash<QString, Apri> &registro()
{
    static QHash<QString, Apri> r;
    return r;
}
} // namespace

void registra(const QString &finestra, Apri apri)
{
    registro().insert(finestra, std::move(apri));
}

void rimuovi(const QString &finestra)
{
    registro().remove(finestra);
}

bool disponibile(const QString &finestra)
{
    return registro().contains(finestra);
}

bool apri(const QString &finestra, QWidget *principale, const QString &argomento)
{
    const auto it = registro().constFind(finestra);
    if (it == registro().constEnd())
        return false;
    // A copy: the opener may register or remove windows while it runs.
    const Apri apriFinestra = it.value();
    // A window that fails while it loads is reported and the program goes on.
    return Guardia::esegui(finestra, QStringLiteral("Apri"),
                           [&] { apriFinestra(principale, argomento); });
}

} // namespace ComandiFinestre
