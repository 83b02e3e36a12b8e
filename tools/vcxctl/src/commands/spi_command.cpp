// spi xfer: one SPI transaction on the chosen board, the bytes sent and the bytes read back.
#include "bridge_access.h"
#include "commands.h"
#include "exit_status.h"
#include "output/json_writer.h"
#include "pelkhid.h"

#include <cstdio>

namespace vcxctl {

namespace {

std::string bytesText(const std::vector<int> &bytes)
{
    std::string text;
    for (const int byte : bytes) {
        char cell[4];
        std::snprintf(cell, sizeof cell, "%02x", byte & 0xFF);
        if (!text.empty())
            text += ' ';
        text += cell;
    }
    return text;
}

}  // namespace

int spiCommand(const Arguments &arguments, Console &console)
{
    if (arguments.operands.empty() || arguments.operands.front() != "xfer")
        return usageError(console, arguments.operands.empty()
                                       ? "spi needs an action: xfer"
                                       : "spi has no action '" + arguments.operands.front() + "' (xfer)");
    const std::size_t count = arguments.operands.size() - 1;
    if (count == 0 || count > PELKHID_SPI_MAX)
        return usageError(console, "spi xfer takes 1.." + std::to_string(PELKHID_SPI_MAX) + " bytes");
    pelkHID_ByteArray data{};
    data.count = static_cast<std::int32_t>(count);
    std::vector<int> sent;
    for (std::size_t i = 0; i < count; ++i) {
        const ByteOperand byte = parseHexByte(arguments.operands[i + 1]);
        if (!byte.value)
            return usageError(console, byte.error);
        data.data[i] = *byte.value;
        sent.push_back(*byte.value);
    }
    ChosenBoard session(console);
    if (const int status = session.open(arguments); status != kDone)
        return status;
    // The bytes read back replace the ones sent; the second flag and the extra byte of the
    // transaction stay 0, as for a plain transfer.
    const auto length = static_cast<std::uint8_t>(count);
    const std::int16_t readBack = PELKHID_TRUE;
    const std::int16_t secondFlag = PELKHID_FALSE;
    const std::uint8_t extraByte = 0;
    const std::int16_t board = session.board();
    const std::int16_t result = pelkHID_doSPITransaction(&length, &data, &readBack, &board, &secondFlag, &extraByte);
    // A reply that never came leaves zeros in place of the bytes read, after a box.
    std::vector<bridgehost::CapturedMessage> boxes = session.capture().take();
    if (result != PELKHID_DONE || !boxes.empty())
        return bridgeFailed(session, console, boxes, "the SPI transaction failed");
    const std::vector<int> received(data.data, data.data + count);
    if (arguments.json)
        console.out << JsonObject()
                           .integer("board", session.board())
                           .integers("sent", sent)
                           .integers("received", received)
                           .str()
                    << '\n';
    else
        console.out << bytesText(received) << '\n';
    return kDone;
}

}  // namespace vcxctl
