#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "support/benchmark.h"
#include "support/large_methodology/large_methodology.h"
#include "support/services/test_services.h"

#include <QTemporaryDir>

namespace quenley::bench {
namespace {

constexpr int kSamples = 5;

/// The program's services on a database with a large methodology and one of a tenth of its size.
struct Methodologies
{
    test::TestServices services;
    qint64 large = buildMethodology(kSections, "B", "Benchmark");
    qint64 small = buildMethodology(kSections / 10, "B", "Benchmark");
    QTemporaryDir folder;

    QString packageOf(qint64 id) const { return folder.filePath(QString::number(id) + ".brm"); }
};

/// Made once for all three, and freed when the benchmarks are done: the services must not outlive the application.
Methodologies& methodologies()
{
    return shared<Methodologies>();
}

void open(qint64 id)
{
    const auto method = TAuditStructMethods::GetMethod(id);
    method->LoadMethod();
}

/// The small methodology opens in milliseconds: each sample repeats it until it has taken long enough to be seen.
Measurement compareSizes(const std::function<void(qint64)>& work)
{
    Methodologies& data = methodologies();
    return compare({.work = [&] { work(data.large); }}, {.work = [&] { work(data.small); }}, kSamples);
}

Measurement exporting()
{
    return compareSizes(
        [](qint64 id) { TAuditStructMethods::GetMethod(id)->ExportMethod(methodologies().packageOf(id)); });
}

Measurement importing()
{
    Methodologies& data = methodologies();
    for (const qint64 id : {data.large, data.small}) {
        if (!QFileInfo::exists(data.packageOf(id)))
            TAuditStructMethods::GetMethod(id)->ExportMethod(data.packageOf(id));
    }
    return compareSizes([](qint64 id) { TAuditStructMethods::ImportMethodFromFile(methodologies().packageOf(id)); });
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the methodology may take twelve times as long: what is done once per section or item is fine.
    return {{"method-open", 12, [] { return compareSizes(open); }},
            {"method-export", 12, exporting},
            {"method-import", 12, importing}};
}

} // namespace quenley::bench
