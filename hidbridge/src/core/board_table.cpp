#include "core/board_table.h"

#include <algorithm>
#include <chrono>
#include <set>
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

// A board this process had open before the connect that is still listed but would not open again.
struct KnownFailure {
    int number;
    BoardIdentity identity;
    std::string reason;
    std::optional<DeviceHolder> heldBy;
};

// A device can be busy for a moment; a board is tried a few times, with the backend's pause in
// between, before it is given up.
constexpr int kOpenTries = 4;

// A board that another process holds is not tried again: its holder keeps it.
OpenResult openWithRetries(const std::string &path)
{
    OpenResult opened = hidBackend().open(path);
    for (int tries = 1; !opened.device && !opened.heldBy && tries < kOpenTries; ++tries) {
        std::this_thread::sleep_for(hidBackend().openRetryPause());
        opened = hidBackend().open(path);
    }
    return opened;
}

void eraseRow(LibraryState &s, std::size_t i)
{
    const auto at = static_cast<std::ptrdiff_t>(i);
    s.boardPaths.erase(s.boardPaths.begin() + at);
    s.boardSerials.erase(s.boardSerials.begin() + at);
    s.handles.erase(s.handles.begin() + at);
    s.openedBy.erase(s.openedBy.begin() + at);
}

void appendRow(LibraryState &s, const DeviceInfo &device)
{
    s.boardPaths.push_back(device.path);
    s.boardSerials.push_back(device.serial);
    s.handles.emplace_back();
    s.openedBy.push_back(0);
}

// The paths of the boards this process has open now (not those a parent process opened).
std::set<std::string> pathsOpenHere(const LibraryState &s)
{
    std::set<std::string> paths;
    const long self = currentProcessId();
    for (std::size_t i = 0; i < s.handles.size() && i < s.boardPaths.size(); ++i)
        if (s.handles[i] && s.openedBy[i] == self)
            paths.insert(s.boardPaths[i]);
    return paths;
}

// Keeps the known boards that are still listed in their order and drops those that have gone
// (or whose path now names another kind of device). The boards this process had open are opened
// again, so that a connect never lets go of a board the process owns; one that would not open is
// dropped and listed in `known`. Takes the re-found paths out of `found`.
void keepKnownBoards(LibraryState &s, std::vector<DeviceInfo> &found, const std::set<std::string> &owned,
                     std::vector<KnownFailure> &known)
{
    std::size_t i = 0;
    int number = 0;  // the number the board had before this connect
    while (i < s.boardPaths.size()) {
        auto it =
            std::find_if(found.begin(), found.end(), [&](const DeviceInfo &d) { return d.path == s.boardPaths[i]; });
        const DeviceInfo device = it != found.end() ? *it : DeviceInfo{};
        if (it != found.end())
            found.erase(it);
        if (!isBridge(device)) {
            eraseRow(s, i);
            ++number;
            continue;
        }
        if (owned.count(device.path) != 0) {
            OpenResult opened = openWithRetries(device.path);
            if (!opened.device) {
                known.push_back({number, {s.boardSerials[i], s.boardPaths[i]}, opened.error, opened.heldBy});
                eraseRow(s, i);
                ++number;
                continue;
            }
            s.handles[i] = std::move(opened.device);
            s.openedBy[i] = currentProcessId();
        }
        s.boardSerials[i] = device.serial;
        ++i;
        ++number;
    }
}

void appendNewBoards(LibraryState &s, const std::vector<DeviceInfo> &found)
{
    for (const DeviceInfo &device : found)
        if (isBridge(device))
            appendRow(s, device);
}

std::vector<std::string> cannotOpenLines(const std::vector<KnownFailure> &known)
{
    std::vector<std::string> lines;
    for (const KnownFailure &f : known)
        lines.push_back(cannotOpenLine(describeBoard(f.number, f.identity), f.reason, f.heldBy));
    return lines;
}

}  // namespace

int boardCount()
{
    const LibraryState &s = state();
    return s.connected ? static_cast<int>(s.boardPaths.size()) : 0;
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

bool boardOpenHere(std::int64_t hidNumber)
{
    if (!hidNumberInRange(hidNumber))
        return false;
    const LibraryState &s = state();
    const auto row = static_cast<std::size_t>(hidNumber);
    return s.handles[row] != nullptr && s.openedBy[row] == currentProcessId();
}

Claim claimBoard(std::int64_t hidNumber)
{
    if (!hidNumberInRange(hidNumber))
        return Claim::noBoard;
    LibraryState &s = state();
    const auto row = static_cast<std::size_t>(hidNumber);
    if (s.handles[row] != nullptr) {
        if (s.openedBy[row] == currentProcessId())
            return Claim::owned;
        // Inherited through fork: the parent's handle and lock, which this process must not use.
        showMessage(openedElsewhereText(hidNumber, boardIdentity(hidNumber), s.openedBy[row], currentProcessId()),
                    PELKHID_BUTTONS_OK);
        return Claim::failed;
    }
    const BoardIdentity identity = boardIdentity(hidNumber);
    const std::uint64_t version = s.tableVersion;
    OpenResult opened = openWithRetries(identity.path);
    if (!opened.device) {
        showMessage(cannotOpenLine(describeBoard(hidNumber, identity), opened.error, opened.heldBy),
                    PELKHID_BUTTONS_OK);
        return opened.heldBy ? Claim::heldElsewhere : Claim::failed;
    }
    // The box above may have let the host reconnect; here no box was shown, so the row is the same.
    if (version != s.tableVersion || !hidNumberInRange(hidNumber))
        return Claim::failed;
    s.handles[row] = std::move(opened.device);
    s.openedBy[row] = currentProcessId();
    return Claim::owned;
}

bool selectBoard(std::int64_t hidNumber)
{
    LibraryState &s = state();
    s.current = nullptr;
    s.currentNumber = -1;
    if (!hidNumberInRange(hidNumber) || claimBoard(hidNumber) != Claim::owned)
        return false;
    s.current = s.handles[static_cast<std::size_t>(hidNumber)].get();
    s.currentNumber = static_cast<int>(hidNumber);
    return true;
}

void closeHandles()
{
    LibraryState &s = state();
    for (std::unique_ptr<HidDevice> &handle : s.handles)
        handle.reset();  // closes each device, row 0 first
    std::fill(s.openedBy.begin(), s.openedBy.end(), 0);
    s.connected = false;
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
    // The boards this process owns stay its own across the connect (each is opened again).
    const std::set<std::string> owned = pathsOpenHere(s);
    for (;;) {
        // Every search starts from a closed table: a connect run from the host's message handler
        // while one of our boxes was open may have opened boards in the meantime.
        closeHandles();
        const std::vector<std::string> knownPaths = s.boardPaths;
        const std::vector<std::string> knownSerials = s.boardSerials;
        s.handles.resize(s.boardPaths.size());
        s.openedBy.assign(s.boardPaths.size(), 0);
        std::vector<DeviceInfo> found = hidBackend().enumerate();
        std::vector<KnownFailure> known;
        keepKnownBoards(s, found, owned, known);
        appendNewBoards(s, found);
        s.connected = true;
        if (!s.boardPaths.empty() && known.empty()) {
            s.lastAnswer = 1;
            break;
        }
        const std::string text =
            s.boardPaths.empty() ? notFoundText(cannotOpenLines(known)) : knownBoardsFailedText(cannotOpenLines(known));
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
