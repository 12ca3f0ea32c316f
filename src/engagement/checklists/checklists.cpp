/*
 * Makes checklists known to the rest of the engagement and lets report scripts read the note of a
 * single question. RegisterEngagementChecklists registers the item, its copy option and two script
 * entries. The second entry calls ChecklistQuestionNotes, which looks the note up in the database
 * by a key made of two UIDs.
 */
#include "engagement/checklists/checklists.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/scripts/script_objects.h"
#include "engagement/checklists/checklist_item.h"
#include "engagement/model/reference_item.h"
#include "engagement/model/script_objects.h"
#include "engagement/reports/report_holders.h"

namespace quenley {
namespace {

// A question's note by the UID of its paper and its own, preferring the paper of the asking paper's namespace.
const Sql kQuestionNote{"select first 1 d.ITEM_NOTE from VIEW_USER_AUDIT_STEP_ITEMS_NS i "
                        "join TM_IT_CHECKLIST_ITEMS c on c.STEPITEM_ID = i.ITEM_ID and c.AUDIT_ID = i.AUDIT_ID "
                        "and c.ITEM_UID = :CQ_UID "
                        "join VIEW_USER_IT_CHECKLIST_ITEMS d on d.ITEM_ID = c.ITEM_ID and d.AUDIT_ID = c.AUDIT_ID "
                        "where i.ITEM_UID = :WP_UID and i.AUDIT_ID = :AUDIT_ID %namespace%",
                        {{{"namespace", ""}},
                         {{"namespace", "and (i.NAMESPACE_ID = :NS_ID or i.NAMESPACE_ID is null) "
                                        "order by i.NAMESPACE_ID nulls last"}}}};

/// The texts that a report script reads of a question.
class TQuestionTexts : public TAuditTextValueCollection, public IScriptObject
{
};

} // namespace

// The key holds the UID of the paper and that of the question: "120/7" and "120.7" both mean
// question 7 of paper 120. A key of another shape, an invoker that is no engagement item or a
// question not found gives null.
TScriptObjectPtr ChecklistQuestionNotes(IScriptObject* invoker, const QVariant& key)
{
    if (key.isNull() || !key.isValid())
        return nullptr;
    const QStringList parts = key.toString().split(QRegularExpression("[/.]"));
    if (parts.size() != 2)
        return nullptr;
    // Text that is no number converts to 0, so the test below turns it away together with negative
    // UIDs.
    const qint64 paperUID = parts[0].toLongLong();
    auto* asking = dynamic_cast<TAuditDataItem*>(invoker);
    if (paperUID <= 0 || !asking)
        return nullptr;
    // A reference is replaced by the paper it points to, whose namespace and engagement then steer
    // the search.
    if (auto* reference = dynamic_cast<TAuditDataRefItem*>(asking))
        asking = &reference->Item();
    // Chooses the variant of the statement. With namespace 3, a paper in 3 is preferred to one
    // without a namespace, and one in 5 is not considered. Without a namespace of its own, the
    // asking paper searches them all.
    const bool ownNamespace = asking->NameSpaceID() > 0;
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    const std::optional<Record> row =
        read.row(kQuestionNote.variant(ownNamespace), {{"CQ_UID", parts[1].toLongLong()},
                                                       {"WP_UID", paperUID},
                                                       {"AUDIT_ID", asking->Method().AuditID()},
                                                       {"NS_ID", asking->NameSpaceID()}});
    if (!row)
        return nullptr;
    // A question that exists but has no note still gives an object, so a script can tell it from a
    // question not found.
    auto texts = std::make_shared<TQuestionTexts>();
    texts->Add("Notes", (*row)["ITEM_NOTE"].toString());
    return texts;
}

void RegisterEngagementChecklists()
{
    RegisterChecklistItem();
    // The caption is only marked for translation here and passed on as source text, unlike the
    // captions below.
    TAuditCopyOptions::RegisterOption("CHKLSTIT", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Checklist: Answers and notes"));
    RegisterItemScriptProc("Audit.Documents.Checklist", "Audit.Checklist",
                           QCoreApplication::translate("TAuditDataItemChecklist", "Checklist"));
    // These captions are translated during the call, so the translations must be installed before
    // it; otherwise the source texts stay. The caption reads "Checklist-Questions-Notes" when
    // untranslated.
    ScriptObjects().RegisterObject("Audit.Documents.ChecklistQuestions",
                                   {.Proc = ChecklistQuestionNotes,
                                    .TemplateType = "Audit.ChecklistQuestionNotes",
                                    .Caption = QCoreApplication::translate("TAuditDataItemChecklist", "Checklist") +
                                               "-" +
                                               QCoreApplication::translate("TAuditDataItemChecklist", "Questions") +
                                               "-" + QCoreApplication::translate("TAuditDataItemChecklist", "Notes"),
                                    .Group = "Audit"});
}

} // namespace quenley
