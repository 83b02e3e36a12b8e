// The bench of --demo, in the real program: its own bench in the local data folder (kept between
// runs), a bench that PELKHID_SIM_BENCH names, and one simulated board of its own when the folder
// cannot be made. Each run lives in a temporary folder, home and data folder included.
#include <pelkhid_sim.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct DemoRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

class DemoSimulatedBench : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root_.isValid()); }

    QString path(const QString &name) const { return root_.filePath(name); }

    // The program's own bench under the data folder that the runs are given.
    QString ownBench() const { return path(QStringLiteral("data/VCX5120A_1_3/demo-bench")); }

    // An environment without simulation variables, with a home, data and settings folders inside the
    // test's folder, headless, with the start-up probe that ends the shown window.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("PELKHID_SIM"));
        environment.remove(QStringLiteral("PELKHID_SIM_BENCH"));
        environment.remove(QStringLiteral("PELKHID_SIM_LOCKS"));
        environment.remove(QStringLiteral("PELKHID_RECORDS"));
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VCX5120A_STARTUP_PROBE"), QStringLiteral("1"));
        return environment;
    }

    static DemoRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, arguments);
        DemoRun run;
        run.finished = process.waitForFinished(60000);
        run.exitCode = process.exitCode();
        run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.errors = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    static DemoRun runDemo(const QProcessEnvironment &environment)
    {
        return run(QStringLiteral(VCX_PROGRAM_PATH), {QStringLiteral("--demo")}, environment);
    }

    // The program started, showed its window and found its board (no "not found" box).
    static void expectShownOnABoard(const DemoRun &run)
    {
        ASSERT_TRUE(run.finished) << "the program did not end";
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QStringLiteral("startup_probe shown_ns="))) << run.output.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("not found"))) << run.errors.toStdString();
    }

    // Board 1 of the bench in `folder`; plugged stays 0 when there is none.
    static pelkBench_Board board(const QString &folder)
    {
        pelkBench_Board state{};
        EXPECT_EQ(pelkBench_getBoard(QFile::encodeName(folder).constData(), 1, &state), pelkBench_ok)
            << folder.toStdString();
        return state;
    }

private:
    QTemporaryDir root_;
};

// Without PELKHID_SIM_BENCH (and with PELKHID_SIM set, which --demo ignores), the program makes
// its own bench with one board and lights its LED there; a second run finds the same bench with
// the EEPROM that vcxctl stored into it in between.
TEST_F(DemoSimulatedBench, TheProgramsOwnBenchIsMadeOnceAndKeptBetweenRuns)
{
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("PELKHID_SIM"), QStringLiteral("3"));
    expectShownOnABoard(runDemo(environment));
    const QByteArray bench = QFile::encodeName(ownBench());
    ASSERT_EQ(pelkBench_boardCount(bench.constData()), 1);
    const pelkBench_Board first = board(ownBench());
    EXPECT_EQ(first.plugged, 1);
    EXPECT_EQ(first.ledByte, 1) << "the start-up lights LED 0 of the bench's board";

    // vcxctl on the same bench stores a code, as a script beside the demo would.
    QProcessEnvironment toolEnvironment = this->environment();
    toolEnvironment.insert(QStringLiteral("PELKHID_SIM_BENCH"), ownBench());
    const DemoRun store = run(QStringLiteral(VCXCTL_PATH),
                              {QStringLiteral("store"), QStringLiteral("-y"), QStringLiteral("0x3C")}, toolEnvironment);
    ASSERT_TRUE(store.finished);
    ASSERT_EQ(store.exitCode, 0) << store.errors.toStdString();

    expectShownOnABoard(runDemo(environment));
    EXPECT_EQ(pelkBench_boardCount(bench.constData()), 1);
    const pelkBench_Board second = board(ownBench());
    EXPECT_EQ(second.eeprom, 0x1E) << "code 0x3C is the byte 0x1E (bit 0 moves to bit 7)";
    EXPECT_EQ(second.plugCount, first.plugCount) << "the bench was made anew";
}

// A bench that PELKHID_SIM_BENCH names is the one used; the program's own is not made.
TEST_F(DemoSimulatedBench, ABenchNamedInTheEnvironmentIsUsed)
{
    const QString given = path(QStringLiteral("given bench"));
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("PELKHID_SIM_BENCH"), given);
    expectShownOnABoard(runDemo(environment));
    EXPECT_EQ(board(given).ledByte, 1);
    EXPECT_FALSE(QFile::exists(ownBench()));
}

// When the bench's folder cannot be made (the data folder is a file), one line says so and the
// program runs on one simulated board of its own.
TEST_F(DemoSimulatedBench, WithoutAFolderForTheBenchItRunsOnOneBoardOfItsOwn)
{
    const QString file = path(QStringLiteral("data-is-a-file"));
    QFile blocker(file);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), file);
    const DemoRun demo = runDemo(environment);
    expectShownOnABoard(demo);
    const QStringList lines = demo.errors.split(QLatin1Char('\n')).filter(QStringLiteral("demo bench"));
    ASSERT_EQ(lines.size(), 1) << demo.errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("VCX5120A_1_3: cannot make the demo bench folder ") + file))
        << lines[0].toStdString();
}

}  // namespace
