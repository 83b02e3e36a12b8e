// A second program for the tests of board ownership: connects to the boards (the simulation and
// its folder of locks come from the environment), claims board 0, writes how many boards it owns
// (1, or 0 when the claim failed) on standard output, and keeps it until it is killed.
#include "pelkhid.h"

#include <cstdint>
#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

int main()
{
    const std::int16_t board = 0;
    const bool owned = pelkHID_connect() > 0 && pelkHID_claimBoard(&board) == PELKHID_CLAIM_OWNED;
    std::printf("%d\n", owned ? 1 : 0);
    std::fflush(stdout);
    for (;;) {
#ifdef _WIN32
        ::Sleep(INFINITE);
#else
        ::pause();
#endif
    }
}
