// A board whose USB descriptor carries no serial number (every simulated board has one, so the
// table's row is cleared by hand): the serial number export gives it as an empty string.
#include "core/board_table.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

TEST_F(SimBoards, BoardWithoutASerialNumberHasAnEmptyOne)
{
    connectTo(2);
    pelkhid::state().boardSerials[0].clear();
    const std::int16_t first = 0, second = 1;
    char serial[16] = "unchanged";
    const std::int32_t size = sizeof serial;
    EXPECT_EQ(pelkHID_getSerialNumber(&first, serial, &size), 0);
    EXPECT_STREQ(serial, "");
    EXPECT_EQ(pelkHID_getSerialNumber(&second, serial, &size), 7);
    EXPECT_STREQ(serial, "SIM1001");
}

}  // namespace
