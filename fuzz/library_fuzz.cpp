// Fuzzes the library as a host and a misbehaving board would drive it: the input chooses the
// calls of every export with arbitrary argument values (invalid board numbers, null pointers,
// any counts and array sizes, odd tagged values), the answers to the boxes, and the board's
// faults (unplugging, silence, failing writes, stale and garbage replies). While a box is open the
// host's handler may act as a hostile host would: rewrite the caller's variables, call back into
// the library (connect, close, another export), or unplug and plug boards; the transfers may
// also pass a count that lives inside one of their own arrays.
//
// Findings: a crash or sanitizer report, a hang (libFuzzer's -timeout), a call with refused
// arguments that sends a report or shows a box, and a transfer that succeeded (without a call
// back into the library on the way) but whose request differs from what its arguments asked
// for when the call started.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pelkhid.h"
#include "pelkhid_sim.h"

namespace {

class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::int16_t i16() { return static_cast<std::int16_t>(byte() | (byte() << 8)); }
    std::int64_t i64()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return static_cast<std::int64_t>(v);
    }
    void fill(std::uint8_t *out, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = byte();
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

Input *current = nullptr;
int boxesThisCall = 0;

// The caller's variables of the transfer in progress, which the handler may rewrite.
struct HostVars {
    std::uint8_t address = 0;
    std::uint8_t reg = 0;
    std::uint8_t count = 0;
    std::int16_t board = 0;
    std::int16_t flag = 0;
    pelkHID_ByteArray data{};
    pelkHID_ByteArray registers{};
};
HostVars *hostVars = nullptr;
bool rewritten = false;  // the handler changed the caller's variables during this call
bool reentered = false;  // the handler called into the library during this call
int handlerDepth = 0;

void hostileMove(Input &in)
{
    switch (in.byte() % 9) {
    case 0:
    case 1: break;
    case 2:
        if (hostVars == nullptr)
            break;
        rewritten = true;
        hostVars->address = in.byte();
        hostVars->reg = in.byte();
        hostVars->count = in.byte();
        hostVars->board = static_cast<std::int16_t>((in.byte() % 5) - 1);
        hostVars->flag = in.i16();
        hostVars->data.count = static_cast<std::int32_t>(in.i16()) * 5;
        hostVars->registers.count = static_cast<std::int32_t>(in.i16());
        break;
    case 3:
        reentered = true;
        pelkHID_connect();
        break;
    case 4:
        reentered = true;
        pelkHID_closeHandles();
        break;
    case 5: {
        reentered = true;
        const std::int16_t board = static_cast<std::int16_t>(in.byte() % 3);
        const std::int16_t led = 0;
        pelkHID_getLEDState(&led, &board);
        break;
    }
    case 6: pelkSim_replug(in.byte() % 4); break;
    case 7: pelkSim_unplug(in.byte() % 4); break;
    case 8: pelkSim_plugBoard(); break;
    }
}

// Answers from the input; after a few boxes in one call it gives up (Cancel), as a user would,
// so that a Retry loop on a board that is gone cannot run forever. Before answering it may make
// a hostile move (not from a call it started itself more than once over).
std::int32_t answer(void *, const char *, std::int32_t buttons)
{
    ++boxesThisCall;
    if (current != nullptr && handlerDepth < 2 && boxesThisCall <= 8) {
        ++handlerDepth;
        hostileMove(*current);
        --handlerDepth;
    }
    if (buttons != PELKHID_BUTTONS_RETRY_CANCEL)
        return PELKHID_ANSWER_OK;
    if (boxesThisCall > 4 || current == nullptr)
        return PELKHID_ANSWER_CANCEL;
    return (current->byte() & 1) ? PELKHID_ANSWER_RETRY : PELKHID_ANSWER_CANCEL;
}

// Starts a call whose variables the handler may rewrite.
void beginCall(HostVars *vars)
{
    boxesThisCall = 0;
    hostVars = vars;
    rewritten = false;
    reentered = false;
}

// A failed check names its line, so that a finding says which rule the library broke.
void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "library_fuzz: check at line %d failed\n", line);
        std::abort();
    }
}

using Report = std::array<std::uint8_t, 64>;

// Every id the simulation can hand out between two resets (pelkSim_plugBoard stops at 64 devices);
// a board plugged in by a hostile move has an id beyond the first few.
constexpr int kSimulationIds = 64;

// Every report every simulated device has received so far.
std::vector<Report> allRequests()
{
    std::vector<Report> out;
    for (int id = 0; id < kSimulationIds; ++id) {
        const int n = pelkSim_requestCount(id);
        for (int i = 0; i < n; ++i) {
            Report r{};
            pelkSim_request(id, i, r.data());
            out.push_back(r);
        }
    }
    return out;
}

// New requests since `before` (devices only ever gain requests within one input).
std::vector<Report> newSince(const std::vector<Report> &before)
{
    std::vector<Report> now = allRequests();
    std::vector<Report> added;
    for (const Report &r : now) {
        auto it = std::find(before.begin(), before.end(), r);
        if (it == before.end())
            added.push_back(r);
    }
    return added;
}

std::size_t requestTotal()
{
    std::size_t n = 0;
    for (int id = 0; id < kSimulationIds; ++id)
        n += static_cast<std::size_t>(std::max(0, pelkSim_requestCount(id)));
    return n;
}

pelkHID_ByteArray arrayFrom(Input &in)
{
    pelkHID_ByteArray a{};
    const std::uint8_t sel = in.byte();
    // Mostly sizes that fit, sometimes counts outside 0..256.
    a.count = (sel & 0x80) ? static_cast<std::int32_t>(in.i16()) * 3 : (sel & 0x7F);
    in.fill(a.data, 64);
    return a;
}

pelkHID_Tagged taggedFrom(Input &in)
{
    static constexpr std::uint16_t kTypes[] = {
        PELKHID_TAG_U8, PELKHID_TAG_I16, PELKHID_TAG_I32, PELKHID_TAG_I64, 0, 5, 8};
    pelkHID_Tagged t{};
    t.type = kTypes[in.byte() % 7];
    t.value = (in.byte() & 1) ? in.i64() : static_cast<std::int64_t>(in.byte() % 4) - 1;
    return t;
}

std::int16_t boardFrom(Input &in)
{
    const std::uint8_t b = in.byte();
    return (b & 0x80) ? in.i16() : static_cast<std::int16_t>((b % 5) - 1);
}

// An I2C write whose arguments are all acceptable must send exactly its request.
// With `aliased`, count lives in registers[0], which the call sets to the register byte.
void i2cWrite(Input &in)
{
    HostVars v;
    v.address = (in.byte() & 1) ? 0x28 : in.byte();
    v.reg = in.byte() % 4;
    v.count = in.byte() % 70;
    v.data = arrayFrom(in);
    v.board = boardFrom(in);
    v.flag = static_cast<std::int16_t>(in.byte() & 1);
    const bool nullData = (in.byte() % 16) == 0;
    const bool aliased = (in.byte() % 4) == 0;
    if (aliased)
        v.registers.data[0] = v.count;
    const std::uint8_t *countArg = aliased ? &v.registers.data[0] : &v.count;
    // The values the call starts with; the handler may change v.
    const std::uint8_t address = v.address;
    const std::uint8_t reg = v.reg;
    const std::uint8_t count = v.count;
    const pelkHID_ByteArray data = v.data;
    const std::size_t sentBefore = requestTotal();
    const std::vector<Report> before = allRequests();
    beginCall(&v);
    const std::int16_t r =
        pelkHID_doI2CWrite(&v.address, &v.reg, countArg, nullData ? nullptr : &v.data, &v.registers, &v.board, &v.flag);
    hostVars = nullptr;
    check(r == 0 || r == 1);
    const bool refused = nullData || data.count < 0 || data.count > 256;
    if (refused) {
        check(r == 1 && boxesThisCall == 0 && requestTotal() == sentBefore);
        return;
    }
    const bool overCapacity = address > 127 || data.count < count || count + (reg != 0 ? 1 : 0) > PELKHID_I2C_WRITE_MAX;
    if (overCapacity && boxesThisCall == 0)
        check(r == 1 && requestTotal() == sentBefore);
    if (r == 0 && !reentered) {
        Report expected{};
        expected[0] = 1;
        expected[1] = 6;
        expected[2] = static_cast<std::uint8_t>(address * 2);
        expected[3] = count;
        expected[4] = reg != 0 ? 1 : 0;
        std::size_t at = 5;
        if (reg != 0)
            expected[at++] = reg;
        std::copy_n(data.data, count, expected.begin() + static_cast<std::ptrdiff_t>(at));
        const std::vector<Report> added = newSince(before);
        if (boxesThisCall == 0)
            check(requestTotal() == sentBefore + 1);
        check(added.empty() || added.back() == expected);
        if (!rewritten)
            check(v.registers.count == 1 && v.registers.data[0] == reg);
    }
}

// With `aliased`, count lives in data[0], which the call zeroes when it resizes data.
void i2cRead(Input &in)
{
    HostVars v;
    v.address = (in.byte() & 1) ? 0x28 : in.byte();
    v.reg = in.byte() % 4;
    v.count = in.byte() % 70;
    v.data = arrayFrom(in);
    v.registers = arrayFrom(in);
    v.board = boardFrom(in);
    v.flag = static_cast<std::int16_t>(in.byte() & 1);
    const bool aliased = (in.byte() % 4) == 0 && v.data.count > 0;
    if (aliased)
        v.data.data[0] = v.count;
    const std::uint8_t *countArg = aliased ? &v.data.data[0] : &v.count;
    const std::uint8_t count = v.count;
    const std::size_t sentBefore = requestTotal();
    beginCall(&v);
    const std::int16_t r = pelkHID_doI2CRead(&v.address, &v.reg, countArg, &v.data, &v.registers, &v.board, &v.flag);
    hostVars = nullptr;
    check(r == 0 || r == 1);
    if (r == 0 && !rewritten)
        check(v.data.count == count);
    if (count > PELKHID_I2C_READ_MAX && boxesThisCall == 0)
        check(r == 1 && requestTotal() == sentBefore);
}

void spiTransaction(Input &in)
{
    HostVars v;
    v.count = in.byte() % 64;
    v.data = arrayFrom(in);
    const std::uint8_t count = v.count;
    const pelkHID_ByteArray sent = v.data;
    v.flag = static_cast<std::int16_t>(in.byte() & 1);  // read back
    v.board = boardFrom(in);
    const std::int16_t second = static_cast<std::int16_t>(in.byte() & 1);
    const std::uint8_t extra = in.byte();
    const std::size_t sentBefore = requestTotal();
    beginCall(&v);
    const std::int16_t r = pelkHID_doSPITransaction(&v.count, &v.data, &v.flag, &v.board, &second, &extra);
    hostVars = nullptr;
    const pelkHID_ByteArray &data = v.data;
    check(r == 0 || r == 1);
    if (!rewritten)
        check(data.count == sent.count);
    if (sent.count < 0 || sent.count > 256)
        check(r == 1 && boxesThisCall == 0 && requestTotal() == sentBefore);
    if (sent.count >= 0 && (count > 57 || sent.count < count) && boxesThisCall == 0)
        check(r == 1 && requestTotal() == sentBefore);
    // Elements beyond count are never touched.
    if (sent.count > count && sent.count <= 256)
        check(std::equal(sent.data + count, sent.data + sent.count, data.data + count));
}

void otherExport(Input &in)
{
    const std::int16_t board = boardFrom(in);
    const pelkHID_Tagged tagged = taggedFrom(in);
    const pelkHID_Tagged taggedOptions = taggedFrom(in);
    const std::uint8_t a = in.byte();
    const std::uint8_t b = in.byte();
    const std::int16_t flag = in.i16();
    const std::int16_t led = static_cast<std::int16_t>((in.byte() % 4) - 1);
    pelkHID_ByteArray array = arrayFrom(in);
    beginCall(nullptr);
    switch (in.byte() % 20) {
    case 0: check(pelkHID_probeI2CAddress(&a, &board, &b) <= 1); break;
    case 1: pelkHID_toggleSCL(&board); break;
    case 2: check(pelkHID_getI2COptions(&board) <= 7); break;
    case 3: {
        const int16_t r = pelkHID_setI2COptions(&a, &b, &board);
        check(r == 0 || r == 1 || r == 8);
        break;
    }
    case 4: check(pelkHID_getSMBusFrequency(&board) >= 0); break;
    case 5: {
        const int16_t r = pelkHID_getSMBusTimerCount(&board);
        check(r >= 0 && r <= 255);
        break;
    }
    case 6: check(pelkHID_setSMBusTimerCount(&a, &board) <= 1); break;
    case 7: pelkHID_getSPIClockDivisor(&tagged); break;
    case 8: check(pelkHID_setSPIClockDivisor(&a, &board) <= 1); break;
    case 9: pelkHID_getSPIOptions(&tagged); break;
    case 10: {
        const int16_t r = pelkHID_setSPIOptions(&taggedOptions, &tagged);
        check(r == 0 || r == 1 || r == 8);
        break;
    }
    case 11: check(pelkHID_getSystemClockFrequency(&tagged) >= 0); break;
    case 12: {
        const int16_t r = pelkHID_setGPIOConfiguration(&a, &b, &flag, &board);
        check(r == 0 || r == 8);
        break;
    }
    case 13: {
        const int16_t r = pelkHID_getGPIOConfiguration(&array, &board);
        check(r == 0 || r == 1);
        if (r == 1)
            check(array.count == 4 && array.data[3] == 0);
        break;
    }
    case 14: {
        const int16_t r = pelkHID_setGPIOValue(&a, &b, &board);
        check(r == 0 || r == 8);
        break;
    }
    case 15: {
        const int16_t r = pelkHID_getGPIOValue(&array, &flag, &board);
        check(r == 0 || r == 1);
        if (r == 1)
            check(array.count == 3 && array.data[2] == 0);
        break;
    }
    case 16: {
        const int16_t r = pelkHID_getLEDState(&led, &board);
        check(r == 0 || r == 1);
        break;
    }
    case 17: check(pelkHID_setLEDState(&a, &led, &board) <= 1); break;
    case 18: check(pelkHID_indicateSelectedModule(&board) <= 1); break;
    case 19: pelkHID_showVersion(&board); break;
    }
}

void fault(Input &in)
{
    Report report{};
    const int id = in.byte() % 4;
    switch (in.byte() % 10) {
    case 0: pelkSim_unplug(id); break;
    case 1: pelkSim_replug(id); break;
    case 2: pelkSim_setSilent(id, in.byte() & 1); break;
    case 3: pelkSim_setWriteFails(id, in.byte() & 1); break;
    case 4:
        in.fill(report.data(), report.size());
        pelkSim_queueReply(id, report.data());
        break;
    case 5:
        in.fill(report.data(), report.size());
        pelkSim_overrideNextReply(id, report.data());
        break;
    case 6: pelkSim_unplugAfterNextRequest(id); break;
    case 7: pelkSim_plugBoard(); break;
    case 8: pelkSim_addForeignDevice(in.byte(), in.byte()); break;
    case 9: pelkSim_setOpenError(id, (in.byte() & 1) ? 13 : 0); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    pelkHID_setMessageHandler(&answer, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Input in(data, size);
    current = &in;
    pelkHID_closeHandles();
    pelkSim_reset(1 + in.byte() % 3);
    beginCall(nullptr);
    const std::int16_t boards = pelkHID_connect();
    check(boards >= 0 && boards <= 8);
    for (int step = 0; step < 24 && !in.empty(); ++step) {
        switch (in.byte() % 7) {
        case 0: i2cWrite(in); break;
        case 1: i2cRead(in); break;
        case 2: spiTransaction(in); break;
        case 3: otherExport(in); break;
        case 4: fault(in); break;
        case 5:
            beginCall(nullptr);
            check(pelkHID_connect() >= 0);
            break;
        case 6: pelkHID_closeHandles(); break;
        }
    }
    pelkHID_closeHandles();
    current = nullptr;
    return 0;
}
