// Pictures of the windows the tests open, to look at them as the office sees them: with
// TORCHIVAR_SCATTI naming a folder, a window is saved there as "<nome>.png"; without it nothing is
// written.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

inline void fotografa(QWidget *finestra, const QString &nome)
{
    const QString cartella = qEnvironmentVariable("TORCHIVAR_SCATTI");
    if (!cartella.isEmpty())
        finestra->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png"));
}
