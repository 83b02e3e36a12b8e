// records report --html FILE: the report page of the records chosen, written whole or not at all
// (a temporary file beside FILE, then renamed over it), never through a symbolic link at FILE.
#include "commands.h"
#include "exit_status.h"
#include "output/printable.h"
#include "commands/records_query.h"
#include "output/records_report.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vcxctl {

namespace {

// A new hidden name in `target`'s folder: ".NAME.<uuid>.tmp".
std::filesystem::path temporaryBeside(const std::filesystem::path &target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += station::newUuid();
    name += ".tmp";
    return folder / name;
}

#ifdef _WIN32
// Writes `text` to `target` by way of a new file in its folder, renamed over it once it is
// complete, so that a reader never sees half a page. Empty on success, else why not.
std::string replaceFile(const std::filesystem::path &target, const std::string &text)
{
    const std::filesystem::path temporary = temporaryBeside(target);
    std::error_code ignored;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return "cannot make " + temporary.string();
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.flush();
        if (!file) {
            file.close();
            std::filesystem::remove(temporary, ignored);
            return "cannot write " + target.string();
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return "cannot write " + target.string() + ": " + error.message();
    }
    return {};
}

#else
// A file descriptor closed when it goes out of scope.
class OwnedFile {
public:
    explicit OwnedFile(int fd) : fd_(fd) {}
    OwnedFile(const OwnedFile &) = delete;
    OwnedFile &operator=(const OwnedFile &) = delete;
    ~OwnedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes it now; false when closing failed (a write the system had not finished).
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return std::strerror(written < 0 ? errno : EIO);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Writes `text` to `target` by way of a new file in its folder, renamed over it once it is
// complete, so that a reader never sees half a page. Empty on success, else why not.
std::string replaceFile(const std::filesystem::path &target, const std::string &text)
{
    const std::filesystem::path temporary = temporaryBeside(target);
    OwnedFile file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0)
        return "cannot make " + temporary.string() + ": " + std::strerror(errno);
    std::string error = writeAll(file.get(), text);
    if (error.empty() && ::fsync(file.get()) != 0)
        error = std::strerror(errno);
    if (!file.close() && error.empty())
        error = std::strerror(errno);
    if (error.empty() && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return "cannot write " + target.string() + ": " + error;
    }
    return {};
}
#endif

std::string filterText(const station::RecordFilter &filter)
{
    std::string text;
    const auto add = [&](const char *name, const std::optional<std::string> &value) {
        if (value)
            text += (text.empty() ? "" : ", ") + std::string(name) + " " + *value;
    };
    add("station", filter.station);
    add("operator", filter.operatorName);
    add("panel", filter.panel);
    add("serial", filter.serial);
    add("since", filter.since);
    add("until", filter.until);
    if (filter.mode)
        add("mode", std::string(station::modeName(*filter.mode)));
    if (filter.verdict)
        add("verdict", std::string(station::verdictName(*filter.verdict)));
    return text;
}

}  // namespace

int reportRecords(const Arguments &arguments, Console &console)
{
    const auto usage = [&](const std::string &message) {
        console.err << "vcxctl: " << message << '\n';
        return kUsage;
    };
    if (arguments.operands.size() > 1)
        return usage("records report takes no operand");
    if (!arguments.html || arguments.html->empty())
        return usage("records report needs --html FILE");
    const station::ParsedShifts shifts = shiftsOf(arguments);
    if (!shifts.shifts)
        return usage(shifts.error);
    const ParsedFilter parsed = recordFilterOf(arguments);
    if (!parsed.error.empty())
        return usage(parsed.error);
    const std::filesystem::path target = *arguments.html;
    std::error_code statusError;
    if (const auto status = std::filesystem::symlink_status(target, statusError);
        !statusError && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return usage(printable(target.string()) + (std::filesystem::is_symlink(status)
                                                       ? " is a symbolic link; the report is not written through one"
                                                       : " is no regular file; the report is not written"));

    const std::optional<ChosenRecords> chosen = readRecords(arguments, parsed.filter, console);
    if (!chosen)
        return kFailed;
    const std::string page =
        recordsReport(chosen->records, *shifts.shifts, {chosen->place, filterText(parsed.filter), station::utcNow()});
    if (std::string error = replaceFile(target, page); !error.empty()) {
        console.failure.kind = "records";
        console.failure.message = error;
        console.err << "vcxctl: " << printable(error) << '\n';
        return kFailed;
    }
    if (arguments.json)
        console.out << JsonObject()
                           .text("report", target.string())
                           .integer("records", static_cast<long long>(chosen->records.size()))
                           .str()
                    << '\n';
    else
        console.out << "report " << printable(target.string()) << ": " << chosen->records.size()
                    << (chosen->records.size() == 1 ? " record\n" : " records\n");
    return kDone;
}

}  // namespace vcxctl
