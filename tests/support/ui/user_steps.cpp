/*
 * Plays the user in a test: finds widgets by object name or caption, brings them into reach, and
 * sends them keys, clicks and text. The helpers in the unnamed namespace do the work on a single
 * widget, and the UiDriver methods choose among them by the kind of widget found. Steps that
 * change something end in settle(), so that the next step starts from its result. A step that the
 * user could not carry out throws Error, which names the widget, action or caption concerned.
 */
#include "platform/widgets/actions/action.h"
#include "platform/widgets/editors/editor.h"
#include "support/ui/ui_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace quenley::test {
namespace {

// The caption is taken by value because remove() changes it. "&Save" is matched by "&Save" and by
// "Save".
bool reads(QString caption, const QString& wanted)
{
    return caption == wanted || caption.remove('&') == wanted;
}

/// Opens the tabs that hide a widget, and checks that the user can then reach it.
void reach(QWidget& widget)
{
    // Climbs from the widget to its window, so nested tab widgets are each switched to the right
    // page. A page's parent is the stack inside the QTabWidget, hence two steps up; indexOf()
    // rules out widgets at that depth that are not pages.
    for (QWidget* page = &widget; !page->isWindow(); page = page->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
            tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    UiDriver::settle();
    // isVisibleTo() asks about the widget relative to its window, so a window not yet shown does
    // not count against it.
    if (!widget.isVisibleTo(widget.window()) || !widget.isEnabled())
        throw Error(QString("\"%1\" is hidden or disabled").arg(widget.objectName()));
}

void activate(QWidget& window)
{
    // With a popup open the window is left as it is, because keyReceiver() then sends the keys to
    // the popup.
    if (!window.isActiveWindow() && !QApplication::activePopupWidget()) {
        window.activateWindow();
        UiDriver::settle();
    }
}

QWidget& keyReceiver(QWidget& window)
{
    activate(window);
    if (QWidget* popup = QApplication::activePopupWidget())
        return *popup;
    // The window remembers its focus widget even while it is inactive, when
    // QApplication::focusWidget() could be null or belong to another window.
    QWidget* focused = window.window()->focusWidget();
    return focused ? *focused : window;
}

// Delivers the whole text in one key press with no real key code, for characters that have no key
// of their own. sendEvent() returns after delivery, so the event can live on the stack.
void sendText(QWidget& receiver, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&receiver, &press);
}

// Overwrites the content as a user would, by selecting all and typing. The editors share no base
// class for this, so readOnly and selectAll are reached by name; a widget without the property
// counts as editable.
void replaceText(QWidget& editor, const QString& text)
{
    if (editor.property("readOnly").toBool())
        throw Error(QString("\"%1\" is read-only").arg(editor.objectName()));
    QMetaObject::invokeMethod(&editor, "selectAll");
    // Typing nothing would leave the selection standing, so an empty text is entered with the
    // Delete key.
    if (text.isEmpty())
        QTest::keyClick(&editor, Qt::Key_Delete);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(&editor))
        memo->insertPlainText(text);
    else if (auto* richText = qobject_cast<QTextEdit*>(&editor))
        richText->insertPlainText(text);
    else
        sendText(editor, text);
    // Typing may open a completer's list, which keyReceiver() would then prefer to the editor for
    // the next keys.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->hide();
}

// Chooses an entry by its exact text. An empty text that is not in the list gives index -1 and
// clears the choice; another unknown text throws.
void pickEntry(QComboBox& combo, const QString& text)
{
    const int index = combo.findText(text);
    if (const Editor* editor = Editor::of(&combo); editor && editor->isLocked())
        throw Error(QString("\"%1\" is read-only").arg(combo.objectName()));
    if (index < 0 && !text.isEmpty())
        throw Error(QString("\"%1\" does not offer \"%2\"").arg(combo.objectName(), text));
    combo.setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // handlers of that signal need it sent here.
    if (index >= 0)
        emit combo.activated(index);
}

// Searches depth first: an action is compared before the entries of its submenu, and the first
// match wins.
QAction* findAction(const QList<QAction*>& actions, const QString& name)
{
    for (QAction* action : actions) {
        if (action->objectName() == name)
            return action;
        if (QAction* nested = action->menu() ? findAction(action->menu()->actions(), name) : nullptr)
            return nested;
    }
    return nullptr;
}

} // namespace

void UiDriver::show(QWidget& window)
{
    window.show();
    window.activateWindow();
    settle();
}

void UiDriver::trigger(QObject& owner, const QString& actionName)
{
    QAction& command = action(owner, actionName);
    // QAction::trigger() silently does nothing on a disabled action, so this is checked first to
    // make the test fail here.
    if (!command.isEnabled())
        throw Error(QString("The action %1 is hidden or disabled").arg(actionName));
    command.trigger();
    settle();
}

// Enters a value according to the kind of widget: a fixed combo box picks an entry, an editable
// one or a text editor has its text replaced, and anything else is taken as a group in which the
// button or tab captioned with the text is clicked.
void UiDriver::type(QWidget& window, const QString& name, const QString& text)
{
    const QPointer editor = &find(window, name);
    reach(*editor);
    activate(window);
    editor->setFocus(Qt::TabFocusReason);
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo && !combo->isEditable())
        pickEntry(*combo, text);
    else if (combo)
        replaceText(*combo->lineEdit(), text);
    else if (editor->metaObject()->indexOfSlot("selectAll()") >= 0)
        replaceText(*editor, text);
    else
        click(*editor, text);
    // Handlers run by the new value may have destroyed the editor; the QPointer is then null.
    if (editor) {
        editor->clearFocus();
        // A window that is not active sends no focus events.
        QEvent commit(commitInputEvent());
        QApplication::sendEvent(editor, &commit);
    }
    settle();
}

void UiDriver::check(QWidget& window, const QString& name, bool on)
{
    auto& box = find<QAbstractButton>(window, name);
    reach(box);
    // Clicks only on a difference, so a box already in the wanted state sends no signals. click()
    // rather than setChecked() also emits clicked().
    if (box.isChecked() != on)
        box.click();
    settle();
}

// Clicks the first button with this name or caption, or selects the first tab with this caption.
// Visible widgets come first in the list, so a shown button wins over a hidden namesake.
void UiDriver::click(QWidget& window, const QString& captionOrName)
{
    settle();
    QStringList offered;
    for (QWidget* widget : widgetsNamed(window, {})) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            offered << button->text();
            if (button->objectName() != captionOrName && !reads(button->text(), captionOrName))
                continue;
            reach(*button);
            button->click();
            // Leaves the loop at once, since the click may have destroyed widgets still in the
            // list.
            return settle();
        }
        auto* tabs = qobject_cast<QTabBar*>(widget);
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && reads(tabs->tabText(i), captionOrName)) {
                reach(*tabs);
                tabs->setCurrentIndex(i);
                return settle();
            }
        }
    }
    offered.removeAll(QString());
    throw Error(QString("No button \"%1\" among: %2").arg(captionOrName, offered.join(", ")));
}

void UiDriver::press(QWidget& window, const QString& keys)
{
    const QKeySequence sequence(keys);
    const QPointer open(&window);
    // A sequence such as "Ctrl+F2, Down, Return" is sent chord by chord; QKeySequence holds at
    // most four. The receiver is looked up anew each time because a key can move the focus, and
    // the loop ends if one destroys the window.
    for (int i = 0; open && i < sequence.count(); ++i) {
        QTest::keyClick(&keyReceiver(window), sequence[i].key(), sequence[i].keyboardModifiers());
        settle();
    }
}

void UiDriver::typeKeys(QWidget& window, const QString& text)
{
    for (const QChar character : text) {
        if (character.unicode() < 0x7f)
            QTest::keyClick(&keyReceiver(window), character.toLatin1());
        else
            sendText(keyReceiver(window), character);
    }
    settle();
}

void UiDriver::typeKeysInto(QWidget& window, QWidget& box, Qt::FocusReason reason, const QString& keys,
                            const QString& text)
{
    if (reason != Qt::OtherFocusReason) {
        // Takes the focus away from the box first, so that setFocus() is a real change and
        // delivers the reason even if the box had it already.
        window.setFocus();
        box.setFocus(reason);
    }
    settle();
    if (!keys.isEmpty())
        press(window, keys);
    typeKeys(window, text);
}

// Follows a path such as "Export|Table" from the open menu into its submenus and triggers the last
// entry.
void UiDriver::chooseFromMenu(const QString& path)
{
    const QPointer popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QMenu* menu = popup;
    QAction* chosen = nullptr;
    for (const QString& caption : path.split('|')) {
        // Announces the submenu as if it were opening, so that one filled on demand has its
        // entries.
        if (chosen && (menu = chosen->menu()))
            emit menu->aboutToShow();
        // With no menu open the list is empty and the first caption throws, so popup and chosen
        // are both set after the loop.
        const QList<QAction*> entries = menu ? menu->actions() : QList<QAction*>();
        const auto entry = std::ranges::find_if(entries, [&](QAction* candidate) {
            // The part after a tab is the shortcut: "&Copy\tCtrl+C" is found as "Copy".
            return candidate->isEnabled() && reads(candidate->text().section('\t', 0, 0), caption);
        });
        if (entry == entries.end())
            throw Error(QString("No open menu offers \"%1\"").arg(caption));
        chosen = *entry;
    }
    // Hidden before the action runs, so that the menu does not take keys meant for a dialog the
    // action opens. The action may also destroy the menu, hence the check afterwards.
    popup->hide();
    chosen->trigger();
    if (popup)
        popup->close();
    settle();
}

QAction& UiDriver::action(QObject& owner, const QString& name)
{
    QList<QAction*> candidates;
    if (auto* window = qobject_cast<QWidget*>(&owner)) {
        for (const QWidget* widget : widgetsNamed(*window, {}))
            candidates << widget->actions();
    }
    // Actions attached to widgets come before the owner's children, so with equal names the one on
    // a visible widget is found first.
    QAction* found = findAction(candidates << owner.findChildren<QAction*>(), name);
    if (!found)
        throw Error("No action named " + name);
    // Updated before it is returned, so that callers read isEnabled() after the refresh.
    if (auto* command = qobject_cast<Action*>(found))
        command->update();
    return *found;
}

bool UiDriver::isEnabled(QObject& owner, const QString& actionName)
{
    return action(owner, actionName).isEnabled();
}

QString UiDriver::text(QWidget& window, const QString& name)
{
    const QWidget& widget = find(window, name);
    // The first property that exists decides, even when its text is empty. A widget with none of
    // them is read as a group, giving the captions of its checked buttons, such as "Red, Blue".
    for (const char* property : {"text", "plainText", "currentText"}) {
        if (const QVariant text = widget.property(property); text.isValid())
            return text.toString();
    }
    QStringList checked;
    for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
        if (button->isChecked())
            checked << button->text();
    }
    return checked.join(", ");
}

bool UiDriver::isShown(QWidget& window, const QString& name)
{
    settle();
    return std::ranges::any_of(widgetsNamed(window, name), &QWidget::isVisible);
}

QList<QWidget*> UiDriver::widgetsNamed(QWidget& window, const QString& name)
{
    QList<QWidget*> widgets = QList{&window} + window.findChildren<QWidget*>();
    if (!name.isEmpty())
        widgets.removeIf([&](const QWidget* widget) { return widget->objectName() != name; });
    // The stable partition moves visible widgets to the front and otherwise keeps the order of the
    // widget tree, which callers taking the first match rely on.
    std::ranges::stable_partition(widgets, [&](const QWidget* widget) { return widget->isVisibleTo(&window); });
    return widgets;
}

QList<QWidget*> UiDriver::allWidgets()
{
    settle();
    return QApplication::allWidgets();
}

} // namespace quenley::test
