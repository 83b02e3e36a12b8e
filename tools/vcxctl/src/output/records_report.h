// The report of `records report`: one self-contained XHTML page (no script, nothing fetched) with
// the yield by station and by shift, the final codes' histogram with their window, the codes over
// time per station and the readings per panel as inline SVG, and the summary tables.
#pragma once

#include "station/records_summary.h"

#include <string>
#include <vector>

namespace vcxctl {

struct ReportFacts {
    std::string place;    // where the records were read
    std::string filters;  // the filters that chose them, for people; empty for none
    std::string made;     // when the page was made, UTC
};

std::string recordsReport(const std::vector<station::CalibrationRecord> &records,
                          const std::vector<station::Shift> &shifts, const ReportFacts &facts);

}  // namespace vcxctl
