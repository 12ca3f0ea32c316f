#include "platform/widgets/wrapped_rows.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace quenley {
namespace {

/// Measures a cell at the width that its column leaves for it: Qt asks the delegate without one, and a text measured
/// at no width is never broken.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(QTreeView& view) : QStyledItemDelegate(&view), m_view(view)
    {
        // Columns change width many times while a window is laid out: measure the rows once they have settled.
        m_relayout.setSingleShot(true);
        m_relayout.setInterval(0);
        QObject::connect(&m_relayout, &QTimer::timeout, &view, [&view] {
            if (view.wordWrap())
                view.doItemsLayout();
        });
        QObject::connect(view.header(), &QHeaderView::sectionResized, &m_relayout, [this] {
            if (m_view.wordWrap())
                m_relayout.start();
        });
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_view.wordWrap() || !index.isValid())
            return QStyledItemDelegate::sizeHint(option, index);
        int width = m_view.header()->sectionSize(index.column());
        const int treeColumn = m_view.treePosition() < 0 ? m_view.header()->logicalIndex(0) : m_view.treePosition();
        if (index.column() == treeColumn) {
            int depth = m_view.rootIsDecorated() ? 1 : 0;
            for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
                ++depth;
            width -= depth * m_view.indentation();
        }
        QStyleOptionViewItem measured = option;
        measured.rect = QRect(0, 0, std::max(width, 1), std::max(option.rect.height(), 1));
        return QStyledItemDelegate::sizeHint(measured, index);
    }

private:
    QTreeView& m_view;
    QTimer m_relayout;
};

} // namespace

void setWrappedRows(QTreeView& view, bool wrap)
{
    if (!dynamic_cast<WrappingDelegate*>(view.itemDelegate()))
        view.setItemDelegate(new WrappingDelegate(view));
    view.setUniformRowHeights(!wrap);
    view.setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    view.setWordWrap(wrap);
    view.doItemsLayout();
}

} // namespace quenley
