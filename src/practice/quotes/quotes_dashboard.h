#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "services/dashboard/dashboard_tile.h"
#include "ui/templates/base/template_frame.h"

namespace quenley {

/// The quotes that wait for approval, oldest first, with their client, author and total; opening one edits it. Quotes
/// are the clients' business, so a user without "Contractors" sees only that he may not read them.
class TFDocsQuotesDashboardWaitingApprovalFrame : public TTemplateFrame, public TVelDashboardReader
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsQuotesDashboardWaitingApprovalFrame)

public:
    TFDocsQuotesDashboardWaitingApprovalFrame();

    /// Reads the quotes again, keeping the current one where it is still waiting.
    void Refresh();
    static bool MayRead();

    DataSet qryQuotes;
    DataGrid grQuotes{"grQuotes"};
    Action acEditQuote;

protected:
    Layout BuildLayout() override;
    void DoCreate() override;
};

class TFDocsQuotesDashboardWaitingApproval : public TVelDashboardTile<TFDocsQuotesDashboardWaitingApprovalFrame>
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsQuotesDashboardWaitingApproval)

public:
    QString ID() const override { return "QuotesWaitingApproval"; }
    QString Name() const override { return tr("Quotes waiting approval"); }
};

} // namespace quenley
