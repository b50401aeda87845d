#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace Controlli {

// A push button of a window: named for the window's tests and key handling, and never the
// dialog's default button by itself, so Enter in an entry box does not press it.
QPushButton *pulsante(QWidget *padre, const char *nome, const QString &testo,
                      const QString &suggerimento = {});

} // namespace Controlli
