#pragma once

#include "platform/data/transaction.h"

#include <map>
#include <set>
#include <string>

namespace quenley {

/// The two variants of a statement that serves both a methodology and an engagement's copy of one:
///
///     const Sql kLink{"select URL from %tm%IT_LINK_DETAILS where ITEM_ID = :ITEM_ID %and_audit%", BothModes()};
///     const QString url = item.Store().Scalar(kLink, {{"ITEM_ID", item.ID()}}).toString();
///
///     macro            methodology   engagement
///     %tm%                           TM_            (of a table: the team's view of the engagement's copy)
///     %as%                           AS_            (of a procedure or a view)
///     %and_audit%                    and AUDIT_ID = :AUDIT_ID
///     %audit_column%                 AUDIT_ID,
///     %audit_value%                  :AUDIT_ID,
///     %root%           STEP_ID       AUDIT_ID       (the column that equals :ROOT_ID in rules and reference lists)
///
/// The arguments add macros for what differs otherwise.
std::vector<Macros> BothModes(const Macros& methodology = {}, const Macros& engagement = {});

/// Where one methodology, or one engagement's copy, is kept. It picks the variant of a BothModes statement and
/// supplies :AUDIT_ID and :ROOT_ID.
///
/// All its work runs in one transaction, so a read sees what was just written. A statement on its own commits at
/// once; a `SaveScope save(store.Work())` makes many one save.
class TMethodStore
{
public:
    /// On the main connection. A negative engagement means the methodology whose root section is `stepID`.
    TMethodStore(qint64 auditID, qint64 stepID);

    bool IsEngagement() const { return FAuditID >= 0; }
    qint64 AuditID() const { return FAuditID; }
    /// The owner of rules and reference lists: the engagement, or else the root section.
    qint64 StructureID() const { return IsEngagement() ? FAuditID : FStepID; }

    Transaction& Work() { return FTransaction; }
    SqlText Text(const Sql& sql) const { return sql.variant(IsEngagement()); }
    /// `params` with AUDIT_ID and ROOT_ID.
    Params Scoped(Params params = {}) const;

    int Execute(const Sql& sql, const Params& params = {});
    /// An update of a stored row that must find it (Transaction::executeOnRow): one that is gone is refused and
    /// nothing is written, where writing it anew would bring back what a colleague deleted.
    int ExecuteOnRow(const Sql& sql, const Params& params = {});
    Query Select(const Sql& sql, const Params& params = {});
    std::optional<Record> Row(const Sql& sql, const Params& params = {});
    Value Scalar(const Sql& sql, const Params& params = {});
    /// The key of a new row, drawn from `generator`. A row made under it is only ever added, for no row has it yet: a
    /// server restarted without its last generator steps on disk can give a key out again, and a save by the key
    /// would then write over the row that has it, another methodology's section or item, or a paper of the
    /// engagement's copy. Such a key is passed over and the generator moved on past the stored keys; only keys that
    /// stay taken draw after draw end in an Error, so that the save, and an import, stores nothing.
    qint64 NextID(const char* generator);
    /// The key of a new methodology's root section, drawn before its store is made, past keys that stored sections
    /// have as NextID draws.
    static qint64 NewRootID();
    /// The key of a new row of the copy of the engagement `auditID` that is added outside a store, drawn in `work` past
    /// keys that the copy's rows have, as NextID draws.
    static qint64 NewAuditID(Transaction& work, const char* generator, qint64 auditID);
    /// Records a key that was drawn before the store was made, such as a new methodology's root's, as given out.
    void CheckNewID(const char* generator, qint64 id);

private:
    /// A key drawn from `generator` that this store has not given out yet (`drawn`) and that no stored row of the
    /// generator's methodology tables has, or, for an engagement's copy (`auditID`), of that copy's: a server
    /// restarted without its last generator steps on disk gives out such keys again. The server then moves the
    /// generator on past the stored keys, as far as it judges, so that the save, or an import, still stores all or
    /// nothing and a later one does not meet them.
    static qint64 FreeID(Transaction& work, const char* generator, qint64 auditID, std::set<qint64>& drawn);

    qint64 FAuditID;
    qint64 FStepID;
    Transaction FTransaction;
    /// What this store gave out, by generator: a key given out twice was given out again by the server.
    std::map<std::string, std::set<qint64>> FDrawn;
};

} // namespace quenley
