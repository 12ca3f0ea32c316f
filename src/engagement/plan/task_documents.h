#pragma once

#include "engagement/views/grid_items_frame.h"
#include "platform/widgets/actions/action.h"

namespace quenley {

/// The sections and papers linked to one task of the engagement's plan, as a tree: a section linked with its subtree,
/// one linked with its own papers or alone, and the papers linked directly at the top. Without a task it is empty.
/// Links are made and removed through the server's procedures, which only the team leader and the manager pass.
class TAuditDataGridProjectPlanTaskDocumentsDM : public TAuditDataGridTemplateDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGridProjectPlanTaskDocumentsDM)

public:
    TAuditDataGridProjectPlanTaskDocumentsDM();

    qint64 TaskID() const { return FTaskID; }
    /// Another task reads its rows.
    void SetTaskID(qint64 taskID);

    /// IMPACT_ON_CHILDREN: 2 the section with its subtree, 1 with its own papers. All are linked in one transaction:
    /// when the server refuses one, none is, and the error reaches the user.
    void AddSections(const std::vector<qint64>& stepIDs, int impact);
    void AddDocuments(const std::vector<qint64>& itemIDs);
    /// Keys as the rows have them: a section's negated.
    void Remove(const std::vector<qint64>& keys);

protected:
    Params SelectParams() const override;
    void BeforeOpen() override;

private:
    void Write(const std::function<void(Transaction&)>& work);

    qint64 FTaskID = -1;
};

/// The grid of a task's linked sections and papers, with the commands that link more and remove links.
class TAuditDataGridProjectPlanTaskDocumentsFrame : public TAuditDataGridTemplateFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataGridProjectPlanTaskDocumentsFrame)

public:
    explicit TAuditDataGridProjectPlanTaskDocumentsFrame(TAuditDataGridProjectPlanTaskDocumentsDM& dm);

    TAuditDataGridProjectPlanTaskDocumentsDM& DocumentsDM() const { return FDocuments; }

    Action acAddSection, acAddDocument, acRemove;

protected:
    Layout BuildLayout() override;
    bool MarksRows() const override { return true; }

private:
    /// Whether the current user may add links (or remove them), as the server's procedures allow.
    bool MayLink(bool adding) const;
    void AddSection();
    void AddDocument();
    void RemoveLinks();

    TAuditDataGridProjectPlanTaskDocumentsDM& FDocuments;
};

} // namespace quenley
