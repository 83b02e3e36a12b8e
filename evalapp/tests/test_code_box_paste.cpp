// Text put into the code boxes by the clipboard: the context menu, the clipboard keys and the
// middle button. None of them may crash the window (the box's typing pause runs after the menu
// has returned), and each lets through only what typed keys would.
#include "code_entry_fixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

namespace {

class CodeBoxPaste : public CodeEntryTest {
protected:
    // Right-clicks the box and returns the menu that opened.
    QMenu *openContextMenu(QLineEdit *box)
    {
        const QPoint inside = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, box->mapToGlobal(inside));
        QApplication::sendEvent(box, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr) << "no context menu opened";
        return menu;
    }

    static QAction *action(QMenu *menu, const QString &caption)
    {
        for (QAction *entry : menu->actions()) {
            // Qt's own menu puts the shortcut after a tab.
            if (entry->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == caption)
                return entry;
        }
        ADD_FAILURE() << "no menu entry " << caption.toStdString();
        return nullptr;
    }

    // Chooses the entry with the mouse, as the engineer does: the release inside the menu
    // triggers it, and the menu closes and is deleted.
    static void choose(QMenu *menu, QAction *entry)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    }

    // Until the box's pause and repair have run (the edit runs from the event loop).
    void waitForText(QLineEdit *box, const QString &text)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->text() == text; }, 3000))
            << "box shows " << box->text().toStdString() << ", expected " << text.toStdString();
        QTest::qWait(700);  // any pause still running ends
    }
};

TEST_F(CodeBoxPaste, PasteAndCutFromTheContextMenuReachTheBoxFilteredAndWriteNothing)
{
    QLineEdit *box = focusedCodeBox();
    box->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("3c"));

    QMenu *menu = openContextMenu(box);
    ASSERT_NE(menu, nullptr);
    QAction *paste = action(menu, QStringLiteral("Paste"));
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    choose(menu, paste);
    waitForText(box, QStringLiteral("3C"));
    EXPECT_EQ(w->vscTest[0]->value(), 0x3C);
    EXPECT_TRUE(w->LabelEnterReminder->isVisible());
    EXPECT_TRUE(i2cTraffic().empty()) << "a paste writes nothing until Enter";

    // Characters that typed keys would not let through never reach the box.
    box->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral(" x1-f!"));
    menu = openContextMenu(box);
    ASSERT_NE(menu, nullptr);
    choose(menu, action(menu, QStringLiteral("Paste")));
    waitForText(box, QStringLiteral("1F"));
    EXPECT_EQ(w->vscTest[0]->value(), 0x1F);

    // Nothing the box accepts on the clipboard: Paste is offered disabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    menu = openContextMenu(box);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(action(menu, QStringLiteral("Paste"))->isEnabled());
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Cut: the box empties and is repaired as after Backspace.
    box->selectAll();
    menu = openContextMenu(box);
    ASSERT_NE(menu, nullptr);
    choose(menu, action(menu, QStringLiteral("Cut")));
    waitForText(box, QStringLiteral("00"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1F"));
    EXPECT_EQ(w->vscTest[0]->value(), 0);
    EXPECT_TRUE(i2cTraffic().empty());
    EXPECT_EQ(boxes().unexpected, 0);
}

// The keys that paste or cut put nothing into the box and take nothing out (the menu offers Paste
// and Cut without them); Select All and Copy work as in any box.
TEST_F(CodeBoxPaste, PasteAndCutKeysAreNoKeysOfTheBoxSelectAllAndCopyWork)
{
    holdCode(0x42);
    QLineEdit *box = focusedCodeBox();
    QGuiApplication::clipboard()->setText(QStringLiteral("7f"));
    for (const QKeyCombination key : {Qt::ControlModifier | Qt::Key_V, Qt::ShiftModifier | Qt::Key_Insert,
                                      Qt::ControlModifier | Qt::Key_X, Qt::ShiftModifier | Qt::Key_Delete}) {
        box->selectAll();
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        QTest::qWait(50);
        EXPECT_EQ(box->text(), QStringLiteral("42")) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("7f"));
    }

    box->deselect();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("42"));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    EXPECT_EQ(box->text(), QStringLiteral("42"));
    EXPECT_TRUE(i2cTraffic().empty());

    QMenu *menu = openContextMenu(box);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(action(menu, QStringLiteral("Paste"))->shortcut().isEmpty());
    EXPECT_TRUE(action(menu, QStringLiteral("Cut"))->shortcut().isEmpty());
    EXPECT_EQ(action(menu, QStringLiteral("Copy"))->shortcut(), QKeySequence(QKeySequence::Copy));
    menu->close();
}

// In decimal and in 7-bit mode a menu paste keeps the digits of the base and is clamped like typing.
TEST_F(CodeBoxPaste, MenuPasteInDecimalAndSevenBitMode)
{
    const struct {
        bool hex;
        bool sevenBit;
        const char *clipboard;
        const char *shown;
    } cases[] = {{false, false, "1a2.5", "125"}, {true, true, "FF", "7F"}, {false, true, "x99", "99"}};
    for (const auto &c : cases) {
        if (c.hex)
            chooseHex();
        else
            chooseDecimal();
        choose7Bit(c.sevenBit);
        holdCode(0);
        QLineEdit *box = focusedCodeBox();
        box->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        QMenu *menu = openContextMenu(box);
        ASSERT_NE(menu, nullptr);
        choose(menu, action(menu, QStringLiteral("Paste")));
        waitForText(box, QString::fromLatin1(c.shown));
        EXPECT_TRUE(i2cTraffic().empty()) << c.clipboard;
    }
}

TEST_F(CodeBoxPaste, DropsAreRefusedAndUndoIsNotOffered)
{
    EXPECT_FALSE(w->txtTest[0]->acceptDrops());
    EXPECT_FALSE(w->txtDVR7Bit->acceptDrops());
    QMenu *menu = openContextMenu(focusedCodeBox());
    ASSERT_NE(menu, nullptr);
    for (QAction *entry : menu->actions())
        EXPECT_FALSE(entry->text().contains(QStringLiteral("Undo"))) << entry->text().toStdString();
    menu->close();
}

}  // namespace
