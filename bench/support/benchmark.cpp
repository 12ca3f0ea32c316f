/*
 * Runs the benchmarks that benchmarks() returns and turns their results into an exit code. main
 * hands each wanted one to meetsLimit, whose measure function can go through compare,
 * compareValues and sample down to the timed work of a Side. The medians of both sides come back
 * as a Measurement, and their ratio is held against the limit. Shared data registers its release
 * through atFinish, and main runs these releases while the application and the sandbox still
 * exist.
 */
#include "support/benchmark.h"

#include "platform/system/error.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace quenley::bench {
namespace {

// QUENLEY_BENCH_SAMPLES=1 shows every sample, to see how much the two sides vary.
bool showSamples()
{
    static const bool shown = qEnvironmentVariableIntValue("QUENLEY_BENCH_SAMPLES") == 1;
    return shown;
}

/// The processor time of the whole process, every thread of the database engine included.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

double sample(const Side& side)
{
    if (side.enter)
        side.enter();
    double taken = 0;
    double processor = 0;
    int runs = 0;
    // Only the time of work counts towards the end of the loop. Work of 0.03 s runs seven times,
    // since six runs make 0.18 s and seven 0.21 s; work of 0.2 s or more runs once.
    do {
        if (side.prepare)
            side.prepare();
        // The processor clock is read outside the span of the timer, so that reading it adds
        // nothing to the time taken.
        const double processorBefore = processorSeconds();
        QElapsedTimer timer;
        timer.start();
        side.work();
        taken += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        processor += processorSeconds() - processorBefore;
        ++runs;
        if (side.after)
            side.after();
    } while (taken < kLeastSample);
    // Beside the time, the processor time: where a side waits rather than works, the two part.
    if (showSamples())
        std::fprintf(stderr, "    %d run(s) of %.4f s, %.4f s of processor time each\n", runs, taken / runs,
                     processor / runs);
    return taken / runs;
}

void expectCount(const QString& what, qint64 counted, qint64 expected)
{
    std::fprintf(stderr, "  counted %lld %s\n", static_cast<long long>(counted), qPrintable(what));
    if (counted != expected)
        throw Error(QString("Counted %1 %2 where the benchmark stands on %3").arg(counted).arg(what).arg(expected));
}

namespace {

// Sorts its own copy, so the caller's order stays. Five values give the third, four the mean of
// the second and third. At least one value is needed, so a comparison must take at least one
// sample.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

Measurement compare(const Side& ours, const Side& baseline, int samples)
{
    return compareValues([&] { return sample(ours); }, [&] { return sample(baseline); }, samples);
}

Measurement compareValues(const std::function<double()>& ours, const std::function<double()>& baseline, int samples,
                          const QString& unit)
{
    std::vector<double> oursTaken, baselineTaken;
    for (int run = 0; run < samples; ++run) {
        // The sides take turns at going first, so that neither always meets the caches and the load the other left.
        if (run % 2 == 0) {
            oursTaken.push_back(ours());
            baselineTaken.push_back(baseline());
        } else {
            baselineTaken.push_back(baseline());
            oursTaken.push_back(ours());
        }
        if (showSamples())
            std::fprintf(stderr, "  sample %d: %.4f against %.4f %s\n", run + 1, oursTaken.back(), baselineTaken.back(),
                         qPrintable(unit));
    }
    return {median(oursTaken), median(baselineTaken), unit};
}

namespace {

std::vector<std::function<void()>>& finishers()
{
    static std::vector<std::function<void()>> all;
    return all;
}

} // namespace

void atFinish(std::function<void()> release)
{
    finishers().push_back(std::move(release));
}

namespace {

bool meetsLimit(const Benchmark& benchmark)
{
    // An exception counts as a limit not met, and the benchmarks after it still run.
    try {
        const auto [ours, baseline, unit] = benchmark.measure();
        const double ratio = ours / baseline;
        std::printf("%s ratio=%.2f limit=%g (%.3f %s against %.3f %s)\n", qPrintable(benchmark.name), ratio,
                    benchmark.limit, ours, qPrintable(unit), baseline, qPrintable(unit));
        return ratio <= benchmark.limit;
    } catch (const std::exception& error) {
        std::printf("%s failed: %s\n", qPrintable(benchmark.name), error.what());
        return false;
    }
}

} // namespace

} // namespace quenley::bench

int main(int argc, char** argv)
{
    // Constructed before the application and therefore destroyed after it.
    const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList wanted = QApplication::arguments().mid(1);

    bool allMet = true;
    for (const auto& benchmark : quenley::bench::benchmarks()) {
        // With --list the names are printed, nothing is measured and the exit code is 0.
        if (wanted.contains("--list"))
            std::puts(qPrintable(benchmark.name));
        else if (wanted.isEmpty() || wanted.contains(benchmark.name))
            allMet &= quenley::bench::meetsLimit(benchmark);
        std::fflush(stdout);
    }
    auto& finishers = quenley::bench::finishers();
    // Last registered goes first, so that data made later can stand on data made earlier.
    for (auto release = finishers.rbegin(); release != finishers.rend(); ++release)
        (*release)();
    finishers.clear();
    return allMet ? 0 : 1;
}
