// The reference for the start-up benchmark: an empty Qt Widgets window, measured exactly like
// VCX5120A_1_3 (VCX5120A_STARTUP_PROBE: report once the first frame is painted, then end).
#include "app/startup_probe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty window"));
    window.resize(826, 300);
    StartupProbe::attachIfRequested(window);
    window.show();
    return QApplication::exec();
}
