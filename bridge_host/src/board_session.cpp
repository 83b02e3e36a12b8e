/*
 * Holds the boards a host has open and keeps one of them chosen across connects. A board's number
 * can change from one connect to the next, so the session remembers the chosen board's identity
 * and looks its number up again afterwards. Lending or waiting closes the handles and sets the
 * count to 0, so number and serial lookups find nothing until the next connect. Both I2C ports
 * refer to the chosen number itself, so the calibrators follow a new choice without being rebuilt.
 */
#include "bridge_host/board_session.h"

#include <algorithm>

namespace bridgehost {

namespace {

// The GPIO set-up of a chosen board: both configuration bytes 0, with the flag set.
constexpr std::uint8_t kGpioFirst = 0;
constexpr std::uint8_t kGpioSecond = 0;
constexpr std::int16_t kGpioFlag = PELKHID_TRUE;

// One of the library's text exports for board `number` (its path or its serial number), asked
// again with a buffer of the full length when the first buffer was too short.
using TextExport = std::int32_t(PELKHID_CALL *)(const std::int16_t *, char *, const std::int32_t *);

std::string boardText(TextExport read, std::int16_t number)
{
    std::string text(256, '\0');
    std::int32_t size = static_cast<std::int32_t>(text.size());
    std::int32_t length = read(&number, text.data(), &size);
    // The length leaves out the closing zero, so a length equal to the size is already too long:
    // 256 characters need a buffer of 257.
    if (length >= size) {
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        size = length + 1;
        length = read(&number, text.data(), &size);
    }
    if (length < 0)
        return {};
    // Should the text have grown between the two calls, only size - 1 characters of it can be in
    // the buffer.
    text.resize(static_cast<std::size_t>(std::min(length, size - 1)));
    return text;
}

}  // namespace

BoardSession::BoardSession(const LibraryApi &api) : BoardSession(api, Options{}) {}

// The two port and calibrator pairs share the board, the capture and the pause; the quiet pair
// differs only in asking the library for no box when a device does not acknowledge.
BoardSession::BoardSession(const LibraryApi &api, Options options)
    : api_(api),
      capture_(options.captureBoxes ? std::optional<MessageCapture>(std::in_place, api, std::move(options.answerer))
                                    : std::nullopt),
      port_(api, chosen_, capture()), quietPort_(api, chosen_, capture(), true),
      calibrator_(port_, vcx5120a::kI2cAddress, options.pause),
      quietCalibrator_(quietPort_, vcx5120a::kI2cAddress, options.pause)
{}

std::int16_t BoardSession::connect()
{
    // Lent boards are closed; their identity was kept when they were lent.
    if (!lent_)
        before_ = count_ > 0 ? std::optional<Identity>(identityOf(chosen_)) : std::nullopt;
    // A negative result counts as no boards.
    count_ = std::max<std::int16_t>(api_.connect(), 0);
    lent_ = false;
    // The chosen board follows its identity; one that is not found gives way to board 0.
    if (before_)
        if (const std::optional<std::int16_t> number = numberOf(*before_))
            chosen_ = *number;
    if (chosen_ < 0 || chosen_ >= count_)
        chosen_ = 0;
    return count_;
}

// Tries to get back the board that was lent or waited for, and to own it. `found` receives the
// names of the boards seen, on failure too. Without a lend or a wait before it there is no board
// to get back, and the call ends false with the handles closed.
bool BoardSession::reconnectChosen(std::vector<std::string> &found)
{
    const std::optional<Identity> waited = lent_ ? before_ : std::optional<Identity>();
    connect();
    found.clear();
    for (std::int16_t number = 0; number < count_; ++number)
        found.push_back(nameOf(number));
    // connect() may have settled on another board, so the chosen number must be that of the board
    // waited for before it is claimed.
    if (waited && count_ > 0 && numberOf(*waited) == chosen_ && claim(chosen_) == PELKHID_CLAIM_OWNED)
        return true;
    before_ = waited;
    waitForChosen();
    return false;
}

// Unlike lend(), this leaves before_ alone, so the identity waited for survives a connect that did
// not find it.
void BoardSession::waitForChosen()
{
    api_.closeHandles();
    lent_ = true;
    count_ = 0;
}

std::string BoardSession::waitedFor() const
{
    if (!before_)
        return {};
    return before_->serial.empty() ? before_->path : before_->serial;
}

std::int16_t BoardSession::claim(std::int16_t number) const
{
    return api_.claimBoard(&number);
}

std::string BoardSession::nameOf(std::int16_t number) const
{
    const std::string serial = serialNumber(number);
    return serial.empty() ? devicePath(number) : serial;
}

// A serial number shared by two open boards gives no number, as either could be meant. An identity
// known by its path matches only a board that has no serial number either.
std::optional<std::int16_t> BoardSession::numberOf(const Identity &identity) const
{
    if (!identity.serial.empty()) {
        const std::vector<std::int16_t> numbers = findSerial(identity.serial);
        return numbers.size() == 1 ? std::optional<std::int16_t>(numbers.front()) : std::nullopt;
    }
    for (std::int16_t number = 0; number < count_; ++number)
        if (serialNumber(number).empty() && devicePath(number) == identity.path)
            return number;
    return std::nullopt;
}

std::vector<BoardInfo> BoardSession::boards(bool withFirmware) const
{
    std::vector<BoardInfo> list;
    for (std::int16_t number = 0; number < count_; ++number) {
        BoardInfo board{number, devicePath(number), serialNumber(number), std::nullopt};
        if (withFirmware)
            board.firmware = firmwareVersion(number);
        list.push_back(std::move(board));
    }
    return list;
}

std::optional<std::int16_t> BoardSession::findNumber(std::int16_t number) const
{
    if (number < 0 || number >= count_)
        return std::nullopt;
    return number;
}

std::vector<std::int16_t> BoardSession::findSerial(const std::string &serial) const
{
    std::vector<std::int16_t> found;
    for (std::int16_t number = 0; number < count_; ++number)
        if (serialNumber(number) == serial)
            found.push_back(number);
    return found;
}

// Only changes the number that later calls use; nothing is sent to the board, unlike choose().
bool BoardSession::select(std::int16_t number)
{
    if (!findNumber(number))
        return false;
    chosen_ = number;
    return true;
}

bool BoardSession::choose(std::int16_t number)
{
    if (!select(number))
        return false;
    markChosen();
    return true;
}

void BoardSession::markChosen()
{
    // chosen_ is 0 even when no board is open, so the count has to be asked, not the number.
    if (count_ == 0)
        return;
    api_.indicateSelectedModule(&chosen_);
    api_.setGPIOConfiguration(&kGpioFirst, &kGpioSecond, &kGpioFlag, &chosen_);
}

void BoardSession::lend()
{
    // Read before the handles close: serial number and path can be had from open boards only.
    before_ = count_ > 0 ? std::optional<Identity>(identityOf(chosen_)) : std::nullopt;
    api_.closeHandles();
    lent_ = true;
    count_ = 0;
}

Presence BoardSession::presence() const
{
    switch (api_.isBoardPresent(&chosen_)) {
    case PELKHID_PRESENT: return Presence::present;
    case PELKHID_GONE: return Presence::gone;
    default: return Presence::notOpen;
    }
}

std::int16_t BoardSession::attachedBoards() const
{
    return api_.countAttachedBoards();
}

// The path stays empty when there is a serial number, so a board moved to another USB socket keeps
// its identity.
BoardSession::Identity BoardSession::identityOf(std::int16_t number) const
{
    Identity identity{serialNumber(number), {}};
    // A board without a serial number is known by its device path alone.
    if (identity.serial.empty())
        identity.path = devicePath(number);
    return identity;
}

// False also when no identity was remembered or the connect found no board.
bool BoardSession::sameBoardAfterConnect() const
{
    return before_ && count_ > 0 && identityOf(chosen_) == *before_;
}

std::string BoardSession::devicePath(std::int16_t number) const
{
    return boardText(api_.getDevicePath, number);
}

std::string BoardSession::serialNumber(std::int16_t number) const
{
    return boardText(api_.getSerialNumber, number);
}

std::optional<FirmwareVersion> BoardSession::firmwareVersion(std::int16_t number) const
{
    pelkHID_FirmwareVersion version{};
    if (api_.getFirmwareVersion(&number, &version) != PELKHID_DONE)
        return std::nullopt;
    return FirmwareVersion{version.major, version.minor, version.year, version.month, version.day};
}

}  // namespace bridgehost
