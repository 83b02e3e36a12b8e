/*
 * Follows one chosen board through connecting, lending, unplugging and return. link_ decides what
 * look() does, and the two searches behind it report established without changing link_, which
 * stays as it is until establish() gets a board count. watchedAttached_ holds the attached count
 * of the last search, so a new connect is tried only when that count differs.
 */
#include "bridge_host/board_watch.h"

#include "bridge_host/message_capture.h"

#include <algorithm>

namespace bridgehost {

std::int16_t BoardWatch::start(const std::string &wantedSerial)
{
    // Kept until the board is found: after a failed start, look() goes on searching for it while
    // link_ is none.
    wanted_ = wantedSerial;
    return takeWanted(session_.connect());
}

std::int16_t BoardWatch::connect()
{
    // With wanted_ empty as well, look() does nothing in state none, and whatever boards the
    // session finds are accepted.
    forgetFindings();
    wanted_.clear();
    return session_.connect();
}

bool BoardWatch::choose(std::int16_t number)
{
    return number >= 0 && number < boards() && session_.select(number);
}

std::int16_t BoardWatch::chooseFound(const std::string &name)
{
    // The connect happens whether or not the name turns up, and the count returned does not tell
    // which; without a match the session's own choice stands.
    forgetFindings();
    const std::int16_t count = session_.connect();
    for (std::int16_t number = 0; number < count; ++number)
        if (session_.nameOf(number) == name) {
            session_.select(number);
            break;
        }
    return count;
}

void BoardWatch::establish(std::int16_t boards)
{
    if (boards == 0) {
        link_ = BoardLink::none;
        return;
    }
    // The serial is read after the choice is marked, and from here on it is the key under which
    // learnFirmware() and firmware() file the version.
    session_.markChosen();
    link_ = BoardLink::connected;
    serial_ = session_.serialNumber(session_.chosen());
}

void BoardWatch::lend()
{
    session_.lend();
    link_ = BoardLink::lent;
}

LookOutcome BoardWatch::look()
{
    switch (link_) {
    case BoardLink::connected:
        if (session_.presence() != Presence::gone)
            return LookOutcome::unchanged;
        // Its handle is dead; closing keeps the board's identity to wait for, and leaves no
        // other board where the host's requests could reach it.
        session_.lend();
        link_ = BoardLink::unplugged;
        // Resets the watched count to -1, so the next look searches even if as many boards are
        // attached as before.
        forgetFindings();
        waitedFor_ = session_.waitedFor();
        return LookOutcome::away;
    case BoardLink::unplugged: return lookForTheSameBoard();
    case BoardLink::none: return wanted_.empty() ? LookOutcome::unchanged : lookForTheWantedBoard();
    case BoardLink::lent: return LookOutcome::unchanged;
    }
    return LookOutcome::unchanged;
}

bool BoardWatch::learnFirmware()
{
    // Asks the board only when there is a serial to file the answer under and no version filed
    // yet. A board that does not answer leaves no entry, so a later call asks again.
    if (link_ != BoardLink::connected || serial_.empty() || firmwareBySerial_.contains(serial_) ||
        session_.presence() != Presence::present)
        return false;
    const std::optional<FirmwareVersion> version = session_.firmwareVersion(session_.chosen());
    if (!version)
        return false;
    firmwareBySerial_.emplace(serial_, *version);
    return true;
}

std::optional<FirmwareVersion> BoardWatch::firmware() const
{
    const auto known = firmwareBySerial_.find(serial_);
    if (known == firmwareBySerial_.end())
        return std::nullopt;
    return known->second;
}

std::int16_t BoardWatch::takeWanted(std::int16_t boards)
{
    if (wanted_.empty())
        return boards;
    // If two boards share the serial, the first one listed is taken. If three boards are connected
    // but none is the wanted one, the session is lent and 0 returned, which establish() turns into
    // none, while wanted_ stays set.
    const std::vector<std::int16_t> found = session_.findSerial(wanted_);
    if (!found.empty() && session_.select(found.front())) {
        wanted_.clear();
        return boards;
    }
    session_.lend();
    return 0;
}

void BoardWatch::forgetFindings()
{
    watchedAttached_ = -1;
    finding_ = AwayFinding::nothing;
    foundInstead_.clear();
    refusals_.clear();
}

// Looks for the board again when the boards listed have changed since the last look (a board
// plugged in or pulled out).
LookOutcome BoardWatch::lookForTheSameBoard()
{
    const int attached = session_.attachedBoards();
    if (attached == watchedAttached_)
        return LookOutcome::unchanged;
    if (attached <= 0) {
        forgetFindings();
        // Has to follow forgetFindings(), which would put the count back to -1.
        watchedAttached_ = attached;
        return LookOutcome::away;
    }
    watchedAttached_ = attached;
    std::vector<std::string> found;
    bool same = false;
    std::vector<CapturedMessage> boxes;
    {
        // The boxes are taken before this capture ends, since its record goes with it.
        MessageCapture held{MessageCapture::ThroughHostHandler{}};
        same = session_.reconnectChosen(found);
        boxes = held.take();
    }
    if (same) {
        forgetFindings();
        return LookOutcome::established;
    }
    foundInstead_ = std::move(found);
    refusals_.clear();
    for (CapturedMessage &box : boxes)
        refusals_.push_back(std::move(box.text));
    // The board is listed among those found although the reconnect failed, so it is attached again
    // but could not be taken.
    const bool back = std::find(foundInstead_.begin(), foundInstead_.end(), waitedFor_) != foundInstead_.end();
    finding_ = back ? AwayFinding::backButHeld : AwayFinding::otherBoards;
    return LookOutcome::away;
}

// Connects again when the boards listed have changed since the last look, and keeps the
// connection only when the wanted board is among them.
LookOutcome BoardWatch::lookForTheWantedBoard()
{
    const int attached = session_.attachedBoards();
    if (attached == watchedAttached_)
        return LookOutcome::unchanged;
    watchedAttached_ = attached;
    // The count is already stored, so when boards go from 1 to 0 and back to 1, each step differs
    // and the return starts a new connect.
    if (attached <= 0)
        return LookOutcome::unchanged;
    std::int16_t count = 0;
    {
        const MessageCapture held{MessageCapture::ThroughHostHandler{}};
        count = takeWanted(session_.connect());
    }
    if (count == 0)
        return LookOutcome::unchanged;
    watchedAttached_ = -1;
    return LookOutcome::established;
}

}  // namespace bridgehost
