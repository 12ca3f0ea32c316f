#pragma once

#include "platform/widgets/layout/layout_view.h"

class QBoxLayout;
class QLabel;

namespace quenley {

/// One widget with its caption, which is hidden and disabled with it.
class LayoutLeaf : public QObject, public LayoutItem
{
public:
    LayoutLeaf(LayoutView& view, LayoutSpec spec);

    QWidget* widget() const override { return m_widget; }

protected:
    void arrange() override;
    void pad() override;
    bool hasContent() const override;
    QString ownCaption() const override;
    bool grows(Qt::Orientation along) const override;
    QList<QWidget*> leadingCaptions() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* widget);
    void followField();
    /// Marks a required field's caption again when its editor has come to take input or ceased to.
    void followLock();
    CaptionPlace effectivePlace() const;
    QString labelText() const;
    void showCaption();
    void showHighlight();

    QBoxLayout* m_box;
    QLabel* m_label;
    QPointer<QWidget> m_widget;
    EditorKind m_editorKind = EditorKind::Automatic;
    std::optional<QString> m_captionInside;
    bool m_hadContent = true;
    bool m_highlighted = false;
};

} // namespace quenley
