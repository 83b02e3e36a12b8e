// The measured points of the chosen board's calibration records over the VCOM plot: read through
// the records module when the bench view opens; only the board's voltage records of the plot's
// mode and divider are drawn; without records, module or a readable file the plot says why and no
// box is shown. Records on a PostgreSQL server go through the module that brings its client.
#include "code_entry_fixture.h"
#include "postgres_server.h"

#include "platform/board_records.h"
#include "window/bench/bench_view.h"
#include "window/bench/board_records_reader.h"
#include "window/bench/vcom_plot.h"

#include "station/records.h"

#include <vcx5120a/divider.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, double>>;

class MeasuredPointsTest : public CodeEntryTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        recordsFile = folder.filePath(QStringLiteral("records.sqlite"));
        useRecords(recordsFile.toStdString());
        CodeEntryTest::SetUp();
    }
    void TearDown() override
    {
        CodeEntryTest::TearDown();
        qunsetenv("PELKHID_RECORDS");
        resetModules();
    }

    // The records the window reads, and the test writes.
    void useRecords(const std::string &location)
    {
        recordsLocation = location;
        qputenv("PELKHID_RECORDS", QByteArray::fromStdString(location));
    }

    // A copy of the SQLite records module cut to its first `size` bytes (then `tail` appended),
    // which the window is pointed at.
    void useModuleCutTo(qint64 size, const QByteArray &tail = {})
    {
        QFile module(QStringLiteral(VCX_RECORDS_MODULE));
        ASSERT_TRUE(module.open(QIODevice::ReadOnly));
        ASSERT_GT(module.size(), size);
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("cut")));
        QFile cut(folder.filePath(QStringLiteral("cut/libvcx5120a_records.so")));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(module.read(size) + tail);
        cut.close();
        boardRecords::configureModule(boardRecords::ModuleKind::sqlite,
                                      {folder.filePath(QStringLiteral("cut/vcx5120a_records"))});
    }

    static void resetModules()
    {
        boardRecords::configureModule(boardRecords::ModuleKind::sqlite);
        boardRecords::configureModule(boardRecords::ModuleKind::postgres);
    }

    // A voltage record of `serial` with the window's default divider unless told otherwise.
    void addRecord(const std::string &serial, const std::string &mode, int bits, const Points &steps,
                   double r1 = vcx5120a::kDefaultR1)
    {
        station::OpenedStore opened = station::RecordStore::open(recordsLocation);
        ASSERT_TRUE(opened.store) << opened.error;
        station::CalibrationRecord record;
        record.time = station::utcNow();
        record.station = "bench-test";
        record.serial = serial;
        record.mode = *station::modeNamed(mode);
        record.bits = bits;
        record.avdd = vcx5120a::kDefaultAvdd, record.rset = vcx5120a::kDefaultRset, record.r1 = r1,
        record.r2 = vcx5120a::kDefaultR2;
        for (const auto &[code, reading] : steps)
            record.steps.push_back({code, reading});
        record.toolVersion = "1.3.0";
        ASSERT_EQ(opened.store->add(record), "");
    }

    // Opens the bench view and waits until the board's records are read.
    VcomPlot &openAndRead()
    {
        w->mnuBenchView->trigger();
        EXPECT_NE(w->benchView, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->benchView->records->reading(); }, 20000));
        return *w->benchView->plot;
    }

    static Points drawn(const VcomPlot &plot)
    {
        Points points;
        for (const QPointF &point : plot.measuredPoints())
            points.emplace_back(static_cast<int>(point.x()), point.y());
        return points;
    }

    QTemporaryDir folder;
    QString recordsFile;
    std::string recordsLocation;
};

TEST_F(MeasuredPointsTest, TheBoardsRecordsOfThePlotsModeAndDividerAreDrawn)
{
    addRecord("SIM1000", "voltage", 8, {{100, 3.91}, {120, 4.02}});
    addRecord("SIM1000", "voltage", 8, {{130, 4.1}});
    addRecord("SIM2000", "voltage", 8, {{50, 3.0}});            // another board
    addRecord("SIM1000", "voltage", 8, {{10, 2.0}}, 100000.0);  // another divider
    addRecord("SIM1000", "flicker", 8, {{97, 0.25}});           // no voltage
    addRecord("SIM1000", "voltage", 7, {{60, 3.9}});            // the other mode

    VcomPlot &plot = openAndRead();
    EXPECT_EQ(drawn(plot), (Points{{100, 3.91}, {120, 4.02}, {130, 4.1}}));
    EXPECT_EQ(plot.measuredCaption().toStdString(),
              "Measured: 3 points from 2 records of SIM1000; 1 record with another divider not drawn");

    // 7-bit mode draws the 7-bit record only.
    choose7Bit(true);
    EXPECT_EQ(drawn(plot), (Points{{60, 3.9}}));
    EXPECT_EQ(plot.measuredCaption().toStdString(), "Measured: 1 point from 1 record of SIM1000");

    // The other divider, computed in the calculator: its record is drawn, the others not.
    choose7Bit(false);
    w->txtR1->setText(QStringLiteral("100000"));
    QTest::mouseClick(w->cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(drawn(plot), (Points{{10, 2.0}}));
    EXPECT_EQ(plot.measuredCaption().toStdString(),
              "Measured: 1 point from 1 record of SIM1000; 2 records with another divider not drawn");

    // A record made while the view was hidden shows when it is opened again.
    addRecord("SIM1000", "voltage", 8, {{11, 2.05}}, 100000.0);
    w->mnuBenchView->trigger();
    ASSERT_FALSE(w->benchDock->isVisible());
    openAndRead();
    EXPECT_EQ(drawn(plot), (Points{{10, 2.0}, {11, 2.05}}));
    EXPECT_TRUE(boxes().shown.empty());
}

TEST_F(MeasuredPointsTest, WithoutUsableRecordsNothingIsDrawnAndThePlotSaysWhy)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
        const char *captionPart;
    };
    const Case cases[] = {
        {"no records file", [] {}, "No calibration records at "},
        {"none of this board",
         [&] {
             addRecord("SIM2000", "voltage", 8, {{50, 3.0}});
         },
         "No calibration records of SIM1000 at "},
        {"no voltage record",
         [&] {
             addRecord("SIM1000", "flicker", 8, {{97, 0.25}});
             addRecord("SIM1000", "store", 8, {});
         },
         "No measured points: none of SIM1000's records at "},
        {"not a records file",
         [&] {
             QFile file(recordsFile);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         },
         "The calibration records cannot be read: "},
        {"module missing",
         [&] {
             boardRecords::configureModule(boardRecords::ModuleKind::sqlite,
                                           {folder.filePath(QStringLiteral("nothing"))});
         },
         "The records module is missing (looked for "},
        {"module of another version",
         [] {
             boardRecords::configureModule(boardRecords::ModuleKind::sqlite,
                                           {QStringLiteral(VCX_RECORDS_OTHER_VERSION)});
         },
         "is of another version (2, the program needs 1)"},
        // A module file cut short: loading it would map pages past its end (SIGBUS on first use).
        {"module cut to 20000 bytes", [&] { useModuleCutTo(20000); },
         "libvcx5120a_records.so is damaged: the file ends at byte 20000, inside a loadable segment"},
        {"module cut to 60 bytes", [&] { useModuleCutTo(60); },
         "libvcx5120a_records.so is damaged: the file ends at byte 60, inside its ELF header"},
        {"module that is no module", [&] { useModuleCutTo(0, "not a module"); },
         "libvcx5120a_records.so is damaged: it is not an ELF file"},
    };
    for (const Case &c : cases) {
        QFile::remove(recordsFile);
        resetModules();
        startShown(1);
        c.prepare();
        VcomPlot &plot = openAndRead();
        EXPECT_TRUE(plot.measuredPoints().empty()) << c.name;
        EXPECT_TRUE(plot.measuredCaption().contains(QLatin1String(c.captionPart)))
            << c.name << ": " << plot.measuredCaption().toStdString();
        EXPECT_TRUE(boxes().shown.empty()) << c.name;
        // The curve is there all the same.
        EXPECT_EQ(plot.curve().size(), 256u) << c.name;
    }
    // Looking for records made no file.
    QFile::remove(recordsFile);
    resetModules();
    startShown(1);
    openAndRead();
    EXPECT_FALSE(QFile::exists(recordsFile));
}

// A window closed while its bench view reads records leaves no read running behind it, which
// would go on using the module and the application object while the program ends.
TEST_F(MeasuredPointsTest, ClosingTheWindowDuringAReadLeavesNoReadBehind)
{
    addRecord("SIM1000", "voltage", 8, {{100, 3.91}});
    for (int round = 0; round < 5; ++round) {
        startShown(1);
        resetModules();  // each read loads the module anew, so that it is still under way below
        w->mnuBenchView->trigger();
        ASSERT_TRUE(w->benchView->records->reading());
        w.reset();
        EXPECT_EQ(BoardRecordsReader::readsUnderWay(), 0) << "round " << round;
    }
}

// Records on a PostgreSQL server of the test's own are drawn like those of a file, read by the
// module that brings the PostgreSQL client; the SQLite reader is never asked (it points at nothing
// here, which would say so in the caption).
TEST_F(MeasuredPointsTest, RecordsOnAPostgresServerAreDrawnThroughItsOwnModule)
{
    stationtest::PostgresServer server;
    ASSERT_EQ(server.error(), "");
    const std::string url = server.newDatabase("bench_view");
    ASSERT_FALSE(url.empty()) << server.error();
    useRecords(url);
    addRecord("SIM1000", "voltage", 8, {{100, 3.91}, {120, 4.02}});
    boardRecords::configureModule(boardRecords::ModuleKind::sqlite, {folder.filePath(QStringLiteral("nothing"))});

    VcomPlot &plot = openAndRead();
    EXPECT_EQ(drawn(plot), (Points{{100, 3.91}, {120, 4.02}}));
    EXPECT_EQ(plot.measuredCaption().toStdString(), "Measured: 2 points from 1 record of SIM1000");
    EXPECT_TRUE(boxes().shown.empty());

    // And the other way round: a file is not read by the PostgreSQL reader.
    useRecords(recordsFile.toStdString());
    addRecord("SIM1000", "voltage", 8, {{130, 4.1}});
    resetModules();
    boardRecords::configureModule(boardRecords::ModuleKind::postgres, {folder.filePath(QStringLiteral("nothing"))});
    w->mnuBenchView->trigger();
    openAndRead();
    EXPECT_EQ(drawn(plot), (Points{{130, 4.1}}));
}

// Whatever characters a password holds, the plot's caption does not show it: neither the place
// of records that were read, nor libpq's message about a URL it could not take or reach.
TEST_F(MeasuredPointsTest, TheCaptionShowsNoPassword)
{
    stationtest::PostgresServer server;
    ASSERT_EQ(server.error(), "");
    ASSERT_FALSE(server.newDatabase("masked").empty()) << server.error();
    {
        station::OpenedStore made = station::RecordStore::open(server.url("masked", "postgres"));
        ASSERT_TRUE(made.store) << made.error;
    }
    const std::string socket = server.socketFolder();
    for (const std::string special : {"%25", "%", "/", "?", "@", ":"}) {
        const std::string password = "Xq7" + special + "Zk9";
        for (const std::string &url :
             {"postgresql://postgres:" + password + "@/masked?host=" + socket,
              "postgresql://postgres:" + password + "@/masked?host=" + socket + "/none&connect_timeout=2",
              "postgresql:///masked?user=postgres&password=" + password + "&host=" + socket + "/none"}) {
            useRecords(url);
            resetModules();
            startShown(1);
            const QString caption = openAndRead().measuredCaption();
            EXPECT_FALSE(caption.isEmpty()) << url;
            EXPECT_FALSE(caption.contains(QLatin1String("Xq7")) || caption.contains(QLatin1String("Zk9")))
                << url << " -> " << caption.toStdString();
        }
    }
}

}  // namespace
