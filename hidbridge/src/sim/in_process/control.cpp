// The exported control functions of the simulated boards (pelkhid_sim.h).
#include <algorithm>
#include <cstring>

#include "core/bridge_ids.h"
#include "pelkhid_sim.h"
#include "sim/simulation.h"
#include "sim/in_process/devices.h"

using namespace pelkhid;
using namespace pelkhid::sim;

namespace {

// Runs fn on the device with the lock held; -1 for an unknown id.
template <typename Fn>
int32_t withDevice(int32_t id, Fn fn)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    Device *d = findLocked(w, id);
    if (d == nullptr)
        return -1;
    return fn(w, *d);
}

template <typename Fn>
int32_t withBoard(int32_t id, Fn fn)
{
    return withDevice(id, [&](World &, Device &d) -> int32_t {
        if (!d.board)
            return -1;
        return fn(*d.board);
    });
}

template <typename Fn>
int32_t withCalibrator(int32_t id, Fn fn)
{
    return withBoard(id, [&](Board &b) -> int32_t {
        CalibratorChip *c = b.calibrator();
        return c == nullptr ? -1 : fn(*c);
    });
}

int32_t appendDevice(std::uint16_t vendorId, std::uint16_t productId, bool bridge)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    if (static_cast<int>(w.devices.size()) >= kMaxDevices)
        return -1;
    if (bridge) {
        const auto boards = std::count_if(w.devices.begin(), w.devices.end(),
                                          [](const Device &d) { return d.board.has_value() && d.present; });
        if (boards >= kMaxBridgeBoards)
            return -1;
    }
    Device d;
    d.id = static_cast<int>(w.devices.size());
    d.path = newPathLocked(w, d.id);
    d.serial = serialOf(d.id);
    d.vendorId = vendorId;
    d.productId = productId;
    if (bridge)
        d.board.emplace();
    w.enumerationOrder.push_back(d.id);
    w.devices.push_back(std::move(d));
    return w.devices.back().id;
}

void leaveEnumeration(World &w, Device &d)
{
    d.present = false;
    ++d.generation;
    d.pending.clear();
    w.enumerationOrder.erase(std::remove(w.enumerationOrder.begin(), w.enumerationOrder.end(), d.id),
                             w.enumerationOrder.end());
}

}  // namespace

extern "C" {

int32_t pelkSim_reset(int32_t boards)
{
    if (boards < 0 || boards > kMaxBridgeBoards)
        return -1;
    activateSimulation();
    World &w = world();
    std::lock_guard lock(w.mutex);
    resetLocked(w, boards);
    return 0;
}

int32_t pelkSim_plugBoard(void)
{
    return appendDevice(bridgeVendorId, bridgeProductId, true);
}

int32_t pelkSim_addForeignDevice(uint16_t vendorId, uint16_t productId)
{
    return appendDevice(vendorId, productId, false);
}

int32_t pelkSim_unplug(int32_t id)
{
    return withDevice(id, [](World &w, Device &d) {
        leaveEnumeration(w, d);
        return 0;
    });
}

int32_t pelkSim_replug(int32_t id)
{
    return withDevice(id, [](World &w, Device &d) {
        // Also a board that dropped out by itself (unplugAfterNextRequest) leaves its old place.
        leaveEnumeration(w, d);
        d.present = true;
        d.path = newPathLocked(w, d.id);
        w.enumerationOrder.push_back(d.id);
        return 0;
    });
}

int32_t pelkSim_takePathOf(int32_t foreignId, int32_t id)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    Device *foreign = findLocked(w, foreignId);
    Device *original = findLocked(w, id);
    if (foreign == nullptr || original == nullptr || foreign == original)
        return -1;
    if (original->present)
        leaveEnumeration(w, *original);
    foreign->path = original->path;
    return 0;
}

int32_t pelkSim_setOpenError(int32_t id, int32_t errnoValue)
{
    return withDevice(id, [&](World &, Device &d) {
        d.openError = errnoValue;
        return 0;
    });
}

int32_t pelkSim_failNextOpens(int32_t id, int32_t errnoValue, int32_t times)
{
    if (times < 0)
        return -1;
    return withDevice(id, [&](World &, Device &d) {
        d.openFailuresLeft = times;
        d.openFailureErrno = errnoValue;
        return 0;
    });
}

int32_t pelkSim_setSilent(int32_t id, int32_t silent)
{
    return withDevice(id, [&](World &, Device &d) {
        d.silent = silent != 0;
        return 0;
    });
}

int32_t pelkSim_setWriteFails(int32_t id, int32_t fails)
{
    return withDevice(id, [&](World &, Device &d) {
        d.writeFails = fails != 0;
        return 0;
    });
}

int32_t pelkSim_queueReply(int32_t id, const uint8_t report[64])
{
    if (report == nullptr)
        return -1;
    return withDevice(id, [&](World &, Device &d) {
        QueuedReply r;
        std::memcpy(r.report.data(), report, r.report.size());
        r.readyFrame = d.bus.frame;  // already in the host's input queue
        d.pending.push_back(r);
        return 0;
    });
}

int32_t pelkSim_overrideNextReply(int32_t id, const uint8_t report[64])
{
    if (report == nullptr)
        return -1;
    return withDevice(id, [&](World &, Device &d) {
        Report r{};
        std::memcpy(r.data(), report, r.size());
        d.nextReplyOverride = r;
        return 0;
    });
}

int32_t pelkSim_unplugAfterNextRequest(int32_t id)
{
    return withDevice(id, [](World &, Device &d) {
        d.unplugAfterNextRequest = true;
        return 0;
    });
}

int32_t pelkSim_requestCount(int32_t id)
{
    return withDevice(id, [](World &, Device &d) { return static_cast<int32_t>(d.requests.size()); });
}

int32_t pelkSim_request(int32_t id, int32_t index, uint8_t out[64])
{
    if (out == nullptr)
        return -1;
    return withDevice(id, [&](World &, Device &d) -> int32_t {
        const Report *r = index < 0 ? nullptr : d.requests.find(static_cast<std::size_t>(index));
        if (r == nullptr)
            return -1;
        std::memcpy(out, r->data(), r->size());
        return 0;
    });
}

void pelkSim_clearLog(void)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    for (Device &d : w.devices) {
        d.requests.clear();
        d.opens = 0;
        d.closes = 0;
    }
    w.handleEvents.clear();
    w.unansweredWaits = 0;
    w.lastUnansweredWaitMs = 0;
}

int32_t pelkSim_openCount(int32_t id)
{
    return withDevice(id, [](World &, Device &d) { return d.opens; });
}

int32_t pelkSim_closeCount(int32_t id)
{
    return withDevice(id, [](World &, Device &d) { return d.closes; });
}

int32_t pelkSim_openHandles(int32_t id)
{
    return withDevice(id, [](World &, Device &d) { return d.openNow; });
}

int32_t pelkSim_handleEvent(int32_t index, int32_t *id)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    const HandleEvent *e = index < 0 ? nullptr : w.handleEvents.find(static_cast<std::size_t>(index));
    if (e == nullptr)
        return 0;
    if (id != nullptr)
        *id = e->id;
    return e->kind;
}

int32_t pelkSim_unansweredWaits(void)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    return w.unansweredWaits;
}

int32_t pelkSim_lastUnansweredWaitMs(void)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    return w.lastUnansweredWaitMs;
}

int32_t pelkSim_busTime(int32_t id, pelkSim_BusTime *out)
{
    if (out == nullptr)
        return -1;
    return withDevice(id, [&](World &, Device &d) {
        out->frames = d.bus.frame;
        out->requests = d.bus.reportsOut;
        out->replies = d.bus.reportsIn;
        out->waitedMs = d.bus.waitedMs;
        return 0;
    });
}

void pelkSim_setRealWaits(int32_t on)
{
    World &w = world();
    std::lock_guard lock(w.mutex);
    w.realWaits = on != 0;
}

int32_t pelkSim_ledByte(int32_t id)
{
    return withBoard(id, [](Board &b) { return static_cast<int32_t>(b.ledByte); });
}

int32_t pelkSim_gpioConfiguration(int32_t id, uint8_t out[3])
{
    if (out == nullptr)
        return -1;
    return withBoard(id, [&](Board &b) {
        std::copy(b.gpioConfiguration.begin(), b.gpioConfiguration.end(), out);
        return 0;
    });
}

int32_t pelkSim_gpioValues(int32_t id, uint8_t out[2])
{
    if (out == nullptr)
        return -1;
    return withBoard(id, [&](Board &b) {
        std::copy(b.gpioValues.begin(), b.gpioValues.end(), out);
        return 0;
    });
}

int32_t pelkSim_setVersion(int32_t id, uint8_t major, uint8_t minor, uint16_t year, uint8_t month, uint8_t day)
{
    return withBoard(id, [&](Board &b) {
        b.version = {major, minor, year, month, day};
        return 0;
    });
}

int32_t pelkSim_nackI2CTransfers(int32_t id, int32_t transfers)
{
    return withBoard(id, [&](Board &b) {
        b.nackTransfers = transfers < 0 ? 0 : transfers;
        return 0;
    });
}

int32_t pelkSim_setSdaError(int32_t id, int32_t on)
{
    return withBoard(id, [&](Board &b) {
        b.sdaError = on != 0;
        return 0;
    });
}

int32_t pelkSim_addI2CDevice(int32_t id, uint8_t address7)
{
    if (address7 > 127)
        return -1;
    return withBoard(id, [&](Board &b) {
        b.i2cBus[address7] = std::make_unique<RegisterDevice>();
        return 0;
    });
}

int32_t pelkSim_removeI2CDevice(int32_t id, uint8_t address7)
{
    return withBoard(id, [&](Board &b) {
        b.i2cBus.erase(address7);
        return 0;
    });
}

int32_t pelkSim_calibratorDac(int32_t id)
{
    return withCalibrator(id, [](CalibratorChip &c) { return static_cast<int32_t>(c.dac()); });
}

int32_t pelkSim_calibratorEeprom(int32_t id)
{
    return withCalibrator(id, [](CalibratorChip &c) { return static_cast<int32_t>(c.eeprom()); });
}

int32_t pelkSim_calibratorMode(int32_t id)
{
    return withCalibrator(id, [](CalibratorChip &c) { return static_cast<int32_t>(c.mode()); });
}

int32_t pelkSim_calibratorEepromWrites(int32_t id)
{
    return withCalibrator(id, [](CalibratorChip &c) { return static_cast<int32_t>(c.eepromWrites()); });
}

int32_t pelkSim_setCalibratorEeprom(int32_t id, uint8_t value)
{
    return withCalibrator(id, [&](CalibratorChip &c) {
        c.setEeprom(value);
        return 0;
    });
}

int32_t pelkSim_setCalibratorIgnoresEepromWrites(int32_t id, int32_t on)
{
    return withCalibrator(id, [&](CalibratorChip &c) {
        c.setIgnoresEepromWrites(on != 0);
        return 0;
    });
}

int32_t pelkSim_powerCycleCalibrator(int32_t id)
{
    return withCalibrator(id, [](CalibratorChip &c) {
        c.powerCycle();
        return 0;
    });
}

}  // extern "C"
