// VCX5120A_station: the operator's station window for one recipe. The records go where the
// recipe says, else where PELKHID_RECORDS says, else to the user's default file; the station is
// named by the recipe, else by the host.
#include "app/demo_bench.h"
#include "app/termination_signals.h"
#include "core/station_options.h"
#include "station/recipe.h"
#include "station/records_location.h"
#include "station/station_name.h"
#include "window/station_window.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    // Comes before the options are parsed because QApplication takes the arguments it knows itself
    // out of argc and argv; the loop below sees only the rest.
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("VCX5120A_station"));
    // Installing does not hand over ownership, so the translator lives as long as main. It is
    // installed before the window is built, so that the window's texts can be translated as they
    // are set.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("VCX5120A_station"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QApplication::installTranslator(&translator);

    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    const operatorstation::ParsedStationOptions parsed = operatorstation::parseStationOptions(words);
    // Help is looked at before the error, so a command line with both prints the usage and exits
    // with 0. Bad options and an unreadable recipe exit with 2, a demo that does not start with 1.
    if (parsed.options.help) {
        std::fputs(operatorstation::kStationUsage, stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "VCX5120A_station: %s\n%s", parsed.error.c_str(), operatorstation::kStationUsage);
        return 2;
    }
    const station::LoadedRecipe loaded = station::loadRecipe(parsed.options.recipe);
    if (!loaded.recipe) {
        std::fprintf(stderr, "VCX5120A_station: %s\n", loaded.error.c_str());
        return 2;
    }
    operatorstation::StationSetup setup;
    setup.recipe = *loaded.recipe;
    setup.serial = parsed.options.serial;
    setup.recordsLocation = station::recordsLocation(setup.recipe.recordsLocation);
    setup.stationName = setup.recipe.station.value_or(station::thisComputersName());
    setup.toolVersion = STATION_VERSION;

    // Declared before the window and the run, so it is destroyed after both: the run refers to
    // them, and the bench folder must outlast the window.
    std::unique_ptr<DemoBench> demo;
    if (parsed.options.demo) {
        demo = std::make_unique<DemoBench>();
        if (const QString error = demo->start(); !error.isEmpty()) {
            std::fprintf(stderr, "VCX5120A_station: --demo: %s\n", qPrintable(error));
            return 1;
        }
        demo->adapt(setup);
    }
    StationWindow window(setup);
    closeOnTermination(window);
    if (parsed.options.fullscreen)
        window.showFullScreen();
    else
        window.show();
    std::unique_ptr<DemoRun> run;
    if (demo) {
        run = std::make_unique<DemoRun>(window, *demo);
        // The operator is scanned before the event loop starts, but the panels follow from timers,
        // which fire only once exec is running.
        run->start();
    }
    const int status = application.exec();
    return status;
}
