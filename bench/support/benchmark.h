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

/// The data that the benchmarks of a folder stand on, made at the first call and freed once all benchmarks are done,
/// while the database engine still stands.
template <typename Data>
Data& shared()
{
    static Data* const instance = [] {
        auto* made = new Data;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

/// One side of a comparison: the work that is timed; untimed, what is done before and after each run of it, and before
/// each sample of runs, such as logging on to that side's database.
struct Side
{
    std::function<void()> work;
    std::function<void()> prepare = {};
    std::function<void()> after = {};
    std::function<void()> enter = {};
};

/// A sample repeats its side until the timed work has taken this long, so that no side is lost in the noise.
constexpr double kLeastSample = 0.2;

/// The seconds that one run of each side takes: the median of `samples` samples of each, taken in turn, ours first in
/// the first sample, the baseline in the second, and so on.
/// Each sample repeats its side until its timed runs add up to kLeastSample, and counts their mean.
Measurement compare(const Side& ours, const Side& baseline, int samples = 5);

/// The same for benchmarks that measure something else than the time of their work, such as processor time: the
/// median of `samples` values of each, taken in turn as above.
Measurement compareValues(const std::function<double()>& ours, const std::function<double()>& baseline, int samples,
                          const QString& unit = "s");

/// The seconds of one sample of `side` on its own, for a benchmark that times something else around it.
double sample(const Side& side);

/// What a benchmark's data holds, counted before it times: told on the error stream, beside the samples, and an error
/// where it is not what the benchmark says it measures.
void expectCount(const QString& what, qint64 counted, qint64 expected);

} // namespace quenley::bench
