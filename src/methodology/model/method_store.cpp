#include "methodology/model/method_store.h"

#include "core/database/vel_dm.h"
#include "platform/system/error.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <string_view>

namespace quenley {
namespace {

// The tables of a methodology whose keys the model draws itself, by the generator it draws them from. A key that one
// of them has already is not new. An engagement's copy keeps the keys of its methodology, so only a methodology's own
// tables are asked.
const std::vector<Macros> kDrawnKeys{
    {{"generator", "GEN_AUDIT_STEPS_ID"}, {"table", "AUDIT_STEPS"}, {"key", "STEP_ID"}},
    {{"generator", "GEN_AUDIT_STEP_ITEMS_ID"}, {"table", "AUDIT_STEP_ITEMS"}, {"key", "ITEM_ID"}},
    {{"generator", "GEN_AUDIT_PARAMETERS_ID"}, {"table", "AUDIT_PARAMETERS"}, {"key", "PARAMETER_ID"}},
    {{"generator", "GEN_IT_CHECKLIST_ITEMS_ID"}, {"table", "IT_CHECKLIST_ITEMS"}, {"key", "ITEM_ID"}},
    {{"generator", "GEN_IT_PROGRAM_ITEMS_ID"}, {"table", "IT_PROGRAM_ITEMS"}, {"key", "ITEM_ID"}},
    {{"generator", "GEN_IT_PROGTAM_TARGETS_ID"}, {"table", "IT_PROGRAM_TARGETS"}, {"key", "TARGET_ID"}},
    {{"generator", "GEN_AUDIT_METHOD_SECTOR_TYPE_ID"}, {"table", "AUDIT_METHOD_SECTOR_TYPE"}, {"key", "SECTOR_ID"}},
    {{"generator", "GEN_AUDIT_METHOD_AUDIT_TYPE_ID"}, {"table", "AUDIT_METHOD_AUDIT_TYPE"}, {"key", "TYPE_ID"}},
    {{"generator", "GEN_AUDIT_MATERIALITY_IND_ID"}, {"table", "AUDIT_MATERIALITY_INDICATORS"}, {"key", "FORMULA_ID"}},
    {{"generator", "GEN_AUDIT_FINANCIAL_IND_ID"}, {"table", "AUDIT_FINANCIAL_INDICATORS"}, {"key", "FORMULA_ID"}},
    {{"generator", "GEN_AUDIT_SCHEDULER_TASKS_ID"}, {"table", "AUDIT_SCHEDULE_TASK"}, {"key", "TASK_ID"}},
    {{"generator", "GEN_METHOD_CONTROL_ACTIONS_ID"}, {"table", "METHOD_CONTROL_ACTIONS"}, {"key", "ACTION_ID"}},
    {{"generator", "GEN_AUDIT_ACCOUNTCHART_ID"}, {"table", "AUDIT_ACCOUNTCHART"}, {"key", "ACCOUNT_ID"}},
    {{"generator", "GEN_METHOD_RISK_REGISTER_ID"}, {"table", "METHOD_RISK_REGISTER"}, {"key", "RISK_ID"}},
    {{"generator", "GEN_AUDIT_RISK_ASSERTIONS_ID"}, {"table", "AUDIT_RISK_ASSERTIONS"}, {"key", "ASSERTION_ID"}},
    {{"generator", "GEN_AUDIT_ACCOUNT_FSITEMS_ID"}, {"table", "AUDIT_ACCOUNT_ITEMS"}, {"key", "ITEM_ID"}},
    {{"generator", "GEN_AUDIT_ACCOUNT_FSITEMS_ID"}, {"table", "AUDIT_ACCOUNT_ISITEMS"}, {"key", "ITEM_ID"}},
    {{"generator", "GEN_AUDIT_TB_REPORTS_ID"}, {"table", "AUDIT_TB_REPORTS"}, {"key", "ITEM_ID"}}};
const Sql kKeyTaken{"select count(*) from &table where &key = :ID", kDrawnKeys};
const Sql kHighestKey{"select max(&key) from &table", kDrawnKeys};

/// Past how many keys given out again a draw goes on before it gives up: each step moves the generator past every key
/// stored at the time, so only rows that others keep adding meanwhile make a second one.
constexpr int kRedraws = 20;

QString Tr(const char* text)
{
    return QCoreApplication::translate("TMethodStore", text);
}

} // namespace

std::vector<Macros> BothModes(const Macros& methodology, const Macros& engagement)
{
    std::vector<Macros> modes{
        {{"as", ""}, {"tm", ""}, {"and_audit", ""}, {"audit_column", ""}, {"audit_value", ""}, {"root", "STEP_ID"}},
        {{"as", "AS_"},
         {"tm", "TM_"},
         {"and_audit", "and AUDIT_ID = :AUDIT_ID"},
         {"audit_column", "AUDIT_ID,"},
         {"audit_value", ":AUDIT_ID,"},
         {"root", "AUDIT_ID"}}};
    modes[0].insert(modes[0].end(), methodology.begin(), methodology.end());
    modes[1].insert(modes[1].end(), engagement.begin(), engagement.end());
    return modes;
}

TMethodStore::TMethodStore(qint64 auditID, qint64 stepID)
    : FAuditID(auditID), FStepID(stepID), FTransaction(VelDM->cnVel, Transaction::AutoCommit)
{
}

Params TMethodStore::Scoped(Params params) const
{
    params.set("AUDIT_ID", FAuditID).set("ROOT_ID", StructureID());
    return params;
}

int TMethodStore::Execute(const Sql& sql, const Params& params)
{
    return FTransaction.execute(Text(sql), Scoped(params));
}

int TMethodStore::ExecuteOnRow(const Sql& sql, const Params& params)
{
    return FTransaction.executeOnRow(Text(sql), Scoped(params));
}

Query TMethodStore::Select(const Sql& sql, const Params& params)
{
    return FTransaction.query(Text(sql), Scoped(params));
}

std::optional<Record> TMethodStore::Row(const Sql& sql, const Params& params)
{
    return FTransaction.row(Text(sql), Scoped(params));
}

Value TMethodStore::Scalar(const Sql& sql, const Params& params)
{
    return FTransaction.scalar(Text(sql), Scoped(params));
}

qint64 TMethodStore::NextID(const char* generator)
{
    // An engagement's copy keeps the keys of its methodology, so only a methodology's own rows are asked.
    return FreeID(FTransaction, generator, FTransaction.connection().nextGeneratorValue(generator), !IsEngagement(),
                  FDrawn[generator]);
}

qint64 TMethodStore::NewRootID()
{
    const char* generator = "GEN_AUDIT_STEPS_ID";
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    std::set<qint64> drawn;
    return FreeID(read, generator, read.connection().nextGeneratorValue(generator), true, drawn);
}

qint64 TMethodStore::FreeID(Transaction& work, const char* generator, qint64 id, bool askStored,
                            std::set<qint64>& drawn)
{
    for (int redraw = 0;; ++redraw) {
        bool taken = drawn.contains(id);
        bool known = false;
        qint64 highest = drawn.empty() ? id : std::max(id, *drawn.rbegin());
        for (std::size_t variant = 0; variant < kDrawnKeys.size(); ++variant) {
            if (kDrawnKeys[variant][0].second != std::string_view(generator))
                continue;
            known = true;
            if (!askStored)
                continue;
            if (!taken)
                taken = work.scalar(kKeyTaken.variant(int(variant)), {{"ID", id}}).toInt64() > 0;
            if (taken)
                highest = std::max(highest, work.scalar(kHighestKey.variant(int(variant))).toInt64());
        }
        Q_ASSERT_X(known || taken, "TMethodStore::FreeID", generator);
        if (!taken) {
            drawn.insert(id);
            return id;
        }
        if (redraw == kRedraws)
            throw Error(Tr("The database gave out the key %1 of %2 again, which a stored row has already. Nothing was "
                           "saved; save or import again.")
                            .arg(id)
                            .arg(QString::fromLatin1(generator)));
        // Forward only, by what the generator lags behind the stored keys, so that no later draw meets them either.
        const qint64 step = std::clamp<qint64>(highest - id + 1, 1, std::numeric_limits<int>::max());
        id = work.connection().nextGeneratorValue(generator, int(step));
    }
}

void TMethodStore::CheckNewID(const char* generator, qint64 id)
{
    if (!FDrawn[generator].insert(id).second)
        throw Error(Tr("The database gave out the key %1 of %2 again, which a stored row has already. Nothing was "
                       "saved; save or import again.")
                        .arg(id)
                        .arg(QString::fromLatin1(generator)));
}

} // namespace quenley
