#include "autoplay/ProcessStatistics.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace cardroom::autoplay {

namespace {

double SecondsOf(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A "Vm...:  1234 kB" line of /proc/self/status, in megabytes; 0 when it cannot be read.
double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            std::istringstream fields(line.substr(key.size() + 1));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes * 1024.0 / 1e6;
        }
    }
    return 0;
}

} // namespace

double ProcessStatistics::SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; the command name (field 2) is
    // in parentheses and may hold spaces, so the fields are counted from its closing parenthesis.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return 0;
    }
    const double started = static_cast<double>(startTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return SecondsOf(CLOCK_BOOTTIME) - started;
}

double ProcessStatistics::ResidentMegabytes() {
    return StatusMegabytes("VmRSS");
}

double ProcessStatistics::PeakResidentMegabytes() {
    return StatusMegabytes("VmHWM");
}

double ProcessStatistics::ThreadCpuMilliseconds() {
    return SecondsOf(CLOCK_THREAD_CPUTIME_ID) * 1000.0;
}

double ProcessStatistics::ProcessCpuMilliseconds() {
    return SecondsOf(CLOCK_PROCESS_CPUTIME_ID) * 1000.0;
}

} // namespace cardroom::autoplay
