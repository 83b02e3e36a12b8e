// The commands. Each takes the parsed command line, writes its result and its messages to the
// console and returns the exit status.
#pragma once

#include "arguments.h"
#include "console.h"

namespace vcxctl {

int listBoards(const Arguments &arguments, Console &console);
int scanBus(const Arguments &arguments, Console &console);
int getCode(const Arguments &arguments, Console &console);
int setCode(const Arguments &arguments, Console &console);
int storeCode(const Arguments &arguments, Console &console);
int recallCode(const Arguments &arguments, Console &console);
int calculate(const Arguments &arguments, Console &console);
int tune(const Arguments &arguments, Console &console);
int decodeTrace(const Arguments &arguments, Console &console);
int simulatedBench(const Arguments &arguments, Console &console);

}  // namespace vcxctl
