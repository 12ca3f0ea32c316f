#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <vector>

namespace quenley {

/// The quick filters of an engagement list by kind (all, audits, projects) and by audit type. The actions belong to
/// the window, which keeps their states with its settings.
class TEngagementFilters
{
    Q_DECLARE_TR_FUNCTIONS(TEngagementFilters)

public:
    /// `changed` runs when one is toggled.
    TEngagementFilters(QWidget& window, const std::function<void()>& changed);
    ~TEngagementFilters();

    /// KIND: 0 all, 1 audits, 2 projects.
    int Kind() const;
    /// TYPES: the checked audit types as bits, 0 when none or all of them are checked.
    int Types() const;
    /// A caption, then the kinds.
    MenuItems KindItems();
    /// A caption, then the audit types.
    MenuItems TypeItems();
    /// Every toggle, for the window to keep with its settings.
    std::vector<QAction*> Toggles();

    Action acQFTypeAll;
    Action acQFTypeAudits;
    Action acQFTypeProjects;
    /// One for each audit type, named after it: acQFatInitial and so on.
    std::vector<std::unique_ptr<Action>> AuditTypeFilters;
};

} // namespace quenley
