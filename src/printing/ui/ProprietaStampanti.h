#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// The page set-up chosen for a printer through "&Proprietà" of the printer set-up. Qt cannot
// store a printer's defaults for the system, so the choices are kept here and apply to this
// program's later text prints on that printer until the program ends.
namespace ProprietaStampanti {

// Shows the page set-up of the installed printer `stampante` over `padre` and keeps what the
// user confirms. False when the printer cannot be opened (not installed, not valid).
bool Mostra(QWidget *padre, const QString &stampante);

// The page set-up kept for `stampante`, if the user confirmed one.
std::optional<QPageLayout> Scelta(const QString &stampante);
void Memorizza(const QString &stampante, const QPageLayout &pagina);
// Forgets every choice (the tests start from none).
void Dimentica();

// Gives a printer made for a text print the page set-up kept for `stampante`, if any.
void Applica(QPrinter &stampa, const QString &stampante);

} // namespace ProprietaStampanti
