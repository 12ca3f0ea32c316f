#pragma once

#include "methodology/reference_editors/shape/reference_list.h"
#include "platform/grid/grid_handlers.h"

#include <map>
#include <set>

// The template of a project plan: a tree of tasks that an engagement later turns into work-management tasks, each
// with the team roles that become its assignee and reviewer, the milestones from which its dates are counted, and the
// sections and documents that it covers.

namespace quenley {

class TAuditStructProjectPlanDM : public TReferenceListDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructProjectPlanDM)

public:
    explicit TAuditStructProjectPlanDM(TMethodStore& store);

    DataSet& Plan = AddDataSet();
    DataSet& Sections = AddDataSet();
    DataSet& Documents = AddDataSet();

    /// Puts `moved` above, below or under `target`, with what hangs below it.
    void Move(RowId moved, RowId target, DropPosition position);
    /// Links the current task to each section, or document, that it does not cover yet. Answers how many were added.
    int AddSections(const std::vector<qint64>& stepIDs, int impact = 2);
    int AddDocuments(const std::vector<qint64>& itemIDs);
    /// The rows of every task, and their removal; the database follows at the next save.
    std::vector<RowId> TaskRows();
    void RemoveTasks(const std::vector<RowId>& rows);

protected:
    /// Numbers the tasks 1 to N in the tree's order, drops what hangs below a removed task, and stores the new tasks
    /// parents first, so that a task may hang below one that was added after it.
    void BeforeApply() override;

private:
    void WriteTask(const Change& change);
    /// Deletes a removed task below its removed subtasks, deepest first, each once: the database would take them with
    /// the task above, and their own deletes would then find nothing.
    void DeleteTask(qint64 taskID);
    void WriteLink(const Change& change, bool section);
    /// Tells which tasks a colleague deleted meanwhile were left out of the save, and reads the plan again.
    void AfterSave() override;

    std::set<qint64> FInserted;
    /// The removed tasks below each removed task, the titles of the removed tasks, and those already deleted in this
    /// save.
    std::map<qint64, std::vector<qint64>> FRemovedBelow;
    std::map<qint64, QString> FRemovedTitles;
    std::set<qint64> FDeleted;
    /// The titles of tasks that the save only renumbered or deleted and found deleted by a colleague.
    QStringList FGone;
};

/// The plan's tasks. A task's ID comes from the generator when it is added, so its links and children refer to it
/// from the start.
class TAuditProjectPlan : public TReferenceListOf<TAuditStructProjectPlanDM>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditProjectPlan)

public:
    using TReferenceListOf::TReferenceListOf;

    /// What a task is made of; the defaults are those of a task that the user adds.
    struct TTask
    {
        QString Title;
        QString Description = {};
        std::optional<qint64> ParentID = {};
        std::optional<qint64> Duration = {}; ///< In hours.
        std::optional<int> SetReviewer = {}; ///< 1 the team leader, 2 the manager, 3 the partner.
        std::optional<int> SetAssignee = {};
        int SetStartDateMilestone = 0; ///< A TAuditPlanMilestone.
        int SetDueDateMilestone = 0;
        int StartDateOffset = 0; ///< In days.
        int DueDateOffset = 0;
        int TaskNo = 0;
        int Priority = 0;
        bool VisibleForClient = false;
        bool CompleteOnWPCompleted = true;
        QString Code = {};
    };

    QString GetName() const override { return tr("Project plan"); }
    /// Appends a task; a negative ID takes the next of the generator. Returns its ID.
    qint64 New(const TTask& task, qint64 id = -1);

    void SaveToXMLDocument(const xml::Document& document) override;
    void LoadFromXMLDocument(const xml::Document& document, TImportContext& import) override;

    /// The editor's plan file: the package's document on its own.
    void ExportToFile(const QString& fileName);
    /// Appends the file's tasks. Its sections and documents are found by UID and namespace; those that this
    /// methodology lacks are left out.
    void ImportFromFile(const QString& fileName);
    void ImportFromDocument(const xml::Document& document);

protected:
    std::unique_ptr<TVelTemplateBaseForm> CreateEditor() override;
};

} // namespace quenley
