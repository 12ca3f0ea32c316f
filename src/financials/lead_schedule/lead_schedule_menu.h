#pragma once

#include "engagement/views/popup_menus.h"

namespace quenley {

/// A menu of a lead schedule: "Built-in form" after Preview, and for a workbook "Load from file" and "Save to file".
template <class Base>
class TLeadScheduleMenu : public Base
{
public:
    static constexpr int kBuildInFormTag = 316;

    explicit TLeadScheduleMenu(IAuditDataItem& item);
};

class TAuditDataItemPopupMenuLeadSchedule : public TLeadScheduleMenu<TAuditDataItemPopupMenu>
{
public:
    using TLeadScheduleMenu::TLeadScheduleMenu;
};

/// The menu of a reference to a lead schedule; its commands work on the referenced paper.
class TAuditDataRefItemPopupMenuLeadSchedule : public TLeadScheduleMenu<TAuditDataRefItemPopupMenu>
{
public:
    using TLeadScheduleMenu::TLeadScheduleMenu;
};

extern template class TLeadScheduleMenu<TAuditDataItemPopupMenu>;
extern template class TLeadScheduleMenu<TAuditDataRefItemPopupMenu>;

} // namespace quenley
