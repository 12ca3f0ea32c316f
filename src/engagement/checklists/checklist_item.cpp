/*
 * Connects a checklist paper to the database and keeps its conclusions. The tree item base does
 * the loading, storing and reference handling with the statements passed to it in kStatements, and
 * calls back here for what is particular to checklists, such as building the question tree and
 * creating references. The score is the root question's weight, and the conclusion follows from
 * looking that score up among the thresholds read in DoLoad. Registration pairs statements for one
 * paper with statements for the whole engagement, so the two must select matching columns.
 */
#include "engagement/checklists/checklist_item.h"

#include "engagement/checklists/checklist_form.h"
#include "engagement/checklists/checklist_report.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_archive.h"
#include "engagement/model/element_base.h"
#include "engagement/model/item_classes.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/prefetched_rows.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

const Sql kAccess{"select ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_CHECKLIST_DETAILS "
                  "where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID"};
const Sql kQuestions{"select * from GET_USER_IT_CHECKLIST_ITEMS(:AUDIT_ID, :STEPITEM_ID)"};
// Sorted so that the thresholds are added from the lowest to the highest.
const Sql kConclusions{"select CONCLUSION_POINTS, CONCLUSION_DESC from TM_IT_CHKLIST_CONCLUSIONS "
                       "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID order by CONCLUSION_POINTS"};

// Those of every checklist, for a run that writes them all.
const Sql kEngagementAccess{"select ITEM_ID, ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_CHECKLIST_DETAILS "
                            "where AUDIT_ID = :AUDIT_ID"};
// ITEM_ID tells which checklist a row belongs to. Sorting by points alone is enough, as the rows
// of each single checklist are then in rising order too.
const Sql kEngagementConclusions{"select ITEM_ID, CONCLUSION_POINTS, CONCLUSION_DESC from TM_IT_CHKLIST_CONCLUSIONS "
                                 "where AUDIT_ID = :AUDIT_ID order by CONCLUSION_POINTS"};

// One column list for all three reference statements, so that a row from any of them can be read
// by the same code. A column added here must exist in both views.
#define CHECKLIST_REF_COLUMNS                                                                                          \
    "select i.ITEM_ID, i.STEPITEM_ID, i.ITEM_ACTIVATED_ON, i.ITEM_READONLY, i.ITEM_SHIF, i.ITEM_NAME, i.ITEM_TYPE, "   \
    "i.ITEM_NO, i.ITEM_ACTIVE, i.ACTUAL_ACCESS_LEVEL, i.COMPLETED, i.COMPLETED_ON, i.COMPLETED_BY, i.CHECKED, "        \
    "i.CHECKED_ON, i.CHECKED_BY, i.HAS_COMMENT, i.DOCUMENT_NUMBER, i.CAN_SAVE, i.ITEM_VISIBLE, i.ITEM_DESC, "          \
    "i.ACT_IS_ACTIVE, i.ACT_IS_VISIBLE, i.CHECKED_BY_MANAGER, i.CHECKED_BY_MANAGER_ON, i.CHECKED_BY_MANAGER_BY, "      \
    "i.CHECKED_BY_PARTNER, i.CHECKED_BY_PARTNER_ON, i.CHECKED_BY_PARTNER_BY, i.ATTACHMENTS_COUNT, i.ITEM_HIDE_PARAMS "

// The parameter STEPITEM_ID is the checklist, as DoLoad binds it, while the column STEPITEM_ID
// names the paper referred to. The two statements below use ITEM_ID for the question instead.
const Sql kAllReferences{CHECKLIST_REF_COLUMNS "from VIEW_USER_CHECKLIST_PAPER_REFS i "
                                               "where i.CHECKLIST_ID = :STEPITEM_ID and i.AUDIT_ID = :AUDIT_ID "
                                               "order by i.ITEM_NO, i.ITEM_ID"};
const Sql kReferences{CHECKLIST_REF_COLUMNS "from VIEW_USER_IT_CHECKLIST_REFS_NC i "
                                            "where i.ITEM_ID = :ITEM_ID and i.AUDIT_ID = :AUDIT_ID "
                                            "order by i.ITEM_NO, i.STEPITEM_ID"};
const Sql kReference{CHECKLIST_REF_COLUMNS "from VIEW_USER_IT_CHECKLIST_REFS_NC i where i.ITEM_ID = :ITEM_ID "
                                           "and i.AUDIT_ID = :AUDIT_ID and i.STEPITEM_ID = :STEPITEM_ID"};
#undef CHECKLIST_REF_COLUMNS

// A column name cannot be a bound parameter, so there is one variant for each permitted column.
// The first value stored for a question inserts its row and later ones update it; the variant for
// ITEM_NOTE leaves ITEM_VALUE and FOLDER_ID of an existing row as they are.
const Sql kStoreColumn{"update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, %column%) "
                       "values (:ITEM_ID, :AUDIT_ID, :VALUE) matching (ITEM_ID, AUDIT_ID)",
                       {{{"column", "ITEM_VALUE"}}, {{"column", "ITEM_NOTE"}}, {{"column", "FOLDER_ID"}}}};
// The mark's name is used twice: CHECKED, for example, sets CHECKED and CHECKED_ON. The matching
// _BY column is not set by this statement, but kStoredRow reads it.
const Sql kStoreMark{"update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, %mark%, %mark%_ON) "
                     "values (:ITEM_ID, :AUDIT_ID, :FLAG, :MARKED_ON) matching (ITEM_ID, AUDIT_ID)",
                     ReviewMarkVariants()};
const Sql kStoredRow{"select ITEM_VALUE, ITEM_NOTE, FOLDER_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, "
                     "CHECKED_ON, CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY, "
                     "CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY "
                     "from VIEW_USER_IT_CHECKLIST_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kLoadNote{
    "select ITEM_NOTE from VIEW_USER_IT_CHECKLIST_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kFolder{"select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:ITEM_ID, :AUDIT_ID)"};
const Sql kAddReference{
    "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:ITEM_ID, :AUDIT_ID, :STEPITEM_ID, :ITEM_ACTIVATED_ON)"};
const Sql kRemoveReference{"execute procedure REMOVE_AS_IT_CHECKLIST_REF(:ITEM_ID, :AUDIT_ID, :STEPITEM_ID)"};

// The order is significant: the entries all have the same type, so two that are swapped would
// still compile and run the wrong statement.
const TTreeItemStatements kStatements{kStoreColumn,  kStoreMark,       kStoredRow, kLoadNote,  kFolder,
                                      kAddReference, kRemoveReference, kReference, kReferences};

} // namespace

TAuditDataItemChecklist::TAuditDataItemChecklist(const TAuditDataItemPlace& place)
    : TAuditDataTreeItem(place, sitChecklist, kStatements)
{
}

TAuditDataItemChecklist::~TAuditDataItemChecklist()
{
    // While this body runs, a virtual call still reaches this class's DoUnload; from the base's
    // destructor it no longer would.
    Unload();
}

int TAuditDataItemChecklist::Score() const
{
    // Without a root there is nothing to weigh, so the status line and Conclusion can ask at any
    // time.
    return RootItem() ? RootItem()->Weight() : 0;
}

QString TAuditDataItemChecklist::Conclusion() const
{
    return FConclusions.GetConclusion(Score());
}

void TAuditDataItemChecklist::DoLoad()
{
    const WaitCursor wait;
    // The paper's ID is given under two names because the statements differ: kAccess and
    // kConclusions use ITEM_ID, kQuestions and kAllReferences use STEPITEM_ID.
    const Params key{{"ITEM_ID", FID}, {"STEPITEM_ID", FID}, {"AUDIT_ID", FMethod.AuditID()}};
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    LoadTree(read, key, kAccess, kQuestions, kAllReferences, [this](const std::vector<Record>& rows) {
        return BuildChecklistTree(rows, FMethod.DisabledActivators());
    });
    // Emptied first, so that loading again does not add the same thresholds twice.
    FConclusions = {};
    for (const Record& row : readRecords(read, kConclusions, key))
        FConclusions.Add(row["CONCLUSION_POINTS"].toInt(), row["CONCLUSION_DESC"].toString());
}

void TAuditDataItemChecklist::DoEdit()
{
    // A completed engagement opens its papers read-only even if the paper itself could be edited.
    TAuditDataItemsChecklistForm::Show(*this, ReadOnly() || FMethod.Completed());
}

void TAuditDataItemChecklist::DoView()
{
    TAuditDataItemsChecklistForm::Show(*this, true);
}

void TAuditDataItemChecklist::DoUnload()
{
    FReportDM.reset();
    TAuditDataTreeItem::DoUnload();
    FConclusions = {};
}

std::unique_ptr<TAuditDataTreeRefItem> TAuditDataItemChecklist::NewReference(TAuditDataTreeElement& owner,
                                                                             const Query& row)
{
    // The owner must be a checklist question, as the cast is unchecked. The row must carry the
    // columns of the shared list, whether it came from a full load or from kReference.
    auto reference = std::make_unique<TAuditDataItemChecklistRefItem>(
        static_cast<TAuditDataItemChecklistItems&>(owner), row["STEPITEM_ID"].toInt64(), row["ITEM_TYPE"].toString());
    reference->Read(row);
    return reference;
}

Params TAuditDataItemChecklist::AddReferenceParams() const
{
    // Fills the one parameter of kAddReference that kRemoveReference does not have.
    return {{"ITEM_ACTIVATED_ON", "ciaBoth"}};
}

void RegisterChecklistItem()
{
    // Each pair lets a run over the whole engagement read the rows of every checklist with one
    // statement.
    RegisterArchiveReading({.Paper = kAccess, .Engagement = kEngagementAccess});
    RegisterArchiveReading({.Paper = kConclusions, .Engagement = kEngagementConclusions});
    RegisterChecklistReportArchiveReadings();
    RegisterAuditDataItemClass<TAuditDataItemChecklist>(sitChecklist);
}

} // namespace quenley
