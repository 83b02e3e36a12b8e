#include "calibration_record.h"

#include "bridge_host/board_session.h"
#include "exit_status.h"
#include "station/records.h"

#include <array>
#include <cstdlib>
#include <unistd.h>

namespace vcxctl {

namespace {

std::string hostName()
{
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0')
        return "unknown";
    return name.data();
}

}  // namespace

std::string recordsLocation(const Arguments &arguments)
{
    if (arguments.records)
        return *arguments.records;
    if (const char *fromEnvironment = std::getenv("PELKHID_RECORDS"))
        return fromEnvironment;
    return {};
}

station::CalibrationRecord beginRecord(const Arguments &arguments, station::RunMode mode)
{
    station::CalibrationRecord record;
    record.time = station::utcNow();
    record.station = arguments.station && !arguments.station->empty() ? *arguments.station : hostName();
    record.operatorName = arguments.operatorName;
    record.panel = arguments.panel;
    record.mode = mode;
    record.bits = vcx5120a::topCode(arguments.bits) == 255 ? 8 : 7;
    record.toolVersion = VCXCTL_VERSION;
    return record;
}

void recordBoard(station::CalibrationRecord &record, const bridgehost::BoardSession &boards, std::int16_t board)
{
    record.serial = boards.serialNumber(board);
    if (const std::optional<bridgehost::FirmwareVersion> firmware = boards.firmwareVersion(board))
        record.firmware = firmware->text();
}

int keepRecord(station::CalibrationRecord &record, const Arguments &arguments, Console &console, int status)
{
    if (status != kDone && !record.failure)
        record.failure =
            console.failure.message.empty() ? "exit status " + std::to_string(status) : console.failure.message;
    station::OpenedStore opened = station::RecordStore::open(recordsLocation(arguments));
    std::string error = opened.error;
    if (opened.store) {
        error = opened.store->add(record);
        if (!error.empty())
            error = "cannot write to the records at " + opened.store->place() + ": " + error;
    }
    if (error.empty())
        return status;
    console.err << "vcxctl: the record was not kept: " << error << '\n';
    if (status == kDone) {
        console.failure.kind = "records";
        console.failure.message = "the record was not kept: " + error;
    }
    return kFailed;
}

}  // namespace vcxctl
