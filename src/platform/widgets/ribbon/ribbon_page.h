#pragma once

#include "platform/widgets/ribbon/ribbon_group_box.h"

namespace quenley {

class Ribbon;

/// The groups of one tab in a line. When they do not fit, they give up room one by one, beginning with the last.
class RibbonPage : public QWidget
{
    Q_OBJECT

public:
    RibbonPage(Ribbon& ribbon, const RibbonTab& tab);

    /// Catches up with the ribbon and its actions.
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void commandChosen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitGroups();

    Ribbon& m_ribbon;
    std::vector<RibbonGroupBox*> m_groups;
};

} // namespace quenley
