// USBTMC on Windows: the station opens USBTMC devices only through the Linux driver's device node,
// so a usbtmc:// meter is refused here, naming the forms that a Windows build serves.
#include "platform/seams.h"

namespace station {

OpenedTransport openUsbtmcTransport(const std::string &path, std::chrono::milliseconds)
{
    std::string forms;
    for (const TransportRow &row : transportTable()) {
        if (row.form.empty() || row.scheme == "usbtmc" || startsWithNoCase(row.form, "usbtmc"))
            continue;
        if (!forms.empty())
            forms += ", ";
        forms += row.form;
    }
    return {nullptr, "usbtmc://" + path + ": USBTMC devices are not served on Windows; use " + forms};
}

}  // namespace station
