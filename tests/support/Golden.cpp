/*
 * Checks a test's output against a stored file, or replaces that file when the environment
 * variable holds exactly "1"; with other values it compares. An ASSERT here leaves only this
 * function, so the calling test goes on after an unreadable file.
 */
#include "support/Golden.h"

#include <QFile>
#include <QList>
#include <gtest/gtest.h>

void confrontaGolden(const QString &relativo, const QByteArray &ottenuto)
{
    const QString percorso = QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/") + relativo;
    if (qEnvironmentVariable("TORCHIVAR_REGENERATE_GOLDEN") == QLatin1String("1")) {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << percorso.toStdString();
        f.write(ottenuto);
        return;
    }
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << percorso.toStdString();
    const QByteArray atteso = f.readAll();
    if (atteso == ottenuto)
        return;
    // Point at the first differing line, which is what a reader needs to see.
    const QList<QByteArray> a = atteso.split('\n');
    const QList<QByteArray> o = ottenuto.split('\n');
    for (qsizetype i = 0; i < std::max(a.size(), o.size()); ++i) {
        if (a.value(i) != o.value(i)) {
            ADD_FAILURE() << relativo.toStdString() << ": line " << i + 1
                          << " differs\n expected: [" << a.value(i).toStdString()
                          << "]\n      got: [" << o.value(i).toStdString() << "]";
            return;
        }
    }
    // Reached when the texts differ only in empty lines at the end: "a\n" splits into "a" and "",
    // "a" into "a" alone, and value(1) past the end is empty too, so the loop sees no difference.
    ADD_FAILURE() << relativo.toStdString() << " differs";
}
