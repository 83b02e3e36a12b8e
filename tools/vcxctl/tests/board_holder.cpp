// A second program for the tests of board ownership: connects to the boards (the simulation and
// its folder of locks come from the environment), writes how many it opened on standard output,
// and keeps them until it is killed.
#include "pelkhid.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    std::printf("%d\n", pelkHID_connect());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
