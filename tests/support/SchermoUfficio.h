// Window tests on the smallest screen the office uses, 1366x768: included by one file of a test
// program, it gives the offscreen screen that size before the application starts (the shared
// test main makes the application after the static objects).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QString>

inline constexpr QSize kSchermoUfficio(1366, 768);

static const QString g_configurazioneSchermoUfficio = [] {
    const QString percorso = QDir::temp().filePath(
        QStringLiteral("torchivar_schermo_%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(percorso);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"Schermo\", \"x\": 0, \"y\": 0, "
                                  "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                                  "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                       .arg(kSchermoUfficio.width())
                       .arg(kSchermoUfficio.height())
                       .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + percorso).toLocal8Bit());
    return percorso;
}();
