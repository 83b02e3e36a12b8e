// The table of bridge boards, numbered from 0 (the HIDnumber), and the connection.
// All of it belongs to the calling thread: a thread that has not connected sees no board.
//
// Ownership is per board and taken by use: a connect lists the boards without opening them, and
// a board is opened (and its device lock taken, backend/device_lock.h) by the first request to it
// or by an explicit claim. Boards this process never talks to stay free for other processes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/hid_backend.h"
#include "platform/seams.h"

namespace pelkhid {

// What tells one physical board from another across a reconnect: its USB serial number where
// the board has one, otherwise its device path (which changes when it is plugged in again).
struct BoardIdentity {
    std::string serial;
    std::string path;
};

struct LibraryState {
    // Row i is the board whose HIDnumber is i. One device object serves as writer and reader;
    // it is null while this process has not opened the board.
    std::vector<std::string> boardPaths;
    std::vector<std::string> boardSerials;            // parallel to boardPaths
    std::vector<std::unique_ptr<HidDevice>> handles;  // parallel to boardPaths
    std::vector<long> openedBy;                       // the process that opened each handle
    // False before the first connect and after a close: no board number is valid then.
    bool connected = false;
    // The board the call in progress talks to; null when none (the invalid handle).
    HidDevice *current = nullptr;
    int currentNumber = -1;
    std::int16_t lastAnswer = 0;
    // Counts the closes of the table (every connect starts with one), so that a call can tell
    // whether its board numbers may have changed under it.
    std::uint64_t tableVersion = 0;
};

// Finds the boards and re-opens those this process had open; see pelkHID_connect.
std::int16_t connectBoards();
// Closes every open board; the paths stay for the next connect.
void closeHandles();

// How a claim of a board ended.
enum class Claim { owned, heldElsewhere, failed, noBoard };
// Opens board hidNumber for this process unless it has it open already. A board that another
// process holds, or that would not open, is not opened: a box (OK) says why. A handle that
// another process opened (this one is a child made by fork) is not used: a box says so.
Claim claimBoard(std::int64_t hidNumber);

int boardCount();
bool hidNumberInRange(std::int64_t hidNumber);
// True for an open board's number; otherwise shows "Invalid HID Number: <n>" and returns false.
bool validateHidNumber(std::int64_t hidNumber);
// Makes row hidNumber the current board, claiming it first (claimBoard). False, with the invalid
// handle current, for a number out of range or a board that could not be claimed: nothing may be
// sent then.
bool selectBoard(std::int64_t hidNumber);
// True when this process has board hidNumber open.
bool boardOpenHere(std::int64_t hidNumber);

// The identity of the open board hidNumber (empty for a number out of range).
BoardIdentity boardIdentity(std::int64_t hidNumber);
// The number the board with this identity has now among the open boards; nothing when it is
// not open or when two open boards carry its serial number and neither has its path.
std::optional<int> findBoard(const BoardIdentity &identity);
// A board held across the several commands of one call: a reconnect on the way (Retry in one of
// its boxes, or a connect from the host's handler) must not turn the number into another board's.
struct HeldBoard {
    std::int64_t number;
    BoardIdentity identity;
    std::uint64_t tableVersion;
};
HeldBoard holdBoard(std::int64_t hidNumber);
// The number the held board has now; nothing when the table was reconnected since and the board
// is not open in it.
std::optional<std::int64_t> heldNumber(const HeldBoard &board);

}  // namespace pelkhid
