#include "core/board_table.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/backend_selection.h"
#include "core/bridge_ids.h"
#include "core/messages.h"
#include "pelkhid.h"

namespace pelkhid {
namespace {

bool isBridge(const DeviceInfo &d)
{
    return d.vendorId == bridgeVendorId && d.productId == bridgeProductId;
}

struct OpenFailure {
    std::string path;
    std::string reason;
    std::optional<DeviceHolder> heldBy;
};

// A board of the table that is still enumerated but would not open.
struct KnownFailure {
    int number;
    BoardIdentity identity;
    std::string reason;
    std::optional<DeviceHolder> heldBy;
};

// A device can be busy for a moment (another program probing it, the kernel still setting it
// up); a known board is tried a few times before it is given up.
constexpr int kOpenTries = 4;
constexpr auto kOpenPause = std::chrono::milliseconds(25);

// A board that another process holds is not tried again: its holder keeps it.
OpenResult openWithRetries(const std::string &path)
{
    OpenResult opened = hidBackend().open(path);
    for (int tries = 1; !opened.device && !opened.heldBy && tries < kOpenTries; ++tries) {
        std::this_thread::sleep_for(kOpenPause);
        opened = hidBackend().open(path);
    }
    return opened;
}

void eraseRow(LibraryState &s, std::size_t i)
{
    s.boardPaths.erase(s.boardPaths.begin() + static_cast<std::ptrdiff_t>(i));
    s.boardSerials.erase(s.boardSerials.begin() + static_cast<std::ptrdiff_t>(i));
}

// Re-opens the known boards in their order; drops those that have gone (or whose path now
// names another kind of device) and those that would not open (listed in `known`). Takes the
// re-found paths out of `found`.
void reopenKnownBoards(LibraryState &s, std::vector<DeviceInfo> &found, std::vector<KnownFailure> &known)
{
    std::size_t i = 0;
    int number = 0;  // the number the board had before this connect
    while (i < s.boardPaths.size()) {
        auto it =
            std::find_if(found.begin(), found.end(), [&](const DeviceInfo &d) { return d.path == s.boardPaths[i]; });
        const DeviceInfo device = it != found.end() ? *it : DeviceInfo{};
        if (it != found.end())
            found.erase(it);
        OpenResult opened = isBridge(device) ? openWithRetries(device.path) : OpenResult{};
        if (!opened.device) {
            if (isBridge(device))
                known.push_back({number, {s.boardSerials[i], s.boardPaths[i]}, opened.error, opened.heldBy});
            eraseRow(s, i);
            ++number;
            continue;
        }
        s.handles.push_back(std::move(opened.device));
        s.boardSerials[i] = device.serial;
        ++i;
        ++number;
    }
}

void openNewBoards(LibraryState &s, const std::vector<DeviceInfo> &found, std::vector<OpenFailure> &failures)
{
    for (const DeviceInfo &device : found) {
        if (!isBridge(device))
            continue;
        OpenResult opened = hidBackend().open(device.path);
        if (!opened.device) {
            failures.push_back({device.path, opened.error, opened.heldBy});
            continue;
        }
        s.handles.push_back(std::move(opened.device));
        s.boardPaths.push_back(device.path);
        s.boardSerials.push_back(device.serial);
    }
}

std::vector<std::string> cannotOpenLines(const std::vector<KnownFailure> &known,
                                         const std::vector<OpenFailure> &failures)
{
    std::vector<std::string> lines;
    for (const KnownFailure &f : known)
        lines.push_back(cannotOpenLine(describeBoard(f.number, f.identity), f.reason, f.heldBy));
    for (const OpenFailure &f : failures)
        lines.push_back(cannotOpenLine(f.path, f.reason, f.heldBy));
    return lines;
}

}  // namespace

int boardCount()
{
    return static_cast<int>(state().handles.size());
}

bool hidNumberInRange(std::int64_t hidNumber)
{
    return hidNumber >= 0 && hidNumber < boardCount();
}

bool validateHidNumber(std::int64_t hidNumber)
{
    if (hidNumberInRange(hidNumber))
        return true;
    showMessage(invalidHidNumberText(hidNumber), PELKHID_BUTTONS_OK);
    return false;
}

void selectBoard(std::int64_t hidNumber)
{
    LibraryState &s = state();
    if (hidNumberInRange(hidNumber)) {
        s.current = s.handles[static_cast<std::size_t>(hidNumber)].get();
        s.currentNumber = static_cast<int>(hidNumber);
    } else {
        s.current = nullptr;
        s.currentNumber = -1;
    }
}

void closeHandles()
{
    LibraryState &s = state();
    s.handles.clear();  // closes each device, row 0 first
    ++s.tableVersion;
    s.current = nullptr;
    s.currentNumber = -1;
}

BoardIdentity boardIdentity(std::int64_t hidNumber)
{
    if (!hidNumberInRange(hidNumber))
        return {};
    const LibraryState &s = state();
    const auto row = static_cast<std::size_t>(hidNumber);
    return {s.boardSerials[row], s.boardPaths[row]};
}

std::optional<int> findBoard(const BoardIdentity &identity)
{
    const LibraryState &s = state();
    std::optional<int> samePath;
    int sameSerial = 0;
    std::optional<int> lastSameSerial;
    for (int row = 0; row < boardCount(); ++row) {
        const auto r = static_cast<std::size_t>(row);
        if (s.boardSerials[r] != identity.serial)
            continue;
        if (s.boardPaths[r] == identity.path)
            samePath = row;
        ++sameSerial;
        lastSameSerial = row;
    }
    if (samePath)
        return samePath;
    // A path of its own is all a board without a serial number has; it changes on a replug.
    if (identity.serial.empty() || sameSerial != 1)
        return std::nullopt;
    return lastSameSerial;
}

HeldBoard holdBoard(std::int64_t hidNumber)
{
    return {hidNumber, boardIdentity(hidNumber), state().tableVersion};
}

std::optional<std::int64_t> heldNumber(const HeldBoard &board)
{
    if (board.tableVersion == state().tableVersion)
        return board.number;
    const std::optional<int> number = findBoard(board.identity);
    if (!number)
        return std::nullopt;
    return *number;
}

std::int16_t connectBoards()
{
    LibraryState &s = state();
    for (;;) {
        // Every search starts from a closed table: a connect run from the host's message handler
        // while one of our boxes was open may have opened boards in the meantime.
        closeHandles();
        const std::vector<std::string> knownPaths = s.boardPaths;
        const std::vector<std::string> knownSerials = s.boardSerials;
        std::vector<DeviceInfo> found = hidBackend().enumerate();
        std::vector<KnownFailure> known;
        std::vector<OpenFailure> failures;
        reopenKnownBoards(s, found, known);
        openNewBoards(s, found, failures);
        if (!s.boardPaths.empty() && known.empty()) {
            s.lastAnswer = 1;
            break;
        }
        const std::string text = s.boardPaths.empty() ? notFoundText(cannotOpenLines(known, failures))
                                                      : knownBoardsFailedText(cannotOpenLines(known, {}));
        const std::int32_t answer = showMessage(text, PELKHID_BUTTONS_RETRY_CANCEL);
        s.lastAnswer = static_cast<std::int16_t>(answer);
        if (answer == PELKHID_ANSWER_RETRY) {
            // The boards that would not open keep their places for the next try.
            closeHandles();
            s.boardPaths = knownPaths;
            s.boardSerials = knownSerials;
            continue;
        }
        if (!s.boardPaths.empty())
            s.lastAnswer = 1;
        break;
    }
    return static_cast<std::int16_t>(boardCount());
}

}  // namespace pelkhid
