#include "support/benchmark.h"

#include "support/sandbox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace quenley::bench {

double seconds(const std::function<void()>& work, int runs)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return best;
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
    const quenley::test::Sandbox sandbox;
    const QApplication application(argc, argv);
    const QStringList wanted = QApplication::arguments().mid(1);

    bool allMet = true;
    for (const auto& benchmark : quenley::bench::benchmarks()) {
        if (wanted.contains("--list"))
            std::puts(qPrintable(benchmark.name));
        else if (wanted.isEmpty() || wanted.contains(benchmark.name))
            allMet &= quenley::bench::meetsLimit(benchmark);
        std::fflush(stdout);
    }
    auto& finishers = quenley::bench::finishers();
    for (auto release = finishers.rbegin(); release != finishers.rend(); ++release)
        (*release)();
    finishers.clear();
    return allMet ? 0 : 1;
}
