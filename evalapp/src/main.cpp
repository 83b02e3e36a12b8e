// VCX5120A_1_3: the evaluation program of the VCX5120A VCOM calibrator board.
#include "frm_main.h"
#include "message_boxes.h"
#include "startup_probe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VCX5120A_1_3"));
    QApplication::setApplicationVersion(QString::fromLatin1(programVersion));

    // The window connects to the board while it is built, before it is first shown; a library
    // that cannot be bound ends the program there.
    frmMain window;
    StartupProbe::attachIfRequested(window);
    window.show();
    return QApplication::exec();
}
