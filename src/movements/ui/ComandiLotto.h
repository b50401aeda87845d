#pragma once

#include <QString>

class QWidget;

// Commands on the current lot that the desk runs by name.
namespace ComandiLotto {

// Deletes the desk's current lot (question, guard and one transaction: EliminazioneLotto).
void EliminaMovimento(QWidget *principale, const QString &argomento);

} // namespace ComandiLotto
