// The program's message boxes: the library's boxes reach the program's boxes with their buttons
// and answers, and a box that nobody can see never waits.
#include "scripted_message_boxes.h"

#include "bridge_host/message_capture.h"

#include <pelkhid.h>

#include <gtest/gtest.h>

namespace {

TEST(LibraryMessages, RetryCancelBoxesAnswerWithTheLibrarysValues)
{
    ScriptedBoxesScope scope;
    // The script is used up in order, one answer per box, so the first call below gets retry and
    // the second cancel.
    scope.boxes().answers = {MessageAnswer::retry, MessageAnswer::cancel};
    const char *text = "Please check USB connection.\r\nUSB WriteFile error.";

    EXPECT_EQ(libraryMessageHandler(nullptr, text, PELKHID_BUTTONS_RETRY_CANCEL), PELKHID_ANSWER_RETRY);
    EXPECT_EQ(libraryMessageHandler(nullptr, text, PELKHID_BUTTONS_RETRY_CANCEL), PELKHID_ANSWER_CANCEL);

    // This one is an ASSERT because the next line indexes the list, which would be out of bounds
    // if no box had been shown.
    ASSERT_EQ(scope.boxes().shown.size(), 2U);
    const MessageBoxRequest &box = scope.boxes().shown[0];
    // The request still carries the library's CR LF; turning it into a plain line break is left to
    // messageBoxText.
    EXPECT_EQ(box.text, QString::fromUtf8(text));
    EXPECT_TRUE(box.title.isEmpty());
    EXPECT_EQ(box.buttons, MessageButtons::retryCancel);
    EXPECT_EQ(box.icon, MessageIcon::none);
    EXPECT_EQ(box.defaultButton, MessageAnswer::retry);
}

TEST(LibraryMessages, OkBoxesAnswerOkAndKeepUtf8Text)
{
    ScriptedBoxesScope scope;
    scope.boxes().answers = {MessageAnswer::ok};
    // The bytes C3 A4 are the UTF-8 form of U+00E4, so decoding them as Latin-1 would give two
    // characters and fail the comparison below.
    EXPECT_EQ(libraryMessageHandler(nullptr, "Firmware Version 1.5 - 2024/M\xC3\xA4rz/15", PELKHID_BUTTONS_OK),
              PELKHID_ANSWER_OK);
    ASSERT_EQ(scope.boxes().shown.size(), 1U);
    EXPECT_EQ(scope.boxes().shown[0].text, QStringLiteral("Firmware Version 1.5 - 2024/M\u00E4rz/15"));
    EXPECT_EQ(scope.boxes().shown[0].buttons, MessageButtons::ok);
    // A null text is shown as an empty box rather than crashing.
    scope.boxes().answers = {MessageAnswer::ok};
    EXPECT_EQ(libraryMessageHandler(nullptr, nullptr, PELKHID_BUTTONS_OK), PELKHID_ANSWER_OK);
    // Setting new answers does not clear the boxes already shown, so the second box is at index 1.
    EXPECT_TRUE(scope.boxes().shown[1].text.isEmpty());
}

// Under a capture (the board watch's quiet connects) the library's boxes are held as text and
// answered at once; once it ends they are shown again.
TEST(LibraryMessages, BoxesUnderACaptureAreHeldNotShown)
{
    ScriptedBoxesScope scope;
    scope.boxes().answers = {MessageAnswer::retry};
    {
        // The capture lasts until the closing brace of this block; the handler's answers depend on
        // whether it is alive.
        bridgehost::MessageCapture held{bridgehost::MessageCapture::ThroughHostHandler{}};
        // The scripted retry is not used here: a held retry/cancel box answers cancel, so the
        // library does not try again unseen.
        EXPECT_EQ(libraryMessageHandler(nullptr, "Board busy:\r\nopened by 4711.", PELKHID_BUTTONS_RETRY_CANCEL),
                  PELKHID_ANSWER_CANCEL);
        EXPECT_EQ(libraryMessageHandler(nullptr, "Invalid HID Number: 3", PELKHID_BUTTONS_OK), PELKHID_ANSWER_OK);
        EXPECT_TRUE(scope.boxes().shown.empty());
        const std::vector<bridgehost::CapturedMessage> texts = held.take();
        ASSERT_EQ(texts.size(), 2U);
        // Unlike a shown box's request, the held text already has its CR LF reduced to a single
        // line feed.
        EXPECT_EQ(texts[0].text, "Board busy:\nopened by 4711.");
        EXPECT_EQ(texts[1].text, "Invalid HID Number: 3");
    }
    // The retry scripted at the top is still unused, which shows that the two held boxes took
    // nothing from the script.
    EXPECT_EQ(libraryMessageHandler(nullptr, "Please check USB connection.", PELKHID_BUTTONS_RETRY_CANCEL),
              PELKHID_ANSWER_RETRY);
    EXPECT_EQ(scope.boxes().shown.size(), 1U);
}

TEST(MessageBoxText, LineBreaksOfTheLibraryBecomeLineBreaksOfTheBox)
{
    EXPECT_EQ(messageBoxText(QStringLiteral("Please check USB connection.\r\ngeneric Evaluation Board not found.")),
              QStringLiteral("Please check USB connection.\ngeneric Evaluation Board not found."));
    // CR LF counts as one break while a lone CR or LF is one each, so the two pairs after "a"
    // leave exactly one blank line.
    EXPECT_EQ(messageBoxText(QStringLiteral("a\r\n\r\nb\rc\nd")), QStringLiteral("a\n\nb\nc\nd"));
}

TEST(QtMessageBoxes, WithoutADisplayABoxAnswersAtOnceWithItsSafeAnswer)
{
    // With a display, show() would wait for a click and the test would hang, so it stops here
    // instead.
    ASSERT_FALSE(hasInteractiveDisplay());  // the tests run offscreen
    QtMessageBoxes boxes;
    struct Case {
        MessageButtons buttons;
        MessageAnswer defaultButton;
        MessageAnswer expected;
    };
    // A box with a cancel button answers cancel whatever its default is: retryCancel with default
    // retry still gives cancel. A yesNo box has no cancel, so its default decides, as the last two
    // rows show with no and yes.
    const Case cases[] = {
        {MessageButtons::ok, MessageAnswer::ok, MessageAnswer::ok},
        {MessageButtons::retryCancel, MessageAnswer::retry, MessageAnswer::cancel},
        {MessageButtons::yesNoCancel, MessageAnswer::yes, MessageAnswer::cancel},
        {MessageButtons::yesNo, MessageAnswer::no, MessageAnswer::no},
        {MessageButtons::yesNo, MessageAnswer::yes, MessageAnswer::yes},
    };
    for (const Case &c : cases) {
        const MessageBoxRequest request{.text = QStringLiteral("question"),
                                        .title = QStringLiteral("title"),
                                        .buttons = c.buttons,
                                        .icon = MessageIcon::question,
                                        .defaultButton = c.defaultButton};
        EXPECT_EQ(boxes.show(request), c.expected);
    }
}

TEST(MessageBoxes, InstallingNothingPutsTheDefaultBack)
{
    auto scripted = std::make_unique<ScriptedMessageBoxes>();
    // Ownership moves into installMessageBoxes below; the plain pointer remains only to compare
    // identities.
    ScriptedMessageBoxes *raw = scripted.get();
    auto previous = installMessageBoxes(std::move(scripted));
    EXPECT_EQ(&messageBoxes(), raw);
    // Each install hands back the boxes it replaces, so the scripted object comes back here and
    // stays alive for the comparison.
    auto mine = installMessageBoxes(nullptr);
    EXPECT_EQ(mine.get(), raw);
    EXPECT_NE(dynamic_cast<QtMessageBoxes *>(&messageBoxes()), nullptr);
    // The boxes are shared by the whole process, so the earlier ones go back in for the tests that
    // follow.
    installMessageBoxes(std::move(previous));
}

}  // namespace
