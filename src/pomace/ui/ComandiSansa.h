#pragma once

class QWidget;

// The pomace windows' openers and the starts of a new pomace transport document.
namespace ComandiSansa {

// Registers the pomace windows by name and installs the milling's return document
// (SalvaMolitura::registraRestituzioneSansa).
void registra();

// A new sale document from the stock (the stock window's F5, the list's new document): false
// when it did not start (no archive, or the user stopped at the residual question).
bool NuovoDDTVendita(QWidget *padre);
// A new return document to a producer, tied to no lot.
bool NuovoDDTRestituzione(QWidget *padre);

} // namespace ComandiSansa
