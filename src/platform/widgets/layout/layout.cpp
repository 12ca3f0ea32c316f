/*
 * Turns the parts of a form expression into specs: constructors record what an item is, and its
 * widget comes later from the stored create function. Modifiers that need the finished widget wrap
 * the create function already there, so they run in the order in which they were written. Actions
 * and widgets are held by reference or pointer, so they must still exist when that function is
 * called.
 */
#include "platform/widgets/layout/layout.h"

#include "platform/widgets/layout/action_button.h"
#include "platform/widgets/theme/icons.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace quenley {
namespace {

constexpr int kLongestUnwrappedLabel = 50;

/// Lets a modifier work on the widget once it is made.
template <class Widget, class Work>
void afterCreate(LayoutSpec& spec, Work work)
{
    // The old function is copied into the new one before the assignment replaces it. The cast
    // below is unchecked, so Widget must be a type that the item's create function really returns.
    spec.create = [create = spec.create, work](QWidget* parent) {
        QWidget* widget = create(parent);
        work(static_cast<Widget&>(*widget));
        return widget;
    };
}

// The text only decides on wrapping and is not set on the label here; Label keeps it as the
// caption in the spec. A text of 50 characters stays on one line and one of 51 wraps, as does an
// empty one.
QLabel* makeLabel(const QString& text, Label::Look look, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    if (text.isEmpty() || text.size() > kLongestUnwrappedLabel) {
        label->setWordWrap(true);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    if (look == Label::Muted)
        label->setForegroundRole(QPalette::PlaceholderText);
    if (look == Label::Bold || look == Label::Heading) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * (look == Label::Heading ? 1.35 : 1));
        label->setFont(font);
    }
    return label;
}

} // namespace

Layout::Layout(const char* fieldName) : m_spec(Input(fieldName).spec()) {}

Layout::Layout(QAction& action) : m_spec(Button(action).spec()) {}

Layout::Layout(QWidget& widget) : Layout(&widget) {}

Layout::Layout(QWidget* widget)
{
    // Null leaves the default spec, a column without children or a create function.
    if (!widget)
        return;
    m_spec.kind = LayoutKind::Widget;
    m_spec.name = widget->objectName();
    // Gives back the caller's widget and ignores the parent, so every copy of the spec stands for
    // that same widget.
    m_spec.create = [widget](QWidget*) { return widget; };
}

Stretch::Stretch()
{
    m_spec.kind = LayoutKind::Stretch;
    m_spec.stretch = 1;
    m_spec.create = [](QWidget* parent) { return new QWidget(parent); };
}

Input::Input(const QString& fieldName, EditorOptions options)
{
    m_spec.kind = LayoutKind::Input;
    m_spec.name = m_spec.field = fieldName;
    m_spec.editor = std::move(options);
}

Input::Input(DataSet& dataSet, const QString& fieldName, EditorOptions options) : Input(fieldName, std::move(options))
{
    of(dataSet);
}

Input& Input::button(const QString& iconName, const QString& hint, Handler run, const QString& shortcut)
{
    m_spec.editor.buttons.push_back({iconName, hint, [run = std::move(run)](Editor&) { run(); }, shortcut});
    return *this;
}

Label::Label(const QString& text, Look look)
{
    m_spec.kind = LayoutKind::Widget;
    m_spec.caption = text;
    m_spec.captionPlace = CaptionPlace::Inside;
    m_spec.create = [text, look](QWidget* parent) { return makeLabel(text, look, parent); };
}

Button::Button(QAction& action)
{
    m_spec.kind = LayoutKind::Widget;
    m_spec.name = action.objectName();
    m_spec.create = [&action](QWidget* parent) { return new ActionButton(action, parent); };
}

CheckBox::CheckBox(QAction& action)
{
    m_spec.kind = LayoutKind::Widget;
    m_spec.name = action.objectName();
    m_spec.create = [&action](QWidget* parent) { return new ActionCheckBox(action, parent); };
}

Button::Button(const QString& name, const SubMenu& menu)
{
    m_spec.kind = LayoutKind::Widget;
    m_spec.name = name;
    // Greyed while every entry it shows is, as a nested menu is, rather than open onto nothing to do.
    m_spec.create = [menu](QWidget* parent) {
        auto* button = new QPushButton(quenley::icon(menu.icon), menu.caption, parent);
        button->setAutoDefault(false);
        QAction* entries = makeMenuAction(*button, menu);
        button->setMenu(entries->menu());
        const auto follow = [button, entries] { button->setEnabled(entries->isEnabled()); };
        // The signal reports only changes, so the call after it is needed to take over the state
        // at the start.
        QObject::connect(entries, &QAction::enabledChanged, button, follow);
        follow();
        return button;
    };
}

Button& Button::primary()
{
    afterCreate<QPushButton>(m_spec, [](QPushButton& button) { button.setDefault(true); });
    return *this;
}

Button& Button::iconOnly()
{
    afterCreate<QPushButton>(m_spec, [](QPushButton& button) {
        // An ActionButton sets its text anew whenever its action changes, so it has to remember
        // the choice itself; clearing the text from here would not last. Any other button passes
        // its text to the hint before losing it.
        if (auto* forAction = dynamic_cast<ActionButton*>(&button)) {
            forAction->setIconOnly();
        } else {
            button.setToolTip(button.text());
            button.setText({});
        }
    });
    return *this;
}

ToolBar::ToolBar(std::initializer_list<MenuItem> items) : ToolBar(MenuItems(items)) {}

ToolBar::ToolBar(MenuItems items)
{
    m_spec.kind = LayoutKind::Widget;
    // The items are held by value, so the bar can still be made after the expression is gone.
    m_spec.create = [items = std::move(items)](QWidget* parent) { return makeToolBar(parent, items); };
}

ToolBar& ToolBar::iconsOnly()
{
    afterCreate<QToolBar>(m_spec, [](QToolBar& bar) { bar.setToolButtonStyle(Qt::ToolButtonIconOnly); });
    return *this;
}

ToolBar& ToolBar::vertical()
{
    afterCreate<QToolBar>(m_spec, [](QToolBar& bar) { bar.setOrientation(Qt::Vertical); });
    return iconsOnly();
}

} // namespace quenley
