#include "board_session.h"

#include "exit_status.h"
#include "pelkhid.h"

namespace vcxctl {

void reportBox(Console &console, const bridgehost::CapturedMessage &message)
{
    std::string line = message.text;
    for (char &c : line)
        if (c == '\n')
            c = ' ';
    console.err << "vcxctl: library: " << line << (message.retryCancel ? " [answered Cancel]" : "") << '\n';
}

BoardSession::BoardSession(Console &console) : console_(console) {}

void BoardSession::reportBoxes()
{
    for (const bridgehost::CapturedMessage &message : capture_.take())
        reportBox(console_, message);
}

int BoardSession::open(std::int16_t board)
{
    const std::int16_t count = pelkHID_connect();
    reportBoxes();
    if (count <= 0) {
        console_.err << "vcxctl: no bridge board found\n";
        return kNoBoard;
    }
    if (board >= count) {
        console_.err << "vcxctl: no board " << board << " (" << count << (count == 1 ? " board" : " boards")
                     << " found, numbered from 0)\n";
        return kNoBoard;
    }
    board_ = board;
    port_.emplace(board_, capture_);
    calibrator_.emplace(*port_);
    return kDone;
}

int BoardSession::failed(const vcx5120a::CalibratorResult &result)
{
    console_.err << "vcxctl: board " << board_ << ": " << vcx5120a::describe(result) << '\n';
    return kFailed;
}

}  // namespace vcxctl
