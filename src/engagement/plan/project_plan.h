#pragma once

#include "core/modules/engagement_parts.h"
#include "core/scripts/script_objects.h"
#include "engagement/plan/project_plan_dm.h"
#include "services/reports/report_template.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace quenley {

/// Whether the current user is the database's administrator, whom the server lets past its rules of the plan: not on
/// an offline copy, where the administrator's login stands for the member who took the copy.
bool AdministersPlans();

/// The engagement's project plan: its tasks with their assignee, reviewer and the sections and papers they cover,
/// made from the template that the engagement copied from its methodology. The server decides who may change it.
class TAuditDataProjectPlan : public IAuditDataProjectPlan, public IVelReportTemplateOwner, public IScriptObject
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataProjectPlan)

public:
    explicit TAuditDataProjectPlan(IAuditDataMethod& engagement) : FMethod(engagement) {}
    ~TAuditDataProjectPlan() override;

    IAuditDataMethod& Method() const { return FMethod; }
    IAuditDataMethod* Engagement() override { return &FMethod; }
    /// Made on first use, with its tables open.
    TAuditDataProjectPlanDM& DM();

    /// The window "Project plan", once the plan exists.
    void Edit() override;
    void NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs, bool addToPlan) override;
    bool EditTask(qint64 taskID);
    void ShowTaskDetails(qint64 taskID);

    /// Whether the plan has been created; when not, offers to create it, and answers whether it was.
    bool CheckProjectPlanExists();
    /// The dialog "Create plan"; with `reset` the plan starts over. True when it was created.
    bool CreatePlan(bool reset);

    /// The task's own links to these papers and sections, in one transaction.
    void AddLinkToTask(qint64 taskID, const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs) override;
    /// A task of the practice joins the plan, last and without a reviewer, with these papers and sections (each with
    /// its subtree).
    void AddTaskToPlan(qint64 taskID, const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs) override;
    /// The plan's own links of a task of the plan, each section with its subtree.
    void LinkPlanTask(qint64 taskID, const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs);
    /// "Update permissions": the assignees get full access and the reviewers control down the linked sections and
    /// papers, of every task or of these.
    void UpdatePlanACLs();
    void UpdateTaskACL(const std::vector<qint64>& taskIDs) override;
    /// Whether the current user may grant that: the database's administrator (AdministersPlans), the team leader, the
    /// manager, the partner, or a small team's member, as the server's own check has it.
    bool MayUpdatePermissions() const;
    /// Whether the server lets the current user create or reset the plan and place tasks in it: as above but for the
    /// partner.
    bool MayCreatePlan() const override;

    /// "Audit.ProjectPlan": the tasks, and the current task's documents.
    std::unique_ptr<TReportTemplate> GetReportTemplate() override;
    /// The plan's report as items/audit/ProjectPlan.pdf of the engagement file, as stored now.
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void ExportToRawFile(Transaction& read, const QString& base) override;
    void ImportFromRawFile(Transaction& write, const QString& base) override;
    void ExportOfflineDataToRawFile(Transaction& read, const QString& base) override;
    void ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base) override;
    void ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base) override;
    /// Closes the window and drops what was read.
    void Unload();

private:
    std::unique_ptr<TReportTemplate> ReportTemplate(TAuditDataProjectPlanDM& dm);

    IAuditDataMethod& FMethod;
    std::unique_ptr<TAuditDataProjectPlanDM> FDM;
    QPointer<QWidget> FEditForm;
};

/// Registers the plan with every engagement, its copy option and its script object.
void RegisterProjectPlan();

} // namespace quenley
