#pragma once

#include "engagement/lifecycle/copy_options_frame.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/choice_editors.h"
#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// How an engagement is completed, and what the engagement that follows it receives.
class TAuditDataMethodsCompleteAudit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsCompleteAudit)

public:
    /// The parameters of the completion, by the names of the procedure's inputs.
    Params Parameters() const;
    /// The copy options, with the one that makes every paper active again when it is ticked.
    QString CopyOptionsString() const;

    CheckEditor chLockAudit{"chLockAudit", tr("Lock current engagement")};
    CheckEditor chCompleteDocuments{"chCompleteDocuments", tr("Complete documents")};
    CheckEditor chRestoreActive{"chRestoreActive", tr("Restore working paper Active state")};
    CheckEditor chCreateNewAudit{"chCreateNewAudit", tr("Creating subsequent engagement")};
    RadioEditor rgPreviousAuditor{"rgPreviousAuditor",
                                  tr("The name of previous auditor in newly created engagement will be:"),
                                  {tr("Name of organisation"), tr("Name of team leader")}};
    RadioEditor rgAuditType{"rgAuditType",
                            tr("Subsequent engagement type"),
                            {tr("Initial"), tr("Subsequent"), tr("Intermediate"), tr("Follow-up"), tr("Other")}};
    CheckEditor chCopyTeam{"chCopyTeam", tr("Transfer team and permission levels")};
    CheckEditor chFindingNotification{
        "chFindingNotification",
        tr("Send notification about Findings and recommendations to Area managers and Responsible persons")};
    CheckEditor chOpenFindings{"chOpenFindings", tr("Open identified Findings and notify auditees")};
    LineEditor edFinalReportNumber{Field{"edFinalReportNumber", tr("Set final report number"), FieldType::String, 60}};
    CheckEditor chUsePlannedAudit{"chUsePlannedAudit", tr("Use planned engagement as subsequent")};
    Transaction ReadTransaction;
    /// The client's planned engagements, read while "Use planned engagement as subsequent" is ticked.
    DataSet fbdsPlannedAudits{ReadTransaction};
    DataGrid grPlannedAudits{"grPlannedAudits"};

protected:
    explicit TAuditDataMethodsCompleteAudit(qint64 auditID);

    Layout BuildLayout() override;

private:
    void chUsePlannedAuditClick();

    qint64 FAuditID;
    /// Only the team leader, the manager and the partner lock the engagement, as the database has it.
    bool FMayLock;
    /// Whether the server lets the user complete every open paper in his name, and give the work to a planned
    /// engagement, which takes read access to all of it.
    bool FMayCompletePapers = false;
    bool FMayUsePlannedAudit = false;
    TAuditDataMethodsCopyOptionsFrame* fraOptions;
    Action acComplete{this, "acComplete", tr("Complete"), "complete", [this] { Close(mrOk); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
