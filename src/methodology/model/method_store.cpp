#include "methodology/model/method_store.h"

#include "core/database/vel_dm.h"

namespace quenley {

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
    return FTransaction.connection().nextGeneratorValue(generator);
}

} // namespace quenley
