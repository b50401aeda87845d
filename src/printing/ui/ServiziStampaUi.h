#pragma once

#include <QPointer>
#include <functional>

class QWidget;
class FrmAnteprima;

// Installs the windows layer's print services into the print engine: the system's printers
// (StampantiQt), the text preview (FrmAnteprima) and the wait for a graphical print tool
// (FrmAttesaStampa). The program calls it once at start, after
// the application object exists.
namespace ServiziStampaUi {

void Installa();

// The window to hide while a preview shows and to show again after it (FormChiamante); the
// printing window sets it before a preview, or nullptr.
void ImpostaFormChiamante(QWidget *finestra);
QWidget *FormChiamante();

// Called when a preview closes (the main window puts its button bar back).
void AllaChiusuraAnteprima(std::function<void()> azione);

// The preview on screen, if one is open.
FrmAnteprima *AnteprimaAperta();

} // namespace ServiziStampaUi
