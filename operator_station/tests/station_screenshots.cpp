// Not a test: takes pictures of the station window in its states (a refused shift, PASS, FAIL,
// ERROR) on the simulated bench, for the README and for a person to look at. Run it on a display
// (Xvfb: xvfb-run) with the folder for the pictures:
//   xvfb-run build/bin/station_screenshots --gtest_output=none OUTPUT_FOLDER
#include "station_fixture.h"
#include "window/reading_chart.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace stationtest;

QString outputFolder;

void save(StationWindow &window, const char *name)
{
    QTest::qWait(300);
    const QString path = outputFolder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

class Screenshots : public StationFixture {};

TEST_F(Screenshots, EachState)
{
    SimMeter meter(1, {QStringLiteral("--flicker-optimum"), QStringLiteral("141")});
    {
        auto refused = window(recipe("scpi-tcp://127.0.0.1:9"), 1);
        EXPECT_FALSE(startShift(*refused));
        save(*refused, "station_refused_shift");
    }
    auto station = window(recipe(meter.url(), R"(, "code_window": [190, 215])"), 1);
    ASSERT_TRUE(startShift(*station, QStringLiteral("K. Lee")));
    ASSERT_TRUE(tunePanel(*station, QStringLiteral("P-0001")));
    save(*station, "station_pass");
    vcxctl({QStringLiteral("sim"), QStringLiteral("divider"), QStringLiteral("1"), QStringLiteral("--offset"),
            QStringLiteral("-0.2")});
    ASSERT_TRUE(tunePanel(*station, QStringLiteral("P-0002")));
    save(*station, "station_fail");
    station.reset();

    auto slow = window(recipe(meter.url(), R"(, "code_window": [0, 255], "mode": {"flicker": {}},
        "meter": {"url": ")" + meter.url() + R"(", "query": "MEAS:FLIC?", "settle_ms": 300, "timeout_s": 2})"),
                       1);
    ASSERT_TRUE(startShift(*slow, QStringLiteral("K. Lee")));
    QSignalSpy finished(slow.get(), &StationWindow::panelFinished);
    scan(*slow, QStringLiteral("P-0003"));
    QTRY_VERIFY_WITH_TIMEOUT(slow->findChild<ReadingChart *>()->steps().size() >= 3, 10000);
    meter.kill();
    ASSERT_TRUE(finished.wait(15000));
    save(*slow, "station_error");
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: station_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    outputFolder = QString::fromLocal8Bit(argv[1]);
    makeProcessBench();
    return RUN_ALL_TESTS();
}
