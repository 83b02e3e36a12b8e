// list and scan: the bridge boards found, and the addresses that acknowledge on a board's I2C bus.
#include "chosen_board.h"
#include "commands.h"
#include "exit_status.h"
#include "output/printable.h"
#include "output/json_writer.h"
#include "pelkhid.h"

#include <algorithm>
#include <cstdio>

namespace vcxctl {

namespace {

// The addresses a scan probes, as i2cdetect does: the reserved ones at both ends are left out.
constexpr int kFirstScanned = 0x03;
constexpr int kLastScanned = 0x77;

int refuseExtras(const Arguments &arguments, Console &console)
{
    if (!arguments.operands.empty()) {
        console.err << "vcxctl: " << arguments.command << " takes no operand\n";
        return kUsage;
    }
    return kDone;
}

// An address-only write (no register, no data): the device acknowledges or not, and nothing in
// it changes. A read would move the calibrator's register pointer and, in its EEPROM mode, recall
// the EEPROM into the DAC register.
bool acknowledges(std::int16_t board, std::uint8_t address)
{
    const std::uint8_t noRegister = PELKHID_NO_REGISTER;
    const std::uint8_t noData = 0;
    const std::int16_t silent = PELKHID_TRUE;
    pelkHID_ByteArray data{};
    pelkHID_ByteArray registers{};
    return pelkHID_doI2CWrite(&address, &noRegister, &noData, &data, &registers, &board, &silent) == PELKHID_DONE;
}

void printGrid(const std::vector<int> &found, Console &console)
{
    console.out << "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n";
    for (int row = 0; row < 0x80; row += 0x10) {
        char label[8];
        std::snprintf(label, sizeof label, "%02x:", row);
        console.out << label;
        for (int address = row; address < row + 0x10; ++address) {
            char cell[8];
            if (address < kFirstScanned || address > kLastScanned)
                std::snprintf(cell, sizeof cell, "   ");
            else if (std::find(found.begin(), found.end(), address) != found.end())
                std::snprintf(cell, sizeof cell, " %02x", address);
            else
                std::snprintf(cell, sizeof cell, " --");
            console.out << cell;
        }
        console.out << '\n';
    }
}

}  // namespace

int listBoards(const Arguments &arguments, Console &console)
{
    if (const int status = refuseExtras(arguments, console); status != kDone)
        return status;
    // A damaged board of a simulated bench is left out by the library: without this check the
    // list would leave it out too, or say that no board is there.
    if (const int status = checkBenchBoards(console); status != kDone)
        return status;
    ChosenBoard session(console);
    session.boards().connect();
    const std::vector<bridgehost::BoardInfo> boards = session.boards().boards(true);
    session.reportBoxes();
    if (boards.empty()) {
        // With --json the empty list goes out with the error inside it, as one object.
        console.failure.result = JsonObject().objects("boards", {});
        console.err << "vcxctl: no bridge board found\n";
        return kNoBoard;
    }
    if (arguments.json) {
        std::vector<JsonObject> list;
        for (const bridgehost::BoardInfo &board : boards) {
            JsonObject item;
            item.integer("board", board.number);
            if (board.serial.empty())
                item.null("serial");
            else
                item.text("serial", board.serial);
            item.text("path", board.path);
            if (board.firmware)
                item.text("firmware", board.firmware->text());
            else
                item.null("firmware");
            list.push_back(item);
        }
        console.out << JsonObject().objects("boards", list).str() << '\n';
    } else {
        for (const bridgehost::BoardInfo &board : boards)
            console.out << board.number << "  " << (board.serial.empty() ? "-" : printable(board.serial)) << "  "
                        << printable(board.path) << "  firmware "
                        << (board.firmware ? board.firmware->text() : std::string("unknown")) << '\n';
    }
    return kDone;
}

int scanBus(const Arguments &arguments, Console &console)
{
    if (const int status = refuseExtras(arguments, console); status != kDone)
        return status;
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    std::vector<int> found;
    for (int address = kFirstScanned; address <= kLastScanned; ++address) {
        const bool answered = acknowledges(session.board(), static_cast<std::uint8_t>(address));
        // A silent probe shows no box for a missing device; a box means the board itself failed.
        const std::vector<bridgehost::CapturedMessage> boxes = session.capture().take();
        if (!boxes.empty()) {
            for (const bridgehost::CapturedMessage &message : boxes)
                reportBox(console, message);
            console.err << "vcxctl: " << session.name() << ": the scan stopped at address 0x" << std::hex << address
                        << std::dec << '\n';
            return kFailed;
        }
        if (answered)
            found.push_back(address);
    }
    if (arguments.json)
        console.out << JsonObject().integers("addresses", found).str() << '\n';
    else
        printGrid(found, console);
    return kDone;
}

}  // namespace vcxctl
