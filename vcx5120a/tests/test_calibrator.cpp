/*
 * Checks the calibrator's exact bus traffic, pauses and results against a fake I2C port. Each case
 * builds a fresh fixture, runs one or two operations, and compares the recorded transfers with an
 * expected list, so both the bytes and their order are fixed. Operations first write the access
 * mode to register 0x02 (0x80 for the live DAC, 0x00 for the EEPROM) and then use data register
 * 0x00. Failures are injected by transfer index.
 */
#include "vcx5120a/calibrator.h"

#include "fake_i2c_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace vcx5120a;
using test::FakeI2cPort;
using test::readOf;
using test::Transfer;
using test::writeOf;

// A calibrator over a fake port whose pauses are recorded instead of slept.
struct CalibratorOnFakePort {
    // The port is declared before the calibrator because members are initialised in that order and
    // the calibrator is built from it. The pause callback captures this, so a copied or moved
    // fixture would still record into the old object.
    FakeI2cPort port;
    std::vector<std::chrono::milliseconds> pauses;
    Calibrator calibrator{port, kI2cAddress, [this](std::chrono::milliseconds t) { pauses.push_back(t); }};
};

TEST(Calibrator, LiveWriteSelectsDacOnlyThenWritesTheCodeByte)
{
    struct Case {
        int code;
        BitMode mode;
        std::uint8_t byte;
    };
    // In 8-bit mode the byte is the code rotated right by one bit: 0x01 becomes 0x80 and 0x80
    // becomes 0x40. In 7-bit mode the code is sent unchanged.
    for (const Case c : {Case{0x00, BitMode::eightBit, 0x00}, Case{0x01, BitMode::eightBit, 0x80},
                         Case{0x80, BitMode::eightBit, 0x40}, Case{0xFF, BitMode::eightBit, 0xFF},
                         Case{0x7F, BitMode::sevenBit, 0x7F}, Case{0x40, BitMode::sevenBit, 0x40}}) {
        CalibratorOnFakePort b;
        const CalibratorResult r = b.calibrator.writeDac(c.code, c.mode);
        EXPECT_TRUE(r.ok()) << c.code;
        EXPECT_EQ(r.registerByte, c.byte);
        // The whole list is compared, so an extra transfer fails the test as well as a missing or
        // reordered one.
        EXPECT_EQ(b.port.transfers, (std::vector<Transfer>{writeOf({0x02, 0x80}), writeOf({0x00, c.byte})}))
            << "code " << c.code;
        EXPECT_TRUE(b.pauses.empty());
    }
}

TEST(Calibrator, StoreWritesWaitsForTheProgrammingThenRecallsAndCompares)
{
    // Code 0x81 is 1000 0001 in binary; rotated right it is 1100 0000, or 0xC0.
    const std::vector<Transfer> store{writeOf({0x02, 0x00}), writeOf({0x00, 0xC0})};
    const std::vector<Transfer> recall{writeOf({0x02, 0x00}), writeOf({0x00}), readOf(1)};
    EXPECT_EQ(kEepromProgrammingTime, std::chrono::milliseconds(100));

    struct Case {
        std::uint8_t eepromByte;  // what the recall reads
        StoreCheck check;
        CalibratorFailure failure;
        bool verified;
        std::optional<int> readBack;
    };
    // 0xC0 carries code 0x81; 0x68 carries 0xD0, a code the chip kept from before.
    for (const Case c : {Case{0xC0, StoreCheck::verify, CalibratorFailure::none, true, 0x81},
                         Case{0x68, StoreCheck::verify, CalibratorFailure::readBackDiffers, false, 0xD0},
                         Case{0x68, StoreCheck::noVerify, CalibratorFailure::none, false, std::nullopt}}) {
        CalibratorOnFakePort b;
        // The fake returns this byte whatever was written, which is how a chip that kept its old
        // content is imitated.
        b.port.readValue = c.eepromByte;
        const CalibratorResult r = b.calibrator.storeEeprom(0x81, BitMode::eightBit, c.check);
        const auto label = testing::Message() << "read " << int(c.eepromByte) << " check " << int(c.check);
        EXPECT_EQ(r.failure, c.failure) << label;
        EXPECT_EQ(r.verified, c.verified) << label;
        // Without verification there is no recall, so readBack must stay empty instead of echoing
        // the stored code.
        EXPECT_EQ(r.readBack, c.readBack) << label;
        EXPECT_EQ(r.code, 0x81) << label;
        std::vector<Transfer> expected = store;
        if (c.check == StoreCheck::verify)
            expected.insert(expected.end(), recall.begin(), recall.end());
        EXPECT_EQ(b.port.transfers, expected) << label;
        EXPECT_EQ(b.pauses, std::vector<std::chrono::milliseconds>{kEepromProgrammingTime}) << label;
    }
    CalibratorOnFakePort differs;
    differs.port.readValue = 0x68;
    // The check argument is left out here, and the message shows that the default is to verify.
    // The codes are printed in decimal: 0xD0 is 208 and 0x81 is 129.
    EXPECT_EQ(describe(differs.calibrator.storeEeprom(0x81, BitMode::eightBit)),
              "the EEPROM read back code 208, not the code stored 129");
}

// In 7-bit mode bit 7 of the byte is no part of the code: a byte read back with it set is still
// a difference.
TEST(Calibrator, SevenBitStoreComparesTheWholeByte)
{
    CalibratorOnFakePort b;
    // The byte is 0xC0, which decodes to 0x40 in 7-bit mode, the very code stored. Comparing
    // decoded codes would therefore miss the difference.
    b.port.readValue = 0x80 | 0x40;
    const CalibratorResult r = b.calibrator.storeEeprom(0x40, BitMode::sevenBit);
    EXPECT_EQ(r.failure, CalibratorFailure::readBackDiffers);
}

TEST(Calibrator, ReadAndRecallPointAtTheDataRegisterThenReadOneByte)
{
    struct Case {
        bool recall;
        BitMode mode;
        std::uint8_t mode_byte;
        int code;
    };
    // Register byte 0x81 holds the 8-bit code 0x03, whose 7-bit half is 0x01.
    for (const Case c : {Case{false, BitMode::eightBit, 0x80, 0x03}, Case{true, BitMode::eightBit, 0x00, 0x03},
                         Case{false, BitMode::sevenBit, 0x80, 0x01}}) {
        CalibratorOnFakePort b;
        b.port.readValue = 0x81;
        const CalibratorResult r = c.recall ? b.calibrator.recallEeprom(c.mode) : b.calibrator.readDac(c.mode);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.registerByte, 0x81);
        EXPECT_EQ(r.code, c.code);
        // The one-byte write only sets the register pointer. It carries no data byte, so reading
        // does not alter the register.
        EXPECT_EQ(b.port.transfers, (std::vector<Transfer>{writeOf({0x02, c.mode_byte}), writeOf({0x00}), readOf(1)}));
    }
}

// Each operation stops at its first failed transfer: the data register is never touched after a
// failed access-mode write, so a live code can never reach an EEPROM left in EEPROM mode.
TEST(Calibrator, StopsAtTheFirstFailedTransferAndNamesIt)
{
    enum class Op { write, store, read, recall };
    struct Case {
        Op op;
        std::size_t failAt;
        CalibratorFailure failure;
        // The fake records a transfer before failing it, so the expected count is failAt + 1.
        std::size_t transfers;
        // The store pauses once after its data write, even when that write is reported as failed,
        // and before the recall. Failing at index 0 therefore expects no pause, and failing at 1
        // or later expects one.
        std::size_t pauses;
    };
    const std::vector<Case> cases = {
        {Op::write, 0, CalibratorFailure::selectAccessMode, 1, 0},
        {Op::write, 1, CalibratorFailure::writeDataRegister, 2, 0},
        {Op::store, 0, CalibratorFailure::selectAccessMode, 1, 0},
        {Op::store, 1, CalibratorFailure::writeDataRegister, 2, 1},
        {Op::read, 0, CalibratorFailure::selectAccessMode, 1, 0},
        {Op::read, 1, CalibratorFailure::pointAtDataRegister, 2, 0},
        {Op::read, 2, CalibratorFailure::readDataRegister, 3, 0},
        {Op::recall, 0, CalibratorFailure::selectAccessMode, 1, 0},
        {Op::recall, 1, CalibratorFailure::pointAtDataRegister, 2, 0},
        {Op::recall, 2, CalibratorFailure::readDataRegister, 3, 0},
        // The store's read-back recall: the EEPROM was programmed, the check could not be made.
        {Op::store, 2, CalibratorFailure::selectAccessMode, 3, 1},
        {Op::store, 3, CalibratorFailure::pointAtDataRegister, 4, 1},
        {Op::store, 4, CalibratorFailure::readDataRegister, 5, 1},
    };
    for (const Case &c : cases) {
        CalibratorOnFakePort b;
        b.port.failAt = c.failAt;
        CalibratorResult r;
        switch (c.op) {
        case Op::write: r = b.calibrator.writeDac(10, BitMode::eightBit); break;
        case Op::store: r = b.calibrator.storeEeprom(10, BitMode::eightBit); break;
        case Op::read: r = b.calibrator.readDac(BitMode::eightBit); break;
        case Op::recall: r = b.calibrator.recallEeprom(BitMode::eightBit); break;
        }
        const auto label = testing::Message()
                           << "operation " << static_cast<int>(c.op) << ", failing transfer " << c.failAt;
        EXPECT_FALSE(r.ok()) << label;
        EXPECT_EQ(r.failure, c.failure) << label;
        EXPECT_EQ(r.detail, "not acknowledged") << label;
        EXPECT_EQ(b.port.transfers.size(), c.transfers) << label;
        EXPECT_EQ(b.pauses.size(), c.pauses) << label;
        EXPECT_NE(describe(r).find("not acknowledged"), std::string::npos) << label;
        // A store's own transfers are 0 and 1; from index 2 on the failure belongs to the recall.
        // The flag lets a caller tell a failed check from a failed store.
        EXPECT_EQ(r.duringReadBack, c.op == Op::store && c.failAt >= 2) << label;
        EXPECT_FALSE(r.verified) << label;
    }
}

TEST(Calibrator, CodesOutsideTheModeSendNothing)
{
    // These are the first values outside each range: 8-bit codes run from 0 to 255 and 7-bit codes
    // from 0 to 127.
    for (const auto &[code, mode] :
         {std::pair{-1, BitMode::eightBit}, std::pair{256, BitMode::eightBit}, std::pair{128, BitMode::sevenBit}}) {
        CalibratorOnFakePort b;
        EXPECT_EQ(b.calibrator.writeDac(code, mode).failure, CalibratorFailure::invalidCode) << code;
        EXPECT_EQ(b.calibrator.storeEeprom(code, mode).failure, CalibratorFailure::invalidCode) << code;
        // Both operations share one fixture, so this covers the store as well as the live write.
        EXPECT_TRUE(b.port.transfers.empty()) << code;
        EXPECT_TRUE(b.pauses.empty()) << code;
    }
}

TEST(Calibrator, UsesTheAddressItWasGiven)
{
    FakeI2cPort port;
    Calibrator calibrator(port, 0x29, [](std::chrono::milliseconds) {});
    EXPECT_TRUE(calibrator.writeDac(2, BitMode::eightBit).ok());
    // The address is passed explicitly because writeOf otherwise fills in 0x28. Code 2 rotated
    // right gives the byte 0x01.
    EXPECT_EQ(port.transfers, (std::vector<Transfer>{writeOf({0x02, 0x80}, 0x29), writeOf({0x00, 0x01}, 0x29)}));
}

}  // namespace
