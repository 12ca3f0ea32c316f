#pragma once

#include "core/modules/engagement_attachments.h"
#include "engagement/views/files_frame.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Attached files": the files of one working paper or other owner, in a window of their own.
class TAuditDataAttachmentsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataAttachmentsForm)

public:
    explicit TAuditDataAttachmentsForm(IAuditDataFileHolder& holder);
    ~TAuditDataAttachmentsForm() override;

    /// Shows the window modally and returns when it has closed.
    static void Show(IAuditDataFileHolder& holder);

    TAuditDataFrameFiles& Frame() { return fraFiles; }

    Action acClose{this, "acClose", tr("Close"), "close", {.run = [this] { Close(); }}};

protected:
    void DoCreate() override;
    Layout BuildLayout() override;

private:
    TAuditDataFrameFiles fraFiles;
};

} // namespace quenley
