// Starting a program as a new process for the start-up and memory benchmarks: its stderr read until a
// line shows up (the moment is timed from the spawn), then to its end, and its resource use from wait4.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    bool ok = false;           // the line showed up and the program exited with status 0
    double secondsToLine = 0;  // from the spawn to the line
    long peakResidentKb = 0;   // ru_maxrss
    long minorFaults = 0;      // ru_minflt
    double kernelSeconds = 0;  // ru_stime
    std::string output;        // everything it wrote on stderr
};

// Runs argv[0] with the arguments, stdout to /dev/null, and waits for it to end.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& line);

// The median of the figures (0 for none).
double median(std::vector<double> figures);

}  // namespace bench
