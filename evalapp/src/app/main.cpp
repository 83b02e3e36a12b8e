// VCX5120A_1_3: the evaluation program of the VCX5120A VCOM calibrator board.
#include "window/frm_main.h"
#include "platform/message_boxes.h"
#include "platform/program_clock.h"
#include "platform/program_language.h"
#include "platform/program_identity.h"
#include "app/demo_simulated_bench.h"
#include "app/program_options.h"
#include "app/startup_probe.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    programClock::start();
    const ProgramOptions options = readProgramOptions(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", programName, options.error.c_str(), programHelpText(programName).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(programHelpText(programName).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", programName, programVersion);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(programName));
    QApplication::setApplicationVersion(QString::fromLatin1(programVersion));
    const QString language = QString::fromStdString(options.language);
    if (!programLanguage::install(language) && !language.isEmpty() && !language.startsWith(QLatin1String("en")))
        std::fprintf(stderr, "%s: no translation for %s; the texts stay in English\n", programName,
                     options.language.c_str());

    // The demo's bench lies in the local data folder, named after the application. The library
    // reads the variables when it first looks for boards, which is when the window connects.
    if (options.demo)
        chooseDemoBoards();
    frmMain::wantedSerial = QString::fromStdString(options.serial);

    // The window connects to the board while it is built, before it is first shown; a library
    // that cannot be bound ends the program there.
    frmMain window;
    StartupProbe::attachIfRequested(window);
    window.show();
    return QApplication::exec();
}
