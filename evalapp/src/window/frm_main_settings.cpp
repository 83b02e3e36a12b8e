// frmMain's remembered settings: the calculator's inputs (AVDD, RSET, R1, R2, VOUTmax, VOUTmin),
// hex or decimal, the bit mode, the chosen board by its serial number, the window's place, the
// bench view's and its series of standard resistors. They are read at start, once the board is
// established, and written when the window closes. View, Reset to defaults asks, then puts the
// defaults back and forgets what was remembered.
//
// The code is never among them: what the window shows of it comes from the chip.
#include "window/frm_main.h"

#include "bridge_host/board_session.h"
#include "bridge_host/board_watch.h"
#include "platform/message_boxes.h"
#include "text/number_format.h"
#include "window/bench/bench_view.h"
#include "window/bench/series_pane.h"

#include <vcx5120a/divider.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <array>
#include <utility>

bool frmMain::rememberSettings = true;

namespace {

// ~/.config/Dorvane/VCX5120A_1_3.conf on Linux. The organization is named here, not for the whole
// application, so that the program's data folder (the demo's bench) stays where it was.
struct ProgramSettings : QSettings {
    ProgramSettings() : QSettings(QSettings::UserScope, QStringLiteral("Dorvane"), QCoreApplication::applicationName())
    {}
};

// The calculator's input boxes with their settings keys and default texts.
std::array<std::pair<QLineEdit *, const char *>, 6> dividerBoxes(frmMain &w)
{
    return {{{w.txtAVDD, "calculator/avdd"},
             {w.txtRSET, "calculator/rset"},
             {w.txtR1, "calculator/r1"},
             {w.txtR2, "calculator/r2"},
             {w.txtVoutMax, "calculator/voutMax"},
             {w.txtVOutMin, "calculator/voutMin"}}};
}

}  // namespace

void frmMain::restoreSettings()
{
    // The texts the window starts with are the defaults that Reset to defaults puts back.
    for (const auto &[box, key] : dividerBoxes(*this))
        defaultTexts.insert(QString::fromLatin1(key), box->text());
    if (!rememberSettings)
        return;
    ProgramSettings settings;
    for (const auto &[box, key] : dividerBoxes(*this))
        if (settings.contains(QString::fromLatin1(key)))
            box->setText(settings.value(QString::fromLatin1(key)).toString());
    // Both switches write nothing: they only show the code again.
    if (!settings.value(QStringLiteral("display/hex"), true).toBool())
        opDisplayMode[1]->setChecked(true);
    if (settings.value(QStringLiteral("display/sevenBit"), false).toBool())
        chkUse7bit->setChecked(true);
    updateRangeFromResistors();
    seriesChoice = std::clamp(settings.value(QStringLiteral("benchView/series"), 0).toInt(), 0, 2);

    // A board wanted on the command line goes before the remembered one.
    const QString serial = settings.value(QStringLiteral("board/serial")).toString();
    if (wantedSerial.isEmpty() && !serial.isEmpty() && boardWatch->boards() > 1 && boardSerial() != serial) {
        const std::vector<int16_t> found = boardSession->findSerial(serial.toStdString());
        if (!found.empty())
            chooseBoard(found.front());
    }

    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    if (settings.value(QStringLiteral("benchView/open"), false).toBool())
        mnuBenchView->setChecked(true);
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
    // A place saved at another scale or on another screen may lie off this one.
    keepOnScreen();
}

void frmMain::saveSettings()
{
    if (!rememberSettings)
        return;
    ProgramSettings settings;
    for (const auto &[box, key] : dividerBoxes(*this))
        settings.setValue(QString::fromLatin1(key), box->text());
    settings.setValue(QStringLiteral("display/hex"), state.displayInHex);
    settings.setValue(QStringLiteral("display/sevenBit"), chkUse7bit->isChecked());
    if (!boardSerial().isEmpty())
        settings.setValue(QStringLiteral("board/serial"), boardSerial());
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("benchView/open"), benchDock != nullptr && benchDock->isVisible());
    settings.setValue(QStringLiteral("benchView/series"),
                      benchView ? benchView->series->series->currentIndex() : seriesChoice);
    settings.setValue(QStringLiteral("window/state"), saveState());
}

void frmMain::resetSettings()
{
    MessageBoxRequest question;
    question.title = tr("Reset to defaults");
    question.text = tr("Put the calculator's values, the display, the bit mode and the series of standard "
                       "resistors back to their defaults, and forget the remembered board and window places?");
    question.buttons = MessageButtons::yesNo;
    question.icon = MessageIcon::question;
    question.defaultButton = MessageAnswer::no;
    if (messageBoxes().show(question) != MessageAnswer::yes)
        return;
    if (rememberSettings)
        ProgramSettings().clear();
    for (const auto &[box, key] : dividerBoxes(*this))
        box->setText(defaultTexts.value(QString::fromLatin1(key)));
    opDisplayMode[0]->setChecked(true);
    chkUse7bit->setChecked(false);
    seriesChoice = 0;
    if (benchView)
        benchView->series->series->setCurrentIndex(0);
    updateRangeFromResistors();
}
