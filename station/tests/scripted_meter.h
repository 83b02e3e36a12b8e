// A meter for the tests: a SCPI server on 127.0.0.1 (a port of its own) that answers each line it
// receives with what the script gives for it, written as it is (no line end is added).
#pragma once

#include <atomic>
#include <mutex>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace stationtest {

class ScriptedMeter {
public:
    using Script = std::function<std::string(const std::string &line)>;
    explicit ScriptedMeter(Script script);
    ~ScriptedMeter();

    int port() const { return port_; }
    std::string url() const { return "scpi-tcp://127.0.0.1:" + std::to_string(port_); }
    // The lines received so far.
    std::vector<std::string> received() const;

private:
    void serve();

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> received_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

}  // namespace stationtest
