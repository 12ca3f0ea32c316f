#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace quenley::bench {

/// What we took, and what the yardstick took in the same run.
struct Measurement
{
    double ours;
    double baseline;
    QString unit = "s";
};

struct Benchmark
{
    QString name;
    double limit; ///< The highest acceptable ratio of ours to the baseline.
    std::function<Measurement()> measure;
};

/// The benchmarks of this program; each folder of bench/ defines it.
std::vector<Benchmark> benchmarks();

/// Runs `release` once the benchmarks are done, while the application and its sandbox still stand: data that
/// several benchmarks share is made once and must be freed before the database engine shuts down.
void atFinish(std::function<void()> release);

/// The seconds that the fastest of several runs takes.
double seconds(const std::function<void()>& work, int runs = 1);

} // namespace quenley::bench
