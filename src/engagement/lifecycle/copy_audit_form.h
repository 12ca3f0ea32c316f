#pragma once

#include "engagement/lifecycle/copy_options_frame.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/editors/choice_editors.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// What a copy of an engagement takes along: another client, a planned engagement to fill, and the copy options.
class TAuditDataMethodsCopyAudit : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsCopyAudit)

public:
    /// The chosen client, null to keep the engagement's own.
    Value ContractorID() const;
    /// The chosen planned engagement, null for a new one.
    Value NewAuditID() const;
    QString CopyOptionsString() const { return fraOptions->GetOptionsString(); }

    CheckEditor chChangeContractor{"chChangeContractor", tr("Change client in the new engagement")};
    CheckEditor chUsePlannedAudit{"chUsePlannedAudit", tr("Use planned engagement as subsequent")};
    Transaction ReadTransaction;
    /// Every client but the engagement's own.
    DataSet fbdsContractors{ReadTransaction};
    /// Those of the chosen client, or of the engagement's own while it stays.
    DataSet fbdsPlannedAudits{ReadTransaction};
    DataGrid grContractors{"grContractors"};
    DataGrid grPlannedAudits{"grPlannedAudits"};

protected:
    explicit TAuditDataMethodsCopyAudit(qint64 auditID);

    Layout BuildLayout() override;

private:
    void RefreshDataSets();
    void RefreshPlannedAudits();

    qint64 FAuditID;
    Value FContractorID;
    TAuditDataMethodsCopyOptionsFrame* fraOptions;
    Action acCopy{this, "acCopy", tr("Copy"), "copy", [this] { Close(mrOk); }};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
};

} // namespace quenley
