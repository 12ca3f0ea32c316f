#pragma once

#include "platform/data/data_set.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace quenley {

/// The departments drawn as a tree of boxes, roots at the top. It shows and edits the rows of a data set with
/// DEPARTMENT_ID, PARENT_ID, DEPARTMENT_NAME, DEPARTMENT_ORDER and DEPARTMENT_TYPE: a click makes a department
/// current, a double click edits its name in place, and dragging one onto another moves it below that one (onto
/// free room: to the top). A department is never moved below itself or one of its own.
class TOrgChart : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize NodeSize{130, 64};

    explicit TOrgChart(DataSet& departments, QWidget* parent = nullptr);

    /// Scales the chart down to fit the widget.
    void setZoomToFit(bool on);
    bool zoomToFit() const { return FZoom; }

    /// Edits the current department's name in place.
    void editName();
    /// Whether `child` may become a child of `parent` (null: a root).
    bool canMoveUnder(RowId child, RowId parent) const;
    /// Moves it, as a drop does; false when refused.
    bool moveUnder(RowId child, RowId parent);

    /// Where a department is drawn, in the widget's coordinates; empty when it has no row.
    QRect nodeRect(RowId id) const;
    RowId nodeAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void moveRefused();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    int place(const Row& row, int left, int depth);
    std::vector<Row> childrenOf(const Value& parentKey) const;
    double scale() const;
    QPointF toChart(QPoint point) const;

    DataSet& FDepartments;
    QHash<RowId, QRect> FNodes; ///< in chart coordinates
    QSize FChartSize;
    bool FZoom = false;
    RowId FDragged = kNoRow;
    QPoint FPressedAt;
    bool FDragging = false;
    QPointer<QLineEdit> FEditor;
};

} // namespace quenley
