/*
 * Works a program's windows for a test and answers its modal dialogs from a queue filled
 * beforehand. An event filter on the application notices a modal window being shown and leaves its
 * answer to the event loop; the answer then takes the first expectation, works the dialog and
 * waits for it to close. Errors and Qt warnings come in through handlers installed for the
 * driver's lifetime and are held against lists of their own. Mismatches are recorded as test
 * failures.
 */
#include "support/ui/ui_driver.h"

#include "platform/data/data_set.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/editors/editor.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace quenley::test {
namespace {

// Qt takes a plain function as message handler, which reaches the driver through this pointer. It
// holds one driver, so two must not overlap.
UiDriver* g_driver = nullptr;

/// The title and the texts of a dialog.
QString describe(const QWidget& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    for (const QPlainTextEdit* memo : dialog.findChildren<QPlainTextEdit*>())
        texts << memo->toPlainText();
    for (const QTextEdit* memo : dialog.findChildren<QTextEdit*>())
        texts << memo->toPlainText();
    // Empty labels would leave bare separators: a title "Save", an empty label and "Sure?" give
    // "Save | Sure?".
    texts.removeAll(QString());
    return texts.join(" | ");
}

// Lets an expected "a\nb" match a shown "a\r\nb"; both sides of a comparison go through here.
QString withPlainLineEnds(QString text)
{
    return text.remove('\r');
}

void forceClosed(QWidget& dialog)
{
    // The qualified call passes by an override of done() that might refuse to close. The hide()
    // below covers a window whose close() was refused.
    if (auto* modal = qobject_cast<QDialog*>(&dialog))
        modal->QDialog::done(QDialog::Rejected);
    else
        dialog.close();
    dialog.hide();
}

void chooseFilter(QFileDialog& dialog, const QString& part)
{
    const QString filter = dialog.nameFilters().filter(part).value(0);
    if (filter.isEmpty())
        throw Error(QString("No filter \"%1\" among %2").arg(part, dialog.nameFilters().join("; ")));
    dialog.selectNameFilter(filter);
    // Setting the filter in code is not a user's choice, so the signal is emitted here for slots
    // that listen to it.
    emit dialog.filterSelected(filter);
}

} // namespace

UiDriver::UiDriver()
    : m_previousErrorHandler(setErrorHandler([this](std::exception_ptr error) { receiveError(error); }))
{
    // The off-screen platform complains of what only a window manager can do.
    allowWarning("This plugin does not support");
    Theme::instance().install();
    // Must be set before the message handler is installed, as receiveMessage() uses it unchecked;
    // the destructor undoes the two in reverse order.
    g_driver = this;
    m_previousMessageHandler = qInstallMessageHandler(&UiDriver::receiveMessage);
    qApp->installEventFilter(this);
}

UiDriver::~UiDriver()
{
    // Dialogs whose answer is still waiting in the event loop get it now, before verify() counts
    // their expectations as missed.
    settle();
    verify();
    qInstallMessageHandler(m_previousMessageHandler);
    setErrorHandler(m_previousErrorHandler);
    g_driver = nullptr;
}

void UiDriver::expectMessage(const QString& text, const QString& button)
{
    expect(text, [=, this](QWidget& dialog) {
        if (!withPlainLineEnds(describe(dialog)).contains(withPlainLineEnds(text)))
            return false;
        click(dialog, button);
        return true;
    });
}

void UiDriver::expectInput(const std::optional<QString>& answer)
{
    expectDialog<QInputDialog>([answer](QInputDialog& dialog) {
        // An empty string is still an answer and is accepted; only a missing one cancels.
        if (answer && dialog.inputMode() == QInputDialog::IntInput)
            dialog.setIntValue(answer->toInt());
        else if (answer)
            dialog.setTextValue(*answer);
        dialog.done(answer ? QDialog::Accepted : QDialog::Rejected);
    });
}

void UiDriver::expectFile(const QString& path, const QString& filter)
{
    expectFiles(path.isEmpty() ? QStringList() : QStringList{path}, filter);
}

void UiDriver::expectFiles(const QStringList& paths, const QString& filter)
{
    expectDialog<QFileDialog>([=](QFileDialog& dialog) {
        if (paths.isEmpty()) {
            dialog.reject();
            return;
        }
        if (!filter.isEmpty())
            chooseFilter(dialog, filter);
        // Several paths are each quoted, as the dialog's name box takes them: a and b become "a"
        // "b".
        find<QLineEdit>(dialog, "fileNameEdit").setText(paths.size() == 1 ? paths[0] : '"' + paths.join("\" \"") + '"');
        // QFileDialog declares accept() protected; through the base class the same virtual
        // function can be called.
        static_cast<QDialog&>(dialog).accept();
        // A refused overwrite leaves the dialog open.
        if (dialog.isVisible())
            dialog.reject();
    });
}

void UiDriver::expectError(const QString& text)
{
    m_errors << text;
}

void UiDriver::allowWarning(const QString& text)
{
    m_allowedWarnings << text;
}

void UiDriver::onOtherDialog(std::function<void(QWidget&)> handler)
{
    m_otherDialog = std::move(handler);
}

void UiDriver::dismissOtherDialogs()
{
    onOtherDialog([](QWidget& dialog) {
        if (auto* const modal = qobject_cast<QDialog*>(&dialog))
            modal->reject();
        else
            dialog.close();
    });
}

void UiDriver::verify()
{
    // The exchange empties the queue before reporting, so the destructor's call does not report a
    // miss a second time.
    for (const Expectation& missed : std::exchange(m_dialogs, {}))
        ADD_FAILURE() << "An expected dialog did not open: " << missed.description.toStdString();
    for (const QString& missed : std::exchange(m_errors, {}))
        ADD_FAILURE() << "An expected error was not reported: " << missed.toStdString();
}

namespace {

void sendMouse(QWidget& widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

QStringList UiDriver::untitledListColumns(QWidget& window, int* lists)
{
    QStringList untitled;
    int opened = 0;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        Editor* editor = Editor::of(widget);
        if (!editor)
            continue;
        const Lookup& lookup = editor->field().lookup();
        if (lookup.listFields.size() < 2 || !lookup.dataSet() || lookup.dataSet()->rows().empty())
            continue;
        // A page's parent is the tab widget's inner stack, and the tab widget is the parent of
        // that. The walk goes on to the window, so that nested tab sets are all turned to the
        // editor's page; a drop-down on a hidden page would not show.
        for (QWidget* page = widget; page->parentWidget(); page = page->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(page);
        editor->dropDown();
        auto* completer = widget->findChild<QCompleter*>();
        auto* view = completer ? qobject_cast<QTreeView*>(completer->popup()) : nullptr;
        if (!view || !view->isVisible() || view->isHeaderHidden()) {
            untitled << editor->field().name() + ": no list with titles";
            continue;
        }
        ++opened;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
            if (title.isEmpty() || title == lookup.listFields.value(column))
                untitled << editor->field().name() + ": " + title;
        }
        view->hide();
    }
    if (lists)
        *lists = opened;
    return untitled;
}

void UiDriver::clickAt(QWidget& widget, QPoint at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at);
    sendMouse(widget, QEvent::MouseButtonRelease, at);
}

void UiDriver::dragAt(QWidget& widget, QPoint from, QPoint to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from);
    // From (0,0) to (40,20) the first move goes to (20,10), so the widget sees the drag under way
    // before it reaches its end.
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2);
    sendMouse(widget, QEvent::MouseMove, to);
    sendMouse(widget, QEvent::MouseButtonRelease, to);
}

void UiDriver::settle()
{
    // Handling events and updating actions can post further events, hence several rounds. Deferred
    // deletions are sent explicitly because processEvents() does not by itself carry out those
    // posted at the current loop level.
    for (int round = 0; round < 3; ++round) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Action::updateAll();
    }
}

bool UiDriver::waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    // The condition is tested before the deadline, so it is tested at least once, and what came
    // true during the last wait still counts.
    for (settle(); !condition(); settle()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

QStringList UiDriver::waitForOfficeFonts(QWidget& window)
{
    QStringList empty;
    for (const char* name : {"cbCharFontName", "cbFontHeight"}) {
        for (const QPointer<QComboBox> box : window.findChildren<QComboBox*>(name)) {
            // The limit holds for each box in turn. A box destroyed during its wait counts as
            // filled.
            if (box->isVisible() && !waitUntil([&] { return !box || !box->currentText().isEmpty(); }, 10'000))
                empty << name;
        }
    }
    return empty;
}

void UiDriver::screenshot(QWidget& window, const QString& name)
{
    settle();
    const QDir folder(QApplication::applicationDirPath() + "/../../screenshots");
    const QString path = folder.filePath(name + ".png");
    // The name may contain a folder: "forms/unit" first creates screenshots/forms.
    if (!folder.mkpath(QFileInfo(path).path()) || !window.grab().save(path))
        ADD_FAILURE() << "Cannot write " << path.toStdString();
}

void UiDriver::screenshotInBothPalettes(QWidget& window, const QString& name)
{
    for (const char* palette : {"Default", "Dark"}) {
        Theme::instance().setPaletteName(palette);
        screenshot(window, name + '_' + QString(palette).toLower());
    }
    Theme::instance().setPaletteName("Default");
    settle();
}

bool UiDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->isModal() && !isProgressWindow(*window)) {
            // At this point the window is only being shown. The zero timer fires once control is
            // back in an event loop, for exec() the dialog's own, so that it can be worked and
            // closed there. The window may be gone by then, hence the guarded pointer.
            QTimer::singleShot(0, this, [this, dialog = QPointer(window)] {
                if (dialog && dialog->isVisible())
                    answer(*dialog);
            });
        }
    }
    return false;
}

// With A and B queued, A is taken off and m_expectedEarlier becomes 1. If A's work expects C and
// then D, each goes in before the last entry, giving C, D, B. Outside an answer the count is 0 and
// entries are appended. The minimum keeps the position valid when nested dialogs have used up
// earlier entries.
void UiDriver::expect(const QString& description, std::function<bool(QWidget&)> answer)
{
    // What is expected while a dialog is being worked comes before what was expected after that dialog.
    m_dialogs.insert(m_dialogs.end() - std::min(m_expectedEarlier, m_dialogs.size()), {description, std::move(answer)});
}

void UiDriver::answer(QWidget& dialog)
{
    const QPointer open(&dialog);
    const std::string description = describe(dialog).toStdString();
    try {
        dialog.activateWindow();
        settle();
        if (!open)
            return;
        // While anything is queued, the next dialog is held against the first entry, even if
        // onOtherDialog() has set a handler. The entry is used up whether it matches or not.
        if (!m_dialogs.empty()) {
            const Expectation expected = std::move(m_dialogs.front());
            m_dialogs.pop_front();
            const QScopedValueRollback earlier(m_expectedEarlier, m_dialogs.size());
            if (!expected.answer(dialog))
                throw Error("It is not the expected one: " + expected.description);
        } else if (m_otherDialog) {
            m_otherDialog(dialog);
        } else {
            throw Error("It was not expected.");
        }
        // A dialog that saves to the server closes once the server has answered, which on a loaded machine can take
        // longer than a person would wait for a local one.
        if (open && open->isVisible() && !waitUntil([&] { return !open || !open->isVisible(); }, 30'000))
            throw Error("It is still open.");
    } catch (...) {
        // Exceptions end here, as they must not pass through Qt's event loop. Closing the dialog
        // by force lets the code that opened it go on, so the test fails instead of hanging.
        ADD_FAILURE() << "Dialog \"" << description << "\": " << errorText().toStdString();
        if (open)
            forceClosed(*open);
    }
}

void UiDriver::receiveError(std::exception_ptr error)
{
    const QString text = withPlainLineEnds(errorText(error));
    // Only the first expected error is compared, so errors must come in the order expected; one
    // out of turn fails and leaves the list as it is.
    if (!m_errors.isEmpty() && text.contains(withPlainLineEnds(m_errors.first())))
        m_errors.removeFirst();
    else
        ADD_FAILURE() << "Unexpected error: " << text.toStdString();
}

void UiDriver::receiveMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const auto isAllowed = [&](const QString& allowed) { return text.contains(allowed); };
    // Warnings and critical messages go on to the check below; the other types are passed to the
    // handler that was installed before.
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtFatalMsg)
        g_driver->m_previousMessageHandler(type, context, text);
    else if (std::ranges::none_of(g_driver->m_allowedWarnings, isAllowed))
        ADD_FAILURE() << "Qt warning: " << text.toStdString();
}

} // namespace quenley::test
