// The program's command line: a mistyped option, or --demo with a board, ends the program with its
// usage before anything starts; the program's and Qt's own options still work.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct OptionCase {
    const char *name;
    QStringList arguments;
    int status;
    const char *errorPart;  // in standard error; empty: standard error is empty
    const char *outputPart;
};

TEST(ProgramOptions, UnknownOptionsPrintTheUsageAndExitTwo)
{
    const OptionCase cases[] = {
        {"mistyped demo", {"--dmeo"}, 2, "unknown option --dmeo", ""},
        {"unknown before help", {"--colour", "--help"}, 2, "usage: VCX5120A_1_3", ""},
        {"help", {"--help"}, 0, "", "usage: VCX5120A_1_3 [--demo | --serial SERIAL]"},
        {"demo with a board",
         {"--demo", "--serial", "BENCH-1"},
         2,
         "--demo uses simulated boards and takes no --serial",
         ""},
        {"board before demo", {"--serial=BENCH-1", "--demo"}, 2, "usage: VCX5120A_1_3", ""},
        {"board without a serial number", {"--serial"}, 2, "--serial needs the USB serial number", ""},
        {"board", {"--serial", "BENCH-1", "--version"}, 0, "", "VCX5120A_1_3 "},
        {"Qt's option with two dashes", {"--platform", "offscreen", "--version"}, 0, "", "VCX5120A_1_3 "},
        {"Qt's option with a value", {"--style=fusion", "--version"}, 0, "", "VCX5120A_1_3 "},
        {"language", {"--lang", "zh_CN", "--version"}, 0, "", "VCX5120A_1_3 "},
        {"language without a value", {"--lang"}, 2, "--lang needs a language", ""},
    };
    for (const OptionCase &c : cases) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Were the program to start its window, it would find no board and end at once.
        environment.insert(QStringLiteral("PELKHID_SIM"), QStringLiteral("0"));
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(VCX_PROGRAM_PATH), c.arguments);
        ASSERT_TRUE(process.waitForFinished(30000)) << c.name;
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), c.status) << c.name;
        if (*c.errorPart)
            EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << c.name << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(output.contains(QLatin1String(c.outputPart))) << c.name << ": " << output.toStdString();
    }
}

}  // namespace
