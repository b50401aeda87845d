#pragma once

class QWidget;

// The end of the program.
namespace Uscita {

// Closes every window of the program but `tranne` (the one already closing) and ends the
// application through its own quit, so the event loop returns from exec().
void ScaricaTutto(QWidget *tranne = nullptr);

} // namespace Uscita
