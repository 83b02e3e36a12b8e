/*
 * Translates run modes and verdicts to and from the words kept for them, and makes random UUIDs.
 * Each reverse lookup goes through its forward function, so a word is spelled in one place only.
 * The record columns write with the forward functions and read back with the reverse ones, so
 * changing a word makes rows already stored unreadable under it.
 */
#include "station/record.h"

#include <array>
#include <cstdio>
#include <random>

namespace station {

std::string_view modeName(RunMode mode)
{
    switch (mode) {
    case RunMode::voltage: return "voltage";
    case RunMode::flicker: return "flicker";
    case RunMode::store: return "store";
    }
    return "voltage";
}

std::optional<RunMode> modeNamed(std::string_view name)
{
    // The match is exact, case included. A new mode must join this list as well as the switch, or
    // its name can be written but not read back.
    for (const RunMode mode : {RunMode::voltage, RunMode::flicker, RunMode::store})
        if (modeName(mode) == name)
            return mode;
    return std::nullopt;
}

std::string_view verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::pass: return "pass";
    case Verdict::fail: return "fail";
    case Verdict::error: return "error";
    case Verdict::aborted: return "aborted";
    }
    return "error";
}

std::optional<Verdict> verdictNamed(std::string_view name)
{
    for (const Verdict verdict : {Verdict::pass, Verdict::fail, Verdict::error, Verdict::aborted})
        if (verdictName(verdict) == name)
            return verdict;
    return std::nullopt;
}

std::string newUuid()
{
    // std::random_device reads the system's entropy source; two 64-bit draws make the 122 random bits.
    thread_local std::random_device entropy;
    std::array<unsigned char, 16> bytes{};
    // Each draw fills four bytes, lowest byte first, so four draws fill all sixteen.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const unsigned value = entropy();
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<unsigned char>(value >> (8 * j));
    }
    // Only the upper bits are replaced: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in the next
    // line.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 digits, 4 dashes and the closing null.
    std::array<char, 37> text{};
    std::snprintf(text.data(), text.size(), "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9],
                  bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text.data();
}

}  // namespace station
