/*
 * Pops up the menu of the paper behind a list entry, loading each paper once.
 */
#include "financials/trial_balance/paper_menus.h"

#include "engagement/views/popup_menus.h"

#include <QCursor>

namespace quenley {

TPaperMenus::~TPaperMenus() = default;

MenuItems TPaperMenus::Show(const DataSet& entries, QWidget* control)
{
    if (!entries.isOpen() || entries["ITEM_ID"].isNull())
        return {};
    const qint64 id = entries["ITEM_ID"].toInt64();
    auto found = FPapers.find(id);
    if (found == FPapers.end())
        found = FPapers.emplace(id, FEngagement.GetItem(id)).first;
    // A null result stays in the map too, so it brings no menu and no second load.
    if (found->second)
        ShowItemMenu(*found->second, QCursor::pos(), control, {});
    return {};
}

} // namespace quenley
