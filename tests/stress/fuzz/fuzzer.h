#pragma once

#include "stress/fuzz/mutator.h"

#include <QDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace quenley::test {

/// Feeds a reader mutants of good inputs, one after another in this process, and fails the test when it does anything
/// but return or throw an error: when it hangs, crashes (the sanitizers tell), or writes outside the folder of the
/// input. Each input runs in a fresh folder that is both the current and the temporary folder.
///
/// Input n is made from seed n: `QUENLEY_FUZZ_ONLY=n` runs that one again and keeps it in fuzz-faults/ beside the test,
/// `QUENLEY_FUZZ_COUNT` sets how many run. A hang or a crash names its seed before the process ends. Under the
/// sanitizers, `QUENLEY_FUZZ_LEAK_CHECK=n` looks for leaks after every n inputs and names the first range that leaked.
///
///     Fuzzer fuzzer("scripts", seeds);
///     fuzzer.run([](const QByteArray& input) { Engine().compile(QString::fromUtf8(input)); });
class Fuzzer
{
public:
    using Reader = std::function<void(const QByteArray& input)>;
    using Mutation = std::function<QByteArray(Mutator& mutator, const QByteArray& seed)>;

    Fuzzer(QString name, QByteArrayList seeds);
    ~Fuzzer();

    int count = 10000;
    /// How long one input may take before it counts as a hang.
    std::chrono::milliseconds limit = std::chrono::seconds(30);
    /// Mutator::mutate unless set.
    Mutation mutation;
    /// Tokens for the byte mutations.
    QByteArrayList dictionary;
    /// Folders whose files others write while the reader runs, such as a private server's own.
    QStringList othersFolders;

    struct Summary
    {
        int results = 0;
        int errors = 0;
    };

    /// The seeds go through unchanged first, and must be read without an error.
    Summary run(const Reader& read);

    /// The folder of the input at hand.
    static QDir folder();

private:
    QStringList outsideFiles() const;
    void keep(int seed, const QByteArray& input) const;
    void watch();

    QString m_name;
    QByteArrayList m_seeds;
    QDir m_root;
    QDir m_faults;
    struct Watchdog;
    std::unique_ptr<Watchdog> m_watchdog;
};

/// A run that tried the reader both ways: some inputs were read and some refused.
inline void expectReadAndRefused(const Fuzzer::Summary& summary)
{
    EXPECT_GT(summary.results, 0) << "no input was read";
    EXPECT_GT(summary.errors, 0) << "no input was refused";
}

} // namespace quenley::test
