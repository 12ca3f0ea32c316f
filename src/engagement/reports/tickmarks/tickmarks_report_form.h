#pragma once

#include "core/modules/engagement_reports.h"
#include "engagement/files/attachments_frame.h"
#include "engagement/model/cached_lists.h"
#include "engagement/tickmarks/step_items_frame.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditReportTickmarks;
class TAuditReportTickmarksDM;

/// "Tickmarks": the engagement's tickmarks, read-only, with the text of the current one, the papers it refers to and
/// its attached files beside them. The paper columns open the paper's menu.
class TAuditReportTickmarksForm : public TVelTemplateFormRibbon, public IReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportTickmarksForm)

public:
    explicit TAuditReportTickmarksForm(TAuditReportTickmarks& report);
    ~TAuditReportTickmarksForm() override;

    void ShowIt() override { TVelTemplateFormRibbon::ShowIt(); }
    void Close() override { TVelTemplateFormRibbon::Close(); }

    /// Reads the tickmarks again and stays on the same one while it exists.
    void Refresh();

    DataGrid dgTickmarks{"dgTickmarks"};
    Action acPrint, acRefresh, acClose;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;

private:
    MenuItems PaperMenu();

    TAuditReportTickmarks& FReport;
    TAuditReportTickmarksDM& FDM;
    TAuditDataCachedItemsList FDataItems;
    TInstance<TAuditDataStepItemsFrameTemplate> fraRefItems;
    TInstance<TAuditDataAttachmentsFrameTemplate> fraAttachments;
};

} // namespace quenley
