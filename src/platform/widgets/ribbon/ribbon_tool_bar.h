#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

namespace quenley {

/// Ribbon items in one line: the quick access toolbar, a toolbar of the status bar, a row inside a group.
class RibbonToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit RibbonToolBar(QWidget* parent = nullptr, const RibbonItems& items = {});

    void setItems(const RibbonItems& items);

private:
    void showWhatApplies();

    std::vector<std::pair<RibbonItem, QWidget*>> m_entries;
};

namespace ribbon {

/// The widget that shows an item; its visibility is the caller's business.
QWidget* createWidget(const RibbonItem& item, QWidget* parent);

/// Shows each widget whose item has something to show, and a separator only between two of those.
void updateVisibility(const std::vector<std::pair<RibbonItem, QWidget*>>& entries);

} // namespace ribbon

} // namespace quenley
