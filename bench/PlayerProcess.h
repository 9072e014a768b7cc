#pragma once

#include <string>
#include <vector>

namespace owie::bench {

// One run of the real player as its own process, as a user starts it.
struct ProcessRun {
    bool ok = false;
    double wallSeconds = 0;  // spawn to exit
    long peakResidentKb = 0;
    std::string error;
};

// Spawns the player built next to the benchmarks with these arguments, output discarded.
ProcessRun RunPlayer(const std::vector<std::string>& args);

// A path for one of the player's files in a folder of the benchmarks' own, made once per
// run and removed at exit. The player reads its preference folder at start, and a family's
// holds a few files, not the hundreds of a shared temporary folder.
std::string PlayerFile(const std::string& name);

// The nearest-rank percentile (0..100) of the values.
double Percentile(std::vector<double> values, double p);

}  // namespace owie::bench
