/*
 * Turns a message request into an answer, either from a modal Qt box or, with no display to click
 * on, from a line on standard error and a fixed reply. Requests go through one replaceable
 * implementation held in a function-local static, so swapping it redirects callers that ask for it
 * afterwards. The request's enums are mapped to Qt's values on the way in, and the pressed button
 * is mapped back on the way out. The library's callback enters the same path, unless a message
 * capture answers it first.
 */
#include "platform/message_boxes.h"

#include "bridge_host/message_capture.h"

#include <pelkhid.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

std::unique_ptr<MessageBoxes> &installedBoxes()
{
    // Built on first use, so a box can be requested during start-up without depending on the order
    // in which globals are initialised.
    static std::unique_ptr<MessageBoxes> boxes = std::make_unique<QtMessageBoxes>();
    return boxes;
}

QMessageBox::StandardButton standardButton(MessageAnswer answer)
{
    // There is no default case, so a compiler can warn when a new enumerator is left unmapped; the
    // return after the switch covers values outside the enum.
    switch (answer) {
    case MessageAnswer::ok: return QMessageBox::Ok;
    case MessageAnswer::cancel: return QMessageBox::Cancel;
    case MessageAnswer::yes: return QMessageBox::Yes;
    case MessageAnswer::no: return QMessageBox::No;
    case MessageAnswer::retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::ok: return QMessageBox::Ok;
    case MessageButtons::yesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::yesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::retryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::none: return QMessageBox::NoIcon;
    case MessageIcon::question: return QMessageBox::Question;
    case MessageIcon::information: return QMessageBox::Information;
    case MessageIcon::warning: return QMessageBox::Warning;
    case MessageIcon::critical: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MessageAnswer::ok;
    case QMessageBox::Yes: return MessageAnswer::yes;
    case QMessageBox::No: return MessageAnswer::no;
    case QMessageBox::Retry: return MessageAnswer::retry;
    // Cancel and any other value exec() may yield both end here, so an unexpected result never
    // counts as consent.
    default: return MessageAnswer::cancel;
    }
}

// The answer of a box that nobody can click: Cancel where the box has it, else its default.
MessageAnswer unattendedAnswer(const MessageBoxRequest &request)
{
    if (request.buttons == MessageButtons::yesNoCancel || request.buttons == MessageButtons::retryCancel)
        return MessageAnswer::cancel;
    // A Yes/No box has no Cancel, so its request decides: with No as the default button, the
    // unattended answer is No.
    return request.defaultButton;
}

}  // namespace

MessageBoxes &messageBoxes()
{
    return *installedBoxes();
}

std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes)
{
    if (!boxes)
        boxes = std::make_unique<QtMessageBoxes>();
    // After the swap the parameter holds the previous implementation, which passes to the caller.
    // References taken earlier from messageBoxes() still point to that object and last only as
    // long as the caller keeps it.
    installedBoxes().swap(boxes);
    return boxes;
}

void showMessage(const QString &text)
{
    messageBoxes().show(MessageBoxRequest{.text = text,
                                          .title = {},
                                          .buttons = MessageButtons::ok,
                                          .icon = MessageIcon::none,
                                          .defaultButton = MessageAnswer::ok});
}

QString messageBoxText(const QString &text)
{
    QString shown = text;
    // The pairs must go first: "a\r\nb" becomes "a\nb", whereas replacing lone CRs first would
    // give "a\n\nb", an extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

bool hasInteractiveDisplay()
{
    const QString platform = QGuiApplication::platformName();
    // The platform name is empty until a QGuiApplication exists, so earlier messages go to
    // standard error. The prefix test also covers variants such as minimalegl.
    return !platform.isEmpty() && platform != QLatin1String("offscreen") &&
           !platform.startsWith(QLatin1String("minimal"));
}

MessageAnswer QtMessageBoxes::show(const MessageBoxRequest &request)
{
    const QString title = request.title.isEmpty() ? QString::fromLatin1(programTitle) : request.title;
    const QString text = messageBoxText(request.text);
    if (!hasInteractiveDisplay()) {
        const MessageAnswer answer = unattendedAnswer(request);
        QTextStream err(stderr);
        err << title << ": " << text << '\n';
        err.flush();
        return answer;
    }
    const std::unique_ptr<QMessageBox> box = makeMessageBox(request, QApplication::activeWindow());
    return answerOf(box->exec());
}

std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxRequest &request, QWidget *parent)
{
    const QString title = request.title.isEmpty() ? QString::fromLatin1(programTitle) : request.title;
    auto box = std::make_unique<QMessageBox>(standardIcon(request.icon), title, messageBoxText(request.text),
                                             standardButtons(request.buttons), parent);
    // Qt's automatic detection could take text containing tags for rich text, which would swallow
    // its line breaks and defeat the line-by-line measuring below.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(standardButton(request.defaultButton));

    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a parent screen or a primary one, a width of 1024 keeps the limits below usable.
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // Room beside the text: the box's margins and its icon.
    const int besideText = 120;

    // The lines as the text gives them: the label is at least as wide as the longest one.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString &line : box->text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // One average character is added as slack. A widest line of 400 pixels with an average of
        // 8 gives 408; on a screen 1920 wide the limit is 1800.
        label->setMinimumWidth(std::min(widest + metrics.averageCharWidth(), screenWidth - besideText));
    }

    // The title with the title bar's icon and buttons beside it: window managers draw titles in
    // a bold face, often larger than the box's own.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int titleBarExtras = 180;
    // Multiplying before dividing keeps the integer arithmetic precise: a title measuring 400
    // pixels gives 500 for the larger face, plus 180, so 680.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) * 5 / 4 + titleBarExtras;
    // The box takes its size from its layout, so the width is imposed by a zero-height spacer in a
    // new row spanning all columns.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        // Owned by the layout.
        grid->addItem(new QSpacerItem(std::min(titleWidth, screenWidth - 40), 0, QSizePolicy::Fixed), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    return box;
}

int32_t libraryMessageHandler(void * /*context*/, const char *text, int32_t buttons)
{
    // The capture is asked first, so a captured message never reaches messageBoxes() and its
    // answer goes back to the library unchanged.
    if (const std::optional<int32_t> captured = bridgehost::MessageCapture::answerCaptured(text, buttons))
        return *captured;
    // Any other button value is treated as a plain OK box.
    const bool retryCancel = buttons == PELKHID_BUTTONS_RETRY_CANCEL;
    MessageBoxRequest request{
        .text = QString::fromUtf8(text ? text : ""),
        .title = {},
        .buttons = retryCancel ? MessageButtons::retryCancel : MessageButtons::ok,
        .icon = MessageIcon::none,
        .defaultButton = retryCancel ? MessageAnswer::retry : MessageAnswer::ok,
    };
    const MessageAnswer answer = messageBoxes().show(request);
    // An OK box has one possible outcome, so OK is reported even if the installed implementation
    // returned something else.
    if (!retryCancel)
        return PELKHID_ANSWER_OK;
    return answer == MessageAnswer::retry ? PELKHID_ANSWER_RETRY : PELKHID_ANSWER_CANCEL;
}
