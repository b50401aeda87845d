// How other windows open the producers window and get the chosen producer back.
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/FrmProduttori.h"

#include "foundation/ui/CentraForm.h"

QWidget *FrmProduttori::Crea(QWidget *principale, const QString &argomento)
{
    // The preset is applied before the window is handed back; showing it is left to the caller.
    auto *finestra = new FrmProduttori(principale);
    finestra->preimposta(argomento);
    return finestra;
}

namespace Anagrafiche {

std::optional<qint64> Produttori(QWidget *principale, std::optional<qint64> codice)
{
    FrmProduttori finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    if (codice)
        finestra.Posiziona(*codice);
    // Blocks until the window closes; the choice is then read while the window still exists on the
    // stack.
    finestra.exec();
    return finestra.codiceScelto();
}

std::optional<qint64> NuovoProduttore(QWidget *principale)
{
    FrmProduttori finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    // Called before exec(), so the window opens already on the new row.
    finestra.cmdnew_Click();
    finestra.exec();
    return finestra.codiceScelto();
}

} // namespace Anagrafiche
