#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class IAuditDataMethod;

/// Picks several working papers of an engagement to link a tickmark to, of those whose content the user may change.
class TAuditDataSelectItemsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataSelectItemsForm)

public:
    explicit TAuditDataSelectItemsForm(IAuditDataMethod& method);

    /// The papers chosen; none when the user cancelled.
    static std::vector<qint64> SelectItems(IAuditDataMethod& method);
    /// The selected papers, else the focused one.
    std::vector<qint64> SelectedIDs() const;

    Transaction ReadTransaction;
    DataSet qryItems{ReadTransaction};
    DataGrid grItems{"grItems"};
    Action acSelect;
    Action acCancelSelect;

protected:
    Layout BuildLayout() override;
};

} // namespace quenley
