// vcxctl: the calibrator from the command line, for scripts and production lines.
#include "run.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>
#endif

namespace {

#ifdef _WIN32
std::string utf8Of(const wchar_t *text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string converted(static_cast<std::size_t>(size - 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    return converted;
}
#endif

// The arguments after the program's name, in UTF-8: on Windows from the wide command line, since
// argv holds them in the ANSI code page, which cannot spell every name.
std::vector<std::string> argumentsOf(int argc, char **argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(utf8Of(wide[i]));
    ::LocalFree(wide);
    return args;
#else
    return {argv + 1, argv + argc};
#endif
}

}  // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    // vcxctl writes UTF-8; the console shows it as such.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    const std::vector<std::string> args = argumentsOf(argc, argv);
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
