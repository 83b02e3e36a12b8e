// A meter at the far end of a pseudo-terminal for the tests: the meter under test opens the
// terminal's device by path (as a serial line or as a USBTMC stand-in), and a thread of this
// object reads its lines at the near end and answers each with what the script gives, written as
// it is (no line end is added).
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace stationtest {

class PtyMeter {
public:
    using Script = std::function<std::string(const std::string &line)>;

    PtyMeter();
    ~PtyMeter();
    PtyMeter(const PtyMeter &) = delete;
    PtyMeter &operator=(const PtyMeter &) = delete;

    // The terminal's device, which the meter opens.
    const std::string &path() const { return path_; }
    // The near end, where the test reads the line's settings back.
    int nearEnd() const { return master_; }

    // Answers lines ended by `lineEnd` until `count` were read, the near end stays silent for two
    // seconds, or the object goes.
    void answer(int count, std::string lineEnd, Script script);
    // Waits until the answering ends.
    void wait();

    // The lines read so far, and every byte read (line ends included).
    std::vector<std::string> received() const;
    std::string bytes() const;

private:
    void serve(int count, const std::string &lineEnd, const Script &script);

    int master_ = -1;
    std::string path_;
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::string bytes_;
    std::thread thread_;
};

}  // namespace stationtest
