// vcxctl: the calibrator from the command line, for scripts and production lines.
#include "run.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    vcxctl::Console console{std::cout, std::cerr, {}};
    // A question needs someone at a terminal to answer it; scripts get none and must say -y.
    if (::isatty(STDIN_FILENO)) {
        console.ask = [](const std::string &question) {
            std::cerr << question << std::flush;
            std::string answer;
            if (!std::getline(std::cin, answer))
                return false;
            return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
        };
    }
    return vcxctl::run(args, console);
}
