// Start-up measurement for the benchmark only: with VCX5120A_STARTUP_PROBE set in the
// environment, once the window's first frame is painted (the window and all its controls) the
// program prints the wall-clock time (ns since the epoch), the CPU time the process used so far
// (user and system) and the peak resident memory, then ends the event loop. Without the variable
// nothing happens.
//
// The window's own Paint event comes before its controls paint theirs: the figures are taken
// from the event loop right after it, when the whole frame is done, so that the text, pictures
// and styles of the controls count for a window that has them.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>

class StartupProbe final : public QObject {
public:
    // Watches `window` when the benchmark asked for it; returns whether it does.
    static bool attachIfRequested(QWidget &window)
    {
        if (!std::getenv("VCX5120A_STARTUP_PROBE"))
            return false;
        window.installEventFilter(new StartupProbe(&window));
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, this, &StartupProbe::report);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit StartupProbe(QObject *parent) : QObject(parent) {}

    static void report()
    {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        long long cpuUs = 0;
        long maxRssKb = 0;
        processUsage(cpuUs, maxRssKb);
        std::printf("startup_probe shown_ns=%lld cpu_us=%lld maxrss_kb=%ld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()), cpuUs,
                    maxRssKb);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    // The CPU time (user and system) and the peak resident memory (on Windows the peak working
    // set) of the process so far.
    static void processUsage(long long &cpuUs, long &maxRssKb)
    {
#ifdef _WIN32
        FILETIME created{}, exited{}, kernel{}, user{};
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        const auto ticks = [](const FILETIME &time) {
            return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
        };
        cpuUs = (ticks(kernel) + ticks(user)) / 10;  // FILETIME counts 100 ns
        PROCESS_MEMORY_COUNTERS memory{};
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
        maxRssKb = static_cast<long>(memory.PeakWorkingSetSize / 1024);
#else
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        cpuUs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
                usage.ru_stime.tv_usec;
        maxRssKb = usage.ru_maxrss;
#endif
    }

    bool reported_ = false;
};
