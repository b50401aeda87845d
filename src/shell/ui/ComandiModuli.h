#pragma once

// The shell registers every module's windows with the window registry
// (foundation/ui/ComandiFinestre.h), so that no module below it needs to know another's windows.
namespace ComandiFinestre {

// Registers the openers of every subsystem built so far. Called once by the main program.
void RegistraComandiModuli();

} // namespace ComandiFinestre
