/*
 * Passes the requests for a search or a choice on to the windows and functions that carry them
 * out, with the engagement this object was made for. It keeps no result between calls.
 */
#include "engagement/search/audit_search.h"

#include "engagement/search/search_items_form.h"
#include "engagement/search/select_item_tree_form.h"
#include "engagement/search/select_items_form.h"
#include "engagement/search/spreadsheet_items_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {

void TAuditDataSearch::SearchItems()
{
    // Not modal and without a text; such a window frees itself when it is closed.
    TFormUtils::ShowForm<TAuditDataMethodsSearchItems>(FEngagement, false, QString());
}

qint64 TAuditDataSearch::SearchForItem(const QString& criteria)
{
    TInstance<TAuditDataMethodsSearchItems> search(FEngagement, true, criteria);
    if (search.ShowModal() != mrOk)
        return -1;
    // A confirmed choice can still be null, as for a file attached to a section; the caller gets
    // -1, as on cancel.
    return search.LastID.isNull() ? -1 : search.LastID.toInt64();
}

qint64 TAuditDataSearch::SearchForSpreadsheetItem()
{
    // The qualifier is needed here and below: the bare name would find this method, which takes no
    // argument.
    return quenley::SearchForSpreadsheetItem(FEngagement);
}

qint64 TAuditDataSearch::SelectItem()
{
    return quenley::SelectItem(FEngagement);
}

qint64 TAuditDataSearch::SelectItemID()
{
    return quenley::SelectItemID(FEngagement);
}

std::vector<qint64> TAuditDataSearch::SelectItemIDs()
{
    return quenley::SelectItemIDs(FEngagement);
}

qint64 TAuditDataSearch::SelectStepID()
{
    return quenley::SelectStepID(FEngagement);
}

std::vector<qint64> TAuditDataSearch::SelectStepIDs()
{
    return quenley::SelectStepIDs(FEngagement);
}

qint64 TAuditDataSearch::SelectTargetStepID()
{
    return quenley::SelectTargetStepID(FEngagement);
}

void RegisterEngagementSearch()
{
    RegisterEngagementPart<IAuditDataSearch, TAuditDataSearch>();
}

} // namespace quenley
