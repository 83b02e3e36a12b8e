/*
 * Keeps the ordered list of transports and sends meter text and parsed URLs through it. Text goes
 * to the first row that recognizes it, and that row's parser yields a URL or a reason; a URL finds
 * its way back to a row by its scheme alone. The name comparisons and the refusal helper are
 * shared with the files that supply the rows.
 */
#include "transport/transport.h"

#include <cctype>

namespace station {

// Each row's file.
TransportRow scpiTcpRow();     // scpi_tcp.cpp
TransportRow usbtmcRow();      // usbtmc.cpp
TransportRow serialRow();      // serial.cpp
TransportRow visaSocketRow();  // visa_aliases.cpp
TransportRow visaSerialRow();  // visa_aliases.cpp
TransportRow visaOtherRow();   // visa_aliases.cpp: the VISA forms no row serves, refused

std::span<const TransportRow> transportTable()
{
    // Built on the first call and kept until the program ends, so the pointers transportFor hands
    // out stay valid. visaOtherRow must stay last: it accepts any letters and digits before "::",
    // and would otherwise take "TCPIP0::..." from the socket row.
    static const TransportRow rows[] = {
        scpiTcpRow(), usbtmcRow(), serialRow(), visaSocketRow(), visaSerialRow(), visaOtherRow(),
    };
    return rows;
}

const TransportRow *transportFor(std::string_view scheme)
{
    // Alias rows have a null `open` and an empty scheme; the first test keeps an empty scheme from
    // finding one of them.
    for (const TransportRow &row : transportTable())
        if (row.open && row.scheme == scheme)
            return &row;
    return nullptr;
}

namespace {

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // tolower is undefined for negative values, which a plain char above 127 may be, hence the
    // casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && sameNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && sameNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string servedForms()
{
    std::string forms;
    for (const TransportRow &row : transportTable()) {
        if (row.form.empty())
            continue;
        if (!forms.empty())
            forms += ", ";
        forms += row.form;
    }
    return forms;
}

ParsedMeterUrl refusedBecause(std::string why)
{
    return {std::nullopt, std::move(why)};
}

ParsedMeterUrl parseMeterUrl(std::string_view text)
{
    std::string why;
    const TransportRow *reader = nullptr;
    // The first row that recognizes the text decides: if its parser refuses, later rows are not
    // tried and its reason is the one reported.
    for (const TransportRow &row : transportTable())
        if (row.recognizes(text)) {
            reader = &row;
            break;
        }
    if (reader) {
        ParsedMeterUrl parsed = reader->parse(text);
        if (parsed.url)
            return parsed;
        why = std::move(parsed.error);
    } else {
        why = "give " + servedForms();
    }
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on "literal" + std::string here.
    std::string message = "'";
    message.append(text).append("' is no meter: ").append(why);
    return {std::nullopt, std::move(message)};
}

std::string canonicalMeterUrl(const MeterUrl &url)
{
    const TransportRow *row = transportFor(url.scheme);
    // An unknown scheme gives an empty string.
    return row ? row->canonical(url) : std::string();
}

}  // namespace station
