// The records module's two functions over station's records.
#include "records_module.h"

#include "station/records.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Copies at most size - 1 bytes and then terminates: with size 4, "abcdef" arrives as "abc". The
// cut counts bytes, so it can split a multi-byte character.
void copyText(const std::string &text, char *buffer, int32_t size)
{
    // Also guards the subtraction below: a size of 0 would wrap around to a huge length.
    if (!buffer || size <= 0)
        return;
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

int32_t readBoard(const std::string &location, const std::string &serial, vcxRecords_RunSink sink, void *context,
                  std::string &place, std::string &message)
{
    // Only a file can be looked for before opening; a URL goes straight to open().
    if (!station::isPostgresUrl(location)) {
        place = location.empty() ? station::defaultRecordsPath() : location;
        if (place.empty()) {
            message = "no place for the records: neither XDG_DATA_HOME nor HOME is set";
            return VCX_RECORDS_FAILED;
        }
        // A missing file is no failure to a viewer: the board has no records yet.
        std::error_code error;
        // The error_code overload reports trouble without throwing. A file that is merely missing
        // gives false and no error.
        const bool there = std::filesystem::exists(place, error);
        if (error) {
            message = place + ": " + error.message();
            return VCX_RECORDS_FAILED;
        }
        if (!there)
            return VCX_RECORDS_NO_FILE;
    } else {
        // Set before opening, so that a failed open still reports a place, without the password.
        place = station::withoutPassword(location);
    }
    // A reader: nothing is made, migrated or written at the place.
    station::OpenedStore opened = station::RecordStore::open(location, station::Access::read);
    if (!opened.store) {
        message = opened.error;
        return VCX_RECORDS_FAILED;
    }
    // From here the store's own wording of the place replaces the one worked out above.
    place = opened.store->place();
    station::RecordFilter filter;
    filter.serial = serial;
    const station::QueriedRecords queried = opened.store->query(filter);
    // Checked before the loop, so a failed query hands the sink no runs.
    if (!queried.error.empty()) {
        message = "cannot read the records at " + place + ": " + queried.error;
        return VCX_RECORDS_FAILED;
    }
    // Declared outside the loop to reuse its memory; each round overwrites the steps the previous
    // run pointed to.
    std::vector<vcxRecords_Step> steps;
    for (const station::CalibrationRecord &record : queried.records) {
        steps.clear();
        for (const station::Step &step : record.steps)
            steps.push_back({step.code, step.reading});
        // Tests presence, not value: a stored 0.0 counts, but one missing part makes the whole
        // divider absent.
        const bool hasDivider = record.avdd && record.rset && record.r1 && record.r2;
        // Filled by position, so the order must follow the fields of vcxRecords_Run.
        const vcxRecords_Run run{
            record.id,
            record.time.c_str(),
            station::modeName(record.mode).data(),
            record.bits,
            hasDivider ? 1 : 0,
            record.avdd.value_or(0.0),
            record.rset.value_or(0.0),
            record.r1.value_or(0.0),
            record.r2.value_or(0.0),
            record.failure ? 1 : 0,
            static_cast<int32_t>(steps.size()),
            steps.data(),
        };
        // An exception from the sink ends the loop and becomes VCX_RECORDS_FAILED in the caller,
        // after earlier runs were already delivered.
        sink(context, &run);
    }
    return VCX_RECORDS_READ;
}

}  // namespace

extern "C" {

int32_t vcxRecords_interfaceVersion(void)
{
    return VCX_RECORDS_INTERFACE_VERSION;
}

int32_t vcxRecords_readBoard(const char *location, const char *serial, vcxRecords_RunSink sink, void *context,
                             char *place, int32_t placeSize, char *message, int32_t messageSize)
{
    // Emptied first, so the early return below leaves no stale text in either buffer.
    copyText({}, place, placeSize);
    copyText({}, message, messageSize);
    if (!location || !serial || !sink) {
        copyText("no location, serial number or sink given", message, messageSize);
        return VCX_RECORDS_FAILED;
    }
    std::string placeText;
    std::string messageText;
    // Stays the result when readBoard throws, since the assignment is then skipped.
    int32_t result = VCX_RECORDS_FAILED;
    try {
        result = readBoard(location, serial, sink, context, placeText, messageText);
    } catch (const std::exception &error) {
        messageText = error.what();
    } catch (...) {
        messageText = "the records could not be read";
    }
    // After an exception this still holds whatever place readBoard had set by then.
    copyText(placeText, place, placeSize);
    copyText(messageText, message, messageSize);
    return result;
}

}  // extern "C"
