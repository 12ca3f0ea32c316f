#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "platform/system/error.h"
#include "support/benchmark.h"
#include "support/large_methodology/large_methodology.h"
#include "support/services/test_services.h"

#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kSamples = 5;

/// Sections below `node`, and the papers in it and in them.
std::pair<int, int> countBelow(TStepNode& node)
{
    std::pair<int, int> count{0, node.Items().Count()};
    for (TStepNode& child : node.Children()) {
        const auto [sections, papers] = countBelow(child);
        count.first += 1 + sections;
        count.second += papers;
    }
    return count;
}

/// Opened once untimed: a methodology that does not open with what the benchmark says fails it.
qint64 counted(qint64 id, int sections)
{
    const auto method = TAuditStructMethods::GetMethod(id);
    method->LoadMethod();
    const auto [found, papers] = countBelow(*method);
    expectCount(QString("sections of methodology %1").arg(id), found, sections);
    expectCount(QString("papers of methodology %1").arg(id), papers, qint64(sections) * kItemsPerSection);
    return id;
}

/// The program's services on a database with a large methodology and one of a tenth of its size.
struct Methodologies
{
    test::TestServices services;
    qint64 large = counted(buildMethodology(kSections, "B", "Benchmark"), kSections);
    qint64 small = counted(buildMethodology(kSections / 10, "B", "Benchmark"), kSections / 10);
    QTemporaryDir folder;

    QString packageOf(qint64 id) const { return folder.filePath(QString::number(id) + ".brm"); }
};

/// Made once for all three, and freed when the benchmarks are done: the services must not outlive the application.
Methodologies& methodologies()
{
    return shared<Methodologies>();
}

/// The small methodology opens in milliseconds: each sample repeats it until it has taken long enough to be seen.
Measurement compareSizes(const std::function<void(qint64)>& work)
{
    Methodologies& data = methodologies();
    return compare({.work = [&] { work(data.large); }}, {.work = [&] { work(data.small); }}, kSamples);
}

/// Opening, to the whole tree in memory; the opened methodology is freed after each run, untimed, as a window keeps it
/// open for as long as it is shown.
Measurement opening()
{
    Methodologies& data = methodologies();
    std::unique_ptr<TAuditMethod> opened;
    const auto open = [&opened](qint64 id) {
        return Side{.work =
                        [&opened, id] {
                            opened = TAuditStructMethods::GetMethod(id);
                            opened->LoadMethod();
                        },
                    .after = [&opened] { opened.reset(); }};
    };
    return compare(open(data.large), open(data.small), kSamples);
}

Measurement exporting()
{
    return compareSizes(
        [](qint64 id) { TAuditStructMethods::GetMethod(id)->ExportMethod(methodologies().packageOf(id)); });
}

Measurement importing()
{
    Methodologies& data = methodologies();
    for (const auto& [id, sections] : {std::pair{data.large, kSections}, std::pair{data.small, kSections / 10}}) {
        if (!QFileInfo::exists(data.packageOf(id)))
            TAuditStructMethods::GetMethod(id)->ExportMethod(data.packageOf(id));
        // The package holds the whole methodology: imported once untimed, it opens as its source does.
        counted(TAuditStructMethods::ImportMethodFromFile(data.packageOf(id)), sections);
    }
    return compareSizes([](qint64 id) { TAuditStructMethods::ImportMethodFromFile(methodologies().packageOf(id)); });
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the methodology may take twelve times as long: what is done once per section or item is fine.
    return {{"method-open", 12, opening}, {"method-export", 12, exporting}, {"method-import", 12, importing}};
}

} // namespace quenley::bench
