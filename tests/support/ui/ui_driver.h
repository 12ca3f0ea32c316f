#pragma once

#include "platform/system/error.h"
#include "platform/widgets/guard.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

class QAction;

namespace quenley::test {

/// Works the real windows as a user does. While it exists, the test fails on a modal dialog that was not
/// expected (which is then closed), on an error that reaches the guard unexpected, and on a Qt warning;
/// at its end, also on an expectation that was not met.
///
///     UiDriver ui;
///     ui.show(form);
///     ui.type(form, "UNIT_NAME", "Hour");
///     ui.expectMessage("Save changes?", "Yes");
///     ui.trigger(form, "acClose");
///
/// Expect a dialog before the step that opens it. Names are object names; a bound editor has its field's.
class UiDriver : public QObject
{
public:
    UiDriver();
    ~UiDriver() override;

    // Expectations, met in the order given

    /// A modal dialog whose title or labels contain `text`, answered with the button so captioned.
    void expectMessage(const QString& text, const QString& button = "OK");
    /// An input box; no answer cancels it.
    void expectInput(const std::optional<QString>& answer);
    /// A file or folder dialog; an empty path cancels it. `filter` is a part of the filter to choose.
    void expectFile(const QString& path, const QString& filter = {});
    void expectFiles(const QStringList& paths, const QString& filter = {});
    /// A modal window of that class, which `work` fills in and closes.
    template <class Window = QWidget>
    void expectDialog(std::type_identity_t<std::function<void(Window&)>> work)
    {
        expect(typeid(Window).name(), [work](QWidget& shown) {
            auto* window = dynamic_cast<Window*>(&shown);
            if (window)
                work(*window);
            return window != nullptr;
        });
    }
    /// An error that reaches the guard with `text` in its message.
    void expectError(const QString& text);
    /// Lets Qt warnings that contain `text` pass.
    void allowWarning(const QString& text);
    /// Receives every modal dialog for which nothing is expected, in place of the failure.
    void onOtherDialog(std::function<void(QWidget&)> handler);
    /// Rejects every modal dialog for which nothing is expected and closes every other such window: for damaged
    /// input, whatever the program has to say of it is answered.
    void dismissOtherDialogs();
    /// Fails for the expectations not met so far, and forgets them.
    void verify();

    // The user's steps. They throw when the user could not take them, and end with settle().

    /// Shows and activates a window.
    void show(QWidget& window);
    /// An action below `owner` or offered by one of its widgets; it must be enabled.
    void trigger(QObject& owner, const QString& actionName);
    /// Replaces the text of an editor, or picks the entry with that text, and leaves the editor.
    void type(QWidget& window, const QString& name, const QString& text);
    void check(QWidget& window, const QString& name, bool on = true);
    /// Clicks the button or the tab with that caption or name.
    void click(QWidget& window, const QString& captionOrName);
    /// Presses keys such as "Ctrl+S" or "Down, Return" in the focused widget.
    void press(QWidget& window, const QString& keys);
    /// Types into whatever has the focus, without leaving it.
    void typeKeys(QWidget& window, const QString& text);
    /// Reaches `box` as a user does (by Tab, by a click; `Qt::OtherFocusReason` leaves the focus where it is), presses
    /// `keys` there first ("End", "Ctrl+A", none when empty) and types `text` key by key, without leaving it.
    void typeKeysInto(QWidget& window, QWidget& box, Qt::FocusReason reason, const QString& keys, const QString& text);
    /// Picks an entry of the pop-up menu that is open; "Export|PDF" for a nested one.
    void chooseFromMenu(const QString& path);

    // Looking

    /// With its rules evaluated.
    static QAction& action(QObject& owner, const QString& name);
    static bool isEnabled(QObject& owner, const QString& actionName);
    /// What an editor, label or button shows.
    static QString text(QWidget& window, const QString& name);
    /// Whether such a widget exists and is on screen.
    static bool isShown(QWidget& window, const QString& name);
    /// Opens, each on its tab as a user would, every drop-down of the window that lists rows in several columns,
    /// and names as "FIELD: title" each column titled with nothing or with its field's name, as one without a label of
    /// its own is ("TYPE_CODE").
    /// `lists` counts the drop-downs opened; one without rows has no columns to look at and is passed by.
    static QStringList untitledListColumns(QWidget& window, int* lists = nullptr);
    /// Of several with the name, one that is on screen.
    template <class Widget = QWidget>
    static Widget& find(QWidget& window, const QString& name = {})
    {
        for (QWidget* candidate : widgetsNamed(window, name)) {
            if (auto* widget = dynamic_cast<Widget*>(candidate))
                return *widget;
        }
        throw Error(QString("No %1 named \"%2\"").arg(typeid(Widget).name(), name));
    }
    /// The open windows of a class, also those inside the main window.
    template <class Window>
    static QList<Window*> windows()
    {
        QList<Window*> found;
        for (QWidget* widget : allWidgets()) {
            if (auto* window = dynamic_cast<Window*>(widget))
                found << window;
        }
        return found;
    }

    /// Presses and lets go the left button at a point of the widget.
    static void clickAt(QWidget& widget, QPoint at);
    /// Presses the left button at `from`, moves through the middle to `to` and lets go there.
    static void dragAt(QWidget& widget, QPoint from, QPoint to);

    /// Handles the pending events and evaluates the rules of the actions, as an idle program does.
    static void settle();
    /// Handles events until the condition holds; false when it does not in time.
    static bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000);

    /// Saves build/screenshots/<name>.png.
    static void screenshot(QWidget& window, const QString& name);
    /// As <name>_default.png in the light palette and <name>_dark.png in the dark one, and goes back to the light.
    static void screenshotInBothPalettes(QWidget& window, const QString& name);
    /// The office tells the font at the caret a moment after its document has opened, and its ribbon's font boxes
    /// stand empty until then: waits up to 10 s for the shown boxes of the window to be filled, as the user sees them
    /// half a second after it opens. The names of those that stay empty.
    static QStringList waitForOfficeFonts(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Expectation
    {
        QString description;
        std::function<bool(QWidget&)> answer; ///< False for another dialog than the expected one.
    };

    void expect(const QString& description, std::function<bool(QWidget&)> answer);
    void answer(QWidget& dialog);
    void receiveError(std::exception_ptr error);
    static void receiveMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static QList<QWidget*> widgetsNamed(QWidget& window, const QString& name);
    static QList<QWidget*> allWidgets();

    std::deque<Expectation> m_dialogs;
    std::size_t m_expectedEarlier = 0;
    QStringList m_errors;
    QStringList m_allowedWarnings;
    std::function<void(QWidget&)> m_otherDialog;
    ErrorHandler m_previousErrorHandler;
    QtMessageHandler m_previousMessageHandler;
};

} // namespace quenley::test
