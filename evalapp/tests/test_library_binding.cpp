// The run-time binding of libpelkhid: a missing library or export ends the start-up with an
// error that names the file (and the export), in process and in the real program.
#include "window_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

namespace {

// Stands for the end of the program in process: the fatal action must not return.
struct ProgramEnded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void endProgram(const QString &message)
{
    throw ProgramEnded(message.toStdString());
}

class LibraryBinding : public WindowTest {};

TEST_F(LibraryBinding, AMissingLibraryEndsTheStartUpNamingTheFile)
{
    pelkSim_reset(1);
    DLLProjectModule::configureBinding({QStringLiteral("/nonexistent/dir/pelkhid_missing")}, endProgram);
    try {
        frmMain window;
        FAIL() << "the window was built without its library";
    } catch (const ProgramEnded &ended) {
        const std::string message = ended.what();
        EXPECT_NE(message.find("libpelkhid_missing.so"), std::string::npos) << message;
        EXPECT_NE(message.find("/nonexistent/dir/libpelkhid_missing.so"), std::string::npos) << message;
    }
    EXPECT_EQ(pelkSim_requestCount(0), 0);
    EXPECT_TRUE(boxes().shown.empty());  // headless: the error goes to the caller, not to a box
}

TEST_F(LibraryBinding, AMissingExportEndsTheStartUpNamingTheFileAndTheExport)
{
    const QString partial = QStringLiteral(VCX_PARTIAL_LIBRARY);
    DLLProjectModule::configureBinding({partial}, endProgram);
    try {
        frmMain window;
        FAIL() << "the window was built without pelkHID_indicateSelectedModule";
    } catch (const ProgramEnded &ended) {
        const std::string message = ended.what();
        EXPECT_NE(message.find("pelkHID_indicateSelectedModule"), std::string::npos) << message;
        EXPECT_NE(message.find(partial.toStdString()), std::string::npos) << message;
    }
}

// An export the program first calls long after its start (the read behind cmdRead) is missing:
// the start-up ends all the same, before the window exists.
TEST_F(LibraryBinding, AnExportFirstUsedLaterEndsTheStartUpAlready)
{
    const QString library = QStringLiteral(VCX_LIBRARY_WITHOUT_I2C_READ);
    DLLProjectModule::configureBinding({library}, endProgram);
    try {
        frmMain window;
        FAIL() << "the window was built without pelkHID_doI2CRead";
    } catch (const ProgramEnded &ended) {
        const std::string message = ended.what();
        EXPECT_NE(message.find("pelkHID_doI2CRead"), std::string::npos) << message;
        EXPECT_EQ(message.find("pelkHID_doI2CWrite"), std::string::npos) << message;
        EXPECT_NE(message.find(library.toStdString()), std::string::npos) << message;
    }
}

TEST_F(LibraryBinding, TheNextNameIsTriedWhenTheFirstIsMissing)
{
    pelkSim_reset(1);
    const QString besideTests = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pelkhid"));
    DLLProjectModule::configureBinding({QStringLiteral("/nonexistent/pelkhid"), besideTests}, endProgram);
    EXPECT_EQ(DLLProjectModule::libraryApi().connect(), 1);
}

TEST(LibraryFileName, NamesTheFileTheUserLooksFor)
{
    EXPECT_EQ(DLLProjectModule::libraryFileName(QStringLiteral("pelkhid")), QStringLiteral("libpelkhid.so"));
    EXPECT_EQ(DLLProjectModule::libraryFileName(QStringLiteral("/opt/app/pelkhid")),
              QStringLiteral("/opt/app/libpelkhid.so"));
    EXPECT_EQ(DLLProjectModule::libraryFileName(QStringLiteral("/opt/app/libpelkhid.so.1")),
              QStringLiteral("/opt/app/libpelkhid.so.1"));
}

// The real program, copied where no libpelkhid lies beside it and none is on the search path.
// What a run of the program printed and how it ended.
struct ProgramRun {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = 0;
    QString output;
    QString errors;
};

// Runs a copy of the program from `dir` (without LD_LIBRARY_PATH, so only what lies beside it or
// on the system path is found), headless, with the start-up probe that ends a shown window.
ProgramRun runCopyIn(const QTemporaryDir &dir)
{
    const QString program = dir.filePath(QStringLiteral("VCX5120A_1_3"));
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral(VCX_PROGRAM_PATH), program))
        return {};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PELKHID_SIM"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VCX5120A_STARTUP_PROBE"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {});
    ProgramRun run;
    run.finished = process.waitForFinished(60000);
    run.status = process.exitStatus();
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

TEST(ProgramBinary, WithoutItsLibraryItExitsWithAnErrorNamingTheLibrary)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const ProgramRun run = runCopyIn(dir);
    ASSERT_TRUE(run.finished) << "the program did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("libpelkhid.so"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(dir.filePath(QStringLiteral("libpelkhid.so")))) << run.errors.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("startup_probe"))) << "the window was shown";
}

// The real program beside a library that lacks only pelkHID_doI2CRead: it ends with status 1 and
// the message, and never shows its window.
TEST(ProgramBinary, BesideALibraryLackingAnExportItExitsBeforeTheWindowOpens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VCX_LIBRARY_WITHOUT_I2C_READ), dir.filePath(QStringLiteral("libpelkhid.so"))));
    const ProgramRun run = runCopyIn(dir);
    ASSERT_TRUE(run.finished) << "the program did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains(QStringLiteral("pelkHID_doI2CRead"))) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(dir.filePath(QStringLiteral("libpelkhid.so")))) << run.errors.toStdString();
    EXPECT_FALSE(run.output.contains(QStringLiteral("startup_probe"))) << "the window was shown";
}

// The real program beside its library, against one simulated board: it binds, starts and shows
// its window (the start-up probe ends it once the window is painted).
TEST(ProgramBinary, BesideItsLibraryItStartsAndShowsTheWindow)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PELKHID_SIM"), QStringLiteral("1"));
    environment.insert(QStringLiteral("VCX5120A_STARTUP_PROBE"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(VCX_PROGRAM_PATH), {});
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not end";
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << QString::fromLocal8Bit(process.readAllStandardError()).toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("startup_probe shown_ns="))) << output.toStdString();
}

}  // namespace

namespace {

// Runs the program with its home and data folder in `home` (where --demo makes its bench).
void runProgram(QProcess &process, const QStringList &arguments, bool withSimulation, const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VCX5120A_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    if (!withSimulation) {
        environment.remove(QStringLiteral("PELKHID_SIM"));
        environment.remove(QStringLiteral("PELKHID_SIM_BENCH"));
    }
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(VCX_PROGRAM_PATH), arguments);
}

// --help and --version answer without a display and without looking for boards; --demo starts on
// a simulated bench, so no "not found" box comes even where no board is plugged in.
TEST(ProgramBinary, OptionsHelpVersionAndDemo)
{
    for (const QString &option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        QProcess process;
        QProcessEnvironment environment;  // nothing: no display, no platform
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VCX_PROGRAM_PATH), {option});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << option.toStdString();
        if (option == QStringLiteral("--version"))
            EXPECT_EQ(output, QStringLiteral("VCX5120A_1_3 1.3\n"));
        else
            EXPECT_TRUE(output.contains(QStringLiteral("--demo"))) << output.toStdString();
    }

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess demo;
    runProgram(demo, {QStringLiteral("--demo")}, false, home);
    ASSERT_TRUE(demo.waitForFinished(60000)) << "the program did not end";
    const QString errors = QString::fromLocal8Bit(demo.readAllStandardError());
    EXPECT_EQ(demo.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(demo.readAllStandardOutput()).contains(QStringLiteral("startup_probe")));
    EXPECT_FALSE(errors.contains(QStringLiteral("not found"))) << errors.toStdString();
}

}  // namespace
