#pragma once

#include <QString>

class QTreeWidgetItem;

namespace quenley::test {

/// The steps of a progress window below `parent`, as in "Group:2(Step:2) Next:1", with each step's image.
QString stepsOutline(const QTreeWidgetItem& parent);

} // namespace quenley::test
