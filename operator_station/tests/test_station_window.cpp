// The station window driven by keys on the simulated bench: a shift refused for each reason (and
// started by Retry once it is put right), a panel scanned to a PASS and its record, a FAIL outside
// the code window, the meter lost during a tune, Esc and closing during a tune, two windows on two
// boards at once, and a panel tuned again.
#include "station_fixture.h"
#include "window/reading_chart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using namespace stationtest;
using station::Verdict;

// The label is given by its object name and must exist in the window: findChild returns null for a
// name it does not find, and the text is read from its result at once.
QString textOf(const StationWindow &window, const char *label)
{
    return window.findChild<QLabel *>(QString::fromLatin1(label))->text();
}

class StationWindowTest : public StationFixture {};

TEST_F(StationWindowTest, AShiftIsRefusedForEachReasonAndStartsOnRetry)
{
    // Declared before the windows, the meter is destroyed after them, so it answers through the
    // whole test. The cases that are not about the meter need that to fail for their own reason
    // alone.
    const SimMeter meter(1);
    ASSERT_FALSE(meter.url().empty());
    // A port nobody listens on: bound, then closed again.
    std::string deadUrl;
    {
        const SimMeter gone(2);
        deadUrl = gone.url();
    }
    // The setup is a function, not a finished value, so what it does on the way, such as making
    // the blocking file of the records case, happens at that case's turn.
    struct Case {
        const char *name;
        std::function<operatorstation::StationSetup()> setup;
        const char *says;
    };
    const std::vector<Case> cases = {
        {"meter", [&] { return setup(recipe(deadUrl), 1); }, "Meter: the meter at scpi-tcp://127.0.0.1:"},
        {"board absent",
         [&] {
             auto s = setup(recipe(meter.url()), 1);
             s.serial = "NO-SUCH-BOARD";
             return s;
         },
         "Board: no board with serial number NO-SUCH-BOARD"},
        {"records",
         [&] {
             auto s = setup(recipe(meter.url()), 1);
             s.recordsLocation = (folder.path() + QStringLiteral("/not-a-folder/records.sqlite")).toStdString();
             // A plain file takes the name that the records path needs for a folder, so
             // records.sqlite cannot be made beneath it.
             QFile(folder.path() + QStringLiteral("/not-a-folder")).open(QIODevice::WriteOnly);
             return s;
         },
         "Records: "},
    };
    for (const Case &c : cases) {
        // Each case gets a window of its own, so that no refusal or status text is carried over
        // from the case before.
        StationWindow window(c.setup());
        window.show();
        EXPECT_FALSE(startShift(window)) << c.name;
        EXPECT_EQ(window.state(), StationWindow::State::refused) << c.name;
        const QString status = textOf(window, "lblShiftStatus");
        EXPECT_TRUE(status.contains(QString::fromLatin1(c.says))) << c.name << ": " << status.toStdString();
        // Only what failed is named, one line each.
        int named = 0;
        // Each comparison adds 0 or 1 to the count. A status with one line "Meter: ..." gives 1;
        // if the board were reported as well it would give 2, so exactly 1 shows that the other
        // two checks raised no complaint.
        for (const QString &line : status.split(QLatin1Char('\n')))
            named += line.startsWith(QStringLiteral("Records: ")) || line.startsWith(QStringLiteral("Board: ")) ||
                     line.startsWith(QStringLiteral("Meter: "));
        EXPECT_EQ(named, 1) << status.toStdString();
        // With the focus on Retry the operator can press Enter at once, as the last part of this
        // test does.
        EXPECT_TRUE(window.findChild<QPushButton *>(QStringLiteral("cmdRetry"))->hasFocus());
    }

    // A board another program holds: refused, and Retry (Enter) starts the shift once it is free.
    QProcess holder;
    // The holder is a separate process because the refusal is about a board held by another
    // program. Its first output is awaited before the window opens, or the window might reach the
    // board first.
    holder.start(QStringLiteral(BOARD_HOLDER_PATH));
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "1");
    StationWindow window(setup(recipe(meter.url()), 1));
    window.show();
    EXPECT_FALSE(startShift(window));
    EXPECT_TRUE(
        textOf(window, "lblShiftStatus").contains(QStringLiteral("Board: board BENCH-1 is held by another program")))
        << textOf(window, "lblShiftStatus").toStdString();
    // kill() returns before the process is gone. Without the wait, Retry could still find the
    // board held.
    holder.kill();
    holder.waitForFinished();
    QSignalSpy checked(&window, &StationWindow::shiftChecked);
    QTest::keyClick(window.findChild<QPushButton *>(QStringLiteral("cmdRetry")), Qt::Key_Return);
    ASSERT_TRUE(checked.wait(15000));
    // The signal's first argument tells whether the shift started.
    EXPECT_TRUE(checked.front().front().toBool()) << textOf(window, "lblShiftStatus").toStdString();
    EXPECT_EQ(window.state(), StationWindow::State::ready);
    EXPECT_TRUE(window.findChild<QLineEdit *>(QStringLiteral("txtPanel"))->hasFocus());
}

TEST_F(StationWindowTest, AScannedPanelPassesAndItsRecordHoldsTheRun)
{
    const SimMeter meter(1);
    // The local variable has the same name as the fixture's method and hides it even in its own
    // initializer, so the call needs this->. The second argument is a piece of JSON that starts
    // with a comma to follow the fields before it; its 5 ms, average of 2 and query are looked for
    // in the record below.
    auto window =
        this->window(recipe(meter.url(), R"(, "meter": {"url": ")" + meter.url() +
                                             R"(", "settle_ms": 5, "average": 2, "query": "MEAS:VOLT:DC?"})"));
    ASSERT_TRUE(startShift(*window, QStringLiteral("K. Lee")));

    // An ID the pattern does not take is refused in the field: no tune, no record.
    scan(*window, QStringLiteral("X-12"));
    EXPECT_EQ(window->state(), StationWindow::State::ready);
    EXPECT_TRUE(
        textOf(*window, "lblQuestion").contains(QStringLiteral("does not match the recipe's pattern P-[0-9]{4}")));
    // The field is emptied so that nothing of the refused ID can mix with the next one.
    window->findChild<QLineEdit *>(QStringLiteral("txtPanel"))->clear();

    ASSERT_TRUE(tunePanel(*window, QStringLiteral("P-0001")));
    const operatorstation::PanelResult &result = *window->lastResult();
    EXPECT_EQ(result.verdict, Verdict::pass) << result.reason;
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(textOf(*window, "lblVerdict"), QStringLiteral("PASS"));
    EXPECT_TRUE(textOf(*window, "lblDetail")
                    .contains(QStringLiteral("Code %1 stored. Record %2.").arg(*result.code).arg(result.recordId)))
        << textOf(*window, "lblDetail").toStdString();
    EXPECT_EQ(textOf(*window, "lblCounts"), QStringLiteral("Pass 1   Fail 0   Error 0   Yield 100.0 %"));
    EXPECT_EQ(window->state(), StationWindow::State::ready);
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("txtPanel"))->text().isEmpty());

    // The records are read back from the store and not taken from the window. A count of 1 also
    // shows that the refused X-12 left none.
    const std::vector<station::CalibrationRecord> kept = records();
    ASSERT_EQ(kept.size(), 1u);
    const station::CalibrationRecord &record = kept.front();
    EXPECT_EQ(record.id, result.recordId);
    EXPECT_EQ(record.panel, "P-0001");
    EXPECT_EQ(record.operatorName, "K. Lee");
    EXPECT_EQ(record.verdict, Verdict::pass);
    EXPECT_EQ(record.finalCode, result.code);
    EXPECT_TRUE(record.stored);
    EXPECT_TRUE(record.verified);
    EXPECT_EQ(record.recipe, "P45");
    EXPECT_EQ(record.station, "test-station");
    EXPECT_EQ(record.serial, "BENCH-1");
    EXPECT_EQ(record.settleMs, 5);
    EXPECT_EQ(record.average, 2);
    EXPECT_EQ(record.query, "MEAS:VOLT:DC?");
    EXPECT_EQ(record.target, 4.5);
    EXPECT_EQ(record.codeLow, 150);
    EXPECT_FALSE(record.steps.empty());
    // The board itself is asked: after a pass its DAC stands at the code that was reported.
    EXPECT_EQ(dacCode(1), *result.code);
}

TEST_F(StationWindowTest, ACodeOutsideTheWindowFailsAndNothingIsStored)
{
    const SimMeter meter(1);
    // The window 0..10 is what makes this tune fail: the panel is measured as usual, but the code
    // it needs lies above 10.
    auto window = this->window(recipe(meter.url(), R"(, "code_window": [0, 10])"));
    ASSERT_TRUE(startShift(*window));
    const int writes = boardValue(1, "eeprom_writes");
    // Without this check, the same negative value read twice would satisfy the comparison at the
    // end and prove nothing.
    ASSERT_GE(writes, 0);
    ASSERT_TRUE(tunePanel(*window, QStringLiteral("P-0002")));
    const operatorstation::PanelResult &result = *window->lastResult();
    EXPECT_EQ(result.verdict, Verdict::fail);
    EXPECT_FALSE(result.stored);
    EXPECT_EQ(textOf(*window, "lblVerdict"), QStringLiteral("FAIL"));
    EXPECT_TRUE(textOf(*window, "lblDetail").contains(QStringLiteral("Nothing stored.")));
    EXPECT_TRUE(textOf(*window, "lblDetail").contains(QString::fromStdString(result.reason)));
    EXPECT_EQ(textOf(*window, "lblCounts"), QStringLiteral("Pass 0   Fail 1   Error 0   Yield 0.0 %"));
    const std::vector<station::CalibrationRecord> kept = records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().verdict, Verdict::fail);
    EXPECT_FALSE(kept.front().stored);
    EXPECT_EQ(kept.front().codeHigh, 10);
    // The board's own count of EEPROM writes has not moved, which proves more than the result's
    // stored flag: no write was made and then hidden.
    EXPECT_EQ(boardValue(1, "eeprom_writes"), writes);
}

// A tune slow enough to be interrupted: a flicker tune (some six codes) that waits 300 ms at each.
constexpr const char *kSlow = R"(, "code_window": [0, 255], "mode": {"flicker": {}})";

std::string slowMeter(const std::string &url)
{
    // The text starts with a comma and closes its own object, so kSlow can be added behind it. Six
    // codes at 300 ms give about 1.8 s in which a test can interrupt, and the 2 s timeout limits
    // the wait for a meter that has gone.
    return R"(, "meter": {"url": ")" + url + R"(", "query": "MEAS:FLIC?", "settle_ms": 300, "timeout_s": 2})";
}

TEST_F(StationWindowTest, TheMeterLostDuringATuneIsAnErrorWithNothingStored)
{
    SimMeter meter(1, {QStringLiteral("--flicker-optimum"), QStringLiteral("141")});
    auto window = this->window(recipe(meter.url(), slowMeter(meter.url()) + kSlow));
    ASSERT_TRUE(startShift(*window));
    // Read before the tune moves the DAC, as the code that must be back afterwards.
    const int before = dacCode(1);
    QSignalSpy finished(window.get(), &StationWindow::panelFinished);
    scan(*window, QStringLiteral("P-0003"));
    // The chart's first step proves that the meter has answered at least once. Killing it earlier
    // would test a meter that was missing from the start, not one lost during the run.
    QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<ReadingChart *>()->steps().empty(), 10000);
    meter.kill();
    ASSERT_TRUE(finished.wait(15000));
    const operatorstation::PanelResult &result = *window->lastResult();
    EXPECT_EQ(result.verdict, Verdict::error);
    EXPECT_EQ(result.source, operatorstation::ErrorSource::meter);
    EXPECT_FALSE(result.stored);
    EXPECT_TRUE(result.restored);
    EXPECT_EQ(textOf(*window, "lblVerdict"), QStringLiteral("ERROR: meter"));
    EXPECT_TRUE(
        textOf(*window, "lblDetail").contains(QStringLiteral("nothing stored, the DAC is back at code %1").arg(before)))
        << textOf(*window, "lblDetail").toStdString();
    // The label claims the old code is back; this asks the board whether it is.
    EXPECT_EQ(dacCode(1), before);
    const std::vector<station::CalibrationRecord> kept = records();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().verdict, Verdict::error);
    EXPECT_FALSE(kept.front().stored);
    EXPECT_TRUE(kept.front().failure);
}

TEST_F(StationWindowTest, EscAndClosingStopATuneSafely)
{
    const SimMeter meter(1, {QStringLiteral("--flicker-optimum"), QStringLiteral("141")});
    const station::Recipe slow = recipe(meter.url(), slowMeter(meter.url()) + kSlow);
    {
        auto window = this->window(slow);
        ASSERT_TRUE(startShift(*window));
        const int before = dacCode(1);
        QSignalSpy finished(window.get(), &StationWindow::panelFinished);
        scan(*window, QStringLiteral("P-0004"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<ReadingChart *>()->steps().empty(), 10000);
        // Esc goes to the panel field, the same widget that takes the scans, so the operator needs
        // no other control to stop a tune.
        QTest::keyClick(window->findChild<QLineEdit *>(QStringLiteral("txtPanel")), Qt::Key_Escape);
        ASSERT_TRUE(finished.wait(15000));
        EXPECT_EQ(window->lastResult()->verdict, Verdict::aborted);
        EXPECT_TRUE(window->lastResult()->restored);
        EXPECT_EQ(textOf(*window, "lblVerdict"), QStringLiteral("STOPPED"));
        EXPECT_EQ(dacCode(1), before);

        // Closed while it tunes: the tune stops first, and its record says so.
        scan(*window, QStringLiteral("P-0005"));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<ReadingChart *>()->steps().size() >= 1, 10000);
        // This makes sure that close() meets a running tune and not one already finished.
        EXPECT_EQ(window->state(), StationWindow::State::tuning);
        window->close();
        // The code is read straight after close() with no wait between, so close() may return only
        // when the tune has stopped and the DAC is back.
        EXPECT_EQ(dacCode(1), before);
    }
    std::vector<station::CalibrationRecord> kept = records();
    // One record for the tune stopped by Esc and one for the tune stopped by closing: a stopped
    // run is recorded too.
    ASSERT_EQ(kept.size(), 2u);
    for (const station::CalibrationRecord &record : kept) {
        EXPECT_EQ(record.verdict, Verdict::aborted) << *record.panel;
        EXPECT_FALSE(record.stored);
    }
}

TEST_F(StationWindowTest, TwoWindowsTuneTwoBenchBoardsAtOnce)
{
    // Each window has its own meter and board, while the records of both are read from one place
    // at the end.
    const SimMeter meter1(1), meter2(2);
    auto first = window(recipe(meter1.url()), 1);
    auto second = window(recipe(meter2.url()), 2);
    ASSERT_TRUE(startShift(*first, QStringLiteral("OP-1")));
    ASSERT_TRUE(startShift(*second, QStringLiteral("OP-2")));
    QSignalSpy firstDone(first.get(), &StationWindow::panelFinished);
    QSignalSpy secondDone(second.get(), &StationWindow::panelFinished);
    scan(*first, QStringLiteral("P-0101"));
    scan(*second, QStringLiteral("P-0102"));
    // Both states are checked right after the two scans, with no wait for a result between, which
    // shows that the tunes overlap.
    EXPECT_EQ(first->state(), StationWindow::State::tuning);
    EXPECT_EQ(second->state(), StationWindow::State::tuning);
    // wait() notices only signals that come after it is called. If the second board finishes while
    // the first is awaited, its count is already 1 and a bare wait() would run out after 30 s, so
    // the count is looked at first.
    ASSERT_TRUE(firstDone.count() > 0 || firstDone.wait(30000));
    ASSERT_TRUE(secondDone.count() > 0 || secondDone.wait(30000));
    EXPECT_EQ(first->lastResult()->verdict, Verdict::pass) << first->lastResult()->reason;
    EXPECT_EQ(second->lastResult()->verdict, Verdict::pass) << second->lastResult()->reason;
    std::vector<station::CalibrationRecord> kept = records();
    ASSERT_EQ(kept.size(), 2u);
    // Either tune may finish first, so the records are sorted by panel: P-0101 becomes kept[0] and
    // P-0102 kept[1].
    std::sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return *a.panel < *b.panel; });
    EXPECT_EQ(kept[0].serial, "BENCH-1");
    EXPECT_EQ(kept[0].operatorName, "OP-1");
    EXPECT_EQ(kept[1].serial, "BENCH-2");
    EXPECT_EQ(kept[1].operatorName, "OP-2");
    // Each DAC matches the record of its own window, so no command went to the other board.
    EXPECT_EQ(dacCode(1), *kept[0].finalCode);
    EXPECT_EQ(dacCode(2), *kept[1].finalCode);
}

TEST_F(StationWindowTest, APanelThatPassedIsAskedAboutAndItsNewRecordSupersedesTheOld)
{
    const SimMeter meter(1);
    auto window = this->window(recipe(meter.url()));
    ASSERT_TRUE(startShift(*window));
    ASSERT_TRUE(tunePanel(*window, QStringLiteral("P-0200")));
    ASSERT_EQ(window->lastResult()->verdict, Verdict::pass);
    // Copied now, because lastResult() will describe the second run by the time the two are
    // compared.
    const std::string firstUuid = window->lastResult()->recordUuid;

    auto *field = window->findChild<QLineEdit *>(QStringLiteral("txtPanel"));
    scan(*window, QStringLiteral("P-0200"));
    EXPECT_EQ(window->state(), StationWindow::State::confirmingRetune);
    EXPECT_TRUE(textOf(*window, "lblQuestion").contains(QStringLiteral("P-0200 passed this shift")));
    QTest::keyClick(field, Qt::Key_Escape);  // no: nothing is tuned
    EXPECT_EQ(window->state(), StationWindow::State::ready);
    // Still one record: answering no leaves no trace of the second scan.
    EXPECT_EQ(records().size(), 1u);

    QSignalSpy finished(window.get(), &StationWindow::panelFinished);
    scan(*window, QStringLiteral("P-0200"));
    ASSERT_EQ(window->state(), StationWindow::State::confirmingRetune);
    QTest::keyClick(field, Qt::Key_Return);  // yes
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(window->lastResult()->verdict, Verdict::pass);
    // The tally counts runs, not panels, so the same panel passing twice gives 2.
    EXPECT_EQ(window->tally().passed(), 2);
    const std::vector<station::CalibrationRecord> kept = records();
    ASSERT_EQ(kept.size(), 2u);
    // The new record is found by its uuid, so the test does not depend on the order in which
    // records() returns them.
    const auto newer = std::find_if(kept.begin(), kept.end(),
                                    [&](const auto &r) { return r.uuid == window->lastResult()->recordUuid; });
    ASSERT_NE(newer, kept.end());
    // The first record is kept as it was; the new one points back to it by uuid.
    EXPECT_EQ(newer->supersedes, firstUuid);
}

}  // namespace
