// A Windows host that binds the DLL by name at run time, as a Basic program does: every function
// is looked up under its plain name and called through a pointer of the library's convention,
// every argument by address.
#include <windows.h>

#include "byte_array.h"
#include "sim_fixture.h"

using namespace pelkhid_test;

namespace {

using ConnectFn = std::int16_t(PELKHID_CALL *)();
using I2CWriteFn = std::int16_t(PELKHID_CALL *)(const std::uint8_t *, const std::uint8_t *, const std::uint8_t *,
                                                const pelkHID_ByteArray *, pelkHID_ByteArray *, const std::int16_t *,
                                                const std::int16_t *);
using SetLedFn = std::int16_t(PELKHID_CALL *)(const std::uint8_t *, const std::int16_t *, const std::int16_t *);
using SetHandlerFn = void(PELKHID_CALL *)(pelkHID_MessageHandler, void *);

// Owns one reference to the DLL for the length of each test; function pointers from bind() must
// not be called after TearDown.
class BoundByName : public SimBoards {
protected:
    void SetUp() override
    {
        SimBoards::SetUp();
        library_ = LoadLibraryA("pelkhid.dll");
        ASSERT_NE(library_, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the handle can still be
        // null here.
        if (library_ != nullptr)
            FreeLibrary(library_);
        SimBoards::TearDown();
    }
    template <typename Fn>
    Fn bind(const char *name) const
    {
        // GetProcAddress returns null for an unknown name, and so does bind(). Nothing checks Fn
        // against the export, so its signature and calling convention must match. The step through
        // void* avoids compiler warnings about casts between unlike function pointer types.
        return reinterpret_cast<Fn>(reinterpret_cast<void *>(GetProcAddress(library_, name)));
    }

    HMODULE library_ = nullptr;
};

TEST_F(BoundByName, PlainNamesResolveAndDecoratedOnesDoNot)
{
    for (const char *name :
         {"pelkHID_connect", "pelkHID_doI2CWrite", "pelkHID_doI2CRead", "pelkHID_setGPIOConfiguration",
          "pelkHID_indicateSelectedModule", "pelkHID_setMessageHandler", "pelkSim_reset"})
        EXPECT_NE(bind<void *>(name), nullptr) << name;
    // These are the 32-bit stdcall decorations: a leading underscore and the argument bytes after
    // @. Seven pointers of 4 bytes make the 28 of doI2CWrite.
    for (const char *name : {"_pelkHID_connect", "pelkHID_connect@0", "_pelkHID_connect@0", "pelkHID_doI2CWrite@28"})
        EXPECT_EQ(bind<void *>(name), nullptr) << name;
}

TEST_F(BoundByName, CallsByAddressReachTheBoard)
{
    // Only sets up the simulated board; connecting is left to the pointer bound below.
    pelkSim_reset(1);
    const auto connect = bind<ConnectFn>("pelkHID_connect");
    const auto write = bind<I2CWriteFn>("pelkHID_doI2CWrite");
    ASSERT_NE(connect, nullptr);
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(connect(), 1);
    // Drops whatever connecting logged, so the count below is that of the writes alone.
    pelkSim_clearLog();
    const std::uint8_t address = 0x28, reg = 0x02, count = 1;
    const std::int16_t board = 0, silent = 0;
    const pelkHID_ByteArray data = arrayOf({0x80});
    pelkHID_ByteArray registers = arrayOf({0xEE, 0xEE});
    // Many calls in a row: a convention that leaves the stack unbalanced would not survive them.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(write(&address, &reg, &count, &data, &registers, &board, &silent), 0);
    const std::vector<Report64> requests = requestsOf(0);
    ASSERT_EQ(requests.size(), 200u);
    // The 7-bit address 0x28 goes out shifted left by one, as 0x50; the register 0x02 and the data
    // byte 0x80 close the request.
    EXPECT_EQ(requests.back(), reportOf({1, 6, 0x50, 1, 1, 0x02, 0x80}));
    // The two 0xEE elements are gone: the call replaces the array's contents and its count.
    EXPECT_EQ(elementsOf(registers), Bytes{0x02});
}

// The context is the pointer given at registration, here the test's counter.
std::int32_t PELKHID_CALL countBoxes(void *context, const char *, std::int32_t)
{
    ++*static_cast<int *>(context);
    return PELKHID_ANSWER_OK;
}

TEST_F(BoundByName, MessageHandlerOfTheLibrarysConventionIsCalled)
{
    pelkSim_reset(1);
    const auto setHandler = bind<SetHandlerFn>("pelkHID_setMessageHandler");
    const auto setLed = bind<SetLedFn>("pelkHID_setLEDState");
    ASSERT_NE(setHandler, nullptr);
    ASSERT_NE(setLed, nullptr);
    int boxesSeen = 0;
    setHandler(&countBoxes, &boxesSeen);
    const std::uint8_t on = 1;
    const std::int16_t led = 0, noBoard = 3;
    EXPECT_EQ(setLed(&on, &led, &noBoard), 1);  // no board is open: the invalid-board box
    // Unregistered before the test returns, because the library still holds the address of the
    // local boxesSeen.
    setHandler(nullptr, nullptr);
    EXPECT_EQ(boxesSeen, 1);
}

}  // namespace
