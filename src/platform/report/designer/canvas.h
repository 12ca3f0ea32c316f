#pragma once

#include "platform/report/designer/edits.h"
#include "platform/report/document/document.h"

#include <QWidget>

namespace quenley::report {

/// The bands of the draft's page below each other, with their objects to select, drag and resize. Inside, places are
/// in millimetres from the corner of the first band's caption.
class Canvas : public QWidget
{
    Q_OBJECT

public:
    explicit Canvas(Draft& draft, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    /// Of a band of the page on show, or of one of its objects, in pixels.
    QRect areaOf(const Path& path) const;

signals:
    /// A double click on the selected object.
    void activated();
    /// An expression was dropped on the band that is selected now.
    void dropped(const QString& expression, QPointF placeInBand);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Strip
    {
        Path band;
        QRectF area; ///< Below the caption.
        Block sketch;
    };

    /// What a press of the mouse takes hold of.
    struct Grip
    {
        enum { Nothing, Objects, ObjectEdges, BandEdge, Band } what = Nothing;
        Path path = {};
        Qt::Edges edges = {};
    };

    void rebuild();
    double scale() const;
    QPointF toPlace(const QPointF& pixel) const;
    QRectF toPixels(const QRectF& area) const;
    const Strip* stripAt(double y) const;
    QRectF rectOf(const Path& path) const;
    QList<Path> objects() const;
    QList<Path> selectedObjects() const;

    Grip gripAt(const QPointF& place) const;
    /// Where the grip's objects, or its band, would be if the button were let go now.
    QList<QRectF> draggedRects() const;
    double snapped(double value, Qt::Orientation along) const;
    void finishDrag();
    void place(const QList<Path>& paths, const QList<QRectF>& rects, const QString& series = {});

    void paintStrip(QPainter& painter, const Strip& strip) const;
    void paintSelection(QPainter& painter) const;

    Draft& m_draft;
    double m_zoom = 1;
    std::vector<Strip> m_strips;
    Path m_page;
    Grip m_grip;
    QPointF m_dragStart;
    QPointF m_dragEnd;
    bool m_dragging = false;
    bool m_snaps = true;
};

} // namespace quenley::report
