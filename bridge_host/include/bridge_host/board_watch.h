// The watch on a host's board, over its board session: the board's link (connected, unplugged,
// lent to other programs, or none), the board wanted by its USB serial number while it is not
// plugged in, what the watch found while the board is away (the boards there instead, or the board
// back but held by another program, with the library's words), and the firmware version of each
// board, asked once per serial number. It does what the library reports call for and keeps what a
// window shows of it as data; the window paints its button, tooltip, Board menu and status bar
// from it, in its own words.
//
// A timer calls look(). Connected, it asks from the device list alone whether the board is still
// there; when it has gone, the boards are closed (no request can reach another board meanwhile).
// When the boards listed change, it connects again: only the same physical board (the same serial
// number, or the same device path where it has none) is taken back; another board is only named.
// A board wanted by its serial number is taken when it is plugged in, and until then the boards
// stay closed. Its connects hold the library's boxes in a capture (the host's handler hands them
// over), so the watch never puts up a box by itself; the connects a user asks for show theirs.
#pragma once

#include "bridge_host/board_info.h"
#include "bridge_host/board_session.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bridgehost {

enum class BoardLink {
    none,       // no board: none was found, or the board wanted is waited for
    connected,  // the chosen board is open and marked
    unplugged,  // the chosen board was pulled out; the watch waits for it
    lent,       // the boards were closed for other programs; a connect takes them back
};

// What the watch found at its last look while the board is unplugged.
enum class AwayFinding {
    nothing,      // no bridge board plugged in (or not looked yet)
    otherBoards,  // other boards (foundInstead()), not the board waited for
    backButHeld,  // the board waited for is back but could not be opened (refusals())
};

// What one look changed.
enum class LookOutcome {
    unchanged,
    away,         // the board went, or what was found while it is away changed
    established,  // the board waited for (or wanted) was taken: to be marked and shown
};

class BoardWatch {
public:
    // The session is the host's, and outlives the watch.
    explicit BoardWatch(BoardSession &session) : session_(session) {}
    BoardWatch(const BoardWatch &) = delete;
    BoardWatch &operator=(const BoardWatch &) = delete;

    // The start-up's connect (the library's boxes shown): the count of boards found. With a
    // wanted serial number, that board is chosen when it is there; otherwise the boards are
    // closed again and 0 is returned, and the watch waits for it.
    std::int16_t start(const std::string &wantedSerial);
    // A connect the user asks for (CONNECT): ends any wait and connects as always; the chosen
    // board follows its serial number, else board 0 is chosen.
    std::int16_t connect();
    // A board of the last connect becomes the chosen one (the Board menu). False, and nothing
    // changed, for a number not open.
    bool choose(std::int16_t number);
    // One of the boards found instead of the program's: connects and chooses the board of that
    // name when it is still there.
    std::int16_t chooseFound(const std::string &name);
    // After start(), connect(), choose() or chooseFound(), or a look that established the board:
    // marks the chosen board (LED, GPIO) when `boards` were found; else no board, or the wait for
    // the wanted one.
    void establish(std::int16_t boards);
    // Closes the boards for other programs; a connect takes them back. The watch leaves them alone.
    void lend();
    // One look of the watch; never to be called from inside another call into the library.
    LookOutcome look();
    // Asks the chosen board for its firmware version (one request) when it is connected and
    // plugged in and its serial number has none yet; true when one was learned.
    bool learnFirmware();

    BoardLink link() const { return link_; }
    std::int16_t boards() const { return session_.boardCount(); }
    std::int16_t chosen() const { return session_.chosen(); }
    // The serial number of the wanted board while it is waited for; empty otherwise.
    const std::string &wanted() const { return wanted_; }
    // The serial number of the board last connected, kept while it is away or lent.
    const std::string &serial() const { return serial_; }
    // The firmware version learned for serial(); nothing while none was.
    std::optional<FirmwareVersion> firmware() const;
    // While unplugged: the board waited for (serial number, or path where none), what the last
    // look found, the boards there instead and the library's words on a board that would not open.
    const std::string &waitedFor() const { return waitedFor_; }
    AwayFinding finding() const { return finding_; }
    const std::vector<std::string> &foundInstead() const { return foundInstead_; }
    const std::vector<std::string> &refusals() const { return refusals_; }

private:
    // While a board is wanted: chooses it when the connect that found `boards` opened it, and
    // returns `boards`; otherwise closes the boards again and returns 0.
    std::int16_t takeWanted(std::int16_t boards);
    // No board found any more, and no look made since.
    void forgetFindings();
    LookOutcome lookForTheSameBoard();
    LookOutcome lookForTheWantedBoard();

    BoardSession &session_;
    BoardLink link_ = BoardLink::none;
    std::string wanted_;
    std::string serial_;
    std::map<std::string, FirmwareVersion> firmwareBySerial_;
    // The count of boards listed when the watch last looked (it looks again only when it changes).
    int watchedAttached_ = -1;
    std::string waitedFor_;
    AwayFinding finding_ = AwayFinding::nothing;
    std::vector<std::string> foundInstead_;
    std::vector<std::string> refusals_;
};

}  // namespace bridgehost
