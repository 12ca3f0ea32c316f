#pragma once

#include "platform/widgets/actions/action.h"
#include "platform/widgets/actions/menus.h"
#include "platform/widgets/editors/editor.h"

// A form as an expression; LayoutView builds it.
//
//     return Column{Across{"UNIT_CODE", Input{"UNIT_NAME"}.stretch(3)},
//                   Tabs{Page{tr("General"), "GROUP_ID", Group{tr("Period"), Across{"DATE_FROM", "DATE_TO"}}},
//                        Page{tr("Note"), Input{"NOTE"}.noCaption()}},
//                   Buttons{acPrint, Stretch{}, acSave, acCancel}}
//         .of(DM.Units);

namespace quenley {

enum class LayoutKind { Widget, Input, Stretch, Column, Across, Group, Tabs, Splitter, Buttons };
enum class CaptionPlace { Automatic, Left, Above, Inside, None };

/// What an expression says about one item.
struct LayoutSpec
{
    LayoutKind kind = LayoutKind::Column;
    QString name;
    QString caption;
    QString hint;
    QString icon;
    CaptionPlace captionPlace = CaptionPlace::Automatic;
    int stretch = -1;
    int characters = 0;
    int lines = 0;
    bool visible = true;
    bool spare = false;
    bool sealed = false;
    bool flush = false;
    bool scrollable = false;
    bool collapsible = false;
    bool collapsed = false;
    /// Opens folded or not as its window says each time, whatever it was left as.
    bool collapsedAnew = false;
    bool vertical = false;
    bool tabsBelow = false;
    int revision = 0;
    Rule enabledWhen;
    Rule visibleWhen;
    MenuItems headerActions;
    std::function<QWidget*(QWidget* parent)> create;
    DataSet* dataSet = nullptr;
    QString field;
    EditorOptions editor;
    std::vector<LayoutSpec> children;
};

/// Any item of a layout expression.
class Layout
{
public:
    /// An empty column.
    Layout() = default;
    /// The bound editor of a field of the data set that an enclosing item names with of().
    Layout(const char* fieldName);
    /// A push button that follows the action.
    Layout(QAction& action);
    /// Any widget, named by its object name. The view becomes its parent, so it may be a member of the window.
    Layout(QWidget& widget);
    Layout(QWidget* widget); ///< Null shows nothing.

    const LayoutSpec& spec() const { return m_spec; }

protected:
    LayoutSpec m_spec;
};

/// Gives an item its modifiers. A new kind of item derives from it and sets `m_spec.kind` to Widget and
/// `m_spec.create`; as items are copied as plain Layouts, that function must not capture `this`.
template <class Self>
class LayoutExpression : public Layout
{
public:
    using Layout::Layout;

    /// Needed only to find the item, for fields, actions and widgets have their own names.
    Self& named(const QString& name) { return set(m_spec.name, name); }
    Self& caption(const QString& text) { return set(m_spec.caption, text); }
    Self& captionAbove() { return set(m_spec.captionPlace, CaptionPlace::Above); }
    Self& noCaption() { return set(m_spec.captionPlace, CaptionPlace::None); }
    Self& hint(const QString& text) { return set(m_spec.hint, text); }
    /// Of a tab.
    Self& icon(const QString& name) { return set(m_spec.icon, name); }
    /// Its share of the free room. By default, 1 for what can grow and 0 for the rest.
    Self& stretch(int share) { return set(m_spec.stretch, share); }
    /// A fixed width; in a splitter, the first one.
    Self& width(int characters) { return set(m_spec.characters, characters); }
    /// A fixed height; in a splitter, the first one.
    Self& lines(int count) { return set(m_spec.lines, count); }
    /// Until the program shows it. The designer cannot.
    Self& hidden(bool on = true) { return set(m_spec.visible, !on); }
    /// Not shown until somebody places it in the designer.
    Self& spare() { return set(m_spec.spare, true); }
    /// Evaluated like an action's rules.
    Self& enabledWhen(Rule rule) { return set(m_spec.enabledWhen, std::move(rule)); }
    Self& visibleWhen(Rule rule) { return set(m_spec.visibleWhen, std::move(rule)); }
    /// The data set of the fields inside.
    Self& of(DataSet& dataSet) { return set(m_spec.dataSet, &dataSet); }

protected:
    template <class Member, class T>
    Self& set(Member& member, T&& value)
    {
        member = std::forward<T>(value);
        return static_cast<Self&>(*this);
    }
};

template <class Self, LayoutKind Kind>
class LayoutContainer : public LayoutExpression<Self>
{
public:
    LayoutContainer(std::initializer_list<Layout> items = {})
    {
        this->m_spec.kind = Kind;
        for (const Layout& item : items)
            add(item);
    }

    Self& add(const Layout& item)
    {
        this->m_spec.children.push_back(item.spec());
        return static_cast<Self&>(*this);
    }

    /// No margins around and no gaps between the items: for a grid with its toolbar, or a frame.
    Self& flush() { return this->set(this->m_spec.flush, true); }
    /// Scrolls when the window is too small for it.
    Self& scrollable() { return this->set(this->m_spec.scrollable, true); }
    /// Its items are its own: the designer lists, moves and leaves out the container as one item.
    Self& sealed() { return this->set(this->m_spec.sealed, true); }
};

/// Items from top to bottom, their captions aligned.
struct Column : LayoutContainer<Column, LayoutKind::Column>
{
    using LayoutContainer::LayoutContainer;
};

/// Items side by side.
struct Across : LayoutContainer<Across, LayoutKind::Across>
{
    using LayoutContainer::LayoutContainer;
};

/// A column under a heading.
struct Group : LayoutContainer<Group, LayoutKind::Group>
{
    template <class... Items>
    explicit Group(const QString& title, Items&&... items) : LayoutContainer{Layout(std::forward<Items>(items))...}
    {
        caption(title);
    }

    Group& collapsible(bool collapsed = false)
    {
        return set(m_spec.collapsed, collapsed).set(m_spec.collapsible, true);
    }
    /// Collapsible, folded or open as the window opens whatever the user left it as: for a group whose contents decide,
    /// such as a list that stands open exactly when it holds something.
    Group& collapsibleAnew(bool collapsed) { return collapsible(collapsed).set(m_spec.collapsedAnew, true); }
    /// Small buttons at the end of the heading.
    Group& actions(MenuItems items) { return set(m_spec.headerActions, std::move(items)); }
};

/// A column with a caption for its tab.
struct Page : LayoutContainer<Page, LayoutKind::Column>
{
    template <class... Items>
    explicit Page(const QString& title, Items&&... items) : LayoutContainer{Layout(std::forward<Items>(items))...}
    {
        caption(title);
    }
};

/// A tab for each item, with the item's caption.
struct Tabs : LayoutContainer<Tabs, LayoutKind::Tabs>
{
    using LayoutContainer::LayoutContainer;

    Tabs& below() { return set(m_spec.tabsBelow, true); }
};

/// Items side by side, with handles between them.
struct Splitter : LayoutContainer<Splitter, LayoutKind::Splitter>
{
    using LayoutContainer::LayoutContainer;

    Splitter& vertical() { return set(m_spec.vertical, true); }
    /// The panes' default shares changed in that revision of the window: sizes that a user's profile kept from before
    /// it give way to the new default, while the rest of the window's stored state stays.
    Splitter& revised(int revision) { return set(m_spec.revision, revision); }
};

/// A window's row of buttons: at the bottom, and at the far end unless it holds a Stretch.
struct Buttons : LayoutContainer<Buttons, LayoutKind::Buttons>
{
    using LayoutContainer::LayoutContainer;
};

/// Free room.
struct Stretch : LayoutExpression<Stretch>
{
    Stretch();
};

/// A field's bound editor, captioned with the field's label. Which editor it is follows from the field
/// as soon as its type is known.
struct Input : LayoutExpression<Input>
{
    explicit Input(const QString& fieldName, EditorOptions options = {});
    Input(DataSet& dataSet, const QString& fieldName, EditorOptions options = {});

    Input& as(EditorKind kind) { return set(m_spec.editor.kind, kind); }
    Input& memo() { return as(EditorKind::Memo); }
    /// A memo for a script or an expression, whose names no dictionary knows: its spelling is not checked.
    Input& code() { return memo().set(m_spec.editor.spelling, false); }
    Input& readOnly(bool on = true) { return set(m_spec.editor.locked, on); }
    Input& button(const QString& iconName, const QString& hint, Handler run, const QString& shortcut = {});
};

/// A widget with modifiers: `Item{edFolder}.width(40)`, `Item{tvPages}.caption(tr("Pages"))`.
struct Item : LayoutExpression<Item>
{
    using LayoutExpression::LayoutExpression;
};

/// Plain text that wraps.
struct Label : LayoutExpression<Label>
{
    enum Look { Plain, Muted, Bold, Heading };

    explicit Label(const QString& text, Look look = Plain);
};

/// A push button.
struct Button : LayoutExpression<Button>
{
    explicit Button(QAction& action);
    /// One that drops a menu down.
    Button(const QString& name, const SubMenu& menu);

    /// In the accent colour, and pressed by Enter.
    Button& primary();
    /// The icon alone, with the caption as its hint.
    Button& iconOnly();
};

/// A check box for a toggle: `CheckBox{acFixInfo}`.
struct CheckBox : LayoutExpression<CheckBox>
{
    explicit CheckBox(QAction& action);
};

struct ToolBar : LayoutExpression<ToolBar>
{
    ToolBar(std::initializer_list<MenuItem> items);
    explicit ToolBar(MenuItems items);

    ToolBar& iconsOnly();
    /// Icons alone, from top to bottom.
    ToolBar& vertical();
};

} // namespace quenley
