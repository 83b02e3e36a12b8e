// Test runner of the station's tests: one QApplication for all, headless unless a platform is
// set, and one simulated bench for the process.
#include "station_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (!::testing::GTEST_FLAG(list_tests))
        stationtest::makeProcessBench();
    return RUN_ALL_TESTS();
}
