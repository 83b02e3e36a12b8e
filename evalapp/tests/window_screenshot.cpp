// Development tool: saves a picture of the main window as built for the design size, to check by
// eye that every caption is readable. Usage: evalapp_window_screenshot <file.png> [boards]
// (boards: simulated bridge boards, default 1) [hidden|plain] [zoom]: with "hidden", the controls hidden at
// start (the reminder, the 7-bit box) are shown too. Every box is answered Cancel or OK.
#include "frm_main.h"
#include "message_boxes.h"

#include <pelkhid_sim.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.png> [boards]\n", argv[0]);
        return 2;
    }
    pelkSim_reset(argc > 2 ? std::atoi(argv[2]) : 1);
    installMessageBoxes(std::make_unique<AnswerEveryBox>());
    frmMain window;
    if (argc > 3 && QByteArray(argv[3]) == "hidden") {
        window.LabelEnterReminder->show();
        window.txtDVR7Bit->show();
        window.lblDVR->setText(QStringLiteral("DCP (hex)"));
    }
    window.show();
    int status = 1;
    QTimer::singleShot(300, [&] {
        QPixmap picture = window.grab();
        const int zoom = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
        if (zoom > 1)
            picture = picture.scaled(picture.size() * zoom, Qt::KeepAspectRatio, Qt::FastTransformation);
        status = picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        QApplication::quit();
    });
    QApplication::exec();
    return status;
}
