#pragma once

#include "engagement/tickmarks/step_items_dm.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

/// Shows the papers of a step-item list: a double click opens the comment, the attached files or the paper, and the
/// paper's own menu opens on its row. Either column of marks can be shown by the user.
class TAuditDataStepItemsFrameTemplate : public TVelTemplateStoredFrame
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepItemsFrameTemplate)

public:
    /// On the caller's module, which must outlive the frame.
    explicit TAuditDataStepItemsFrameTemplate(TAuditDataStepItemsTemplateDM& dm);

    TAuditDataStepItemsTemplateDM& DM() const { return FDM; }
    /// The selected papers, else the focused one, else none.
    std::vector<qint64> GetSelectedIDs() const;
    /// What a double click on the current row does, by its column.
    void OpenCurrent(const QString& column);

    DataGrid dgDocuments{"dgDocuments"};

protected:
    Layout BuildLayout() override;

private:
    IAuditDataItem* CurrentItem();

    TAuditDataStepItemsTemplateDM& FDM;
};

} // namespace quenley
