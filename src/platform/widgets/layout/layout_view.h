#pragma once

#include "platform/widgets/layout/layout.h"

#include <QWidget>

#include <memory>
#include <utility>

namespace quenley {

class LayoutView;

/// One named item of a built layout. It lives until it is removed or the view is given another layout.
class LayoutItem
{
public:
    virtual ~LayoutItem();

    const QString& name() const { return m_spec.name; }
    LayoutKind kind() const { return m_spec.kind; }
    bool isContainer() const { return kind() >= LayoutKind::Column; }
    /// In which a container lines its items up.
    virtual Qt::Orientation direction() const { return Qt::Vertical; }
    LayoutItem* parent() const { return m_parent; }
    const QList<LayoutItem*>& children() const { return m_children; }

    QString caption() const;
    void setCaption(const QString& caption);
    /// What the program wants. The user's arrangement may still leave the item out; a container is shown
    /// only while one of its items is.
    bool isVisible() const { return m_spec.visible; }
    void setVisible(bool visible);
    /// Whether it takes room in its container now.
    bool isShown() const;
    void setEnabled(bool enabled);
    void setHint(const QString& hint);
    /// Paints the editor in a colour of the settings; an invalid colour ends that.
    void setHighlight(const QColor& color);

    /// The editor, button or other widget; of a container, its QTabWidget, QSplitter or panel.
    virtual QWidget* widget() const = 0;
    /// Opens the tabs and groups around it.
    void reveal();
    /// A group that the user has folded, leaving its heading alone.
    bool isCollapsed() const { return m_spec.collapsible && m_spec.collapsed; }

    // The user's arrangement

    bool isPlaced() const { return m_placed; }
    void setPlaced(bool placed);
    /// Replaces the program's caption; empty gives that back.
    const QString& userCaption() const { return m_userCaption; }
    void setUserCaption(const QString& caption);
    CaptionPlace captionPlace() const { return m_captionPlace; }
    void setCaptionPlace(CaptionPlace place);
    bool isSealed() const { return m_spec.sealed; }
    /// The item that the designer offers for this one: the outermost sealed container around it, or itself.
    const LayoutItem& designed() const;
    LayoutItem& designed() { return const_cast<LayoutItem&>(std::as_const(*this).designed()); }
    /// Whether it is a container that the user added.
    bool isUserMade() const { return name().startsWith('+'); }

    /// The widget with its caption.
    QWidget* frame() const { return m_frame; }

protected:
    friend class LayoutView;
    friend class LayoutBox;
    friend class LayoutTabs;
    friend class LayoutSplitter;

    LayoutItem(LayoutView& view, LayoutSpec spec);

    /// Brings the widgets in line with the item, after its children's were.
    virtual void arrange() = 0;
    /// Sets the margins, after its parent's were.
    virtual void pad() {}
    virtual bool hasContent() const;
    virtual QString ownCaption() const { return m_spec.caption; }
    virtual bool grows(Qt::Orientation along) const;
    virtual void revealChild(LayoutItem&) {}
    /// The captions at its leading edge, which are given one width with those above and below.
    virtual QList<QWidget*> leadingCaptions() const { return {}; }
    /// What is remembered for each user.
    virtual QString saveState() const { return {}; }
    virtual void restoreState(const QString&) {}

    QList<LayoutItem*> shownChildren() const;
    int stretchIn(Qt::Orientation along) const;
    /// The width or height that the expression asks for; 0 when it asks for none.
    int extentIn(Qt::Orientation along) const;
    bool isIn(LayoutKind kind) const { return m_parent && m_parent->kind() == kind; }
    void applySize(QWidget& widget) const;
    void changed();

    LayoutView& m_view;
    LayoutSpec m_spec;
    QPointer<QWidget> m_frame;
    LayoutItem* m_parent = nullptr;
    QList<LayoutItem*> m_children;
    QColor m_highlight;

private:
    void followRules();

    bool m_placed;
    QString m_userCaption;
    CaptionPlace m_captionPlace;
    QString m_homeName; ///< Of the container it was declared in.
    int m_homePosition = 0;
    std::vector<std::unique_ptr<Action>> m_rules;
};

/// Builds a layout expression and lets the program and the user rearrange it by item name.
/// Create it on the heap, so that it outlives the window's member widgets that it adopts.
class LayoutView : public QWidget
{
    Q_OBJECT

public:
    explicit LayoutView(QWidget* parent = nullptr);
    explicit LayoutView(const Layout& layout, QWidget* parent = nullptr);
    ~LayoutView() override;

    /// May be called once. The view has the window's margins unless the layout is flush() or the view is
    /// itself an item of a layout.
    void build(const Layout& layout);

    LayoutItem& root() const { return *m_root; }
    /// Throws Error for an unknown name.
    LayoutItem& item(const QString& name) const;
    LayoutItem* findItem(const QString& name) const;
    /// Parents before their children, in the order shown.
    QList<LayoutItem*> items() const;

    /// The widget of an item. That of an Input is final only once its data set has been opened.
    template <class Widget = QWidget>
    Widget& widget(const QString& name) const
    {
        return dynamic_cast<Widget&>(*item(name).widget());
    }
    Editor& editor(const QString& name) const { return widget<Editor>(name); }

    /// Reveals an item and gives it the focus. False when there is no such item on show.
    bool focusItem(const QString& name);

    /// Adds to a container at run time, a tab for instance; -1 is after the last.
    LayoutItem& add(const QString& containerName, const Layout& layout, int position = -1);
    /// Deletes an item with its widgets, which must be on the heap.
    void remove(const QString& name);
    /// False, and nothing happens, when `container` is the item or lies inside it.
    bool move(LayoutItem& item, LayoutItem& container, int position = -1);

    /// The name of the tab in front; empty when there is none.
    QString currentPage(const QString& tabsName) const;

    /// The user's containers. Dissolving one leaves its items in its place.
    LayoutItem& addUserContainer(LayoutKind kind, LayoutItem& container, int position = -1);
    void dissolve(LayoutItem& container);

    /// Where the items are, which are left out and what the user called them, as INI text.
    QByteArray saveArrangement() const;
    /// Items that the text does not know stay in their own container; names it has that the layout lacks
    /// are passed over. Throws Error, changing nothing, for a text that is no arrangement.
    void restoreArrangement(const QByteArray& text);

    /// Splitter positions and collapsed groups, for the user's window settings.
    QString saveState() const;
    void restoreState(const QString& state);

signals:
    /// Another tab of `tabsName` came to the front.
    void pageChanged(const QString& tabsName, const QString& pageName);
    /// Items were added, removed, moved, renamed, shown or hidden.
    void rearranged();
    /// A group was folded or unfolded, by the user or by restored settings.
    void collapsedChanged(const QString& groupName, bool collapsed);

protected:
    bool event(QEvent* event) override;

private:
    friend class LayoutItem;

    struct Placement
    {
        QString name;
        QMap<QString, QString> values;
    };

    static QList<Placement> parseArrangement(const QByteArray& text);
    void applyPlacement(LayoutItem& item);
    LayoutItem& create(LayoutSpec spec, LayoutItem* parent, int position = -1);
    QString uniqueName(const LayoutSpec& spec) const;
    bool attach(LayoutItem& item, LayoutItem& container, int position);
    void destroy(LayoutItem& item);
    void arrangeAll();
    void arrange(LayoutItem& item);
    void orderTabStops();

    std::map<QString, std::unique_ptr<LayoutItem>> m_items;
    LayoutItem* m_root = nullptr;
    QList<Placement> m_placements; ///< The last arrangement restored, for the items added since.
    bool m_arranging = false;
};

} // namespace quenley
