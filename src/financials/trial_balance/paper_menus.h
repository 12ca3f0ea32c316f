#pragma once

#include "core/modules/engagement.h"
#include "platform/data/data_set.h"
#include "platform/widgets/actions/menus.h"

#include <map>
#include <memory>

namespace quenley {

/// The papers that a window's lists of entries name, read once each, for their own menus: a right click on an entry
/// shows the menu of the paper that it was raised in.
class TPaperMenus
{
public:
    explicit TPaperMenus(IAuditDataMethod& engagement) : FEngagement(engagement) {}
    ~TPaperMenus();

    /// Shows the menu of the paper in `ITEM_ID` of the current row at the pointer; never a menu of its own.
    MenuItems Show(const DataSet& entries, QWidget* control);

private:
    IAuditDataMethod& FEngagement;
    std::map<qint64, std::unique_ptr<IAuditDataItem>> FPapers;
};

} // namespace quenley
