#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The quotes, newest first, of the clients that exist, with their totals after discount.
class TFDocsQuotesForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsQuotesForm)

public:
    TFDocsQuotesForm();

    Action acNew, acEdit, acDelete, acNewOrder;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    /// Reloads the list and focuses that quote, or else the row at `position`.
    void Reload(const Value& focus, int position = -1);
};

/// The orders, newest first, with their client, engagement and assignee.
class TFDocsOrdersForm : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsOrdersForm)

public:
    TFDocsOrdersForm();

    Action acNew, acEdit, acDelete;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    void Reload(const Value& focus, int position = -1);
};

} // namespace quenley
