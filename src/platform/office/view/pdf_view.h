#pragma once

#include "platform/office/view/pdf_document.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QTransform>

#include <memory>

namespace quenley {

/// Shows the pages of a PDF document one below the other; they can be zoomed and turned, and their text copied.
/// Pages count from 0.
class PdfView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Tool { Select, Hand };
    enum class Fit { None, Page, Width };

    /// Raises an error for content that cannot be read.
    explicit PdfView(const QByteArray& pdf, QWidget* parent = nullptr);
    ~PdfView() override;

    const QByteArray& content() const { return m_content; }
    int pageCount() const;
    int currentPage() const;
    void goToPage(int page);
    /// Back (-1) and forth (1) among the places that goToPage() has left.
    bool canStepHistory(int step) const;
    void stepHistory(int step);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    void setFit(Fit fit);
    void rotate(int quarterTurnsClockwise);

    Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    void selectAll();
    QString selectedText() const;

signals:
    /// The current page or the zoom may have changed.
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSizeF turnedPoints(int page) const;
    void layOut();
    /// From a page's own points to the viewport.
    QTransform transformOf(int page) const;
    QRect viewportRect(int page) const;
    int pageAt(int viewportY) const;
    void select(int page, const QPointF& from, const QPointF& to);

    QByteArray m_content;
    std::unique_ptr<PdfDocument> m_document;
    QList<QRect> m_pages;
    QCache<int, QImage> m_images;
    QMap<int, PdfText> m_selections;
    QList<int> m_history{0};
    qsizetype m_historyIndex = 0;
    int m_zoom = 100;
    int m_turns = 0;
    Fit m_fit = Fit::Width;
    Tool m_tool = Tool::Select;
    QPoint m_dragStart;
};

} // namespace quenley
