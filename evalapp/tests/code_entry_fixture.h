// The window shown and active against one simulated board, for the tests of the register access,
// the code entry and the mouse wheel. It reads the calibrator's I2C traffic as short texts
// ("W 02 80" a write of 0x02 0x80, "R 1" a one-byte read), records the plain sleeps instead of
// sleeping, and checks after every test that the calibrator's EEPROM was written only by clicks
// of cmdWrite.
#pragma once

#include "window_fixture.h"

#include "widgets/graphical_button.h"
#include "platform/thread_sleep.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>
#include <vector>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// One plain sleep of a handler, and how many requests the board had received when it began.
struct RecordedSleep {
    unsigned long milliseconds;
    int32_t requestsBefore;
    bool operator==(const RecordedSleep &) const = default;
};

class CodeEntryTest : public WindowTest {
protected:
    static constexpr int32_t board = 0;

    void SetUp() override
    {
        WindowTest::SetUp();
        previousSleep_ = pauses::installSleep([this](unsigned long ms) {
            sleeps.push_back(RecordedSleep{ms, pelkSim_requestCount(board)});
        });
        startShown(1);
    }

    void TearDown() override
    {
        expectEepromStoredOnlyOnPurpose();
        w.reset();
        pauses::installSleep(previousSleep_);
        WindowTest::TearDown();
    }

    // A fresh window against `boards` simulated boards (0: no board; the library's not-found box
    // is answered Cancel), shown and active, with an EEPROM that holds a known byte, and every
    // request and box of the start-up forgotten. `prepareBoards` runs on the fresh boards before
    // the window starts.
    void startShown(int32_t boards, uint8_t eeprom = eepromSentinel, const std::function<void()> &prepareBoards = {})
    {
        expectEepromStoredOnlyOnPurpose();
        w.reset();
        pelkSim_reset(boards);
        if (prepareBoards)
            prepareBoards();
        w = std::make_unique<frmMain>();
        if (boards > 0)
            pelkSim_setCalibratorEeprom(board, eeprom);
        eepromAtStart_ = pelkSim_calibratorEeprom(board);
        eepromWritesAtStart_ = pelkSim_calibratorEepromWrites(board);
        eepromStores_ = 0;
        QObject::connect(w->cmdWrite, &QPushButton::clicked, w.get(), [this] { ++eepromStores_; });
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        settle();
    }

    // Forgets the traffic, the boxes and the sleeps so far.
    void settle()
    {
        pelkSim_clearLog();
        boxes().shown.clear();
        boxes().unexpected = 0;
        sleeps.clear();
    }

    // The calibrator traffic since the last settle(), one text per I2C request.
    static QStringList i2cTraffic()
    {
        QStringList traffic;
        for (const Report &r : requestsOf(board)) {
            if (r[1] != 0x06) {
                traffic << QStringLiteral("other command %1").arg(r[1]);
                continue;
            }
            const int count = r[3];
            if (r[2] == 0x51) {
                traffic << QStringLiteral("R %1").arg(count);
                continue;
            }
            QString text = r[2] == 0x50 ? QStringLiteral("W") : QStringLiteral("W to %1").arg(r[2], 2, 16);
            for (int i = 0; i < count; ++i)
                text += QStringLiteral(" %1").arg(r[5 + i], 2, 16, QLatin1Char('0')).toUpper();
            traffic << text;
        }
        return traffic;
    }

    // The two writes of one code into the DAC register.
    static QStringList dacWrite(uint8_t byte)
    {
        return {QStringLiteral("W 02 80"), QStringLiteral("W 00 %1").arg(byte, 2, 16, QLatin1Char('0')).toUpper()};
    }

    // Puts the code on the slider as the program would (the boxes follow) without writing it,
    // in the current mode and base, then forgets the traffic.
    void holdCode(int eightBitValue)
    {
        w->cmdConnect->setFocus(Qt::OtherFocusReason);  // neither a code box nor the slider
        w->vscTest[0]->setValue(eightBitValue);
        settle();
    }

    void chooseDecimal() { QTest::mouseClick(w->opDisplayMode[1], Qt::LeftButton); }
    void chooseHex() { QTest::mouseClick(w->opDisplayMode[0], Qt::LeftButton); }
    void choose7Bit(bool on)
    {
        if (w->chkUse7bit->isChecked() != on)
            QTest::mouseClick(w->chkUse7bit, Qt::LeftButton);
    }

    // The code box of the current mode, with the focus.
    QLineEdit *focusedCodeBox()
    {
        QLineEdit *box = w->chkUse7bit->isChecked() ? w->txtDVR7Bit : w->txtTest[0];
        box->setFocus(Qt::MouseFocusReason);
        return box;
    }

    // Types `first` into the box, then each further key 100 ms later, while the change handling
    // of the key before still waits out its typing pause.
    static void typeDuringPause(QLineEdit *box, Qt::Key first, const std::vector<Qt::Key> &more)
    {
        typeLater(box, more);
        QTest::keyClick(box, first);
    }

    static constexpr uint8_t eepromSentinel = 0x5A;

    std::unique_ptr<frmMain> w;
    std::vector<RecordedSleep> sleeps;

private:
    static void typeLater(QLineEdit *box, std::vector<Qt::Key> keys)
    {
        if (keys.empty())
            return;
        QTimer::singleShot(100, box, [box, keys]() mutable {
            const Qt::Key key = keys.front();
            keys.erase(keys.begin());
            typeLater(box, keys);  // due while this key's own pause runs
            QTest::keyClick(box, key);
        });
    }

    // The EEPROM changes only when the engineer stores on purpose: a click of cmdWrite.
    void expectEepromStoredOnlyOnPurpose()
    {
        if (!w)
            return;
        const int32_t eepromWrites = pelkSim_calibratorEepromWrites(board) - eepromWritesAtStart_;
        if (eepromStores_ == 0) {
            EXPECT_EQ(eepromWrites, 0) << "the EEPROM was written without a click of cmdWrite";
            EXPECT_EQ(pelkSim_calibratorEeprom(board), eepromAtStart_);
        } else {
            EXPECT_LE(eepromWrites, eepromStores_);
        }
    }

    pauses::SleepFunction previousSleep_;
    int32_t eepromAtStart_ = 0;
    int32_t eepromWritesAtStart_ = 0;
    int eepromStores_ = 0;
};
