/*
 * Writes the codes and objects of rights documents into the ACL and ACL_REL tables and remembers
 * what it wrote, so that rows no document named can be deleted afterwards. All steps share one
 * transaction object, and the two sets of applied names carry over from one Apply() to the next.
 * Every document therefore has to be applied before RemoveObsoleteACL(), or the rows of those
 * still to come count as obsolete.
 */
#include "core/updates/rights_renewal.h"

namespace quenley {
namespace {

// Without a MATCHING clause, Firebird finds the row by the primary key, so applying a document
// again rewrites its rows instead of doubling them.
const Sql kWriteCode{
    "/* owner */ update or insert into ACL (ACL_SHIF, ACL_N, ACL_R, ACL_W, FOR_CONTRACTORS, AVAILABLE_IN)"
    " values (:ACL_SHIF, :ACL_N, :ACL_R, :ACL_W, :FOR_CONTRACTORS, :AVAILABLE_IN)"};
const Sql kWriteObject{"/* owner */ update or insert into ACL_REL (ACL_REL, REL_TYPE, ACL_SHIF, DEFAULT_SHIF, ACL_RW)"
                       " values (:ACL_REL, :REL_TYPE, :ACL_SHIF, :DEFAULT_SHIF, :ACL_RW)"};
const Sql kCodes{"select ACL_SHIF from ACL"};
const Sql kObjects{"/* owner */ select ACL_REL, REL_TYPE from ACL_REL"};
const Sql kDeleteCode{"/* owner */ delete from ACL where ACL_SHIF = :ACL_SHIF"};
const Sql kDeleteObject{"/* owner */ delete from ACL_REL where ACL_REL = :ACL_REL"};
const Sql kUpdateAllUsers{"execute procedure ACL_UPDATE_ALL_USERS"};

// Gives one spelling to names from documents and from the table: "Orders" of type "table" becomes
// "ORDERS%T". Only the first letter of the type counts, because Apply() stores no more of it in
// REL_TYPE.
QString ObjectKey(const QString& name, const QString& type)
{
    return (name + '%' + type.left(1)).toUpper();
}

} // namespace

void TRightsRenewal::Apply(const TDatabaseACL& document)
{
    const SaveScope save(FTransaction);
    for (const TACLAccessLevel& level : document.AccessLevels) {
        FTransaction.execute(kWriteCode, {{"ACL_SHIF", level.Shif},
                                          {"ACL_N", level.ACL_N},
                                          {"ACL_R", level.ACL_R},
                                          {"ACL_W", level.ACL_W},
                                          {"FOR_CONTRACTORS", level.FOR_CONTRACTORS},
                                          {"AVAILABLE_IN", level.AVAILABLE_IN}});
        FAppliedCodes.insert(level.Shif.toUpper());
    }
    for (const TACLAccessRelation& object : document.AccessRelations) {
        FTransaction.execute(kWriteObject, {{"ACL_REL", object.RelName},
                                            {"REL_TYPE", object.RelType.left(1)},
                                            {"ACL_SHIF", Value::textOrNull(object.AclShif.trimmed())},
                                            {"DEFAULT_SHIF", Value::textOrNull(object.DefaultACL.left(1)).orElse("N")},
                                            {"ACL_RW", object.AclRW}});
        FAppliedObjects.insert(ObjectKey(object.RelName, object.RelType));
    }
}

void TRightsRenewal::RemoveObsoleteACL()
{
    // With both sets empty, every row would look obsolete and be deleted. One filled set is enough
    // to go on, so documents that list codes but no objects leave no object in ACL_REL.
    if (FAppliedCodes.isEmpty() && FAppliedObjects.isEmpty())
        return;

    const SaveScope save(FTransaction);
    for (const Value& code : FTransaction.column(kCodes)) {
        // The comparison ignores case, but the delete is given the code as the table spells it.
        if (!FAppliedCodes.contains(code.toString().toUpper()))
            FTransaction.execute(kDeleteCode, {{"ACL_SHIF", code}});
    }
    for (const Query& object : FTransaction.query(kObjects)) {
        if (!FAppliedObjects.contains(ObjectKey(object["ACL_REL"].toString(), object["REL_TYPE"].toString())))
            FTransaction.execute(kDeleteObject, object.record());
    }
}

void TRightsRenewal::UpdateAllUsersACL()
{
    const SaveScope save(FTransaction);
    FTransaction.execute(kUpdateAllUsers);
}

} // namespace quenley
