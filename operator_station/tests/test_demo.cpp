// The program's --demo as a process of its own: its bench and meter, four panels scanned by
// themselves with the third failing outside the code window, and on SIGTERM its meter stopped.
#include "station/meter.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(StationDemo, RunsItsPanelsWithOneFailureAndStopsItsMeter)
{
    QProcess program;
    program.start(QStringLiteral(STATION_PROGRAM_PATH), {QStringLiteral(DEMO_RECIPE), QStringLiteral("--demo")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QStringList lines;
    // Ends at the summary line, or when 30 seconds pass without output. The inner loop takes every
    // complete line, as one wait may bring several.
    while (!lines.contains(QStringLiteral("demo: done: 3 pass, 1 fail, 0 error")) && program.waitForReadyRead(30000))
        while (program.canReadLine())
            lines << QString::fromUtf8(program.readLine()).trimmed();
    // One line for the meter, four for the panels and one summary make six. The check is fatal
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('\n')).toStdString();
    const QRegularExpressionMatch meter = QRegularExpression(QStringLiteral("meter (scpi-tcp://\\S+)")).match(lines[0]);
    ASSERT_TRUE(meter.hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("demo: DEMO-0001 pass code ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("demo: DEMO-0002 pass code ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("demo: DEMO-0003 fail code ")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("outside the code window"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("demo: DEMO-0004 pass code ")));
    // The meter must answer while the program runs; otherwise the failed open at the end would not
    // show that it was stopped.
    ASSERT_TRUE(station::Meter::open(meter.captured(1).toStdString()).meter);

    // Sends SIGTERM on Unix. A process killed by the signal would report CrashExit, so NormalExit
    // with code 0 shows that the program handled it.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(station::Meter::open(meter.captured(1).toStdString(), std::chrono::milliseconds(1000)).meter);
}

}  // namespace
