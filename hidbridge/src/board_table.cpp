/*
 * Keeps the calling thread's numbered list of bridge boards and opens them during a connect. Paths
 * outlive a close while handles do not, so a reconnect walks the old paths first, in their order,
 * and puts newly found boards behind them. After a connect, handles[i] belongs to boardPaths[i],
 * because a path whose device would not open is dropped. selectBoard then points current at one of
 * those handles, which the table goes on owning.
 */
#include "board_table.h"

#include <algorithm>

#include "bridge_ids.h"
#include "messages.h"
#include "pelkhid.h"

namespace pelkhid {
namespace {

bool isBridge(const DeviceInfo& d) {
    return d.vendorId == bridgeVendorId && d.productId == bridgeProductId;
}

struct OpenFailure {
    std::string path;
    std::string reason;
};

// Re-opens the known boards in their order; drops those that have gone (or whose path now
// names another kind of device). Takes the re-found paths out of `found`.
void reopenKnownBoards(LibraryState& s, std::vector<DeviceInfo>& found, std::vector<OpenFailure>& failures) {
    // i moves on only past a board that was kept, since an erase slides the next path into row i.
    // With paths A, B, C and B gone, A stays 0 and C becomes 1.
    std::size_t i = 0;
    while (i < s.boardPaths.size()) {
        auto it = std::find_if(found.begin(), found.end(),
                               [&](const DeviceInfo& d) { return d.path == s.boardPaths[i]; });
        if (it == found.end()) {
            s.boardPaths.erase(s.boardPaths.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const DeviceInfo device = *it;
        // Taken out even if the open below fails, so openNewBoards does not try the same path
        // again in this pass.
        found.erase(it);
        OpenResult opened = isBridge(device) ? hidBackend().open(device.path) : OpenResult{};
        if (!opened.device) {
            if (isBridge(device)) failures.push_back({device.path, opened.error});
            s.boardPaths.erase(s.boardPaths.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        s.handles.push_back(std::move(opened.device));
        ++i;
    }
}

void openNewBoards(LibraryState& s, const std::vector<DeviceInfo>& found, std::vector<OpenFailure>& failures) {
    for (const DeviceInfo& device : found) {
        if (!isBridge(device)) continue;
        OpenResult opened = hidBackend().open(device.path);
        if (!opened.device) {
            failures.push_back({device.path, opened.error});
            continue;
        }
        s.handles.push_back(std::move(opened.device));
        s.boardPaths.push_back(device.path);
    }
}

std::string notFoundText(const std::vector<OpenFailure>& failures) {
    std::string text = usbNotFoundText();
    for (const OpenFailure& f : failures)
        text += std::string(kCrLf) + "Cannot open " + f.path + ": " + f.reason + ".";
    return text;
}

}  // namespace

LibraryState& state() {
    thread_local LibraryState s;
    return s;
}

// Counts handles, not paths: after closeHandles the paths remain, yet no number is in range.
int boardCount() { return static_cast<int>(state().handles.size()); }

bool hidNumberInRange(std::int64_t hidNumber) { return hidNumber >= 0 && hidNumber < boardCount(); }

bool validateHidNumber(std::int64_t hidNumber) {
    if (hidNumberInRange(hidNumber)) return true;
    showMessage("Invalid HID Number: " + std::to_string(hidNumber), PELKHID_BUTTONS_OK);
    return false;
}

void selectBoard(std::int64_t hidNumber) {
    LibraryState& s = state();
    if (hidNumberInRange(hidNumber)) {
        // A borrowed pointer, valid only until closeHandles destroys the device behind it.
        s.current = s.handles[static_cast<std::size_t>(hidNumber)].get();
        s.currentNumber = static_cast<int>(hidNumber);
    } else {
        s.current = nullptr;
        s.currentNumber = -1;
    }
}

void closeHandles() {
    LibraryState& s = state();
    s.handles.clear();  // closes each device, row 0 first
    s.current = nullptr;
    s.currentNumber = -1;
}

std::int16_t connectBoards() {
    LibraryState& s = state();
    closeHandles();
    for (;;) {
        std::vector<DeviceInfo> found = hidBackend().enumerate();
        std::vector<OpenFailure> failures;
        reopenKnownBoards(s, found, failures);
        openNewBoards(s, found, failures);
        // One open board is enough to end the search; the collected failures are shown only when
        // none opened.
        if (!s.boardPaths.empty()) {
            s.lastAnswer = 1;
            break;
        }
        const std::int32_t answer = showMessage(notFoundText(failures), PELKHID_BUTTONS_RETRY_CANCEL);
        s.lastAnswer = static_cast<std::int16_t>(answer);
        if (answer != PELKHID_ANSWER_RETRY) break;
    }
    return static_cast<std::int16_t>(s.handles.size());
}

}  // namespace pelkhid
