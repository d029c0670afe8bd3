#pragma once

namespace cardroom::autoplay {

// Figures of this process as the operating system counts them (Linux: /proc, the thread's CPU clock).
class ProcessStatistics {
public:
    // Seconds since the process was started (the kernel's start time, before the program's first line ran).
    static double SecondsSinceProcessStart();
    // The resident set now, and the most it has been, in megabytes (10^6 bytes).
    static double ResidentMegabytes();
    static double PeakResidentMegabytes();
    // The calling thread's CPU time, in milliseconds (time asleep or waiting does not count).
    static double ThreadCpuMilliseconds();
    // The CPU time of all the process's threads, in milliseconds.
    static double ProcessCpuMilliseconds();
};

} // namespace cardroom::autoplay
