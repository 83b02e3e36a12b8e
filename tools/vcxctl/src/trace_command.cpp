// trace FILE: a trace file of the library decoded line by line on standard output.
#include "commands.h"
#include "exit_status.h"
#include "bridge_host/trace_decoder.h"

#include <fstream>

namespace vcxctl {

// An unreadable file gives the usage status, like a wrong option or operand count. Decoded lines
// go out as they are read, so a long trace is not held in memory.
int decodeTrace(const Arguments &arguments, Console &console)
{
    if (std::string error = refuseOtherOptions(arguments, {}); !error.empty()) {
        console.err << "vcxctl: " << error << '\n';
        return kUsage;
    }
    if (arguments.operands.size() != 1) {
        console.err << "vcxctl: trace needs one FILE\n";
        return kUsage;
    }
    if (arguments.json) {
        console.err << "vcxctl: trace has no JSON form\n";
        return kUsage;
    }
    std::ifstream file(arguments.operands.front());
    if (!file) {
        console.err << "vcxctl: cannot read " << arguments.operands.front() << '\n';
        return kUsage;
    }
    // One decoder takes the whole file, line by line in file order; empty lines are skipped and
    // produce no output.
    bridgehost::TraceDecoder decoder;
    std::string line;
    while (std::getline(file, line))
        if (!line.empty())
            console.out << decoder.decode(line) << '\n';
    return kDone;
}

}  // namespace vcxctl
