/*
 * Loads an audit program and answers for its objectives. DoLoad reads in one read-only
 * transaction: the base builds the procedure tree, then the links to objectives are added, then
 * the objectives' texts. Procedures hold just objective IDs, which TargetLines turns into text
 * through FTargets. The statements that store notes, folders and marks go to the base class in
 * kStatements.
 */
#include "engagement/checklists/program/program_item.h"

#include "core/database/vel_dm.h"
#include "engagement/checklists/program/program_form.h"
#include "engagement/model/element_base.h"
#include "engagement/model/item_classes.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

const Sql kAccess{"select PROGRAM_ITEM, ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_PROGRAM_DETAILS "
                  "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kProcedures{"select * from GET_USER_IT_PROGRAM_ITEMS(:AUDIT_ID, :STEPITEM_ID)"};
const Sql kTargets{"select TARGET_ID, TARGET_DESC from TM_IT_PROGRAM_TARGETS "
                   "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID order by TARGET_NO, TARGET_ID"};
// One row per pair of procedure and objective for the whole program, which spares a query per
// procedure. DoLoad appends the rows as they come, so the sort by TARGET_NO becomes the order of
// each procedure's Targets.
const Sql kProcedureTargets{"select t.TARGET_ID, t.ITEM_ID from TM_IT_PROGRAM_ITEMS l "
                            "join TM_IT_PROGRAM_ITEM_TARGETS t on l.ITEM_ID = t.ITEM_ID and l.AUDIT_ID = t.AUDIT_ID "
                            "join TM_IT_PROGRAM_TARGETS tt on tt.TARGET_ID = t.TARGET_ID and tt.AUDIT_ID = t.AUDIT_ID "
                            "where l.STEPITEM_ID = :STEPITEM_ID and t.AUDIT_ID = :AUDIT_ID "
                            "order by tt.TARGET_NO, t.TARGET_ID"};

// Shared by the three statements below, so that a reference has the same columns whether it is
// read with the whole program, with its procedure or alone.
#define PROGRAM_REF_COLUMNS                                                                                            \
    "select i.ITEM_ID, i.STEPITEM_ID, i.ITEM_READONLY, i.ITEM_SHIF, i.ITEM_NAME, i.ITEM_TYPE, i.ITEM_NO, "             \
    "i.ITEM_ACTIVE, i.ACTUAL_ACCESS_LEVEL, i.COMPLETED, i.COMPLETED_ON, i.COMPLETED_BY, i.CHECKED, i.CHECKED_ON, "     \
    "i.CHECKED_BY, i.HAS_COMMENT, i.DOCUMENT_NUMBER, i.CAN_SAVE, i.ITEM_VISIBLE, i.ITEM_DESC, i.ACT_IS_ACTIVE, "       \
    "i.ACT_IS_VISIBLE, i.CHECKED_BY_MANAGER, i.CHECKED_BY_MANAGER_ON, i.CHECKED_BY_MANAGER_BY, i.CHECKED_BY_PARTNER, " \
    "i.CHECKED_BY_PARTNER_ON, i.CHECKED_BY_PARTNER_BY, i.ATTACHMENTS_COUNT, i.ITEM_HIDE_PARAMS "

const Sql kAllReferences{PROGRAM_REF_COLUMNS
                         "from TM_IT_PROGRAM_ITEMS l join VIEW_USER_IT_PROGRAM_REFS_NC i "
                         "on l.ITEM_ID = i.ITEM_ID and l.AUDIT_ID = i.AUDIT_ID "
                         "where l.STEPITEM_ID = :STEPITEM_ID and l.AUDIT_ID = :AUDIT_ID order by i.ITEM_NO, i.ITEM_ID"};
const Sql kReferences{PROGRAM_REF_COLUMNS "from VIEW_USER_IT_PROGRAM_REFS_NC i "
                                          "where i.ITEM_ID = :ITEM_ID and i.AUDIT_ID = :AUDIT_ID "
                                          "order by i.ITEM_NO, i.STEPITEM_ID"};
const Sql kReference{PROGRAM_REF_COLUMNS "from VIEW_USER_IT_PROGRAM_REFS_NC i where i.ITEM_ID = :ITEM_ID "
                                         "and i.AUDIT_ID = :AUDIT_ID and i.STEPITEM_ID = :STEPITEM_ID"};
#undef PROGRAM_REF_COLUMNS

// Inserts the row if the procedure has none in this engagement. Since an update sets just the
// named column, storing a note leaves FOLDER_ID as it was, and the reverse.
const Sql kStoreColumn{"update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, %column%) "
                       "values (:ITEM_ID, :AUDIT_ID, :VALUE) matching (ITEM_ID, AUDIT_ID)",
                       {{{"column", "ITEM_NOTE"}}, {{"column", "FOLDER_ID"}}}};
// The flag and its time go in one statement: with CHECKED as the mark it sets CHECKED and
// CHECKED_ON. The _BY column is not set here; kStoredRow reads it.
const Sql kStoreMark{"update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, %mark%, %mark%_ON) "
                     "values (:ITEM_ID, :AUDIT_ID, :FLAG, :MARKED_ON) matching (ITEM_ID, AUDIT_ID)",
                     ReviewMarkVariants()};
const Sql kStoredRow{"select ITEM_NOTE, FOLDER_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, "
                     "CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, "
                     "CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY "
                     "from VIEW_USER_IT_PROGRAM_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kLoadNote{
    "select ITEM_NOTE from VIEW_USER_IT_PROGRAM_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kFolder{"select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(:ITEM_ID, :AUDIT_ID)"};
const Sql kAddReference{"execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:ITEM_ID, :AUDIT_ID, :STEPITEM_ID)"};
const Sql kRemoveReference{"execute procedure REMOVE_AS_IT_PROGRAM_REFERENCE(:ITEM_ID, :AUDIT_ID, :STEPITEM_ID)"};

// The entries are matched by position and are all Sql, so the compiler would not notice two that
// are swapped. The definition must stay below the statements, as objects at namespace scope are
// initialised in the order they are written.
const TTreeItemStatements kStatements{kStoreColumn,  kStoreMark,       kStoredRow, kLoadNote,  kFolder,
                                      kAddReference, kRemoveReference, kReference, kReferences};

} // namespace

TAuditDataItemProgram::TAuditDataItemProgram(const TAuditDataItemPlace& place)
    : TAuditDataTreeItem(place, sitProgram, kStatements)
{
}

TAuditDataItemProgram::~TAuditDataItemProgram()
{
    // Done here and not left to the base destructor, where a virtual call would no longer reach
    // this class's DoUnload.
    Unload();
}

QString TAuditDataItemProgram::TargetText(qint64 id) const
{
    for (const TTarget& target : FTargets)
        if (target.ID == id)
            return target.Text;
    return {};
}

QStringList TAuditDataItemProgram::TargetLines(const TAuditDataItemProgramItems& procedure) const
{
    QStringList lines;
    // With objectives 5 "Cash" and 8 "Stock", the root gives "- Cash" and "- Stock", while a
    // procedure whose Targets hold just 8 gives "- Stock".
    if (procedure.IsRoot()) {
        for (const TTarget& target : FTargets)
            lines << "- " + target.Text;
    } else {
        for (qint64 id : procedure.Targets)
            lines << "- " + TargetText(id);
    }
    return lines;
}

TAuditDataItemProgramItems* TAuditDataItemProgram::FindProcedure(qint64 id) const
{
    const auto procedures = ElementsByID();
    const auto found = procedures.find(id);
    return found == procedures.end() ? nullptr : static_cast<TAuditDataItemProgramItems*>(found->second);
}

void TAuditDataItemProgram::DoLoad()
{
    const WaitCursor wait;
    // One set of parameters serves all the statements of the load. The program's ID appears twice
    // because kAccess and kTargets call it ITEM_ID, the others STEPITEM_ID.
    const Params key{{"ITEM_ID", FID}, {"STEPITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}};
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    LoadTree(read, key, kAccess, kProcedures, kAllReferences,
             [this](const std::vector<Record>& rows) { return BuildProgramTree(rows, FMethod.DisabledActivators()); });
    // Without a root there is no tree to attach links to. The map is taken once before the loop,
    // and rows for a procedure that is not in the tree are passed over.
    if (RootElement()) {
        const auto procedures = ElementsByID();
        for (const Query& row : read.query(kProcedureTargets, key))
            if (const auto procedure = procedures.find(row["ITEM_ID"].toInt64()); procedure != procedures.end())
                static_cast<TAuditDataItemProgramItems*>(procedure->second)
                    ->Targets.push_back(row["TARGET_ID"].toInt64());
    }
    // Emptied first, so that loading again does not list the objectives twice.
    FTargets.clear();
    for (const Query& row : read.query(kTargets, key))
        FTargets.push_back({row["TARGET_ID"].toInt64(), row["TARGET_DESC"].toString()});
}

void TAuditDataItemProgram::DoUnload()
{
    TAuditDataTreeItem::DoUnload();
    FTargets.clear();
}

void TAuditDataItemProgram::DoView()
{
    TAuditDataItemsProgramsForm::Show(*this, true);
}

void TAuditDataItemProgram::DoEdit()
{
    TAuditDataItemsProgramsForm::Show(*this, ReadOnly() || FMethod.Completed());
}

void RegisterProgramItem()
{
    // The kind must be the one that the constructor passes to the base.
    RegisterAuditDataItemClass<TAuditDataItemProgram>(sitProgram);
}

} // namespace quenley
