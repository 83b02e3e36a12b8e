// Every message box of the program goes through one interface, so that the whole program can be
// driven by a script in tests and never blocks a run that has no user in front of it.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// Boxes without a title of their own take the program's (programTitle).
#include "platform/program_identity.h"

class QMessageBox;
class QWidget;

// The buttons a box offers.
enum class MessageButtons { ok, yesNo, yesNoCancel, retryCancel };

// The icon a box shows.
enum class MessageIcon { none, question, information, warning, critical };

// The button the user pressed (or the one a box answers with when closed otherwise).
enum class MessageAnswer { ok, cancel, yes, no, retry };

// One box as the program asks for it.
struct MessageBoxRequest {
    // The text as the program builds it; line breaks may be CR LF or LF.
    QString text;
    // Empty: the program's title.
    QString title;
    MessageButtons buttons = MessageButtons::ok;
    MessageIcon icon = MessageIcon::none;
    // The button that Enter presses; must be one of `buttons` (Ok for an OK box).
    MessageAnswer defaultButton = MessageAnswer::ok;
};

// Shows message boxes and returns the answer.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const MessageBoxRequest &request) = 0;
};

// The boxes the whole program uses now.
MessageBoxes &messageBoxes();

// Replaces the program's boxes (tests install a scripted implementation). The previous
// implementation is returned so that it can be put back; nullptr puts back the default.
std::unique_ptr<MessageBoxes> installMessageBoxes(std::unique_ptr<MessageBoxes> boxes);

// Shortcut for the plain boxes: text, OK button, no icon, the program's title.
void showMessage(const QString &text);

// The text as a box shows it: CR LF and lone CR become line breaks of the toolkit (LF).
QString messageBoxText(const QString &text);

// True when the application runs on a platform with a real display (not offscreen/minimal),
// that is when a modal box can reach a user.
bool hasInteractiveDisplay();

// The default: a modal QMessageBox with the request's buttons, icon, default button and title
// (the program's title when the request gives none). Without an interactive display it writes
// the box to standard error and answers with the default button (Cancel for Retry/Cancel), so
// that a headless run never waits for a click that cannot come.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(const MessageBoxRequest &request) override;
};

// The QMessageBox that QtMessageBoxes shows for a request, not yet shown: wide enough for its
// whole title beside the title bar's buttons and for the longest line of its text, so that
// lines break only where the text breaks them, as far as the screen allows.
std::unique_ptr<QMessageBox> makeMessageBox(const MessageBoxRequest &request, QWidget *parent);

// The library's boxes: installs the program's handler in pelkhid so that the library's messages
// (OK or Retry/Cancel, CR LF line breaks) go through messageBoxes() with the program's title.
// A box of a call made under a bridgehost::MessageCapture (made ThroughHostHandler: the board
// watch's quiet connects) is not shown: the capture keeps its text and it is answered at once
// (Cancel, or OK where the box has no Cancel).
// Handler for pelkHID_setMessageHandler; context is unused.
int32_t libraryMessageHandler(void *context, const char *text, int32_t buttons);
