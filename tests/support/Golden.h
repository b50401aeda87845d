#pragma once

#include <QByteArray>
#include <QString>

// Compares bytes with a golden file, `percorso` being relative to the tests folder
// ("printing/golden/fattura_intestazione_si.txt"); a difference fails the test and names the
// first line that differs. With the environment variable TORCHIVAR_REGENERATE_GOLDEN=1 the
// golden file is written instead (after a deliberate change of a layout), and the test passes.
void confrontaGolden(const QString &percorso, const QByteArray &ottenuto);
