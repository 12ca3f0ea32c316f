#pragma once

#include "platform/grid/data_grid.h"
#include "ui/templates/data/db_form.h"

namespace quenley {

class IAuditDataMethod;

/// "Search" for a spreadsheet working paper of the engagement: the file papers that the user may read whose
/// document is a spreadsheet that may be changed.
class TAuditDataMethodsSearchSpreadsheetItems : public TTemplateDBForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsSearchSpreadsheetItems)

public:
    /// The paper chosen; null when nothing was.
    Value LastID;

    DataSet& fbdsItems = AddDataSet();
    DataGrid grItems{"grItems"};

protected:
    explicit TAuditDataMethodsSearchSpreadsheetItems(IAuditDataMethod& engagement);

    Layout BuildLayout() override;

private:
    Action acSelect;
    Action acCancelSelect;
};

/// -1 when nothing was chosen.
qint64 SearchForSpreadsheetItem(IAuditDataMethod& engagement);

} // namespace quenley
