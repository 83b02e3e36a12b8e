// The "?" button: the operational notes in one plain box, with or without a board, and no
// traffic to the calibrator.
#include "window_fixture.h"

#include "widgets/graphical_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <QTest>

namespace {

const QStringList expectedNotes{
    "Evaluation Software Notes:",
    "",
    "1) Hover mouse pointer over each field on the form for explanations",
    "2) Device EEPROM value is loaded to DAC register at power-ON",
    "3) For device EEPROM programming operation, AVDD+VGH > 20V",
    "4) The Calculator Tool shows expected output voltage at the POS pin,",
    "   actual \"VOUT\" can differ slightly due to VCOM amplifier offset",
    "5) When using the mouse wheel, Page Up, Page Down, or Up/Down arrow keys to change the",
    "   DCP slider value (and focus is not kept in the text entry box), when returing to adjusting",
    "   the slider manually (dragging, clicking) focus may be lost and the value will not be sent automatically",
    "   Click on the entry box to apply focus and press Enter to send the new data",
    "6) When switching between 7-bit and 8-bit modes, the calculator tool will automatically",
    "   recalculate the voltage range based on the resistor and voltage settings in the GUI",
};

class NotesTest : public WindowTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(NotesTest, HelpButtonShowsTheNotesAndTouchesNothingElse)
{
    const int32_t boards = GetParam();
    auto w = startWindow(boards);
    boxes().shown.clear();
    pelkSim_clearLog();
    const QString dvr = w->txtDVR->text();
    const QString vout = w->txtVOUT->text();

    QTest::mouseClick(w->btnHelp, Qt::LeftButton);

    ASSERT_EQ(boxes().shown.size(), 1u);
    const MessageBoxRequest &box = boxes().shown.front();
    EXPECT_FALSE(box.text.endsWith(QLatin1Char('\n')));
    // CR LF between the lines, no other line break.
    EXPECT_EQ(box.text.count(QStringLiteral("\r\n")), 12);
    EXPECT_EQ(box.text.count(QLatin1Char('\n')), 12);
    EXPECT_EQ(box.text.count(QLatin1Char('\r')), 12);
    const QStringList lines = box.text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), expectedNotes.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expectedNotes[i]) << "line " << i + 1;
    EXPECT_TRUE(box.title.isEmpty());  // the program's title
    EXPECT_EQ(box.buttons, MessageButtons::ok);
    EXPECT_EQ(box.icon, MessageIcon::none);
    EXPECT_EQ(box.defaultButton, MessageAnswer::ok);

    for (int32_t id = 0; id < boards; ++id)
        EXPECT_EQ(pelkSim_requestCount(id), 0) << "board " << id;
    EXPECT_EQ(w->txtDVR->text(), dvr);
    EXPECT_EQ(w->txtVOUT->text(), vout);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBoard, NotesTest, ::testing::Values(1, 0));

// The box the notes appear in: every line on one line, as the notes give it, within the screen;
// and a box with a long title shows the whole title beside the title bar's buttons.
TEST(NotesBox, KeepsEveryLineWholeAndTheTitleUncut)
{
    ScriptedBoxesScope scope;
    pelkSim_reset(1);
    DLLProjectModule::configureBinding();
    {
        frmMain window;
        QTest::mouseClick(window.btnHelp, Qt::LeftButton);
    }
    ASSERT_EQ(scope.boxes().shown.size(), 1u);
    const std::unique_ptr<QMessageBox> box = makeMessageBox(scope.boxes().shown.front(), nullptr);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics metrics(label->font());
    for (const QString &line : expectedNotes)
        EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
    // One text line per note line: nothing wrapped.
    EXPECT_LE(label->heightForWidth(label->width()), metrics.lineSpacing() * (expectedNotes.size() + 1));
    EXPECT_LE(box->frameGeometry().width(), box->screen()->availableGeometry().width());

    const QString title = QStringLiteral("AVDD Changed - Update Range from Resistor Values?");
    const std::unique_ptr<QMessageBox> question = makeMessageBox(
        MessageBoxRequest{.text = QStringLiteral("Yes, Update Output Voltage Range from Resistor Values."),
                          .title = title,
                          .buttons = MessageButtons::yesNo,
                          .icon = MessageIcon::question,
                          .defaultButton = MessageAnswer::no},
        nullptr);
    question->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(question.get()));
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    // The title in a bold face plus room for an icon and three title-bar buttons.
    EXPECT_GE(question->width(), QFontMetrics(bold).horizontalAdvance(title) + 4 * 24);
    EXPECT_EQ(question->windowTitle(), title);
}

}  // namespace
