#pragma once

#include "platform/report/document/document.h"

#include <QAbstractScrollArea>

namespace quenley::report {

/// The pages of a document below each other. Only those in sight are painted.
class PageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Fit { None, Width, Page };

    explicit PageView(const Document& document, QWidget* parent = nullptr);

    int pageCount() const { return int(m_document.pages.size()); }
    /// From 1.
    int currentPage() const { return m_currentPage; }
    void goToPage(int number);

    /// 1 is the size on paper.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    /// Follows the size of the view from now on.
    void setFit(Fit fit);

    /// Marks and shows the next item that contains the text, going round at the end. False when there is none.
    bool find(const QString& text, bool backwards = false);

signals:
    /// The current page or the zoom is another.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Match
    {
        int page;
        QRectF rect;
    };

    double pixelsPerMillimetre() const;
    /// In the viewport.
    QRectF pageRect(int index) const;
    int pageAt(int viewportY) const;
    void applyZoom(double zoom);
    void setCurrentPage(int number);
    void search(const QString& text);

    const Document& m_document;
    std::vector<double> m_tops; ///< Of each page and of the end, in millimetres.
    double m_width = 0;
    double m_zoom = 1;
    Fit m_fit = Fit::None;
    int m_currentPage = 1;
    QString m_searched;
    std::vector<Match> m_matches;
    qsizetype m_match = -1;
};

} // namespace quenley::report
