// Every test of this program starts with none of the tool's variables of the shell that ran it,
// and with the data and state folders in the build tree, so that the records tune and store keep,
// and their spool, never go to the user's. Set here, before main, for the tool run in this process
// and every tool it starts: ctest's ENVIRONMENT property keeps only the first of several variables
// for discovered tests.
#include <cstdlib>
#include <initializer_list>

namespace {

const bool kEnvironmentSet = [] {
    for (const char *name : {"PELKHID_SIM", "PELKHID_TRACE", "PELKHID_SIM_LOCKS", "PELKHID_SIM_BENCH",
                             "PELKHID_RECORDS", "PELKHID_SPOOL", "PELKHID_SHIFTS"})
        ::setenv(name, "", 1);
    ::setenv("XDG_DATA_HOME", VCXCTL_TEST_DATA_HOME, 1);
    ::setenv("XDG_STATE_HOME", VCXCTL_TEST_DATA_HOME, 1);
    return true;
}();

}  // namespace
