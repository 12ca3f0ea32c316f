/*
 * Runs a reader over the good seeds and then over mutants of them, and tells of hangs, exceptions
 * of a foreign type, files that appear outside the input's folder and, in sanitized builds, leaks.
 * A mutant follows from its seed number, so that number replays it. For each input run() sets the
 * working directory, TMPDIR and s_folder, and hands a deadline to the watchdog thread under its
 * mutex. g_current and s_folder belong to the process, so runs must follow one another, not
 * overlap.
 */
#include "stress/fuzz/fuzzer.h"

#include "platform/system/files.h"

#include <QDirIterator>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#define QUENLEY_FUZZ_SANITIZED 1
#endif

namespace quenley::test {
namespace {

// What the death callback of the sanitizers prints: it may not allocate.
char g_current[256] = {};

[[maybe_unused]] void tellCurrent()
{
    std::fprintf(stderr, "\n*** The reader failed on %s\n", g_current);
    std::fflush(stderr);
}

int environmentNumber(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

QDir s_folder;

// The parent of the home folder: for /x/home it is /x. Home must lie in a folder made for the
// test, since run() deletes what newly appears there. Links are resolved so that paths compare by
// prefix.
QString sandboxPath()
{
    return QDir(QDir::home().filePath("..")).canonicalPath();
}

} // namespace

/// Ends the process when one input takes longer than the limit, naming its seed.
struct Fuzzer::Watchdog
{
    // Guards deadline and stopping, which the test's thread writes and the watchdog reads.
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    bool stopping = false;
    std::thread thread;
};

Fuzzer::Fuzzer(QString name, QByteArrayList seeds)
    : m_name(std::move(name)),
      m_seeds(std::move(seeds)),
      m_root(sandboxPath() + "/fuzz"),
      m_faults(QDir::current().filePath("fuzz-faults")),
      m_watchdog(std::make_unique<Watchdog>())
{
    // The folder must exist first: canonicalPath() is empty for a missing one.
    m_root.mkpath(".");
    m_root.setPath(m_root.canonicalPath());
    count = environmentNumber("QUENLEY_FUZZ_COUNT", count);
    m_watchdog->thread = std::thread([this] { watch(); });
#ifdef QUENLEY_FUZZ_SANITIZED
    __sanitizer_set_death_callback(tellCurrent);
#endif
}

Fuzzer::~Fuzzer()
{
    {
        // Set under the lock, so the thread cannot miss it between its test and its wait.
        const std::lock_guard lock(m_watchdog->mutex);
        m_watchdog->stopping = true;
    }
    m_watchdog->changed.notify_all();
    m_watchdog->thread.join();
}

QDir Fuzzer::folder()
{
    return s_folder;
}

// A timeout alone does not end the process: run() may have cleared or moved the deadline before
// this thread got the lock back, so both are tested again.
void Fuzzer::watch()
{
    std::unique_lock lock(m_watchdog->mutex);
    while (!m_watchdog->stopping) {
        if (!m_watchdog->deadline) {
            m_watchdog->changed.wait(lock);
        } else if (m_watchdog->changed.wait_until(lock, *m_watchdog->deadline) == std::cv_status::timeout &&
                   m_watchdog->deadline && std::chrono::steady_clock::now() >= *m_watchdog->deadline) {
            std::fprintf(stderr, "\n*** Hangs for more than %lld ms: %s\n", qlonglong(limit.count()), g_current);
            std::fflush(stderr);
            std::abort();
        }
    }
}

QStringList Fuzzer::outsideFiles() const
{
    // The sandbox of the test: its home, its temporary folder and the fuzz folders. The database engine's lock files
    // come and go on their own.
    const QString sandbox = sandboxPath();
    // The slash keeps the folder fuzz/1 from covering fuzz/12.
    const QString inside = s_folder.path() + '/';
    const QString locks = sandbox + "/lock/";
    QStringList files;
    QDirIterator it(sandbox, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const auto others = [&](const QString& folder) { return (path + '/').startsWith(folder + '/'); };
        if (!(path + '/').startsWith(inside) && !path.startsWith(locks) && std::ranges::none_of(othersFolders, others))
            files << path;
    }
    // exists() follows links and is false for a broken one, so links are asked for too.
    for (const char* path : {"/tmp/outside", "/tmp/inner.xml"}) {
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
            files << path;
    }
    // The order of a folder walk is not fixed, and run() compares whole lists.
    files.sort();
    return files;
}

void Fuzzer::keep(int seed, const QByteArray& input) const
{
    m_faults.mkpath(".");
    QFile file(m_faults.filePath(QString("%1-%2.bin").arg(m_name).arg(seed)));
    if (file.open(QIODevice::WriteOnly))
        file.write(input);
}

Fuzzer::Summary Fuzzer::run(const Reader& read)
{
    const int only = environmentNumber("QUENLEY_FUZZ_ONLY", -1);
    // Leaks show only when the process ends; a check after every so many inputs tells which of them leaked.
    const int leakCheck = environmentNumber("QUENLEY_FUZZ_LEAK_CHECK", 0);
    const QString home = QDir::currentPath();
    const QByteArray temp = qgetenv("TMPDIR");
    s_folder = m_root.filePath("none");
    const QStringList before = outsideFiles();
    Summary summary;

    // With four seeds the run starts at -4, and -1 stands for the first seed; QUENLEY_FUZZ_ONLY=17
    // runs number 17 alone.
    const int first = only >= 0 ? only : -int(m_seeds.size());
    int leakFreeUpTo = first - 1;
    const int last = only >= 0 ? only : count - 1;
    for (int seed = first; seed <= last; ++seed) {
        // The seeds themselves come first, under negative numbers.
        QByteArray input;
        if (seed < 0) {
            input = m_seeds[-seed - 1];
        } else {
            // Only the number and the name feed the generator, so the same seeds give the same
            // input again.
            Mutator mutator(quint64(seed) * 2654435761u + qHash(m_name));
            mutator.dictionary = dictionary;
            const QByteArray& original = m_seeds[seed % m_seeds.size()];
            input = mutation ? mutation(mutator, original) : mutator.mutate(original);
        }
        // Kept before the reader runs, so that it is there even if the process dies.
        if (only >= 0)
            keep(seed, input);
        std::snprintf(g_current, sizeof g_current, "%s, seed %d (QUENLEY_FUZZ_ONLY=%d)", qPrintable(m_name), seed,
                      seed);

        s_folder = m_root.filePath(QString::number(seed));
        s_folder.mkpath(".");
        QDir::setCurrent(s_folder.path());
        qputenv("TMPDIR", QFile::encodeName(s_folder.path()));
        {
            const std::lock_guard lock(m_watchdog->mutex);
            m_watchdog->deadline = std::chrono::steady_clock::now() + limit;
        }
        m_watchdog->changed.notify_all();

        try {
            read(input);
            ++summary.results;
        } catch (const std::exception& error) {
            // Refusing is a fair outcome for a mutant but fails the test for a seed.
            ++summary.errors;
            if (seed < 0)
                ADD_FAILURE() << m_name.toStdString() << ": a good input fails: " << error.what();
        } catch (...) {
            ADD_FAILURE() << g_current << ": throws what is no error";
            keep(seed, input);
        }

        {
            const std::lock_guard lock(m_watchdog->mutex);
            // Cleared before the listing and the clean-up, which do not count towards the limit.
            // No notice is needed: the thread wakes at the old time, finds no deadline and waits
            // on.
            m_watchdog->deadline.reset();
        }
        QDir::setCurrent(home);
        qputenv("TMPDIR", temp);
        const QStringList after = outsideFiles();
        if (after != before) {
            QStringList appeared = after;
            for (const QString& file : before)
                appeared.removeOne(file);
            ADD_FAILURE() << g_current << ": writes outside its folder: " << appeared.join(", ").toStdString();
            keep(seed, input);
            // Removed so that the next input is compared with the same state. A link to a folder
            // is removed as a link, not emptied.
            for (const QString& file : appeared) {
                if (QFileInfo(file).isDir() && !QFileInfo(file).isSymLink())
                    QDir(file).removeRecursively();
                else
                    QFile::remove(file);
            }
        }
        // Links that an input made are removed, not followed.
        QDir(s_folder).removeRecursively();
#ifdef QUENLEY_FUZZ_SANITIZED
        // With a check every 100 inputs, checks follow -1, 99 and 199; a leak found at 99 is told
        // as from seed 0 to 99. After a leak the mark falls to first - 2 and the checks stop, as
        // the same leak would show again.
        if (leakCheck > 0 && leakFreeUpTo >= first - 1 && (seed + 1) % leakCheck == 0) {
            if (__lsan_do_recoverable_leak_check()) {
                ADD_FAILURE() << m_name.toStdString() << ": an input from seed " << leakFreeUpTo + 1 << " to " << seed
                              << " leaks";
                leakFreeUpTo = first - 2;
            } else {
                leakFreeUpTo = seed;
            }
        }
#else
        Q_UNUSED(leakCheck);
        Q_UNUSED(leakFreeUpTo);
#endif
        if (seed > 0 && seed % 1000 == 0)
            std::fprintf(stderr, "%s: %d inputs, %d read, %d refused\n", qPrintable(m_name), seed, summary.results,
                         summary.errors);
    }
    // A later crash is then not blamed on the last input.
    std::snprintf(g_current, sizeof g_current, "no input: %s has ended", qPrintable(m_name));
    std::fprintf(stderr, "%s: %d read, %d refused\n", qPrintable(m_name), summary.results, summary.errors);
    return summary;
}

} // namespace quenley::test
