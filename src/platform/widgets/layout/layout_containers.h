#pragma once

#include "platform/widgets/layout/layout_view.h"

#include <QList>
#include <QMap>

class QBoxLayout;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace quenley {

/// Captions by their place in rows: the number of items of the row, and the item's position in it.
using CaptionPlaces = QMap<std::pair<qsizetype, qsizetype>, QList<QWidget*>>;

/// A column, a group, or items side by side.
class LayoutBox : public LayoutItem
{
public:
    LayoutBox(LayoutView& view, LayoutSpec spec);

    QWidget* widget() const override { return m_body; }

protected:
    void arrange() override;
    void pad() override;
    Qt::Orientation direction() const override;
    bool grows(Qt::Orientation along) const override;
    void revealChild(LayoutItem&) override { setCollapsed(false); }
    QList<QWidget*> leadingCaptions() const override;
    QString saveState() const override;
    void restoreState(const QString& state) override
    {
        if (!m_spec.collapsedAnew)
            setCollapsed(m_spec.collapsible && state == "collapsed");
    }

private:
    friend class LayoutTabs;

    QWidget* makeHeading();
    bool endsInButtons() const;
    void setCollapsed(bool collapsed);
    Qt::Alignment alignmentOf(const LayoutItem& child) const;
    static bool isTallInARow(const LayoutItem* item);
    static bool hasCaptionAboveInARow(const LayoutItem* item);
    void alignCaptions();
    void addRowCaptions(CaptionPlaces& places) const;
    void fitPane();
    int firstOpenHeight() const;

    QWidget* m_body;
    QBoxLayout* m_box;
    QWidget* m_heading = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_collapse = nullptr;
    /// The height of the group's pane in a splitter before it was collapsed, to be given back as it opens.
    int m_openHeight = 0;
};

class LayoutTabs : public QObject, public LayoutItem
{
public:
    LayoutTabs(LayoutView& view, LayoutSpec spec);

    QWidget* widget() const override;
    QString currentPage() const;

protected:
    void arrange() override;
    void pad() override;
    void revealChild(LayoutItem& child) override;

private:
    void announcePage();
    void alignPages();

    QTabWidget* m_tabs;
    QString m_announcedPage;
    bool m_revealed = false; ///< Until a page is chosen, the first is in front.
    bool m_arranging = false;
};

class LayoutSplitter : public LayoutItem
{
public:
    LayoutSplitter(LayoutView& view, LayoutSpec spec);

    QWidget* widget() const override;

protected:
    void arrange() override;
    Qt::Orientation direction() const override { return m_spec.vertical ? Qt::Vertical : Qt::Horizontal; }
    bool grows(Qt::Orientation along) const override { return along == direction() || LayoutItem::grows(along); }
    QString saveState() const override;
    void restoreState(const QString& state) override;

private:
    QSplitter* m_splitter;
};

} // namespace quenley
