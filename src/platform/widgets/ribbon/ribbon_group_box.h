#pragma once

#include "platform/widgets/ribbon/ribbon_item.h"

class QFrame;

namespace quenley {

class RibbonButton;

/// Shows one group of a ribbon tab, in as much room as the page can spare.
class RibbonGroupBox : public QWidget
{
    Q_OBJECT

public:
    enum class Size { Full, SmallButtons, DropDown };

    RibbonGroupBox(const RibbonGroup& group, QWidget* parent);

    /// Catches up with the actions; to be called before measuring.
    void refresh(const QString& caption);
    int widthAt(Size size);
    void showAt(Size size);

    static int heightFor(const QFontMetrics& metrics);

signals:
    void commandChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrangeItems(bool smallButtons);
    /// Greys the drop-down while nothing in the group may be used.
    void followEntries();
    int captionWidth() const;
    void openDropDown();

    QString m_caption;
    Size m_size = Size::Full;
    std::vector<std::pair<RibbonItem, QWidget*>> m_entries;
    QWidget* m_content;
    QFrame* m_popup;
    QAction* m_dropDownAction;
    RibbonButton* m_dropDownButton;
    QPointer<QAction> m_captionAction;
    RibbonButton* m_captionButton = nullptr;
};

} // namespace quenley
