#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/reference_editors.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kAccounts = 20000;
constexpr int kLines = 400;
constexpr int kRuns = 3;

/// A methodology whose chart has `accounts` accounts, each mapped to one of its statement lines. Returns its ID.
qint64 buildChart(int accounts)
{
    const auto method = TAuditStructMethods::GetMethod(TAuditStructMethods::NewMethod("B", "Benchmark"));
    auto& lines = dynamic_cast<TAccountItems&>(*method->SystemItem(TReferenceList::AccountItems));
    lines.Load();
    std::vector<qint64> ids;
    for (int line = 0; line < kLines; ++line)
        ids.push_back(
            lines.NewItem(line + 1, "L" + QString::number(line), "Line " + QString::number(line), -1, 0, 0, 2, 0));
    auto& chart = dynamic_cast<TAuditAccountChart&>(*method->SystemItem(TReferenceList::AccountChart));
    chart.Load();
    for (int account = 0; account < accounts; ++account) {
        const qint64 line = ids[size_t(account) % ids.size()];
        chart.New(QString("%1").arg(account, 6, 10, QChar('0')), "Account " + QString::number(account), line, {},
                  account % 3 == 0, false, line, -1);
    }
    method->Save();
    return method->ID();
}

struct Charts
{
    test::TestServices services;
    bool registered = (RegisterReferenceEditors(), true);
    qint64 large = buildChart(kAccounts);
    qint64 small = buildChart(kAccounts / 10);
};

/// Made once for both, and freed when the benchmarks are done: the services must not outlive the application.
Charts& charts()
{
    static Charts* const instance = [] {
        auto* made = new Charts;
        atFinish([made] { delete made; });
        return made;
    }();
    return *instance;
}

TAuditAccountChart& chartOf(TAuditMethod& method)
{
    return dynamic_cast<TAuditAccountChart&>(*method.SystemItem(TReferenceList::AccountChart));
}

void open(qint64 id)
{
    const auto method = TAuditStructMethods::GetMethod(id);
    TAuditAccountChart& chart = chartOf(*method);
    chart.Load();
    // What the editor's grid shows first: every account with the names of its lines.
    for (const Row& account : chart.Data().Accounts.rows())
        (void)account.text("AccountItemName");
}

/// Renames every account, then saves.
void save(qint64 id)
{
    const auto method = TAuditStructMethods::GetMethod(id);
    TAuditAccountChart& chart = chartOf(*method);
    chart.Load();
    DataSet& accounts = chart.Data().Accounts;
    for (const Row& account : accounts.rows())
        accounts.update(account.id(), {{"ACCOUNT_NAME", account.text("ACCOUNT_NAME") + "."}});
    chart.Save();
}

Measurement compare(const std::function<void(qint64)>& work)
{
    Charts& data = charts();
    return {seconds([&] { work(data.large); }, kRuns), seconds([&] { work(data.small); }, kRuns)};
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the accounts may take twelve times as long: nothing may be done once per account and line.
    return {{"chart-open", 12, [] { return compare(open); }}, {"chart-save", 12, [] { return compare(save); }}};
}

} // namespace quenley::bench
