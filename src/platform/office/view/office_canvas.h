#pragma once

#include "platform/office/view/tile_cache.h"

#include <QAbstractScrollArea>
#include <QTimer>

namespace quenley {

/// Shows a document's tiles with the caret and the selection over them, and sends the office the keys and the mouse.
class OfficeCanvas : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kLeastZoom = 25;
    static constexpr int kMostZoom = 400;

    OfficeCanvas(OfficeSession& session, QWidget* parent = nullptr);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    void zoomToWidth();

    /// Where a rectangle of the document, in twips, is in the viewport.
    QRect toViewport(const QRect& twips) const;
    /// The caret, or else the current cell, in the viewport.
    QRect cursorRect() const;
    /// Where on the screen a list that the user has just asked for belongs.
    QPoint popupPosition() const;

signals:
    void zoomChanged(int percent);

protected:
    /// Scrolled, resized, zoomed, or the document has another size.
    virtual void viewChanged();
    virtual void receive(int type, const QByteArray& payload);
    virtual void paintOverlay(QPainter& painter);

    /// The rows and columns at the top left that do not scroll, in pixels.
    void setFrozenSize(const QSize& size);
    QSize frozenSize() const { return m_frozen; }
    QPoint scrollOffset() const;
    QPoint toDocument(const QPoint& viewportPosition) const;
    void reveal(const QRect& twips);
    void reloadTiles();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool focusNextPrevChild(bool) override { return false; }

    OfficeSession& m_session;
    TileCache m_tiles;
    // What the office last reported, in twips.
    QRect m_cell;
    QList<QRect> m_selection;

private:
    void measureDocument();
    void updateScrollBars();
    void paintPane(QPainter& painter, const QRect& pane, const QPoint& offset);
    void moveCaret(const QByteArray& payload);
    void forwardMouse(const QMouseEvent& event);

    QSize m_documentTwips;
    QSize m_frozen{0, 0};
    QRect m_caret;
    QRect m_picture;
    std::optional<QPoint> m_lastClick; ///< Until a key is pressed.
    bool m_caretShown;
    bool m_caretLit = true;
    QTimer m_blink;
    int m_zoom = 100;
};

} // namespace quenley
