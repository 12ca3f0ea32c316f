#pragma once

#include "core/modules/engagement.h"
#include "ui/settings/app_properties.h"

#include <QWidget>

#include <functional>

namespace quenley {

/// The window of each layout of an open engagement, registered by the feature that shows it. The window belongs
/// to the application; the engagement closes it before it is freed.
using TEngagementWindowFactory = std::function<QWidget*(IAuditDataMethod&)>;

void RegisterEngagementWindow(TMethodEditType layout, TEngagementWindowFactory factory);
bool HasEngagementWindow(TMethodEditType layout);
/// Raises an error when no feature has registered the layout.
QWidget* CreateEngagementWindow(TMethodEditType layout, IAuditDataMethod& engagement);

} // namespace quenley
