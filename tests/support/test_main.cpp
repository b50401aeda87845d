// Entry point of every test program: an offscreen application so that windows can be built
// and driven without a display. It is the program's own application object, so that an
// exception escaping an event handler is reported as in the program (through the scripted
// messages, which fail the test on it) instead of ending the test program.
#include "foundation/ui/ApplicazioneProtetta.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A test program runs from the build folder, whose programs keep their data in the per-user
    // folder: a test that does not set a program folder of its own must not reach the office's.
    QStandardPaths::setTestModeEnabled(true);
    ApplicazioneProtetta app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
