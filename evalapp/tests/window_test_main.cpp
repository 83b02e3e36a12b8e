// Test runner of the window tests: one QApplication for all, headless unless a platform is set.
#include "window/frm_main.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The tests unplug boards on purpose; the one test of the watch on the board turns it on.
    frmMain::presenceWatchIntervalMs = 0;
    // Every test starts from the defaults; the test of the remembered settings turns them on.
    frmMain::rememberSettings = false;
    QApplication::setApplicationName(QStringLiteral("evalapp_window_tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
