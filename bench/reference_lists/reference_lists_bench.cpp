#include "methodology/reference_editors/account_chart/account_chart.h"
#include "methodology/reference_editors/reference_editors.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/reference_editors/statement_lines/statement_lines.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kAccounts = 20000;
constexpr int kLines = 400;
constexpr int kSamples = 5;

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
    return shared<Charts>();
}

TAuditAccountChart& chartOf(TAuditMethod& method)
{
    return dynamic_cast<TAuditAccountChart&>(*method.SystemItem(TReferenceList::AccountChart));
}

/// From the command to the first paint of the editor's window, which reads every account with the names of its
/// lines; then the window is cancelled.
void open(qint64 id)
{
    const auto method = TAuditStructMethods::GetMethod(id);
    test::UiDriver& ui = charts().services.ui;
    ui.expectDialog<TReferenceListEditor>([&](TReferenceListEditor& editor) {
        editor.grab();
        if (chartOf(*method).Data().Accounts.rowCount() != (id == charts().large ? kAccounts : kAccounts / 10))
            throw Error("The editor does not show every account");
        ui.trigger(editor, "acCancel");
    });
    chartOf(*method).Edit();
    ui.verify();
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

Measurement compareSizes(const std::function<void(qint64)>& work)
{
    Charts& data = charts();
    return compare({.work = [&] { work(data.large); }}, {.work = [&] { work(data.small); }}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // Ten times the accounts may take twelve times as long: nothing may be done once per account and line.
    return {{"chart-open", 12, [] { return compareSizes(open); }},
            {"chart-save", 12, [] { return compareSizes(save); }}};
}

} // namespace quenley::bench
