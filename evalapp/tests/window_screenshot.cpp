// Development tool: saves a picture of the main window as built for the design size, to check by
// eye that every caption is readable. Usage: evalapp_window_screenshot <file.png> [boards]
// (boards: simulated bridge boards, default 1) [hidden|plain|board|help|notes|bench|bench-screen] [zoom]: with
// "hidden", the controls hidden at start (the reminder, the 7-bit box) are shown too; "board" and "help" open that
// menu, "bench" opens the bench view after a set and a store, "notes" shows the notes box, and the picture is then of
// the whole screen (run under Xvfb: popups and boxes are windows of their own); "bench-screen" is
// "bench" as the whole screen shows it (a bench view that floats where the screen has no room). Every box is answered
// Cancel or OK.
#include "window/frm_main.h"
#include "widgets/graphical_button.h"
#include "platform/message_boxes.h"
#include "platform/program_language.h"

#include <pelkhid_sim.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
class AnswerEveryBox final : public MessageBoxes {
public:
    MessageAnswer show(const MessageBoxRequest &request) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        last = request;
        return request.buttons == MessageButtons::ok ? MessageAnswer::ok : MessageAnswer::cancel;
    }
    MessageBoxRequest last;
};
}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.png> [boards]\n", argv[0]);
        return 2;
    }
    pelkSim_reset(argc > 2 ? std::atoi(argv[2]) : 1);
    auto answers = std::make_unique<AnswerEveryBox>();
    AnswerEveryBox *answered = answers.get();
    installMessageBoxes(std::move(answers));
    frmMain::rememberSettings = false;  // the picture shows the window as it starts
    programLanguage::install({});       // the system's locale, as the program (LC_ALL=zh_CN.UTF-8)
    frmMain window;
    const QByteArray view = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    if (argc > 3 && QByteArray(argv[3]) == "hidden") {
        window.LabelEnterReminder->show();
        window.txtDVR7Bit->show();
        window.lblDVR->setText(QStringLiteral("DCP (hex)"));
    }
    if (view == "bench" || view == "bench-screen") {
        // The bench view after a live set and a store.
        window.mnuBenchView->trigger();
        window.vscTest[0]->setValue(0x80);
        window.writeDcpRegister();
        window.cmdWrite->click();
    }
    window.show();
    std::unique_ptr<QMessageBox> notes;
    QTimer::singleShot(150, [&] {
        if (view == "board")
            window.menuBar()->setActiveAction(window.mnuBoard->menuAction());
        if (view == "help")
            window.menuBar()->setActiveAction(window.mnuHelp->menuAction());
        if (view == "notes") {
            window.btnHelp->click();
            notes = makeMessageBox(answered->last, &window);
            notes->show();
        }
    });
    const bool wholeScreen = view == "board" || view == "help" || view == "notes" || view == "bench-screen";
    int status = 1;
    QTimer::singleShot(600, [&] {
        QPixmap picture = wholeScreen ? window.screen()->grabWindow(0) : window.grab();
        const int zoom = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
        if (zoom > 1)
            picture = picture.scaled(picture.size() * zoom, Qt::KeepAspectRatio, Qt::FastTransformation);
        status = picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
