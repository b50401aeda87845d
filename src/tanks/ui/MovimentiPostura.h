#pragma once

#include <QtGlobal>
#include <functional>

class QWidget;

// How the tank windows open a tank's movement ledger: the ledger window registers its opener
// here once (at start-up, beside the shell's window openers); the chooser's "Movimenti" asks for
// every movement of the tank, a click on a kind's caption in the tank window for that kind only.
namespace MovimentiPostura {

// The ledger's entries, one per clickable kind of the tank window, and the whole ledger.
enum class Voce {
    Tutti,                // CaricaTuttiMovimenti
    OliveProprie,         // CaricaMovOlioOliveProprie
    OliveAcquistate,      // CaricaMovOlioOliveAcquistate
    AcquistatoProduttori, // CaricaMovAcquistatoProduttori
    AcquistatoDaTerzi,    // CaricaMovAcquistatoDaTerzi
    CaricatoCDeposito,    // CaricaMovOlioCaricatoCDeposito
    Molenda,              // CaricaMovOlioMolenda
    TransfCarico,         // CaricaMovTransfCarico
    ScaricatoCDeposito,   // CaricaMovOlioScaricatoCDeposito
    Venduto,              // CaricaMovOlioVenduto
    TransfScarico,        // CaricaMovTransfScarico
};

// Loads the ledger of `idPostura` with `voce` and shows it modally over `padre`.
using Apri = std::function<void(QWidget *padre, qint32 idPostura, Voce voce)>;

void registra(Apri apri);
// False when no ledger window is registered (nothing opens).
bool apri(QWidget *padre, qint32 idPostura, Voce voce);

} // namespace MovimentiPostura
